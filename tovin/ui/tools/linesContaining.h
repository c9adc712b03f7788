#pragma once
// The Lines Containing window: lists the lines of the program file that contain, or do not
// contain, a piece of text. Each use of the command makes a new window for the file that was
// current then; it reads the file anew at every search. A large file is searched in the
// background, with its progress shown and a Cancel button.

#include <QWidget>
#include <string>

class BackgroundJobView;
class WorkProgressPanel;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QPlainTextEdit;

namespace tovin {
class Dialogs;
}

class TLinesContForm : public QWidget {
    Q_OBJECT
public:
    /// A window for fileName, owned by owner; reads nothing until a button is pressed.
    TLinesContForm(QWidget* owner, tovin::Dialogs& dialogs, const std::string& fileName);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* ContainingButton = nullptr;
    QPushButton* NotContainingButton = nullptr;
    QLineEdit* FindText = nullptr;
    QPushButton* CopyFoundButton = nullptr;
    QPushButton* PrintFoundButton = nullptr;
    QPushButton* CloseFoundButton = nullptr;
    QSplitter* Splitter1 = nullptr;
    /// Laid out lazily, so that a listing of a large file shows at once.
    QPlainTextEdit* FoundText = nullptr;
    /// Shown while a large file is being searched.
    WorkProgressPanel* ProgressPanel = nullptr;

    /// Lists the lines of the file that contain FindText's text (containing) or do not.
    void showLines(bool containing);

    void ContainingButtonClick();
    void NotContainingButtonClick();
    void CopyFoundButtonClick();
    void PrintFoundButtonClick();
    void CloseFoundButtonClick();

    /// The program file this window searches; fixed when the window is made.
    const std::string& searchedFile() const { return fileName; }

    /// True while a search of a large file is still running.
    bool isSearching() const;

private:
    void createPanel();
    void createListing();
    void showListing(const std::string& listing);
    void startSearch(const std::string& searchText, bool containing);

    tovin::Dialogs& dialogs;
    /// Full path of the program file when the window was opened; never changes.
    const std::string fileName;
    /// Searches a large file in the background and shows the lines found in FoundText.
    BackgroundJobView* backgroundJob = nullptr;
};
