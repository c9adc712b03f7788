// Checking a program against input and expected output with the real JDK 17, as a student
// would: the verdicts, the marked lines, the cases of a folder, the time limit, the arguments;
// and at the console, Ctrl+C and the transcript kept after it closes.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "../../platform/tests/console_test_support.h"
#include "console_window.h"
#include "messages.h"
#include "output_check_window.h"
#include "program_checker.h"
#include "run_transcript_window.h"
#include "toolchain_fixture.h"

using namespace tovin;

namespace {

using console_test::processesWithArgument;
using console_test::whenConsoleShows;

const char* kSum =
    "import java.util.Scanner;\r\n"
    "\r\n"
    "public class Sum {\r\n"
    "    public static void main(String[] args) {\r\n"
    "        Scanner in = new Scanner(System.in);\r\n"
    "        int a = in.nextInt();\r\n"
    "        int b = in.nextInt();\r\n"
    "        System.out.println(\"Numbers: \" + a + \" \" + b);\r\n"
    "        System.out.println(\"Sum: \" + (a + b));\r\n"
    "    }\r\n"
    "}\r\n";

// Echoes its input line after 400 ms. A case therefore passes when its .in and .out hold the same
// text, and it lasts long enough for a timer in the test to act while it runs.
const char* kNap =
    "import java.util.Scanner;\r\n"
    "\r\n"
    "public class Nap {\r\n"
    "    public static void main(String[] args) throws Exception {\r\n"
    "        String line = new Scanner(System.in).nextLine();\r\n"
    "        Thread.sleep(400);\r\n"
    "        System.out.println(line);\r\n"
    "    }\r\n"
    "}\r\n";

// Drives the checker through form->Checker->check() and reads the result back from the window's
// widgets, found by their object names. check() returns when the check has ended but lets the
// event loop turn meanwhile, so a test that wants to act during a check sets up a timer first and
// looks at the outcome afterwards.
class OutputCheck : public ToolchainEndToEnd {
protected:
    OutputCheckWindow* window() const { return form->Checker->window(); }

    // Gives the text of a label, or the rows of a list view joined with line feeds if no label has
    // that name. The join adds no line feed at the end, so output "Sum: 5\n" is compared here as
    // "Sum: 5".
    QString shown(const char* name) const {
        if (auto* label = window()->findChild<QLabel*>(name))
            return label->text();
        const QAbstractItemModel& lines = *window()->findChild<QListView*>(name)->model();
        QStringList text;
        for (int row = 0; row < lines.rowCount(); ++row)
            text << lines.index(row, 0).data().toString();
        return text.join('\n');
    }

    /// The lines (from 1) marked in one of the window's texts.
    std::vector<int> markedLines(const char* view) const {
        const QAbstractItemModel& lines = *window()->findChild<QListView*>(view)->model();
        std::vector<int> marked;
        for (int row = 0; row < lines.rowCount(); ++row) {
            if (lines.index(row, 0).data(Qt::BackgroundRole).isValid())
                marked.push_back(row + 1);
        }
        return marked;
    }

    /// Writes cases Nap-1 ... Nap-count beside the program; the request runs them all.
    CheckRequest napCases(int count) {
        for (int k = 1; k <= count; ++k) {
            write("Nap-" + std::to_string(k) + ".in", "case " + std::to_string(k) + "\n");
            write("Nap-" + std::to_string(k) + ".out", "case " + std::to_string(k) + "\n");
        }
        CheckRequest all;
        // One case is enough to name the set, since allCases brings in its neighbours. They run in
        // the order of their numbers: with 30 cases the second is Nap-2.in, not Nap-10.in.
        all.inputFile = path("Nap-1.in");
        all.allCases = true;
        return all;
    }

    // An empty name stays empty, meaning no input file or nothing to compare with. Passing it
    // through path() would give the test's folder instead.
    CheckRequest request(const std::string& input, const std::string& expected) {
        CheckRequest request;
        request.inputFile = input.empty() ? "" : path(input);
        request.expectedFile = expected.empty() ? "" : path(expected);
        return request;
    }
};

TEST_F(OutputCheck, theRightOutputMatchesAndAWrongLineIsNamedAndMarked) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Sum", kSum));
    // The input has Windows line ends and the expected files have plain line feeds; neither may
    // affect the verdict.
    write("sum.txt", "2 3\r\n");
    write("right.txt", "Numbers: 2 3\nSum: 5\n");
    write("wrong.txt", "Numbers: 2 3\nSum: 6\n");

    ASSERT_TRUE(form->Checker->check(request("sum.txt", "right.txt")));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(shown("checkVerdict"), "Output matches");
    EXPECT_EQ(shown("checkActual"), "Numbers: 2 3\nSum: 5");
    EXPECT_TRUE(markedLines("checkActual").empty());

    ASSERT_TRUE(form->Checker->check(request("sum.txt", "wrong.txt")));
    EXPECT_EQ(shown("checkVerdict"), "Output differs at line 2");
    EXPECT_EQ(markedLines("checkActual"), std::vector<int>{2});
    EXPECT_EQ(markedLines("checkExpected"), std::vector<int>{2});
    EXPECT_EQ(window()->findChild<QListView*>("checkActual")->currentIndex().row(), 1)
        << "the first difference is scrolled to";
}

TEST_F(OutputCheck, aHugeExpectedFileIsComparedButOnlyItsStartIsShown) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Sum", kSum));
    write("sum.txt", "2 3\r\n");
    // The right two lines, then 256 MB of NULs (a hole the disk does not hold) on a third.
    write("huge.txt", "Numbers: 2 3\nSum: 5\n");
    // truncate() lengthens the 20 bytes just written to 2^28 = 268,435,456. The added NULs contain
    // no line feed, so they form one enormous third line, and a limit on the number of lines alone
    // would not keep the view small.
    ASSERT_EQ(::truncate(path("huge.txt").c_str(), off_t(1) << 28), 0);

    ASSERT_TRUE(form->Checker->check(request("sum.txt", "huge.txt")));
    EXPECT_EQ(shown("checkVerdict"), "Output differs at line 3");
    EXPECT_EQ(markedLines("checkExpected"), std::vector<int>{3});
    EXPECT_EQ(shown("checkNote"),
              "The expected output is shown up to line 3 (8,388,608 of its 268,435,456 bytes).");
    EXPECT_TRUE(shown("checkExpected").endsWith(" more bytes)"));
}

TEST_F(OutputCheck, readingPastTheEndOfTheInputEndsWithTheExceptionShown) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Sum", kSum));
    write("short.txt", "2\n");
    write("right.txt", "Numbers: 2 3\nSum: 5\n");
    // The single number satisfies the first nextInt() and the second one throws before anything is
    // printed. The output differs from the expected file too, but the verdict has to name the
    // exception.
    ASSERT_TRUE(form->Checker->check(request("short.txt", "right.txt")));
    EXPECT_EQ(shown("checkVerdict"), "Program ended with an exception");
    EXPECT_TRUE(shown("checkErrors").contains("java.util.NoSuchElementException"))
        << shown("checkErrors").toStdString();
}

TEST_F(OutputCheck, anEndlessLoopIsStoppedAtTheTimeLimitAndNothingIsLeftRunning) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Spin", "public class Spin {\r\n"
                                       "    public static void main(String[] args) {\r\n"
                                       "        while (true) { }\r\n"
                                       "    }\r\n"
                                       "}\r\n"));
    CheckRequest spin;
    spin.timeLimitSeconds = 2;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(form->Checker->check(spin));
    // The limit is 2 s; the other 4 s leave room for starting Java and for ending the program on a
    // slow machine.
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_EQ(shown("checkVerdict"), "Program did not finish in 2 s");
    // The class name is an argument of the java command, which is how a leftover process would be
    // found.
    EXPECT_TRUE(processesWithArgument("Spin").empty());
}

TEST_F(OutputCheck, argumentsReachTheProgramAsWords) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Args", "public class Args {\r\n"
                                       "    public static void main(String[] args) {\r\n"
                                       "        System.out.println(String.join(\"|\", args));\r\n"
                                       "    }\r\n"
                                       "}\r\n"));
    CheckRequest withArguments;
    // The quotes group two words into one argument, while $HOME and the semicolon arrive
    // unchanged, as they would not if a shell read the line. The program joins its arguments with
    // "|", so the output shows where each one ends: three arguments in all.
    withArguments.argumentsLine = R"(one "two words" $HOME;x)";
    ASSERT_TRUE(form->Checker->check(withArguments));
    EXPECT_EQ(shown("checkVerdict"), "Program finished");
    EXPECT_EQ(shown("checkActual"), "one|two words|$HOME;x");
}

TEST_F(OutputCheck, aFolderOfCasesGivesATableOfVerdictsAndAClickShowsACase) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Sum", kSum));
    write("Sum.in", "1 1\n");
    write("Sum.out", "Numbers: 1 1\nSum: 2\n");
    write("Sum-1.in", "2 2\n");
    write("Sum-1.out", "Numbers: 2 2\nSum: 5\n");
    write("Sum-2.in", "3 3\n");
    // These Windows line ends still have to match the program's output; Sum-1.out above is the
    // case meant to fail, with 5 expected for 2 + 2.
    write("Sum-2.out", "Numbers: 3 3\r\nSum: 6\r\n");
    // The request names Sum-1.in, yet the table starts with Sum.in: the named file picks the set,
    // not the place to start.
    CheckRequest all = request("Sum-1.in", "");
    all.allCases = true;
    ASSERT_TRUE(form->Checker->check(all));
    auto* table = window()->findChild<QTableWidget*>("checkCases");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_TRUE(table->isVisible());
    const char* expected[][2] = {{"Sum.in", "Output matches"},
                                 {"Sum-1.in", "Output differs at line 2"},
                                 {"Sum-2.in", "Output matches"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(table->item(row, 0)->text(), expected[row][0]);
        EXPECT_EQ(table->item(row, 1)->text(), expected[row][1]);
    }
    EXPECT_EQ(shown("checkVerdict"), "2 of 3 cases pass");
    table->setCurrentCell(1, 0);
    EXPECT_EQ(shown("checkActual"), "Numbers: 2 2\nSum: 4");
    EXPECT_EQ(markedLines("checkActual"), std::vector<int>{2});
}

TEST_F(OutputCheck, theDialogRemembersWhatWasAskedAndRunAgainCompilesAChangedProgram) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Sum", kSum));
    write("sum.txt", "2 3\n");
    write("sum-expected.txt", "Numbers: 2 3\nSum: 5\n");
    // The student fills the dialog in and presses Run.
    QTimer::singleShot(0, [this] {
        // Runs inside the modal dialog's own event loop. The timer has to be set before the
        // trigger below, which does not return until the dialog is closed.
        auto* dialog = qApp->activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("checkInputFile")->setText(QString::fromStdString(path("sum.txt")));
        dialog->findChild<QLineEdit*>("checkExpectedFile")
            ->setText(QString::fromStdString(path("sum-expected.txt")));
        dialog->findChild<QSpinBox*>("checkTimeLimit")->setValue(5);
        dialog->findChild<QPushButton*>("checkRun")->click();
    });
    form->RunWithInput->trigger();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(shown("checkVerdict"), "Output matches");

    // Opened again, the dialog holds the same choice.
    std::string inputShown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qApp->activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        inputShown = dialog->findChild<QLineEdit*>("checkInputFile")->text().toStdString();
        // Cancel closes the dialog without another check; the input name has already been copied
        // out for the comparison.
        dialog->findChild<QPushButton*>("checkCancel")->click();
    });
    form->RunWithInput->trigger();
    EXPECT_EQ(inputShown, path("sum.txt"));

    // A change breaks the sum; Run Again compiles it first, then checks.
    const std::string broken = ReplaceIn("(a + b)", "(a * b)", kSum);
    form->document().setEditorText(broken);
    form->document().setModified(true);
    // Drops the messages shown so far, so that the list below holds just what Run Again brings up.
    dialogs.clearShown();
    window()->findChild<QPushButton*>("checkRunAgain")->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"compilation finished"});
    EXPECT_EQ(read("Sum.java").find("(a * b)") != std::string::npos, true);
    EXPECT_EQ(shown("checkVerdict"), "Output differs at line 2");
}

TEST_F(OutputCheck, itWaitsForACleanCompileAsRunDoes) {
    startConfigured();
    write("Sum.java", kSum);
    open("Sum.java");
    // The program is open but was not compiled, so the check is refused with a message and starts
    // nothing.
    EXPECT_FALSE(form->Checker->check(request("", "")));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string(msg::kMustCompile)});
}

/// Calls during every turn of the event loop, from a timer, until it returns true.
void whileChecking(std::function<bool()> step) {
    // The timer belongs to the application and outlives this function. The steps passed in refer
    // to local variables of their test, so a step has to return true before that test ends.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
        // The timer is handling its own signal here, so it is removed with deleteLater() and not
        // deleted on the spot.
        if (step())
            timer->deleteLater();
    });
    timer->start(20);
}

TEST_F(OutputCheck, runAllCasesShowsWhichCaseRunsAndCancelStopsAfterIt) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Nap", kNap));
    const CheckRequest all = napCases(30);
    std::vector<QString> progress;
    int turns = 0;
    whileChecking([&] {
        ++turns;
        // The first turns may come before the window exists or its progress label is visible; they
        // count as turns of the loop but record nothing.
        OutputCheckWindow* shown = window();
        auto* label = shown ? shown->findChild<QLabel*>("checkProgress") : nullptr;
        if (label == nullptr || !label->isVisible())
            return false;
        // Keeps a text only when it differs from the last one. A case lasts at least 400 ms and
        // the timer looks about every 20 ms, so each case is seen many times but listed once.
        if (progress.empty() || progress.back() != label->text())
            progress.push_back(label->text());
        if (!label->text().startsWith("Running case 3 of 30"))
            return false;
        shown->findChild<QPushButton*>("checkCancelRun")->click();
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(form->Checker->check(all));
    // 30 cases sleep for 12,000 ms in total even without Java's start-up, so a shorter time means
    // that later cases were not run.
    EXPECT_LT(clock.elapsed(), 30 * 400) << "Cancel did not stop the check";
    const std::vector<QString> seen = {"Running case 1 of 30 (Nap-1.in)",
                                       "Running case 2 of 30 (Nap-2.in)",
                                       "Running case 3 of 30 (Nap-3.in)"};
    EXPECT_EQ(progress, seen);
    auto* table = window()->findChild<QTableWidget*>("checkCases");
    ASSERT_EQ(table->rowCount(), 3) << "the cases after the running one were run";
    EXPECT_EQ(table->item(0, 1)->text(), "Output matches");
    // The case that was running keeps its row with a verdict of its own. It counts among the three
    // started but not among the passes, hence "2 of 3 pass".
    EXPECT_EQ(table->item(2, 1)->text(), "Stopped by Cancel");
    EXPECT_EQ(shown("checkVerdict"), "Stopped after 3 of 30 cases: 2 of 3 pass");
    EXPECT_FALSE(window()->findChild<QPushButton*>("checkCancelRun")->isVisible());
    EXPECT_TRUE(window()->findChild<QPushButton*>("checkRunAgain")->isEnabled());
    EXPECT_TRUE(processesWithArgument("Nap").empty()) << "the running case's program was left";
    // The loop turned all along: about every 20 ms for more than two cases of 400 ms.
    EXPECT_GT(turns, 20);
}

TEST_F(OutputCheck, closingTheWindowWhileCasesRunStopsThemAndKeepsNothing) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Nap", kNap));
    const CheckRequest all = napCases(10);
    whileChecking([&] {
        // The window is closed at the first turn that finds a check in progress, which is normally
        // still within the first case.
        if (!form->Checker->checking())
            return false;
        window()->close();
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(form->Checker->check(all));
    // Ten cases sleep 4 s in all; the first is stopped as it starts.
    EXPECT_LT(clock.elapsed(), 10 * 400) << "closing the window did not stop the check";
    EXPECT_FALSE(window()->isVisible());
    // The window is hidden but still exists, so its widgets can be read: no row and no output
    // remain, not even of the case that was stopped.
    EXPECT_EQ(window()->findChild<QTableWidget*>("checkCases")->rowCount(), 0);
    EXPECT_EQ(window()->findChild<QListView*>("checkActual")->model()->rowCount(), 0);
    EXPECT_TRUE(processesWithArgument("Nap").empty());
}

TEST_F(OutputCheck, aSecondCheckIsRefusedWhileOneRuns) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Nap", kNap));
    const CheckRequest all = napCases(3);
    const std::string running =
        "A check is still running. Wait for it to end, or press Cancel in the Output Check window.";
    bool secondStarted = true;
    bool runAgainEnabled = true;
    std::vector<std::string> refusals;
    // The step runs from within the first check, whose call is still waiting further up the stack.
    // Both ways of starting another are tried there, and the results are kept in variables for the
    // comparisons after it has ended.
    whileChecking([&] {
        if (!form->Checker->checking())
            return false;
        dialogs.clearShown();
        secondStarted = form->Checker->check(all);
        // Were Run With Input not refused, its dialog would wait for an answer.
        QTimer::singleShot(1000, [] {
            if (auto* dialog = qobject_cast<QDialog*>(qApp->activeModalWidget()))
                dialog->reject();
        });
        // The second refusal. With the one from check() it makes two equal messages in the list,
        // which was cleared just before.
        form->RunWithInput->trigger();
        refusals = dialogs.texts();
        runAgainEnabled = window()->findChild<QPushButton*>("checkRunAgain")->isEnabled();
        return true;
    });
    ASSERT_TRUE(form->Checker->check(all));
    EXPECT_FALSE(secondStarted);
    EXPECT_EQ(refusals, (std::vector<std::string>{running, running}));
    EXPECT_FALSE(runAgainEnabled);
    // The refused attempts leave the running check undisturbed: its three cases still finish and
    // pass.
    EXPECT_EQ(window()->findChild<QTableWidget*>("checkCases")->rowCount(), 3);
    EXPECT_EQ(shown("checkVerdict"), "3 of 3 cases pass");
    // Once it has ended, the next check runs.
    EXPECT_TRUE(form->Checker->check(all));
}

TEST_F(OutputCheck, anInputThatIsNoPlainFileIsNamedForWhatItIs) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Sum", kSum));
    write("right.txt", "Numbers: 2 3\nSum: 5\n");
    ASSERT_TRUE(QDir(QString::fromStdString(path(""))).mkdir("cases"));
    // Opening a named pipe for reading waits until something opens it for writing, and nothing
    // does here. The kind of file has to be found out before it is opened, or the check would
    // hang; reading /dev/zero would likewise never reach an end.
    ASSERT_EQ(::mkfifo(path("pipe.in").c_str(), 0600), 0);
    const struct {
        std::string input;
        std::string expected;
        std::string message;
    } cases[] = {
        {path("cases"), path("right.txt"), "The input file " + path("cases") + " is a folder, not a file."},
        {path("pipe.in"), path("right.txt"), "The input file " + path("pipe.in") + " is a named pipe, not a file."},
        {"/dev/zero", path("right.txt"), "The input file /dev/zero is a device, not a file."},
        {path("none.in"), path("right.txt"), "The input file " + path("none.in") + " does not exist."},
        {"", path("pipe.in"), "The expected output file " + path("pipe.in") + " is a named pipe, not a file."},
    };
    for (const auto& c : cases) {
        dialogs.clearShown();
        CheckRequest request;
        request.inputFile = c.input;
        request.expectedFile = c.expected;
        // The program has been compiled, so the refusal comes from the file alone. The fifth entry
        // has no input file, which is allowed, and is refused for its expected output.
        EXPECT_FALSE(form->Checker->check(request)) << c.input;
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(OutputCheck, ctrlCEndsAConsoleProgramAndLastRunOutputKeepsTheTranscript) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", "public class Loop {\r\n"
                                       "    public static void main(String[] args) throws Exception {\r\n"
                                       "        System.out.println(\"looping\");\r\n"
                                       "        while (true) Thread.sleep(10);\r\n"
                                       "    }\r\n"
                                       "}\r\n"));
    QElapsedTimer sinceCtrlC;
    // Stays at -1 if the pause is never reached, which the comparison with 0 after the run then
    // reports.
    qint64 stoppedAfter = -1;
    whenConsoleShows("looping", [&](ConsoleWindow& console) {
        // The clock starts just before the key is sent and is read when the pause prompt appears,
        // so it covers the whole way from Ctrl+C to the end of the program, for which half a
        // second is allowed.
        sinceCtrlC.start();
        QTest::keyClick(console.findChild<QLineEdit*>("consoleInput"), Qt::Key_C,
                        Qt::ControlModifier);
    });
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        stoppedAfter = sinceCtrlC.elapsed();
        QTest::keyClick(&console, Qt::Key_Space);
    });
    run();
    EXPECT_GE(stoppedAfter, 0);
    EXPECT_LT(stoppedAfter, 500);
    EXPECT_TRUE(processesWithArgument("Loop").empty());

    // The console has closed by now, so the text comes from the kept transcript. It includes the
    // "^C" and the sentence about the stop as well as what the program printed.
    form->LastRunOutput->trigger();
    RunTranscriptWindow* transcript = form->findChild<RunTranscriptWindow*>("RunTranscriptWindow");
    ASSERT_NE(transcript, nullptr);
    EXPECT_TRUE(transcript->isVisible());
    const QString text = transcript->findChild<QPlainTextEdit*>("transcriptText")->toPlainText();
    EXPECT_TRUE(text.contains("looping\n^C\nThe program was stopped with Ctrl+C.")) << text.toStdString();

    // The file name is queued before saveAs() asks for one, since the test's dialogs answer from
    // this list.
    dialogs.files.push_back(path("saved.txt"));
    transcript->saveAs();
    EXPECT_NE(read("saved.txt").find("looping"), std::string::npos);
}

}  // namespace
