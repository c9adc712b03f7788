#pragma once
// The result of checking a program: the verdict at the top, for several cases a table of them,
// and for the case chosen the program's output beside the expected output with the differing
// lines marked, the first difference scrolled into view, and what the program wrote on its
// error output. "Run Again" checks again in one click.

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "output_check.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

/// One case as it was run and judged.
struct CaseResult {
    tovin::CheckCase files;
    tovin::CheckedRunResult run;
    std::optional<tovin::OutputComparison> comparison;  // none without an expected file
    std::string expectedText;
    std::string verdict;
};

class OutputCheckWindow : public QWidget {
    Q_OBJECT
public:
    explicit OutputCheckWindow(QWidget* owner);

    /// Shows results, the first case chosen.
    void showResults(std::vector<CaseResult> results);
    /// Shows case index of the results in the two texts.
    void showCase(int index);

signals:
    void runAgainRequested();

private:
    void markLines(QPlainTextEdit* view, const std::vector<int>& lines, int scrollTo);

    std::vector<CaseResult> results_;  // what is shown; replaced by each check
    QLabel* verdict_ = nullptr;        // "checkVerdict": the one case's verdict, or the summary
    QLabel* note_ = nullptr;           // "checkNote": the chosen case's verdict and white space
    QTableWidget* cases_ = nullptr;    // "checkCases": shown for more than one case
    QPlainTextEdit* actual_ = nullptr;    // "checkActual": what the program printed
    QPlainTextEdit* expected_ = nullptr;  // "checkExpected": what it should have printed
    QPlainTextEdit* errors_ = nullptr;    // "checkErrors": its error output
    QPushButton* runAgain_ = nullptr;     // "checkRunAgain"
};
