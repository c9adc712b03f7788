#pragma once
// The Java shell's pane: the transcript of what was typed and what came back, and under it the
// input line, where Enter evaluates a whole snippet (and goes to a new line in an unfinished
// one), Up and Down walk the folder's history, Tab completes, and Ctrl+C stops a snippet that
// runs too long. Stop, Reset and Show in Memory are buttons above; the shell's own Memory view
// opens beside the transcript.

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell_history.h"
#include "shell_pane_rules.h"
#include "shell_texts.h"

class MemoryView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTextBrowser;
class ShellSession;

class ShellPane : public QWidget {
    Q_OBJECT
public:
    ShellPane(ShellSession& session, QWidget* parent);

    QPlainTextEdit* input() const { return input_; }
    QTextBrowser* transcript() const { return transcript_; }
    QListWidget* completions() const { return completions_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* resetButton() const { return reset_; }
    QPushButton* memoryButton() const { return memory_; }
    MemoryView* memoryView() const { return memoryView_; }
    /// The transcript's lines as shown, with their kinds (for the window's tests).
    const std::vector<tovin::shell::TranscriptLine>& lines() const { return lines_; }
    /// The history of the shell's folder.
    tovin::shell::ShellHistory& history();
    /// Shows or hides the shell's memory beside the transcript.
    void showMemory(bool shown);

signals:
    /// The pane was shown for the first time: the shell starts.
    void firstShown();
    /// A line of an exception leads to this file and line.
    void placeChosen(const tovin::SourcePlace& place);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildButtons(QWidget& row);
    void showLine(const tovin::shell::TranscriptLine& line);
    void redrawTranscript();
    void appendLink(const QString& text, const QString& href);
    void pressEnter();
    void decideEnter(tovin::shell::EnterAction action, const std::string& input);
    bool walkHistory(bool up);
    void complete();
    void showCompletion(const std::string& input, int anchor, int caret,
                        const tovin::shell::CompletionPlan& plan);
    void takeCompletion();
    void linkClicked(const QUrl& link);
    void evaluated(const QString& spoken);

    ShellSession& session_;
    QTextBrowser* transcript_ = nullptr;
    QPlainTextEdit* input_ = nullptr;
    QListWidget* completions_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* memory_ = nullptr;
    QSplitter* split_ = nullptr;
    MemoryView* memoryView_ = nullptr;
    std::vector<tovin::shell::TranscriptLine> lines_;
    tovin::shell::ShellHistories histories_;
    bool shownOnce_ = false;
    /// What the history walk last put in the input line.
    std::optional<QString> recalled_;
    /// The completion list replaces the input's [anchor, caret) with the chosen text.
    int completionAnchor_ = 0;
    int completionCaret_ = 0;
    /// The lines that offer Reset, by their place in lines_.
    std::vector<std::size_t> resetOffers_;
};
