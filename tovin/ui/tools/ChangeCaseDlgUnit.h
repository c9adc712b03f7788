#pragma once
// The Change Case dialog: asks which of six case conversions to apply to the editor's
// selection. One dialog lives for the whole run, so it opens with the choice made last.

#include <QDialog>

#include "kelStrutils.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TChangeCaseDlg : public QDialog {
    Q_OBJECT
public:
    explicit TChangeCaseDlg(QWidget* owner);

    QGroupBox* RadioGroup = nullptr;
    /// The six choices, in the order of their codes.
    QRadioButton* RadioItems[6] = {};
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    /// The index of the selected radio item, -1 when none is selected.
    int selectedIndex() const;

    /// Stores the selected choice (Unknown when none is selected) and closes with OK.
    void OKBtnClick();
    /// Closes with Cancel, as closing the window does.
    void CancelBtnClick();

    /// The choice stored by the last OK.
    tovin::CaseChoice caseChoice() const { return caseChoice_; }

private:
    QButtonGroup* choices_ = nullptr;
    /// Set by OKBtnClick; kept between the dialog's runs.
    tovin::CaseChoice caseChoice_ = tovin::CaseChoice::Sentence;
};
