#pragma once
// The Tests pane, a tab beside the message list: the counts of the last run at the top, a tree
// of its classes and tests with what became of each, and under it what the chosen test gives a
// student to act on: the assertion's message, expected and actual side by side with the first
// difference marked, the first line of the student's own code as a link, a hint, and what the
// test printed. Its buttons run one test, the failed ones or all again, or debug one.

#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "message_places.h"
#include "test_pane_rules.h"
#include "test_protocol.h"
#include "test_results.h"

class OutputLinesView;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TestsPane : public QWidget {
    Q_OBJECT
public:
    explicit TestsPane(QWidget* parent);

    /// Empties the tree and the details for a new run, saying status at the top.
    void startRun(const QString& status);
    /// Says text at the top (compiling, running, why no test ran).
    void showStatus(const QString& text);
    /// A test the run found, shown as waiting.
    void addPlanned(const tovin::junit::Planned& test);
    /// A test's result, with the first frame of the student's code in its trace, if any.
    void showResult(const tovin::junit::TestResult& result,
                    const std::optional<tovin::junit::UserFrame>& frame);
    /// A class that failed outside its tests.
    void showProblem(const tovin::junit::Problem& problem,
                     const std::optional<tovin::junit::UserFrame>& frame);
    /// The run is over: summary at the top, or reason when no test ran.
    void finishRun(const QString& summary, const QString& reason);

    /// The results shown, in the order they came.
    const std::vector<tovin::junit::TestResult>& results() const { return results_; }
    /// The test chosen in the tree, if the row is a test's.
    std::optional<tovin::junit::TestAt> chosenTest() const;
    /// Selectors of the tests that did not pass.
    std::vector<std::string> failedSelectors() const;
    /// Chooses the row of the test, showing its details (for the keyboard and tests).
    void chooseTest(const std::string& className, const std::string& method);

    QLabel* counts = nullptr;
    QTreeWidget* tree = nullptr;
    QPushButton* runOneButton = nullptr;
    QPushButton* runFailedButton = nullptr;
    QPushButton* runAllButton = nullptr;
    QPushButton* debugOneButton = nullptr;
    /// The details of the chosen test.
    QLabel* message = nullptr;
    QLabel* expectedLabel = nullptr;
    QLabel* actualLabel = nullptr;
    OutputLinesView* expectedView = nullptr;
    OutputLinesView* actualView = nullptr;
    QLabel* difference = nullptr;
    /// "AccountTest.java, line 12": a link to the first line of the student's code.
    QLabel* frameLink = nullptr;
    QLabel* hint = nullptr;
    QPlainTextEdit* output = nullptr;

signals:
    void runOneWanted(const std::string& selector);
    void runFailedWanted(const std::vector<std::string>& selectors);
    void runAllWanted();
    void debugWanted(const tovin::junit::TestAt& test);
    /// The student followed a frame's link.
    void placeWanted(const tovin::SourcePlace& place);

private:
    struct Shown {
        tovin::junit::TestResult result;
        std::optional<tovin::junit::UserFrame> frame;
    };
    QTreeWidgetItem* classItem(const std::string& className);
    QTreeWidgetItem* testItem(const std::string& className, const std::string& method,
                              const std::string& display);
    void refreshClassRow(const std::string& className);
    void showDetails(QTreeWidgetItem* item);
    void clearDetails();
    void enableButtons();
    QWidget* buildDetails();

    std::vector<tovin::junit::TestResult> results_;
    /// The details of each row's test, by the row's key ("AccountTest#testAdd").
    std::map<std::string, Shown> shown_;
    /// What the class rows stand for: their counts so far.
    std::map<std::string, tovin::junit::RunCounts> classCounts_;
    /// The expected and actual values shown; the views read them in place.
    std::string expectedBytes_;
    std::string actualBytes_;
    /// The place the frame link leads to.
    std::optional<tovin::SourcePlace> linkedPlace_;
};
