/*
 * Builds a Find or a Replace dialog from one class: kind_ decides whether the replace field and
 * its two buttons exist, and their pointers stay null in a Find dialog. The constructor creates
 * the controls before it connects them, then sets the first state of the buttons. A search click
 * emits a signal carrying the dialog itself, so the receiver can read the texts and check boxes
 * from it.
 */
#include "search_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovin {

SearchDialog::SearchDialog(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setWindowTitle(kind == Kind::Find ? QStringLiteral("Find") : QStringLiteral("Replace"));
    setModal(false);
    createControls();
    // Text set through setFindText arrives here too, so the buttons follow it as they follow
    // typing.
    connect(findEdit_, &QLineEdit::textChanged, this, &SearchDialog::updateButtons);
    connect(findNextButton_, &QPushButton::clicked, this, &SearchDialog::clickFindNext);
    // Hiding keeps the object, with its texts and check boxes, for the next showModeless.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::hide);
    if (kind == Kind::Replace) {
        connect(replaceButton_, &QPushButton::clicked, this, &SearchDialog::clickReplace);
        connect(replaceAllButton_, &QPushButton::clicked, this, &SearchDialog::clickReplaceAll);
    }
    // No textChanged has come yet; without this call the search buttons would start enabled beside
    // an empty field.
    updateButtons();
}

void SearchDialog::createControls() {
    auto* fields = new QGridLayout;
    findEdit_ = new QLineEdit(this);
    findEdit_->setObjectName("FindText");
    // The letters after & are Alt shortcuts and must differ within a dialog: N, P, W, C, F, R and
    // A are taken. A label hands its shortcut to its buddy, so Alt+N moves to the find field.
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(findEdit_);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findEdit_, 0, 1);
    if (kind_ == Kind::Replace) {
        replaceEdit_ = new QLineEdit(this);
        replaceEdit_->setObjectName("ReplaceText");
        auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
        replaceLabel->setBuddy(replaceEdit_);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(replaceEdit_, 1, 1);
    }
    wholeWordBox_ = new QCheckBox(QStringLiteral("&Whole word"), this);
    wholeWordBox_->setObjectName("WholeWord");
    matchCaseBox_ = new QCheckBox(QStringLiteral("Match &case"), this);
    matchCaseBox_->setObjectName("MatchCase");
    // Both kinds use rows 2 and 3 for the check boxes; in a Find dialog row 1 stays empty.
    fields->addWidget(wholeWordBox_, 2, 0, 1, 2);
    fields->addWidget(matchCaseBox_, 3, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    findNextButton_ = new QPushButton(QStringLiteral("&Find Next"), this);
    findNextButton_->setObjectName("FindNextButton");
    // Enter in a text field presses this button.
    findNextButton_->setDefault(true);
    buttons->addWidget(findNextButton_);
    if (kind_ == Kind::Replace) {
        replaceButton_ = new QPushButton(QStringLiteral("&Replace"), this);
        replaceButton_->setObjectName("ReplaceButton");
        replaceAllButton_ = new QPushButton(QStringLiteral("Replace &All"), this);
        replaceAllButton_->setObjectName("ReplaceAllButton");
        buttons->addWidget(replaceButton_);
        buttons->addWidget(replaceAllButton_);
    }
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName("CancelButton");
    buttons->addWidget(cancelButton_);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

// Like the platform's dialogs, the search buttons wait for a find text.
void SearchDialog::updateButtons() {
    const bool hasText = !findEdit_->text().isEmpty();
    findNextButton_->setEnabled(hasText);
    // One test covers both replace buttons, as createControls makes them together.
    if (replaceButton_) {
        replaceButton_->setEnabled(hasText);
        replaceAllButton_->setEnabled(hasText);
    }
}

std::u16string SearchDialog::findText() const {
    return findEdit_->text().toStdU16String();
}

std::u16string SearchDialog::replaceText() const {
    return replaceEdit_ ? replaceEdit_->text().toStdU16String() : std::u16string();
}

bool SearchDialog::matchCase() const {
    return matchCaseBox_->isChecked();
}

bool SearchDialog::wholeWord() const {
    return wholeWordBox_->isChecked();
}

void SearchDialog::setFindText(const QString& text) {
    findEdit_->setText(text);
}

void SearchDialog::setReplaceText(const QString& text) {
    if (replaceEdit_)
        replaceEdit_->setText(text);
}

void SearchDialog::setMatchCase(bool on) {
    matchCaseBox_->setChecked(on);
}

void SearchDialog::setWholeWord(bool on) {
    wholeWordBox_->setChecked(on);
}

void SearchDialog::showModeless() {
    show();
    raise();
    activateWindow();
}

void SearchDialog::clickFindNext() {
    emit findRequested(this);
}

void SearchDialog::clickReplace() {
    // Set before the signal: a directly connected receiver runs inside emit and would otherwise
    // read the choice of the previous click from replaceAllChosen().
    replaceAll_ = false;
    emit replaceRequested(this);
}

void SearchDialog::clickReplaceAll() {
    replaceAll_ = true;
    emit replaceRequested(this);
}

}  // namespace tovin
