#pragma once
// The cross-reference window: every word of the program file with the numbers of the lines it
// occurs on, then the numbered program. The listing is made once, when the window opens; for a
// large file it is made in the background, with its progress shown and a Cancel button.

#include <QWidget>
#include <string>

class BackgroundJobView;
class WorkProgressPanel;
class QFrame;
class QPushButton;
class QSplitter;
class QPlainTextEdit;

namespace tovin {
class Dialogs;
}

class TCReferenceForm : public QWidget {
    Q_OBJECT
public:
    /// A window owned by owner showing the listing of fileName. Throws FileError when the file
    /// cannot be read; no window is left behind then.
    TCReferenceForm(QWidget* owner, tovin::Dialogs& dialogs, const std::string& fileName);

    QFrame* Panel1 = nullptr;
    QPushButton* CRefCloseButton = nullptr;
    QPushButton* CopyCRefButton = nullptr;
    QPushButton* PrintCRefButton = nullptr;
    QSplitter* Splitter1 = nullptr;
    /// Laid out lazily, so that the listing of a large file shows at once.
    QPlainTextEdit* CRefText = nullptr;
    /// Shown while a large file's listing is being made.
    WorkProgressPanel* ProgressPanel = nullptr;

    void CRefCloseButtonClick();
    void CopyCRefButtonClick();
    void PrintCRefButtonClick();

    /// The program file of the listing.
    const std::string& listedFile() const { return fileName; }

    /// True while a large file's listing is still being made.
    bool isListing() const;

private:
    void createPanel();
    void createListing();
    void showListing(const std::string& listing);
    void startListing();

    tovin::Dialogs& dialogs;
    /// Full path of the program file, named in the heading and the print title.
    const std::string fileName;
    /// Makes a large file's listing in the background and shows it in CRefText.
    BackgroundJobView* backgroundJob = nullptr;
};
