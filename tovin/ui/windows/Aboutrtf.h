#pragma once
// The about window: shows the about text of the installation on a light yellow page.

#include <QWidget>
#include <string>

class QPushButton;
class QTextEdit;

class TAboutForm : public QWidget {
    Q_OBJECT
public:
    /// A window owned by owner showing the file at path. Throws FileError "Cannot open file
    /// <path>" when it cannot be read; no window is left behind then.
    TAboutForm(QWidget* owner, const std::string& path);

    QTextEdit* AboutText = nullptr;
    QPushButton* AboutOKButton = nullptr;

    void AboutOKButtonClick();

    /// The file this window shows.
    const std::string& shownFile() const { return aboutFileName; }

private:
    /// Full path of the about file this window loaded.
    std::string aboutFileName;
};
