#pragma once
// Tools > Last Run Output: the transcript of the last console, kept after the console has
// closed, read-only, with the lines the student typed marked; it can be searched, copied and
// saved.

#include <QWidget>

#include "dialogs.h"

class QLineEdit;
class QPlainTextEdit;
class QTextDocument;

class RunTranscriptWindow : public QWidget {
    Q_OBJECT
public:
    /// A window of owner showing a copy of transcript; saving goes through dialogs.
    RunTranscriptWindow(tovin::Dialogs& dialogs, const QTextDocument& transcript, QWidget* owner);

    /// Finds the next occurrence of the search field's text, from the caret, wrapping once.
    void findNext();
    /// Asks for a file and writes the transcript's text into it.
    void saveAs();

private:
    tovin::Dialogs& dialogs_;
    QPlainTextEdit* text_ = nullptr;  // "transcriptText"
    QLineEdit* find_ = nullptr;       // "transcriptFind"
};
