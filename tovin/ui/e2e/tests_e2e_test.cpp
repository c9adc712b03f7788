// Test with the real JDK 17 and Debian's JUnit: a class and its tests run from the button, each
// way a test can end shown in the pane, the failing test's line reached from its link, a test
// that does not compile stopping the run in the message list, and the failing test debugged to
// its breakpoint in the class under test.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeWidget>

#include "debug_e2e_fixture.h"
#include "output_lines_view.h"
#include "test_runner.h"
#include "test_session.h"
#include "tests_pane.h"

using namespace tovin;
using namespace tovin::junit;

namespace {

// Two lines are referred to by number in the tests: 4, where the breakpoint is set and the balance
// has not yet changed, and 8, where withdraw throws.
const std::string kAccount =
    "public class Account {\n"
    "    private int balance;\n"
    "    public void deposit(int amount) {\n"
    "        balance += amount;\n"  // 4
    "    }\n"
    "    public void withdraw(int amount) {\n"
    "        if (amount > balance) {\n"
    "            throw new IllegalArgumentException(\"not enough money\");\n"  // 8
    "        }\n"
    "        balance -= amount;\n"
    "    }\n"
    "    public int getBalance() {\n"
    "        return balance;\n"
    "    }\n"
    "}\n";

// Seven tests, each with a known end: depositAdds and prints pass, twoDeposits expects 7 but gets
// 3 + 3 = 6, withdrawTooMuch takes 5 from an empty account, later is disabled, forever never
// returns and exits calls System.exit(3). The tests below use the numbered lines, so an added line
// shifts their expected values.
const std::string kAccountTest =
    "import static org.junit.jupiter.api.Assertions.assertEquals;\n"  // 1
    "import org.junit.jupiter.api.Disabled;\n"                        // 2
    "import org.junit.jupiter.api.Test;\n"                            // 3
    "class AccountTest {\n"                                           // 4
    "    @Test\n"                                                     // 5
    "    void depositAdds() {\n"                                      // 6
    "        Account a = new Account();\n"                            // 7
    "        a.deposit(4);\n"                                         // 8
    "        assertEquals(4, a.getBalance());\n"                      // 9
    "    }\n"                                                         // 10
    "    @Test\n"                                                     // 11
    "    void twoDeposits() {\n"                                      // 12
    "        Account a = new Account();\n"                            // 13
    "        a.deposit(3);\n"                                         // 14
    "        a.deposit(3);\n"                                         // 15
    "        assertEquals(7, a.getBalance());\n"                      // 16
    "    }\n"                                                         // 17
    "    @Test\n"                                                     // 18
    "    void withdrawTooMuch() {\n"                                  // 19
    "        new Account().withdraw(5);\n"                            // 20
    "    }\n"                                                         // 21
    "    @Test @Disabled(\"not written yet\")\n"                      // 22
    "    void later() {\n"                                            // 23
    "    }\n"                                                         // 24
    "    @Test\n"                                                     // 25
    "    void forever() {\n"                                          // 26
    "        while (true) { }\n"                                      // 27
    "    }\n"                                                         // 28
    "    @Test\n"                                                     // 29
    "    void prints() {\n"                                           // 30
    "        System.out.println(\"hello from a test\");\n"            // 31
    "    }\n"                                                         // 32
    "    @Test\n"                                                     // 33
    "    void exits() {\n"                                            // 34
    "        System.exit(3);\n"                                       // 35
    "    }\n"                                                         // 36
    "}\n";

// Adds the Test button and its results pane to the debugging fixture. Tests press the button
// through pressTestAndWait and then read the result rows by method name through rowOf.
class TestsEndToEnd : public DebugEndToEnd {
protected:
    void SetUp() override {
        DebugEndToEnd::SetUp();
        // A skip in the base class only leaves the base's SetUp, so it has to be asked for here
        // before going on.
        if (IsSkipped())
            return;
        // Without what the test session needs, the tests are skipped with its own reason instead
        // of failing.
        if (!TestSession::unavailableReason().isEmpty())
            GTEST_SKIP() << TestSession::unavailableReason().toStdString();
    }

    TestsPane& tests() { return *form->testRoom.pane; }

    /// Presses Test and waits, with a generous limit, until the run's results are shown.
    bool pressTestAndWait() {
        // The wait ends on runShown or as soon as the session is no longer busy, so a press that
        // starts no run does not use up the whole limit. True therefore means the session is done;
        // the caller checks what the pane shows.
        bool shown = false;
        const auto connection = QObject::connect(form->testRoom.session, &TestSession::runShown,
                                                 [&shown] { shown = true; });
        form->testRoom.TestButton->click();
        const bool ended = eventually([&] { return shown || !form->testRoom.session->isBusy(); });
        // The lambda refers to the local variable shown, so the connection must not outlive this
        // call: a later run would write to a variable that is gone.
        QObject::disconnect(connection);
        return ended;
    }

    // Searches the rows under each class for the accessible text, which begins with the method's
    // name and a comma. The comma keeps a name from matching a longer one that starts the same
    // way. An unknown method gives an empty string, which then fails the caller's comparison.
    QString rowOf(const char* method) {
        for (int top = 0; top < tests().tree->topLevelItemCount(); ++top)
            for (int row = 0; row < tests().tree->topLevelItem(top)->childCount(); ++row) {
                QTreeWidgetItem* item = tests().tree->topLevelItem(top)->child(row);
                const QString said = item->data(0, Qt::AccessibleTextRole).toString();
                if (said.startsWith(QString::fromLatin1(method) + ","))
                    return said;
            }
        return {};
    }
};

TEST_F(TestsEndToEnd, testFromTheClassesTabRunsTheFoldersTestsAndShowsEachWayATestEnds) {
    write("Account.java", kAccount);
    write("AccountTest.java", kAccountTest);
    startConfigured();
    // A limit of 1500 ms keeps forever from holding up the run, and it is also the "1.5 s"
    // expected in that test's row.
    form->testRoom.session->runner().setDefaultTimeLimit(1500);
    EXPECT_FALSE(form->testRoom.session->runner().isWaiting())
        << "no runner before a folder with tests";
    open("Account.java");
    // A folder with test classes gets a runner waiting ahead, before Test is pressed.
    EXPECT_TRUE(eventually([&] { return form->testRoom.session->runner().isWaiting(); }));
    ASSERT_TRUE(pressTestAndWait());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    EXPECT_EQ(form->testRoom.messageTabs->currentWidget(), &tests());
    // The skipped test stands outside the total: 2 passed, 1 failed, 1 error, 1 timed out and 1
    // that ended the JVM make 6, although the class has 7 tests.
    EXPECT_EQ(tests().counts->text().toStdString(),
              "2 of 6 passed, 1 failed, 1 error, 1 timed out, 1 ended the JVM, 1 skipped");
    EXPECT_EQ(rowOf("depositAdds"), "depositAdds, passed");
    EXPECT_EQ(rowOf("twoDeposits"), "twoDeposits, failed: expected 7 but was 6");
    EXPECT_EQ(rowOf("withdrawTooMuch"),
              "withdrawTooMuch, error: IllegalArgumentException: not enough money");
    EXPECT_EQ(rowOf("later"), "later, skipped: not written yet");
    EXPECT_EQ(rowOf("forever"), "forever, timed out after 1.5 s");
    EXPECT_EQ(rowOf("prints"), "prints, passed");
    EXPECT_EQ(rowOf("exits"), "exits, called System.exit(3)");

    // What a test printed shows under it.
    tests().chooseTest("AccountTest", "prints");
    EXPECT_EQ(tests().output->toPlainText().trimmed(), "hello from a test");
    // An exception of the code under test is an error, and its first line is the class's own.
    tests().chooseTest("AccountTest", "withdrawTooMuch");
    EXPECT_EQ(tests().frameLink->accessibleName(), "Go to Account.java, line 8");
    EXPECT_FALSE(tests().hint->isHidden());

    // The failure: its frame is the test's own line, and its link opens the test class there.
    tests().chooseTest("AccountTest", "twoDeposits");
    EXPECT_EQ(tests().expectedView->writtenLine(0), "7");
    EXPECT_EQ(tests().actualView->writtenLine(0), "6");
    EXPECT_EQ(tests().frameLink->accessibleName(), "Go to AccountTest.java, line 16");
    // The signal is sent as a click would send it. The "#" names no place, so the target has to
    // come from the test chosen above.
    emit tests().frameLink->linkActivated("#");
    EXPECT_EQ(form->document().javaFileName, path("AccountTest.java"));
    EXPECT_EQ(form->EditWin->textCursor().selectedText(),
              "        assertEquals(7, a.getBalance());");
    // Lets events already waiting be handled before the editor's marks are read.
    QTest::qWait(0);
    EXPECT_EQ(form->EditWin->testMarks().at(12), false);
    EXPECT_EQ(form->EditWin->testMarks().at(6), true);

    // Fixed and run again from the pane: only the failed ones run, and now pass or end as before.
    write("AccountTest.java", [] {
        std::string fixed = kAccountTest;
        // Replaces the 14 characters of "assertEquals(7" with as many, so the expected value
        // becomes the real sum 6 and all line numbers stay as they were.
        fixed.replace(fixed.find("assertEquals(7"), 14, "assertEquals(6");
        return fixed;
    }());
    reopen("AccountTest.java");
    bool shown = false;
    // One connection serves the three runs that follow, so shown has to be set back to false
    // before each later button press, or the wait would end on the run before.
    QObject::connect(form->testRoom.session, &TestSession::runShown, [&shown] { shown = true; });
    tests().chooseTest("AccountTest", "twoDeposits");
    // This button runs the chosen test alone, which is why the total falls to 1 and the other
    // tests are not counted.
    tests().runOneButton->click();
    ASSERT_TRUE(eventually([&] { return shown; }));
    EXPECT_EQ(tests().counts->text().toStdString(), "1 of 1 passed");
    EXPECT_EQ(rowOf("twoDeposits"), "twoDeposits, passed");

    // All again, then the ones that did not pass: a run of each from the pane.
    shown = false;
    tests().runAllButton->click();
    ASSERT_TRUE(eventually([&] { return shown; }));
    // With twoDeposits corrected, three tests pass, and 3 + 1 + 1 + 1 again makes 6 beside the
    // skipped one.
    EXPECT_EQ(tests().counts->text().toStdString(),
              "3 of 6 passed, 1 error, 1 timed out, 1 ended the JVM, 1 skipped");
    shown = false;
    // Runs withdrawTooMuch, forever and exits, the three that did not pass. The skipped test is
    // not among them, so the total is 3 and no skip is counted.
    tests().runFailedButton->click();
    ASSERT_TRUE(eventually([&] { return shown; }));
    EXPECT_EQ(tests().counts->text().toStdString(),
              "0 of 3 passed, 1 error, 1 timed out, 1 ended the JVM");
}

TEST_F(TestsEndToEnd, aTestThatDoesNotCompileStopsTheRunWithItsMessagesInTheList) {
    write("Account.java", kAccount);
    write("AccountTest.java",
          "import org.junit.jupiter.api.Test;\nclass AccountTest {\n    @Test\n"
          "    void broken() { int x = \"text\"; }\n}\n");
    startConfigured();
    open("AccountTest.java");
    ASSERT_TRUE(pressTestAndWait());
    EXPECT_EQ(tests().counts->text().toStdString(), std::string(kTestsDoNotCompile));
    EXPECT_EQ(form->testRoom.messageTabs->currentWidget(), form->errorListBox);
    // Must hold before item(0) is used below, since an empty list has no first item.
    ASSERT_GT(form->errorListBox->count(), 0);
    EXPECT_NE(form->errorListBox->item(0)->text().toStdString().find("AccountTest.java:4: error"),
              std::string::npos)
        << form->errorListBox->item(0)->text().toStdString();
    EXPECT_EQ(form->EditWin->errorMarks().count(4), 1u) << "marked as Compile marks";
    // No test ran, so the pane must show no rows at all.
    EXPECT_EQ(tests().tree->topLevelItemCount(), 0);
}

TEST_F(TestsEndToEnd, debuggingTheFailingTestStopsAtItsBreakpointInTheClassUnderTest) {
    write("Account.java", kAccount);
    write("AccountTest.java", kAccountTest);
    startConfigured();
    open("Account.java");
    // The breakpoint goes into whichever file is in the editor, so it is set while Account.java is
    // open and before the switch to the test class.
    form->EditWin->toggleBreakpoint(4);
    open("AccountTest.java");
    form->testRoom.session->runner().setDefaultTimeLimit(1500);
    ASSERT_TRUE(pressTestAndWait());
    // F5 with the caret in the failing test debugs that test alone.
    QTextCursor caret = form->EditWin->textCursor();
    caret.setPosition(form->EditWin->document()->findBlockByNumber(14).position());
    form->EditWin->setTextCursor(caret);
    std::vector<Seen> seen;
    QObject::connect(&form->debugger(), &DebugSession::stopShown, [&] {
        seen.push_back(look());
        // Resuming or stopping is put off until the handler for stopShown has returned, so the
        // session is not driven from within its own signal. The first stop tries a test run and
        // goes on; the second ends the session.
        QTimer::singleShot(0, [this, &seen] {
            if (seen.size() == 1) {
                // The paused program's classes are the session's: a run waits for its end.
                tests().runAllButton->click();
                form->debugger().resume();
            } else
                form->debugger().stop();
        });
    });
    // Presses a key at the console's closing prompt so that a program which runs to its end does
    // not wait there. The QPointer becomes null if the timer is deleted earlier, and deleting null
    // does nothing.
    const QPointer<QTimer> pauseWatcher = console_test::whenConsoleShows(
        "Press any key to continue . . . ",
        [](ConsoleWindow& console) { QTest::keyClick(&console, Qt::Key_Space); }, 120000);
    form->debugControls.DebugItem->trigger();
    ASSERT_TRUE(eventually([&] { return seen.size() >= 2 && !form->debugger().isActive(); }))
        << seen.size();
    delete pauseWatcher.data();
    ASSERT_FALSE(dialogs.shown.empty());
    // The dialog comes from pressing Run all during the first stop. The unchanged counts below
    // show that the refused press did not clear the earlier results.
    EXPECT_EQ(dialogs.shown.back().text, std::string(kNoTestsWhileDebugging));
    // The run before stays in the pane while a test is debugged, and its counts after.
    EXPECT_EQ(tests().counts->text().toStdString(),
              "2 of 6 passed, 1 failed, 1 error, 1 timed out, 1 ended the JVM, 1 skipped");
    ASSERT_EQ(tests().tree->topLevelItemCount(), 1);
    // All seven methods have a row, the skipped one too, though the counts above speak of 6.
    EXPECT_EQ(tests().tree->topLevelItem(0)->childCount(), 7);
    // The first deposit of twoDeposits, then the second: the stops are in Account, in its tab.
    EXPECT_EQ(seen[0].file, path("Account.java"));
    EXPECT_EQ(seen[0].stopLine, 4);
    EXPECT_EQ(seen[0].values["amount"], "3");
    // A breakpoint stops before its line runs, so the balance is still 0 although amount is
    // already 3.
    EXPECT_EQ(seen[0].values["this"], "Account {balance=0}");
    EXPECT_EQ(seen[0].frames, (std::vector<std::string>{"deposit (Account.java:4)",
                                                        "twoDeposits (AccountTest.java:14)"}))
        << "the calls end at the test: JUnit's frames are not the student's";
    ASSERT_FALSE(seen[0].frames.empty());
    // The second frame is read only if there is one. Otherwise npos is compared with npos, which
    // fails the check without reading past the end.
    EXPECT_NE(seen[0].frames.size() > 1 ? seen[0].frames[1].find("twoDeposits") : std::string::npos,
              std::string::npos)
        << seen[0].frames.front();
    std::string names;
    for (const auto& [name, value] : seen[1].values)
        names += name + "=" + value + " ";
    EXPECT_EQ(seen[1].values["amount"], "3") << names;
    // The first deposit has run by now, so the balance is 3, and the second 3 is about to be
    // added.
    EXPECT_EQ(seen[1].values["this"], "Account {balance=3}") << names;
    EXPECT_EQ(seen.size(), 2u) << "only the test debugged ran";
}

TEST_F(TestsEndToEnd, debugThisTestWithoutABreakpointStopsAtTheTestsFirstLine) {
    write("Account.java", kAccount);
    write("AccountTest.java", kAccountTest);
    startConfigured();
    open("AccountTest.java");
    std::vector<Seen> seen;
    QObject::connect(&form->debugger(), &DebugSession::stopShown, [&] {
        seen.push_back(look());
        // The stop is deferred here too, until the signal has been handled; one stop is all this
        // test needs.
        QTimer::singleShot(0, [this] { form->debugger().stop(); });
    });
    // A session that never stops ends at its console's pause, answered here.
    const QPointer<QTimer> pauseWatcher = console_test::whenConsoleShows(
        "Press any key to continue . . . ",
        [](ConsoleWindow& console) { QTest::keyClick(&console, Qt::Key_Space); }, 120000);
    // The compile comes first: the session starts once it is done.
    form->testRoom.session->debugTest({"AccountTest", "depositAdds"});
    // The first wait wants a stop and then the end of the session. If it runs out, the second
    // accepts an end without a stop, so the check on seen below can say which of the two went
    // wrong.
    const bool ended = eventually([&] { return !seen.empty() && !form->debugger().isActive(); }) ||
                       eventually([&] { return !form->debugger().isActive(); });
    delete pauseWatcher.data();
    ASSERT_TRUE(ended);
    ASSERT_FALSE(seen.empty()) << "the session never stopped";
    EXPECT_EQ(seen[0].file, path("AccountTest.java"));
    EXPECT_EQ(seen[0].stopLine, 7) << "the first line of depositAdds";
    EXPECT_EQ(seen[0].frames, std::vector<std::string>{"depositAdds (AccountTest.java:7)"});
}

}  // namespace
