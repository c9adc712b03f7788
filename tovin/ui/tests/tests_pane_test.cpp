// The Tests pane in the real window: the tree of a run, its counts, a failure's expected and
// actual and the link to the student's line, the gutter's marks, what a reader hears, New Test
// Class, and the room's controls. The runner's part is played through its own signals.
#include "tests_pane.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "accessibility.h"
#include "code_editor.h"
#include "folder_classes.h"
#include "main_form_fixture.h"
#include "output_lines_view.h"
#include "reader_support.h"
#include "test_runner.h"
#include "test_session.h"

using namespace tovin;
using namespace tovin::junit;

namespace {

// Two public methods and one private field: New Test Class is expected to turn deposit and
// getBalance into testDeposit and testGetBalance. The CR LF line ends matter too, as the generated
// file is searched for lines that end that way.
constexpr const char* kAccount =
    "public class Account {\r\n"
    "    private int balance;\r\n"
    "    public void deposit(int amount) { balance += amount; }\r\n"
    "    public int getBalance() { return balance; }\r\n"
    "}\r\n";

constexpr const char* kAccountTest =
    "import static org.junit.jupiter.api.Assertions.assertEquals;\r\n"     // 1
    "import org.junit.jupiter.api.Test;\r\n"                               // 2
    "class AccountTest {\r\n"                                              // 3
    "    @Test\r\n"                                                        // 4
    "    void testDeposit() {\r\n"                                         // 5
    "        Account a = new Account();\r\n"                               // 6
    "        a.deposit(4);\r\n"                                            // 7
    "        assertEquals(4, a.getBalance());\r\n"                         // 8
    "    }\r\n"                                                            // 9
    "    @Test\r\n"                                                        // 10
    "    void testName() {\r\n"                                            // 11
    "        assertEquals(\"Hello\", \"Help\");\r\n"                       // 12
    "    }\r\n"                                                            // 13
    "    @Test\r\n"                                                        // 14
    "    void testDivide() { int z = 0; System.out.println(1 / z); }\r\n"  // 15
    "}\r\n";

// Helpers that stand in for a real run: no Java is started, the runner's signals are emitted by
// hand in the order of a run, and the session and pane react as they would to real ones.
class TestsPaneTest : public MainFormTest {
protected:
    // Builds the part that every result shares. The id depends on the method alone, so the one
    // announced by testPlanned equals the one testFinished carries later. Exception, values, trace
    // and output are left for the caller to fill in.
    TestResult result(const char* method, TestStatus status) {
        TestResult made;
        made.id =
            std::string("[engine:junit-jupiter]/[class:AccountTest]/[method:") + method + "()]";
        made.className = "AccountTest";
        made.method = method;
        made.displayName = std::string(method) + "()";
        made.status = status;
        return made;
    }

    /// Plays a run of three tests: one passes, one fails, one errs.
    void playRun(TMainForm& form) {
        TestSession& session = *form.testRoom.session;
        // Comes before any signal: the results and traces name only AccountTest and
        // AccountTest.java, with no path, so the folder they belong to has to be given here.
        session.expectResultsOf(startDir_);
        TestRunner& runner = session.runner();
        // All three tests are announced before the first one finishes. Only the id is taken from
        // result() here, so the Passed status handed to it says nothing about the outcome.
        for (const char* method : {"testDeposit", "testName", "testDivide"})
            emit runner.testPlanned({result(method, TestStatus::Passed).id, "AccountTest", method,
                                     std::string(method) + "()"});
        emit runner.testFinished(result("testDeposit", TestStatus::Passed));
        TestResult failed = result("testName", TestStatus::Failed);
        failed.exceptionClass = "org.opentest4j.AssertionFailedError";
        failed.message = "expected: <Hello> but was: <Help>";
        // Marks expected and actual as real values, which the pane shows side by side. The error
        // below sets none, and its value views are expected to stay hidden.
        failed.hasValues = true;
        failed.expected = "Hello";
        failed.actual = "Help";
        failed.trace =
            "org.opentest4j.AssertionFailedError: expected: <Hello> but was: <Help>\n"
            "\tat org.junit.jupiter.api.AssertionUtils.fail(AssertionUtils.java:55)\n"
            "\tat org.junit.jupiter.api.Assertions.assertEquals(Assertions.java:1141)\n"
            "\tat AccountTest.testName(AccountTest.java:12)\n"
            "\tat java.base/jdk.internal.reflect.NativeMethodAccessorImpl.invoke0(Native Method)\n";
        emit runner.testFinished(failed);
        TestResult error = result("testDivide", TestStatus::Error);
        error.exceptionClass = "java.lang.ArithmeticException";
        error.message = "/ by zero";
        error.trace =
            "java.lang.ArithmeticException: / by zero\n"
            "\tat AccountTest.testDivide(AccountTest.java:15)\n";
        // Only this result has output, so the tests can see the output box hidden for testName and
        // filled for testDivide.
        error.output = "about to divide\n";
        emit runner.testFinished(error);
        // The totals are added up from what the pane holds, not written out, so a result lost on
        // its way to the pane changes the summary. This needs the pane to have taken in each
        // testFinished by the time its emit returns. Here it gives one passed, one failed and one
        // error of three.
        RunCounts counts;
        for (const TestResult& shown : form.testRoom.pane->results())
            counts.add(shown.status);
        emit runner.runFinished(counts, QString::fromStdString(runSummaryText(counts)), {});
    }

    // Flattens the two levels of the tree into lines: a class row by its visible text, then its
    // tests indented by two spaces and by their accessible text. A passed test reads "
    // testDeposit, passed". Deeper levels would not be listed.
    QStringList rowsOf(QTreeWidget* tree) {
        QStringList rows;
        for (int top = 0; top < tree->topLevelItemCount(); ++top) {
            rows << tree->topLevelItem(top)->text(0);
            for (int row = 0; row < tree->topLevelItem(top)->childCount(); ++row)
                rows << "  " + tree->topLevelItem(top)
                                   ->child(row)
                                   ->data(0, Qt::AccessibleTextRole)
                                   .toString();
        }
        return rows;
    }
};

TEST_F(TestsPaneTest, aRunShowsItsTreeCountsAndTheFirstFailureWithExpectedActualAndItsLine) {
    write("Account.java", kAccount);
    write("AccountTest.java", kAccountTest);
    TMainForm& form = start();
    // The class is opened, not its test, so the link followed later has to bring in
    // AccountTest.java itself.
    open("Account.java");
    TestsPane& pane = *form.testRoom.pane;
    QStringList said;
    // Connected before the run is played, since announcements made during it are not repeated.
    QObject::connect(&form.readerSupport->announcer(), &Announcer::said,
                     [&said](const QString& text) { said << text; });
    playRun(form);

    EXPECT_EQ(pane.counts->text(), "1 of 3 passed, 1 failed, 1 error");
    // The failure's row is worded from its two values, while the error's row has the exception
    // without its package, followed by the message.
    EXPECT_EQ(rowsOf(pane.tree),
              QStringList({"AccountTest, 1 of 3 passed, 1 failed, 1 error", "  testDeposit, passed",
                           "  testName, failed: expected Hello but was Help",
                           "  testDivide, error: ArithmeticException: / by zero"}));
    // A screen reader reads the rows' words, not their signs.
    form.show();
    form.testRoom.messageTabs->setCurrentWidget(&pane);
    QAccessibleInterface* readTree = QAccessible::queryAccessibleInterface(pane.tree);
    ASSERT_NE(readTree, nullptr);
    QStringList read;
    for (int child = 0; child < readTree->childCount(); ++child)
        read << readTree->child(child)->text(QAccessible::Name);
    EXPECT_TRUE(read.contains("testName, failed: expected Hello but was Help"))
        << read.join("|").toStdString();
    EXPECT_TRUE(said.contains("tests finished: 1 of 3 passed, 1 failed, 1 error"))
        << said.join("|").toStdString();
    // The failure is chosen at once, its values side by side, the first difference said.
    ASSERT_TRUE(pane.chosenTest());
    // Nothing was clicked: testName is the first of the two tests that did not pass, testDeposit
    // before it having passed.
    EXPECT_EQ(pane.chosenTest()->method, "testName");
    EXPECT_FALSE(pane.expectedView->isHidden());
    EXPECT_EQ(pane.expectedView->writtenLine(0), "Hello");
    EXPECT_EQ(pane.actualView->writtenLine(0), "Help");
    // Characters are counted from 1: H, e and l agree, and the fourth is 'l' in Hello but 'p' in
    // Help.
    EXPECT_EQ(pane.difference->text(),
              "They first differ at character 4: expected 'l', but was 'p'.");
    EXPECT_EQ(pane.frameLink->accessibleName(), "Go to AccountTest.java, line 12");
    EXPECT_TRUE(pane.output->isHidden()) << "the failing test printed nothing";

    // The link opens AccountTest at the assertion, in its own tab.
    emit pane.frameLink->linkActivated("#");
    EXPECT_EQ(form.document().javaFileName, path("AccountTest.java"));
    EXPECT_EQ(form.EditWin->textCursor().selectedText(),
              "        assertEquals(\"Hello\", \"Help\");");
    // The error says it is one, and shows what the test printed.
    pane.chooseTest("AccountTest", "testDivide");
    EXPECT_EQ(pane.hint->text().toStdString(),
              "This is an error, not a failed assertion: the code threw ArithmeticException before "
              "the test could check its result.");
    EXPECT_EQ(pane.output->toPlainText(), "about to divide\n");
    EXPECT_TRUE(pane.expectedView->isHidden());
    EXPECT_EQ(pane.frameLink->accessibleName(), "Go to AccountTest.java, line 15");
    // Failures and errors both count as failed here, in the order of the run and in the form
    // Class#method; the passed testDeposit is left out.
    EXPECT_EQ(pane.failedSelectors(),
              (std::vector<std::string>{"AccountTest#testName", "AccountTest#testDivide"}));
}

TEST_F(TestsPaneTest, theGutterOfAnOpenTestClassMarksEachTestMethodPassedOrFailedForEyesAndEars) {
    write("Account.java", kAccount);
    write("AccountTest.java", kAccountTest);
    TMainForm& form = start();
    open("AccountTest.java");
    playRun(form);
    // The keys are lines counted from 1 and point at the method's declaration, not at its @Test: 5
    // and not 4 for testDeposit. The value is true for a pass, and a failure and an error both
    // give false.
    EXPECT_EQ(form.EditWin->testMarks(),
              (std::map<int, bool>{{5, true}, {11, false}, {15, false}}));
    EXPECT_EQ(form.EditWin->marksOfLine(11).testResult, "test testName failed");
    EXPECT_EQ(spokenLineMarks(form.EditWin->marksOfLine(5)), "line 5: test testDeposit passed");
    // A mark moves with its line.
    QTextCursor top(form.EditWin->document());
    // CR LF goes in as a single line break, so each mark moves by exactly one: 5 to 6, 11 to 12
    // and 15 to 16.
    top.insertText("// notes\r\n");
    EXPECT_EQ(form.EditWin->testMarks(),
              (std::map<int, bool>{{6, true}, {12, false}, {16, false}}));
    // A text written anew keeps the marks of the methods still there, on their lines now.
    form.EditWin->selectAll();
    form.EditWin->insertPlainText(
        "import org.junit.jupiter.api.Test;\nclass AccountTest {\n    @Test void testName() "
        "{}\n}\n");
    const std::map<int, bool> after{{3, false}};
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.EditWin->testMarks() == after; }, 5000))
        << form.EditWin->testMarks().size();
}

TEST_F(TestsPaneTest, thePaneIsATabBesideTheMessagesAndACompilesMessagesComeToTheFront) {
    TMainForm& form = start();
    QTabWidget* tabs = form.testRoom.messageTabs;
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->objectName(), "messageTabs");
    EXPECT_EQ(tabs->widget(0), form.errorListBox);
    // indexOf gives -1 for a widget that is not in the tabs, so this one check rules out both a
    // missing pane and a pane in the messages' place.
    ASSERT_GT(tabs->indexOf(form.testRoom.pane), 0);
    EXPECT_EQ(tabs->tabText(tabs->indexOf(form.testRoom.pane)), "Tests");
    // Moves away from the messages first; with them already in front, the last check would pass
    // even if showListItems changed no tab.
    tabs->setCurrentIndex(1);
    form.showListItems({".../A.java:1: error: ';' expected"});
    EXPECT_EQ(tabs->currentWidget(), form.errorListBox);
}

TEST_F(TestsPaneTest, f6ReachesTheTestsTreeWhenItsTabIsShownAndBackToTheEditor) {
    // The window has to be shown, because hasFocus is false for widgets of a window that is not
    // active.
    TMainForm& form = startShown();
    form.testRoom.messageTabs->setCurrentWidget(form.testRoom.pane);
    form.EditWin->setFocus();
    form.readerSupport->nextRegionItem->trigger();
    EXPECT_TRUE(form.testRoom.pane->tree->hasFocus())
        << QApplication::focusWidget()->objectName().toStdString();
    form.readerSupport->previousRegionItem->trigger();
    EXPECT_TRUE(form.EditWin->hasFocus());
    // With the messages shown, F6 goes to the list as before.
    form.testRoom.messageTabs->setCurrentWidget(form.errorListBox);
    // Starts from the editor, where the step back has just left the focus; only the tab in front
    // differs from the first time.
    form.readerSupport->nextRegionItem->trigger();
    EXPECT_TRUE(form.errorListBox->hasFocus());
}

TEST_F(TestsPaneTest, testSitsBesideDebugWithItsKeyOrSaysWhyItCannotRun) {
    TMainForm& form = startShown();
    const QList<QAction*> actions = form.ToolBar1->actions();
    // Stays -1 if no action carries the Debug button, and the assertion then ends the test before
    // the index is used.
    int debugAt = -1;
    for (int at = 0; at < actions.size(); ++at)
        if (form.ToolBar1->widgetForAction(actions[at]) == form.debugControls.DebugButton)
            debugAt = at;
    ASSERT_GE(debugAt, 0);
    // value() returns a null action past the end of the list, so a toolbar that ended with Debug
    // would fail this check and not read out of range.
    EXPECT_EQ(form.ToolBar1->widgetForAction(actions.value(debugAt + 1)), form.testRoom.TestButton);
    EXPECT_EQ(form.testRoom.TestItem->shortcut().toString(), "Ctrl+T");
    // An empty reason means tests can run. The checks hold on either kind of machine: the button
    // is enabled exactly when there is no reason, and otherwise the reason must appear as tool tip
    // and status tip.
    const QString why = TestSession::unavailableReason();
    EXPECT_EQ(form.testRoom.TestButton->isEnabled(), why.isEmpty());
    if (!why.isEmpty()) {
        EXPECT_EQ(form.testRoom.TestButton->toolTip(), why);
        EXPECT_EQ(form.testRoom.TestItem->statusTip(), why);
    }
    // The whole toolbar still shows in a window of its first size.
    EXPECT_TRUE(form.FontSizeCombo->isVisibleTo(form.ToolBar1));
}

TEST_F(TestsPaneTest, aFolderWithoutTestsSaysSoInOneSentence) {
    // This test triggers the real menu item and plays no signals, so it needs a machine where
    // tests can run.
    if (!TestSession::unavailableReason().isEmpty())
        GTEST_SKIP() << "no JUnit here";
    write("Account.java", kAccount);
    TMainForm& form = start();
    open("Account.java");
    form.testRoom.TestItem->trigger();
    EXPECT_EQ(form.testRoom.messageTabs->currentWidget(), form.testRoom.pane);
    // Read straight after the trigger, with no wait: the answer for a folder without tests must be
    // there when the action returns.
    EXPECT_EQ(form.testRoom.pane->counts->text().toStdString(), noTestClassText());
}

TEST_F(TestsPaneTest, newTestClassWritesOneFailingTestPerPublicMethodBesideTheClassAndOpensIt) {
    write("Account.java", kAccount);
    TMainForm& form = start();
    open("Account.java");
    form.testRoom.NewTestClassItem->trigger();
    EXPECT_EQ(kindsShown(), std::vector<BoxKind>{BoxKind::Open}) << "only Open's own dialog";
    EXPECT_EQ(form.document().javaFileName, path("AccountTest.java"));
    const std::string written = read("AccountTest.java");
    EXPECT_NE(written.find("    void testDeposit() {\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    void testGetBalance() {\r\n"), std::string::npos) << written;
    // The file has CR LF and a final line end, the editor's text has neither. A file ending in
    // "}\r\n" becomes "}\n" by the replacement and "}" once the last character is chopped off.
    EXPECT_EQ(QString::fromStdString(form.document().editorText()),
              QString::fromStdString(written).replace("\r\n", "\n").chopped(1))
        << "the file's text, its last line end the editor's own";

    // Again from the class: the student's tests are never written over; they are opened.
    write("AccountTest.java", kAccountTest);
    // Makes the class current again, as New Test Class works on the current tab and the generated
    // test was in front.
    open("Account.java");
    form.testRoom.NewTestClassItem->trigger();
    EXPECT_EQ(read("AccountTest.java"), kAccountTest);
    EXPECT_EQ(form.document().javaFileName, path("AccountTest.java"));
    // From the test class itself: said why not.
    dialogs.shown.clear();
    // The trigger before this one left AccountTest.java as the current tab, and that is what
    // brings up the refusal.
    form.testRoom.NewTestClassItem->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "This is a test class already: open the class it tests and choose New Test Class "
              "there.");
}

TEST_F(TestsPaneTest, theClassListMarksTheTestClassesOfTheFolder) {
    write("Account.java", kAccount);
    write("AccountTest.java", kAccountTest);
    TMainForm& form = start();
    open("Account.java");
    QListWidget* list = form.ClassesPane->list();
    // The list is filled while the event loop runs, so the test waits until the listing has ended
    // and both files are there.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !form.ClassesPane->listing() && list->count() == 2; }, 10000));
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->item(row)->text();
    EXPECT_EQ(shown, QStringList({"Account.java", "AccountTest.java  (tests)"}));
    // A click on the marked one still opens the file.
    emit list->itemClicked(list->item(1));
    // The row's text carries the added "  (tests)", so this shows that the click leads to the
    // file's own name and not to the text shown.
    EXPECT_EQ(form.document().javaFileName, path("AccountTest.java"));
}

}  // namespace
