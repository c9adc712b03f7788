/*
 * Builds the pane of test results and keeps its tree, details and buttons in step while results
 * come in. Rows, stored results and details are tied together by a key kept in each row: a planned
 * test makes a waiting row, its result finds that row by the same key, and choosing the row looks
 * the details up in shown_. A run starts by emptying that state and ends by choosing the first row
 * that did not pass. Nothing is run or opened here: the buttons and the frame link only emit
 * signals for the pane's owner to act on.
 */
#include "tests_pane.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accessibility.h"
#include "output_check.h"
#include "output_lines_view.h"
#include "paths.h"
#include "utf8_qstring.h"

using namespace tovin;
using namespace tovin::junit;

namespace {

/// Where a tree row keeps its key (the test's unique id, or a class's name) and its kind.
constexpr int kKeyRole = Qt::UserRole + 1;
// False on class rows, true on test rows; chosenTest relies on it to turn class rows away.
constexpr int kIsTestRole = Qt::UserRole + 2;
// Set on both kinds of row, so that a test row knows its class without asking its parent.
constexpr int kClassRole = Qt::UserRole + 3;
// Set only from a planned test or a result. The row of a class's problem has none, and so cannot
// be run or debugged alone.
constexpr int kMethodRole = Qt::UserRole + 4;

// A planned test and its result must come to the same key here, or the result would get a second
// row beside the waiting one. Without an id the key is put together: class AccountTest, method
// testAdd and display name testAdd() give "AccountTest#testAdd#testAdd()". The display name keeps
// apart several results of one method.
std::string keyOf(const std::string& id, const std::string& className, const std::string& method,
                  const std::string& display) {
    return id.empty() ? className + "#" + method + "#" + display : id;
}

/// A sign before a row's words, so that the state shows without colour too.
QString signOf(TestStatus status) {
    // Any status other than passed or skipped, failed and error alike, gets the cross.
    switch (status) {
        case TestStatus::Passed:
            return QStringLiteral("\u2713 ");
        case TestStatus::Skipped:
            return QStringLiteral("\u2013 ");
        default:
            return QStringLiteral("\u2717 ");
    }
}

// A label of the details that starts hidden; showDetails shows it once it has text for the chosen
// row.
QLabel* wrappingLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->hide();
    return label;
}

}  // namespace

TestsPane::TestsPane(QWidget* parent) : QWidget(parent) {
    setObjectName("TestsPane");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    counts = new QLabel(tr("Press Test (Ctrl+T) to run the tests of this folder."), this);
    counts->setObjectName("testsCounts");
    counts->setWordWrap(true);
    top->addWidget(counts, 1);
    // Adds each button to the row at the top as it is made, so the order of the calls is the order
    // on screen.
    const auto button = [this, top](const QString& text, const char* name, const QString& tip) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(name);
        made->setToolTip(tip);
        top->addWidget(made);
        return made;
    };
    runOneButton = button(tr("Run This Test"), "testsRunOne", tr("Run the chosen test again"));
    runFailedButton =
        button(tr("Run Failed"), "testsRunFailed", tr("Run again the tests that did not pass"));
    runAllButton = button(tr("Run All"), "testsRunAll", tr("Run every test again"));
    debugOneButton =
        button(tr("Debug This Test"), "testsDebugOne",
               tr("Run the chosen test under the debugger, stopping at its breakpoints"));
    layout->addLayout(top);

    auto* split = new QSplitter(Qt::Horizontal, this);
    tree = new QTreeWidget(split);
    tree->setObjectName("testsTree");
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    nameForReaders(*tree, tr("Tests"),
                   tr("Each test class and its tests with what became of them. Enter shows a "
                      "test's details."));
    drawFocusFrame(*tree);
    split->addWidget(tree);
    // F6 to the messages' region, with this pane shown, lands in the tree.
    setFocusProxy(tree);
    split->addWidget(buildDetails());
    // Both pairs say 2 to 3: 400 and 600 for the first layout, the stretch factors for sharing out
    // the width when the pane is resized.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setSizes({400, 600});
    layout->addWidget(split, 1);

    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { showDetails(item); });
    // Activating the row that is already current changes no current item, so the connection above
    // would stay silent; this one shows its details again.
    connect(tree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showDetails(item); });
    // The chosen test is read at the click, not when connecting, so the signal names the row
    // chosen at that moment.
    connect(runOneButton, &QPushButton::clicked, this, [this] {
        if (const auto test = chosenTest())
            emit runOneWanted(methodSelector(*test));
    });
    connect(runFailedButton, &QPushButton::clicked, this,
            [this] { emit runFailedWanted(failedSelectors()); });
    connect(runAllButton, &QPushButton::clicked, this, [this] { emit runAllWanted(); });
    connect(debugOneButton, &QPushButton::clicked, this, [this] {
        if (const auto test = chosenTest())
            emit debugWanted(*test);
    });
    // The link's own address is only a placeholder; the place to go to is the one showDetails left
    // in linkedPlace_.
    connect(frameLink, &QLabel::linkActivated, this, [this] {
        if (linkedPlace_)
            emit placeWanted(*linkedPlace_);
    });
    // Has to come after the tree and all four buttons are made, since it reads the one and sets
    // the others.
    enableButtons();
}

// Fills in the members for the details, each hidden at first except the box that holds them. The
// constructor puts that box in the splitter, which becomes its parent.
QWidget* TestsPane::buildDetails() {
    auto* details = new QWidget(this);
    details->setObjectName("testsDetails");
    auto* layout = new QVBoxLayout(details);
    layout->setContentsMargins(4, 0, 0, 0);
    message = wrappingLabel(details, "testsMessage");
    layout->addWidget(message);
    auto* sides = new QHBoxLayout;
    // Takes the member pointers by reference, so that one call makes and stores a label and its
    // view. The two are hidden separately from their column, so both must be shown again together.
    const auto side = [details, sides](QLabel*& label, OutputLinesView*& view, const QString& title,
                                       const char* labelName, const char* viewName) {
        auto* column = new QVBoxLayout;
        label = new QLabel(title, details);
        label->setObjectName(labelName);
        view = new OutputLinesView(details, viewName);
        nameForReaders(*view, title);
        label->setBuddy(view);
        column->addWidget(label);
        column->addWidget(view);
        sides->addLayout(column);
        label->hide();
        view->hide();
    };
    side(expectedLabel, expectedView, tr("Expected"), "testsExpectedLabel", "testsExpected");
    side(actualLabel, actualView, tr("Actual"), "testsActualLabel", "testsActual");
    layout->addLayout(sides, 1);
    difference = wrappingLabel(details, "testsDifference");
    layout->addWidget(difference);
    frameLink = new QLabel(details);
    frameLink->setObjectName("testsFrameLink");
    frameLink->setTextFormat(Qt::RichText);
    frameLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    frameLink->hide();
    layout->addWidget(frameLink);
    hint = wrappingLabel(details, "testsHint");
    layout->addWidget(hint);
    output = new QPlainTextEdit(details);
    output->setObjectName("testsOutput");
    output->setReadOnly(true);
    output->setLineWrapMode(QPlainTextEdit::NoWrap);
    nameForReaders(*output, tr("What the test printed"));
    output->hide();
    layout->addWidget(output, 1);
    return details;
}

// The rows, the results and the counts are emptied together: a result left in shown_ could
// otherwise turn up under a waiting row with the same key in the next run.
void TestsPane::startRun(const QString& status) {
    tree->clear();
    results_.clear();
    shown_.clear();
    classCounts_.clear();
    clearDetails();
    showStatus(status);
    enableButtons();
}

// Screen readers take an accessible name over a label's text once it is set, so the two must
// change together.
void TestsPane::showStatus(const QString& text) {
    counts->setText(text);
    counts->setAccessibleName(text);
}

// Finds the class's row or adds it at the end, so callers get a row in either case and classes
// stand in the order they were first named.
QTreeWidgetItem* TestsPane::classItem(const std::string& className) {
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
        if (tree->topLevelItem(row)->data(0, kKeyRole).toString() == qs(className))
            return tree->topLevelItem(row);
    // Made with the tree as its parent, the item is appended to it and owned by it.
    auto* item = new QTreeWidgetItem(tree, {qs(className)});
    item->setData(0, kKeyRole, qs(className));
    item->setData(0, kIsTestRole, false);
    item->setData(0, kClassRole, qs(className));
    item->setExpanded(true);
    return item;
}

// Finds the row by its key under its class, or adds it. The display text is used only for a new
// row; a row already there keeps its words, which is why showResult sets the text itself
// afterwards.
QTreeWidgetItem* TestsPane::testItem(const std::string& className, const std::string& key,
                                     const std::string& display) {
    QTreeWidgetItem* owner = classItem(className);
    for (int row = 0; row < owner->childCount(); ++row)
        if (owner->child(row)->data(0, kKeyRole).toString() == qs(key))
            return owner->child(row);
    auto* item = new QTreeWidgetItem(owner, {qs(display)});
    item->setData(0, kKeyRole, qs(key));
    item->setData(0, kIsTestRole, true);
    item->setData(0, kClassRole, qs(className));
    // A class the user has folded opens again when it gains a test.
    owner->setExpanded(true);
    return item;
}

// A test without a method goes by its display name. With method testAdd the new row reads
// "testAdd, waiting" until the result with the same key replaces the words.
void TestsPane::addPlanned(const Planned& test) {
    const std::string name = test.method.empty() ? test.displayName : test.method;
    QTreeWidgetItem* item =
        testItem(test.className, keyOf(test.id, test.className, test.method, test.displayName),
                 name + ", waiting");
    // Stored already now, so that a waiting test can be chosen by its method.
    item->setData(0, kMethodRole, qs(test.method));
}

// Every call adds to results_ and to the class's counts, while shown_ and the row keep only the
// latest result for a key.
void TestsPane::showResult(const TestResult& result, const std::optional<UserFrame>& frame) {
    results_.push_back(result);
    const std::string key = keyOf(result.id, result.className, result.method, result.displayName);
    shown_[key] = {result, frame};
    const std::string row = testRowText(result);
    QTreeWidgetItem* item = testItem(result.className, key, row);
    item->setText(0, signOf(result.status) + qs(row));
    // The sign is only seen: a reader hears the words.
    item->setData(0, Qt::AccessibleTextRole, qs(row));
    item->setData(0, kMethodRole, qs(result.method));
    if (result.status != TestStatus::Passed && result.status != TestStatus::Skipped)
        item->setForeground(0, palette().brush(QPalette::Link));
    classCounts_[result.className].add(result.status);
    refreshClassRow(result.className);
    // A student may already be on this row while it waits. The current item does not change when
    // the result comes, so the details have to be filled in from here.
    if (tree->currentItem() == item)
        showDetails(item);
    // Needed even when another row is current: this result may be the first that Run Failed can
    // take.
    enableButtons();
}

// Dresses the problem up as a result with status Error, so that showDetails can show it like a
// test's. It goes into shown_ but not into results_ or the class's counts.
void TestsPane::showProblem(const Problem& problem, const std::optional<UserFrame>& frame) {
    TestResult shownAs;
    shownAs.className = problem.className.empty() ? std::string("Tests") : problem.className;
    shownAs.displayName = "the class itself";
    shownAs.status = TestStatus::Error;
    shownAs.exceptionClass = problem.exceptionClass;
    shownAs.message = problem.message;
    shownAs.trace = problem.trace;
    // Ends after the class, as in "AccountTest#", where a key put together by keyOf goes on with a
    // method and a display name. A later problem of the same class takes over this row.
    const std::string key = shownAs.className + "#";
    shown_[key] = {shownAs, frame};
    QTreeWidgetItem* item = testItem(shownAs.className, key, testRowText(shownAs));
    item->setText(0, signOf(TestStatus::Error) + qs(testRowText(shownAs)));
    item->setData(0, Qt::AccessibleTextRole, qs(testRowText(shownAs)));
    item->setForeground(0, palette().brush(QPalette::Link));
}

// Reads the counts after showResult has added to them; a class without any gets an entry with
// fresh counts.
void TestsPane::refreshClassRow(const std::string& className) {
    QTreeWidgetItem* item = classItem(className);
    const QString text = qs(classRowText(className, classCounts_[className]));
    item->setText(0, text);
    item->setData(0, Qt::AccessibleTextRole, text);
}

// A reason, when there is one, takes the place of the summary. The search goes down the tree,
// class by class, so the row chosen is the topmost one that did not pass, not necessarily the
// first to have come in. Rows still waiting are not in shown_ and are passed over.
void TestsPane::finishRun(const QString& summary, const QString& reason) {
    showStatus(reason.isEmpty() ? summary : reason);
    // The first test that did not pass is shown at once: it is what the student came for.
    for (int top = 0; top < tree->topLevelItemCount(); ++top) {
        QTreeWidgetItem* owner = tree->topLevelItem(top);
        for (int row = 0; row < owner->childCount(); ++row) {
            const auto found =
                shown_.find(owner->child(row)->data(0, kKeyRole).toString().toStdString());
            if (found != shown_.end() && found->second.result.status != TestStatus::Passed &&
                found->second.result.status != TestStatus::Skipped) {
                tree->setCurrentItem(owner->child(row));
                // Called directly because choosing the row that is already current sends no change
                // signal.
                showDetails(owner->child(row));
                enableButtons();
                return;
            }
        }
    }
    enableButtons();
}

// Empty when no row is current, when the row is a class's, and when the test has no method to name
// it by.
std::optional<TestAt> TestsPane::chosenTest() const {
    const QTreeWidgetItem* item = tree->currentItem();
    if (item == nullptr || !item->data(0, kIsTestRole).toBool())
        return std::nullopt;
    const std::string method = item->data(0, kMethodRole).toString().toStdString();
    if (method.empty())
        return std::nullopt;
    return TestAt{item->data(0, kClassRole).toString().toStdString(), method};
}

// Gives each selector once, in the order of the first failure: a method testAdd that failed with
// three sets of values is one selector. A result without a method is named by its id, and one with
// neither is left out.
std::vector<std::string> TestsPane::failedSelectors() const {
    std::vector<std::string> selectors;
    for (const TestResult& result : results_) {
        if (result.status == TestStatus::Passed || result.status == TestStatus::Skipped)
            continue;
        const std::string selector =
            result.method.empty() ? result.id : methodSelector({result.className, result.method});
        if (!selector.empty() &&
            std::find(selectors.begin(), selectors.end(), selector) == selectors.end())
            selectors.push_back(selector);
    }
    return selectors;
}

// Takes the first row with that method when several share it. Making it current brings up its
// details through the tree's change signal; with no match the choice stays as it was.
void TestsPane::chooseTest(const std::string& className, const std::string& method) {
    QTreeWidgetItem* owner = classItem(className);
    for (int row = 0; row < owner->childCount(); ++row)
        if (owner->child(row)->data(0, kMethodRole).toString() == qs(method)) {
            tree->setCurrentItem(owner->child(row));
            return;
        }
}

// Brings the details back to nothing shown. The message, difference and hint labels keep their old
// words while hidden, so each must be given new text before it is shown.
void TestsPane::clearDetails() {
    for (QWidget* part :
         std::initializer_list<QWidget*>{message, expectedLabel, actualLabel, expectedView,
                                         actualView, difference, frameLink, hint, output})
        part->hide();
    expectedView->clearOutput();
    actualView->clearOutput();
    output->clear();
    linkedPlace_.reset();
}

// Starts from empty details and shows only the parts this row has something for, so nothing of the
// row before stays. A class row or a waiting test has no entry in shown_ and leaves them empty.
void TestsPane::showDetails(QTreeWidgetItem* item) {
    clearDetails();
    enableButtons();
    if (item == nullptr)
        return;
    const auto found = shown_.find(item->data(0, kKeyRole).toString().toStdString());
    if (found == shown_.end())
        return;
    const TestResult& result = found->second.result;
    // A pass without a message needs no line here; anything else gets its name and status, with
    // the message after a colon if it has one.
    if (!result.message.empty() || result.status != TestStatus::Passed) {
        message->setText(qs(testName(result) + ", " + std::string(statusWord(result.status)) +
                            (result.message.empty() ? std::string() : ": " + result.message)));
        message->show();
    }
    // Only a failed assertion is compared, not an error. When no expected and actual values can be
    // had from it, both sides stay hidden.
    if (result.status == TestStatus::Failed) {
        if (const auto values = expectedAndActualOf(result)) {
            // Copied into members because the views go on reading the text after this block, and
            // its local values, are gone.
            expectedBytes_ = values->expected;
            actualBytes_ = values->actual;
            const OutputComparison compared = compareOutput(actualBytes_, expectedBytes_);
            const auto first = firstDifference(expectedBytes_, actualBytes_);
            // 0 stands for no first difference; in that case the label under the two sides stays
            // hidden as well.
            const int line = first ? first->line : 0;
            expectedView->showOutput(expectedBytes_, compared.differingLines, line);
            actualView->showOutput(actualBytes_, compared.differingLines, line);
            for (QWidget* part : std::initializer_list<QWidget*>{expectedLabel, actualLabel,
                                                                 expectedView, actualView})
                part->show();
            if (first) {
                // True when either value has a line break: "5" against "6" is one line each, while
                // "1\n2" against "1" counts as several.
                const bool severalLines = expectedBytes_.find('\n') != std::string::npos ||
                                          actualBytes_.find('\n') != std::string::npos;
                difference->setText(qs(firstDifferenceText(*first, severalLines)));
                difference->show();
            }
        }
    }
    if (const auto& frame = found->second.frame) {
        linkedPlace_ = frame->place;
        const QString where = qs(fileNamePart(frame->place.path, nativeFlavour()) + ", line " +
                                 std::to_string(frame->place.line));
        // The label reads its text as rich text, so a file name with & or < has to be escaped to
        // show as it is.
        frameLink->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(where.toHtmlEscaped()));
        frameLink->setAccessibleName(tr("Go to %1").arg(where));
        frameLink->setToolTip(tr("Show this line of your code"));
        frameLink->show();
    }
    if (const std::string said = resultHint(result); !said.empty()) {
        hint->setText(qs(said));
        hint->show();
    }
    if (!result.output.empty()) {
        // The note about left-out text is added only when the result says its output was cut.
        output->setPlainText(qs(result.output) +
                             (result.outputCut
                                  ? tr("\n(The test printed more; the rest was left out.)")
                                  : QString()));
        output->show();
    }
}

// Has to be called after the current row or results_ changes, since both decide what is enabled.
// Run one and debug one need a row with a method; Run Failed needs at least one selector; Run All
// stays on, even before the first run.
void TestsPane::enableButtons() {
    const bool testChosen = chosenTest().has_value();
    runOneButton->setEnabled(testChosen);
    debugOneButton->setEnabled(testChosen);
    runFailedButton->setEnabled(!failedSelectors().empty());
    runAllButton->setEnabled(true);
}
