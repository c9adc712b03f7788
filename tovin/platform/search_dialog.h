#pragma once
// The modeless find and replace dialogs: a find text, for replacing a replace text, the
// check boxes Match case and Whole word, and buttons that raise events for the main window.
// The dialog keeps its texts and check boxes between uses; it never searches by itself.

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tovin {

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Find, Replace };

    SearchDialog(Kind kind, QWidget* parent);

    Kind kind() const { return kind_; }
    std::u16string findText() const;
    std::u16string replaceText() const;
    bool matchCase() const;
    bool wholeWord() const;
    /// True when the last replace event came from Replace All rather than Replace.
    bool replaceAllChosen() const { return replaceAll_; }

    void setFindText(const QString& text);
    void setReplaceText(const QString& text);
    void setMatchCase(bool on);
    void setWholeWord(bool on);

    /// Shows the dialog beside its owner, or brings it to the front when it is shown.
    void showModeless();

    /// The buttons, as a click on them does.
    void clickFindNext();
    void clickReplace();
    void clickReplaceAll();

signals:
    /// Find Next was pressed.
    void findRequested(tovin::SearchDialog* dialog);
    /// Replace or Replace All was pressed; replaceAllChosen() tells which.
    void replaceRequested(tovin::SearchDialog* dialog);

private:
    void createControls();
    void updateButtons();

    Kind kind_;
    bool replaceAll_ = false;
    QLineEdit* findEdit_ = nullptr;
    QLineEdit* replaceEdit_ = nullptr;
    QCheckBox* matchCaseBox_ = nullptr;
    QCheckBox* wholeWordBox_ = nullptr;
    QPushButton* findNextButton_ = nullptr;
    QPushButton* replaceButton_ = nullptr;
    QPushButton* replaceAllButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace tovin
