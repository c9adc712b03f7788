#pragma once
// The result of checking a program: the verdict at the top, for several cases a table of them,
// and for the case chosen the program's output beside the expected output with the differing
// lines marked, the first difference scrolled into view, and what the program wrote on its
// error output. "Run Again" checks again in one click. While a check runs, the window tells
// which case runs and offers Cancel; the table fills in as the cases end.

#include <QWidget>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "output_check.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class OutputLinesView;

/// One case as it was run and judged.
struct CaseResult {
    tovin::CheckCase files;
    tovin::CheckedRunResult run;
    std::optional<tovin::OutputComparison> comparison;  // none without an expected file
    std::string expectedText;   // the start of the expected file, as much as is shown
    std::string expectedNote;   // says so when expectedText is not the whole file
    std::string verdict;
};

class OutputCheckWindow : public QWidget {
    Q_OBJECT
public:
    explicit OutputCheckWindow(QWidget* owner);

    /// Shows results of a check that ran to its end, the first case chosen.
    void showResults(std::vector<CaseResult> results);

    /// A check of caseCount cases begins: the results shown before go, progress and Cancel
    /// appear, Run Again waits.
    void beginCheck(int caseCount);
    /// Case caseNumber (from 1) of the check, named caseName, starts running.
    void showProgress(int caseNumber, const std::string& caseName);
    /// One more case of the check has been run and judged.
    void addResult(CaseResult result);
    /// The check is over, cancelled or not: the verdict, and the first case shown.
    void endCheck(bool cancelled);
    /// True from beginCheck to endCheck.
    bool checking() const { return checking_; }

    /// Shows case index of the results in the views.
    void showCase(int index);

signals:
    void runAgainRequested();
    /// A line of the program's error output was clicked (a stack-trace line leads to its file).
    void errorLineClicked(const QString& line);
    /// Cancel was pressed, or the window closed, while a check runs.
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createViews();
    QLayout* createProgressRow();
    void releaseResults();

    // What is shown, one entry a case run so far; a deque, because the views point into the
    // outputs of its entries while more are added. Replaced by each check, let go at close.
    std::deque<CaseResult> results_;
    int caseCount_ = 0;         // cases of the check shown or running
    bool checking_ = false;     // between beginCheck and endCheck
    bool closedWhileChecking_ = false;  // closed between beginCheck and endCheck
    QLabel* verdict_ = nullptr;        // "checkVerdict": the one case's verdict, or the summary
    QLabel* note_ = nullptr;           // "checkNote": the chosen case's verdict and white space
    QLabel* progress_ = nullptr;       // "checkProgress": which case runs
    QProgressBar* progressBar_ = nullptr;  // "checkProgressBar": cases done of all
    QPushButton* cancel_ = nullptr;        // "checkCancelRun": stops the check
    QTableWidget* cases_ = nullptr;    // "checkCases": shown for more than one case
    OutputLinesView* actual_ = nullptr;    // "checkActual": what the program printed
    OutputLinesView* expected_ = nullptr;  // "checkExpected": what it should have printed
    OutputLinesView* errors_ = nullptr;    // "checkErrors": its error output
    QPushButton* runAgain_ = nullptr;      // "checkRunAgain"
};
