#pragma once
// Tools > Run With Input...: asks for an input file for the program's standard input, an
// optional file of the output expected, program arguments and a time limit, and whether to run
// this one case or every case of its folder.

#include <QDialog>
#include <string>

#include "dialogs.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

/// What a check of the program is asked to do.
struct CheckRequest {
    std::string inputFile;
    std::string expectedFile;   // empty: no comparison
    std::string argumentsLine;  // split into words by the batch rules
    int timeLimitSeconds = 10;
    bool allCases = false;      // every NAME.in / NAME.out pair beside inputFile
};

class RunWithInputDialog : public QDialog {
    Q_OBJECT
public:
    /// A dialog filled from request; its file dialogs go through dialogs.
    RunWithInputDialog(tovin::Dialogs& dialogs, const CheckRequest& request, QWidget* parent);

    /// The request as filled in; allCases tells which button was chosen.
    CheckRequest request() const;

private:
    void browse(QLineEdit* field, const char* title);
    void updateButtons();

    tovin::Dialogs& dialogs_;
    QLineEdit* input_ = nullptr;      // "checkInputFile"
    QLineEdit* expected_ = nullptr;   // "checkExpectedFile"
    QLineEdit* arguments_ = nullptr;  // "checkArguments"
    QSpinBox* timeLimit_ = nullptr;   // "checkTimeLimit", seconds
    QPushButton* run_ = nullptr;      // "checkRun"
    QPushButton* runAll_ = nullptr;   // "checkRunAllCases": only when the input names cases
    bool allCases_ = false;           // the dialog was accepted through runAll_
};
