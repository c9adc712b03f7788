// runAndWait with its console window, driven as a student would: the test acts while the wait
// goes on, by finding the console window by its object name.
#include "run_and_wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <csignal>
#include <functional>

#include "console_output.h"
#include "console_test_support.h"
#include "console_transcript.h"
#include "console_window.h"
#include "scripted_dialogs.h"
#include "text_files.h"

namespace tovin {
namespace {

using console_test::visibleConsole;
using console_test::whenConsoleShows;

// Gives each test a temporary folder of its own as the current folder, so that batches can be
// named without a path and their files land there. The scripted dialogs record the message boxes
// in place of a user.
class RunAndWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The old folder is read before the change, since TearDown needs it to go back.
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(previous_); }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        // The file is closed, and its bytes flushed, when this local object goes out of scope, so
        // the batch is complete on disk once the helper returns. Opening with WriteOnly empties an
        // existing file, which lets a test write the same name again.
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    bool exists(const QString& name) const { return QFile::exists(dir_.filePath(name)); }

    QTemporaryDir dir_;
    QString previous_;
    ScriptedDialogs dialogs_;
};

TEST_F(RunAndWaitTest, aFileThatCannotBeStartedShowsErrorRunningAndItsName) {
    // Neither file exists. The first call also passes a message, and the expected list shows that
    // it is left out when the start fails: only the error box appears for each call.
    runAndWait("missing.bat", "run done", dialogs_, nullptr);
    runAndWait(dir_.filePath("no-such-program").toStdString(), "", dialogs_, nullptr);
    EXPECT_EQ(dialogs_.texts(),
              (std::vector<std::string>{
                  "Error running:missing.bat",
                  "Error running:" + dir_.filePath("no-such-program").toStdString(),
              }));
}

TEST_F(RunAndWaitTest, theMessageComesOnlyAfterTheBatchHasEnded) {
    // The batch creates done.txt as its last act, after a pause. The callback below looks for that
    // file at the moment the box is shown, so a message that came too early would find it missing.
    writeFile("slow.bat", "/bin/sh -c \"sleep 0.3; echo x > done.txt\"\r\n");
    bool doneWhenShown = false;
    dialogs_.onShown = [&](const ShownBox&) { doneWhenShown = exists("done.txt"); };
    runAndWait("slow.bat", "run done", dialogs_, nullptr);
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"run done"});
    EXPECT_TRUE(doneWhenShown);
    // The console is gone from the screen as well by the time runAndWait returns.
    EXPECT_EQ(visibleConsole(), nullptr);
}

TEST_F(RunAndWaitTest, anEmptyMessageShowsNothing) {
    writeFile("quick.bat", "/bin/true\r\n");
    runAndWait(dir_.filePath("quick.bat").toStdString(), "", dialogs_, nullptr);
    // This checks the record of boxes rather than their texts, so it reads directly as no box at
    // all.
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(RunAndWaitTest, theBatchAndItsProgramsWorkInTheCurrentFolder) {
    const QString other = dir_.filePath("sub");
    ASSERT_TRUE(QDir().mkpath(other));
    // Two relative paths are tried: where.txt is opened by the shell inside the quotes, errs.txt
    // by the redirection on the batch line itself. The unknown command is there to cause error
    // output.
    writeFile("sub/where.bat", "/bin/sh -c \"pwd > where.txt; no-such-cmd\" 2>errs.txt\r\n");
    ASSERT_TRUE(QDir::setCurrent(other));
    runAndWait("where.bat", "", dialogs_, nullptr);
    QFile where(other + "/where.txt");
    ASSERT_TRUE(where.open(QIODevice::ReadOnly));
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, and pwd may then print another spelling of the same folder.
    EXPECT_EQ(QDir(QString::fromUtf8(where.readAll().trimmed())).canonicalPath(),
              QDir(other).canonicalPath());
    EXPECT_TRUE(QFile::exists(other + "/errs.txt"));
}

TEST_F(RunAndWaitTest, theConsoleShowsOutputTakesTypedInputAndAnswersPauseWithAKey) {
    // The prompt is put together by printf from "Your %s: " and "name", so the awaited text "Your
    // name: " does not stand in the batch line itself. If the console shows that line, the wait
    // cannot mistake it for the program's prompt.
    writeFile("console.bat",
              "/bin/sh -c \"printf 'Your %s: ' name; read name; echo Hello, $name\"\r\npause\r\n");
    QString shownAtPause;
    // Both reactions are set up before runAndWait, because that call returns only after the batch
    // has ended. Their timers fire from inside its wait.
    whenConsoleShows("Your name: ", [](ConsoleWindow& console) {
        auto* input = console.findChild<QLineEdit*>("consoleInput");
        QTest::keyClicks(input, "Ann");
        QTest::keyClick(input, Qt::Key_Return);
    });
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        // The text is copied while the console is still up; the key sent next lets the batch end.
        shownAtPause = console.text();
        QTest::keyClick(console.findChild<QLineEdit*>("consoleInput"), Qt::Key_Space);
    });
    runAndWait("console.bat", "run done", dialogs_, nullptr);
    EXPECT_TRUE(shownAtPause.contains("Your name: Ann\nHello, Ann\n"))
        << shownAtPause.toStdString();
    EXPECT_TRUE(shownAtPause.endsWith("Press any key to continue . . . "));
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"run done"});
}

TEST_F(RunAndWaitTest, closingTheConsoleEndsARunawayProgramThatFloodsIt) {
    // The first program loops without end. The second line would create never.txt, so its absence
    // shows that closing the console ends the whole batch and not just the running program.
    writeFile("flood.bat",
              "/bin/sh -c \"i=0; while :; do i=$((i+1)); echo line $i; done\"\r\n"
              "/bin/sh -c \"echo never > never.txt\"\r\n");
    // A timer of the IDE keeps firing while the program floods the console.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    int blocks = 0;
    int lastLine = 0;
    // The newline in front matters: the command text also holds "line ", but after a space, so
    // only a line printed by the program matches.
    whenConsoleShows("\nline ", [&](ConsoleWindow& console) {
        // qWait keeps the event loop running, so output goes on arriving and being trimmed for 1.5
        // seconds. The polling timer was stopped before this action was called and does not start
        // it a second time.
        QTest::qWait(1500);
        const auto* output = console.findChild<QPlainTextEdit*>("consoleOutput");
        blocks = output->blockCount();
        const QString last = output->document()->lastBlock().previous().text();
        lastLine = last.mid(QString("line ").size()).toInt();
        console.close();
    });
    QElapsedTimer clock;
    clock.start();
    runAndWait("flood.bat", "run done", dialogs_, nullptr);
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_GT(ticks, 10);
    // More lines must have come than the console may hold; otherwise the two bounds below would be
    // met without any trimming.
    EXPECT_GT(lastLine, ConsoleWindow::kMostScrollbackLines) << "the flood was not shown";
    EXPECT_GE(blocks, ConsoleWindow::kScrollbackLines);
    EXPECT_LE(blocks, ConsoleWindow::kMostScrollbackLines);
    EXPECT_FALSE(exists("never.txt"));
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"run done"});
}

TEST_F(RunAndWaitTest, ctrlCEndsTheProgramAndTheTranscriptKeepsWhatWasShownAndTyped) {
    // The shell joins Na''me into Name, and $name becomes Ann only when the program runs. So
    // neither "Name?" nor "hi Ann" stands in the batch line, and each wait matches only real
    // output.
    writeFile(
        "loop.bat",
        "/bin/sh -c \"echo Na''me?; read name; echo hi $name; while :; do sleep 0.01; done\"\r\n"
        "pause\r\n");
    QElapsedTimer sinceCtrlC;
    qint64 stoppedAfter = -1;
    whenConsoleShows("Name?", [](ConsoleWindow& console) {
        auto* input = console.findChild<QLineEdit*>("consoleInput");
        QTest::keyClicks(input, "Ann");
        QTest::keyClick(input, Qt::Key_Return);
    });
    whenConsoleShows("hi Ann", [&](ConsoleWindow& console) {
        // The clock starts before the key is sent, so the measured time covers the handling of the
        // key too.
        sinceCtrlC.start();
        QTest::keyClick(console.findChild<QLineEdit*>("consoleInput"), Qt::Key_C,
                        Qt::ControlModifier);
    });
    // Reaching the pause shows that Ctrl+C ended the looping program but let the batch go on to
    // its next line. The polling interval of 20 ms is part of the measured time.
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        stoppedAfter = sinceCtrlC.elapsed();
        QTest::keyClick(&console, Qt::Key_Space);
    });
    runAndWait("loop.bat", "run done", dialogs_, nullptr);
    // The starting value is -1, which would pass the upper bound below, so this check catches a
    // pause that was not reached.
    EXPECT_GE(stoppedAfter, 0);
    EXPECT_LT(stoppedAfter, 500);
    EXPECT_EQ(visibleConsole(), nullptr);

    // The transcript is read after the console has left the screen, so it must not depend on that
    // window.
    const QTextDocument* transcript = lastTranscript();
    ASSERT_NE(transcript, nullptr);
    const QString text = transcript->toPlainText();
    EXPECT_TRUE(text.contains("Name?\nAnn\nhi Ann\n^C\nThe program was stopped with Ctrl+C.\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Press any key to continue . . . "));
    // The typed line is marked; the program's output is not.
    const QTextBlock typed = transcript->findBlock(int(text.indexOf("\nAnn\n")) + 1);
    EXPECT_EQ(typed.text(), "Ann");
    EXPECT_EQ(typed.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_NE(typed.next().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

// A program deaf to SIGINT, and what it started, are ended about a second after Ctrl+C: the
// console notes the stop within seconds. The shell carries a name of its own, so that a
// failing run leaves nothing behind to hold the test's output open.
TEST_F(RunAndWaitTest, ctrlCEndsAProgramThatIgnoresItWithinSeconds) {
    // The name is passed after the script of sh -c, where the shell takes it as $0, so it is a
    // separate word on the shell's command line. The child is known by its sleep length: process
    // id 123456 gives 500000 + 23456 = 523456 seconds, far longer than the test.
    const std::string name = "deaf-" + std::to_string(QCoreApplication::applicationPid());
    const std::string child = std::to_string(500000 + QCoreApplication::applicationPid() % 100000);
    // A signal ignored through trap '' stays ignored in the programs the shell starts, so the
    // sleep is deaf to SIGINT as well.
    writeFile("deaf.bat",
              QByteArray::fromStdString("/bin/sh -c \"trap '' INT; sleep " + child +
                                        " & echo deaf; while :; do sleep 0.05; done\" " + name +
                                        "\r\npause\r\n"));
    QElapsedTimer sinceCtrlC;
    qint64 notedAfter = -1;
    // The newlines on both sides pick out the line printed by echo; in the command the word stands
    // among others.
    whenConsoleShows("\ndeaf\n", [&](ConsoleWindow& console) {
        sinceCtrlC.start();
        QTest::keyClick(console.findChild<QLineEdit*>("consoleInput"), Qt::Key_C,
                        Qt::ControlModifier);
    });
    whenConsoleShows(
        "The program was stopped with Ctrl+C.",
        [&](ConsoleWindow& console) {
            notedAfter = sinceCtrlC.elapsed();
            QTest::keyClick(&console, Qt::Key_Space);
        },
        8000);
    runAndWait("deaf.bat", "", dialogs_, nullptr);
    EXPECT_GE(notedAfter, 0);
    EXPECT_LT(notedAfter, 5000);
    for (const std::string& left : {name, child}) {
        EXPECT_TRUE(console_test::noProcessLeftWith(left, 1000)) << left;
        // Anything still alive has already failed the check above. It is killed here so that it
        // does not outlive the test.
        for (const qint64 pid : console_test::processesWithArgument(left))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

// Whatever the shape of a flood, the console keeps bounded text, no undo history, and never
// a line longer than its limit, and closing it ends the program.
TEST_F(RunAndWaitTest, floodsOfEveryShapeStayWithinTheConsolesBounds) {
    struct Case {
        const char* name;
        const char* command;
        const char* awaited;
    };
    // The shapes strain different limits. The first has no newline at all, since tr removes them,
    // the second repeats a line of 3000 characters, and the third produces very many small lines.
    const Case cases[] = {
        {"one endless line", "yes x | tr -d '\\n'", "xxxx"},
        {"long lines", "yes $(head -c 3000 /dev/zero | tr '\\0' y)", "yyyy"},
        {"short lines", "yes short", "short"},
    };
    for (const auto& c : cases) {
        writeFile("flood.bat", QByteArray("/bin/sh -c \"") + c.command + "\"\r\n");
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(10);
        int longestLine = 0;
        int characters = 0;
        int blocks = 0;
        // Starts as true, so that a case whose action does not run fails the check at the end.
        bool undo = true;
        whenConsoleShows(c.awaited, [&](ConsoleWindow& console) {
            QTest::qWait(1500);
            const auto* output = console.findChild<QPlainTextEdit*>("consoleOutput");
            const QTextDocument* document = output->document();
            // A block's length counts its closing separator, hence the 1 taken off.
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                longestLine = std::max(longestLine, block.length() - 1);
            characters = document->characterCount();
            blocks = document->blockCount();
            undo = document->isUndoRedoEnabled() || document->availableUndoSteps() > 0;
            console.close();
        });
        QElapsedTimer clock;
        clock.start();
        runAndWait("flood.bat", "", dialogs_, nullptr);
        EXPECT_LT(clock.elapsed(), 20000) << c.name;
        EXPECT_GT(ticks, 10) << c.name;
        // Without this, the upper bounds below would also pass for an empty console, where the
        // counts stay at zero.
        EXPECT_GT(characters, 1000) << c.name << ": the flood was not shown";
        // A line that is cut may carry the cut mark on top of its longest permitted length.
        EXPECT_LE(longestLine,
                  ConsoleWindow::kLongestLine + static_cast<int>(kConsoleCutMark.size()))
            << c.name;
        EXPECT_LE(characters, ConsoleWindow::kMostScrollbackCharacters) << c.name;
        EXPECT_LE(blocks, ConsoleWindow::kMostScrollbackLines) << c.name;
        EXPECT_FALSE(undo) << c.name;
    }
}

}  // namespace
}  // namespace tovin

namespace tovin {
namespace {

TEST(MakeFolderCurrent, refusesAnEmptyOrMissingFolderAndKeepsTheCurrentOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString before = QDir::currentPath();
    for (const std::string& folder : {std::string(), dir.filePath("gone").toStdString()}) {
        try {
            makeFolderCurrent(folder);
            // Reached only when the call above returns without throwing.
            ADD_FAILURE() << "no failure for '" << folder << "'";
        } catch (const FileError& failure) {
            EXPECT_EQ(std::string(failure.what()), "Cannot change to folder " + folder);
        }
        EXPECT_EQ(QDir::currentPath(), before);
    }
    makeFolderCurrent(dir.path().toStdString());
    // The temporary path may contain a symbolic link, while the current folder is reported with
    // links resolved, so the expected side is made canonical.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    // Leaves the temporary folder before dir goes out of scope and removes it.
    QDir::setCurrent(before);
}

}  // namespace
}  // namespace tovin

namespace tovin {
namespace {

// Takes over the folder and dialogs of the other fixture unchanged and gives these tests a suite
// name of their own.
class ConsoleHintsTest : public RunAndWaitTest {};

// The point of the console's output where text ends on its last line holding it (the first
// may be the batch's own line that printed it).
QPoint endOfLine(QPlainTextEdit& output, const QString& text) {
    QTextCursor end(output.document());
    // The search starts at the end and runs backwards, so it finds the last place holding the
    // text.
    end.movePosition(QTextCursor::End);
    QTextCursor at = output.document()->find(text, end, QTextDocument::FindBackward);
    // Moves on to the end of the whole line, even when more follows the text that was found.
    at.movePosition(QTextCursor::EndOfBlock);
    // The point is in viewport coordinates, as the mouse events below need. Four pixels to the
    // left put it over the last character instead of past the end of the line.
    return output.cursorRect(at).center() - QPoint(4, 0);
}

TEST_F(ConsoleHintsTest, aProgramsExceptionGetsItsHintRightAfterTheTraceAndOnlyOnce) {
    // printf turns \042 into a double quote, which could not be written directly inside the quoted
    // argument. The trace goes to the error stream, and a second program follows it so that the
    // hint's place can be checked.
    writeFile("trace.bat",
              "/bin/sh -c \"echo started; printf 'Exception in thread \\042main\\042 "
              "java.lang.ArithmeticException: / by zero\\n\\tat Div.main(Div.java:5)\\n' >&2\"\r\n"
              "/bin/sh -c \"echo next\"\r\n"
              "pause\r\n");
    QString atPause;
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        atPause = console.text();
        QTest::keyClick(&console, Qt::Key_Space);
    });
    runAndWait("trace.bat", "", dialogs_, nullptr);
    const QString hint =
        "    Hint: Line 5 of Div.java divides by zero. Check the divisor before "
        "dividing, for example with if.\n";
    EXPECT_TRUE(atPause.contains("\tat Div.main(Div.java:5)\n" + hint)) << atPause.toStdString();
    EXPECT_EQ(atPause.count("Hint:"), 1);
    // "next" followed directly by a newline is the second program's output; in the batch line a
    // quote comes after the word. The hint must therefore appear before the next program prints,
    // not at the end of the run.
    EXPECT_LT(atPause.indexOf(hint), atPause.indexOf("next\n"));
}

TEST_F(ConsoleHintsTest, aClickOnAnOutputLinePassesItOnAndADragThatSelectsDoesNot) {
    writeFile("lines.bat",
              "/bin/sh -c \"printf '\\tat Div.main(Div.java:5)\\nother line\\n'\"\r\n"
              "pause\r\n");
    std::vector<std::string> clicked;
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        auto* output = console.findChild<QPlainTextEdit*>("consoleOutput");
        QTest::mouseClick(output->viewport(), Qt::LeftButton, {},
                          endOfLine(*output, "(Div.java:5)"));
        // A drag over the other line selects its text and is no click on it.
        const QPoint from = endOfLine(*output, "other line") - QPoint(40, 0);
        // The drag runs from 40 to 10 pixels before the end of the line, so it stays within the
        // text.
        QTest::mousePress(output->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(output->viewport(), from + QPoint(30, 0));
        QTest::mouseRelease(output->viewport(), Qt::LeftButton, {}, from + QPoint(30, 0));
        // Makes sure the drag really selected something; otherwise the missing second click would
        // prove nothing.
        EXPECT_TRUE(output->textCursor().hasSelection());
        QTest::keyClick(&console, Qt::Key_Space);
    });
    runAndWait("lines.bat", "", dialogs_, nullptr, {},
               [&](const QString& line) { clicked.push_back(line.toStdString()); });
    // The whole line is passed on with its leading tab, although the click was near its end. The
    // single entry shows that the drag added none.
    EXPECT_EQ(clicked, std::vector<std::string>{"\tat Div.main(Div.java:5)"});
}

}  // namespace
}  // namespace tovin
