/*
 * Builds the radio buttons from the caption list and turns the checked one into a CaseChoice on
 * OK. The caller runs the dialog and then reads caseChoice.
 */
#include "ChangeCaseDlgUnit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "messages.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {}  // namespace

TChangeCaseDlg::TChangeCaseDlg(QWidget* owner) : QDialog(owner) {
    setObjectName("ChangeCaseDlg");
    setWindowTitle(qs(msg::kChangeCaseCaption));
    setModal(true);

    RadioGroup = new QGroupBox(qs(msg::kChangeCaseGroupCaption), this);
    RadioGroup->setObjectName("RadioGroup");
    choices_ = new QButtonGroup(this);
    auto* items = new QVBoxLayout(RadioGroup);
    int code = 0;
    for (std::string_view caption : msg::kChangeCaseItems) {
        auto* item = new QRadioButton(qs(caption), RadioGroup);
        item->setObjectName(QString("RadioItem%1").arg(code));
        // The explicit id makes checkedId return the item's index; Qt's automatic ids are
        // negative. The same number indexes RadioItems, so the list may hold six captions at most.
        choices_->addButton(item, code);
        items->addWidget(item);
        RadioItems[code++] = item;
    }
    // The group is exclusive, so from here on checking another item unchecks this one.
    RadioItems[0]->setChecked(true);

    OKBtn = new QPushButton(qs(msg::kDialogOkButton), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(qs(msg::kDialogCancelButton), this);
    CancelBtn->setObjectName("CancelBtn");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup);
    layout->addLayout(buttons);
    resize(192, 211);
    // A fixed dialog border: the dialog keeps its size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TChangeCaseDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TChangeCaseDlg::CancelBtnClick);
}

int TChangeCaseDlg::selectedIndex() const {
    return choices_->checkedId();
}

void TChangeCaseDlg::OKBtnClick() {
    // Stored before accept, so the choice is ready when exec returns.
    caseChoice_ = caseChoiceFromIndex(selectedIndex());
    accept();
}

void TChangeCaseDlg::CancelBtnClick() {
    // The stored choice is untouched, but an item checked before cancelling stays checked.
    reject();
}
