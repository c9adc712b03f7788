#pragma once
// The help window: shows the help text of the installation, formatted, and can copy and print
// it. Each use of Help makes a new window that shows the file as it was then.

#include <QWidget>
#include <string>

class QFrame;
class QPushButton;
class QSplitter;
class QTextEdit;

namespace tovin {
class Dialogs;
}

/// Full path of the help file loaded last, by any help window; the title of a printed copy.
extern std::string helpFileName;

class THelpForm : public QWidget {
    Q_OBJECT
public:
    /// A window owned by owner showing the file at path. Throws FileError "Cannot open file
    /// <path>" when it cannot be read; no window is left behind then.
    THelpForm(QWidget* owner, tovin::Dialogs& dialogs, const std::string& path);

    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* CopyHelpButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTextEdit* HelpText = nullptr;

    void Button1Click();
    void CopyHelpButtonClick();
    void PrintButtonClick();

private:
    void createPanel();

    tovin::Dialogs& dialogs;
};
