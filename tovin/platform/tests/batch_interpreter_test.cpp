// The command interpreter runs real little programs: /bin/sh scripts written by the tests are
// the programs, while the interpreter itself never goes through a shell.
#include "batch_interpreter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <memory>

#include "console_test_support.h"

namespace tovin {
namespace {

class BatchInterpreterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // A blank in the folder shows that paths travel as single words.
        folder_ = dir_.path() + "/work folder";
        ASSERT_TRUE(QDir().mkpath(folder_));
    }

    QString path(const QString& name) const { return folder_ + "/" + name; }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // An executable script that prints each of its arguments in brackets, one a line.
    QString argumentPrinter(const QString& name = "print args") const {
        writeFile(name, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\n");
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path(name);
    }

    // Starts batch (CR LF lines) and collects what it prints.
    void start(const QByteArray& batch) {
        writeFile("test.bat", batch);
        ASSERT_TRUE(interpreter_.load(path("test.bat")));
        QObject::connect(&interpreter_, &BatchInterpreter::output,
                         [this](const QByteArray& bytes) { printed_ += bytes; });
        interpreter_.run(folder_);
    }

    void runToEnd(const QByteArray& batch) {
        start(batch);
        waitForEnd();
    }

    void waitForEnd() { QTRY_VERIFY_WITH_TIMEOUT(!interpreter_.isRunning(), 15000); }

    QTemporaryDir dir_;
    QString folder_;
    BatchInterpreter interpreter_;
    QByteArray printed_;
};

TEST_F(BatchInterpreterTest, passesQuotedWordsAsSingleArguments) {
    const QByteArray program = argumentPrinter().toUtf8();
    runToEnd("\"" + program + "\" plain \"two words\" -J\"glued on\" \"a|b&c%d%\" \"\"\r\n");
    EXPECT_TRUE(printed_.contains("[plain]\n[two words]\n[-Jglued on]\n[a|b&c%d%]\n[]\n"))
        << printed_.toStdString();
}

TEST_F(BatchInterpreterTest, sendsErrorOutputToTheRedirectionTargetInTheCurrentFolder) {
    struct Case {
        QByteArray redirection;
        QString target;
    };
    const Case cases[] = {
        {"2> \"errs one.txt\"", "errs one.txt"},
        {"2>errs2.txt", "errs2.txt"},
        {"2>   errs3.txt", "errs3.txt"},
        {"2> \"" + path("errs4.txt").toUtf8() + "\"", "errs4.txt"},
    };
    QByteArray batch;
    for (const auto& c : cases)
        batch += "/bin/sh -c \"echo to-out; echo to-err >&2\" " + c.redirection + "\r\n";
    runToEnd(batch);
    for (const auto& c : cases)
        EXPECT_EQ(readFile(c.target), "to-err\n") << c.target.toStdString();
    // The echoed command lines hold the words too, but only output lines end right after them.
    EXPECT_EQ(printed_.count("to-out\n"), 4);
    EXPECT_FALSE(printed_.contains("to-err\n"));
}

TEST_F(BatchInterpreterTest, errorOutputWithoutRedirectionShowsInTheConsole) {
    runToEnd("/bin/sh -c \"echo complaint >&2\"\r\n");
    EXPECT_TRUE(printed_.contains("complaint"));
}

TEST_F(BatchInterpreterTest, reportsALineItDoesNotUnderstandAndGoesOn) {
    runToEnd("/bin/echo first | more\r\necho second\r\n/bin/echo third\r\n");
    EXPECT_TRUE(printed_.contains("was not run"));
    EXPECT_TRUE(printed_.contains("the character |"));
    EXPECT_TRUE(printed_.contains("echo is a command of the Windows command interpreter"));
    EXPECT_FALSE(printed_.contains("first\n"));
    EXPECT_FALSE(printed_.contains("\nsecond\n"));
    EXPECT_TRUE(printed_.contains("\nthird\n"));
}

TEST_F(BatchInterpreterTest, aMissingProgramIsReportedWhereItsErrorOutputGoes) {
    runToEnd("\"" + path("no such/javac").toUtf8() + "\" -version 2>comperrs.txt\r\n" + "\"" +
             path("no such/java").toUtf8() + "\"\r\n/bin/echo goes on\r\n");
    const QByteArray captured = readFile("comperrs.txt");
    EXPECT_TRUE(captured.contains("could not be started")) << captured.toStdString();
    EXPECT_TRUE(captured.contains("no such/javac"));
    EXPECT_TRUE(printed_.contains("no such/java could not be started"));
    EXPECT_TRUE(printed_.contains("goes on"));
}

TEST_F(BatchInterpreterTest, pauseWaitsForTheKeyBeforeTheNextLine) {
    start("/bin/echo before\r\npause\r\n/bin/echo after\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(interpreter_.isPausing(), 5000);
    EXPECT_TRUE(printed_.endsWith("Press any key to continue . . . "));
    QTest::qWait(100);
    EXPECT_TRUE(interpreter_.isRunning());
    EXPECT_FALSE(printed_.contains("after"));
    interpreter_.continueAfterPause();
    waitForEnd();
    EXPECT_TRUE(printed_.contains("after"));
}

TEST_F(BatchInterpreterTest, typedInputReachesTheProgram) {
    start("/bin/sh -c \"read line; echo got:$line\"\r\n");
    QTest::qWait(50);
    interpreter_.writeInput("hello there\n");
    waitForEnd();
    EXPECT_TRUE(printed_.contains("got:hello there")) << printed_.toStdString();
}

TEST_F(BatchInterpreterTest, stopEndsARunawayProgramAndTheRestOfTheBatch) {
    start("/bin/sh -c \"while :; do echo loop; done\"\r\n/bin/echo never\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(printed_.contains("loop"), 5000);
    interpreter_.stop();
    waitForEnd();
    EXPECT_FALSE(printed_.contains("never"));
}

// A sleep of a length no other process has, so the test can find it among all processes.
std::string uniqueSleepSeconds(int which) {
    return std::to_string(100000 + QCoreApplication::applicationPid() % 100000) + "." +
           std::to_string(which);
}

// A batch line whose program leaves three kinds of processes behind it: a child, a child in a
// session of its own, and the orphan of a shell that has ended; then it waits in a fourth
// sleep. Each is a sleep of a length of its own, from uniqueSleepSeconds(first) on.
QByteArray startsThreeKindsOfChildren(int first) {
    const std::string child = uniqueSleepSeconds(first);
    const std::string ownSession = uniqueSleepSeconds(first + 1);
    const std::string orphan = uniqueSleepSeconds(first + 2);
    return QByteArray::fromStdString(
        "/bin/sh -c \"sleep " + child + " & setsid sleep " + ownSession + " & sh -c 'sleep " +
        orphan + " &'; echo started; sleep " + uniqueSleepSeconds(first + 3) + "\"\r\n");
}

// True when the three sleeps of startsThreeKindsOfChildren(first) are all running, or, with
// running false, when none is left; it waits up to timeoutMs for that.
bool threeKinds(int first, bool running, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int found = 0;
        for (int which = first; which < first + 3; ++which)
            found += console_test::processesWithArgument(uniqueSleepSeconds(which)).empty() ? 0 : 1;
        if (found == (running ? 3 : 0))
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
}

// Ends what a failed test left running, so it cannot hold on to a pipe of whoever runs the tests.
void killLeftovers(int first) {
    for (int which = first; which < first + 4; ++which) {
        for (const qint64 pid : console_test::processesWithArgument(uniqueSleepSeconds(which)))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

TEST_F(BatchInterpreterTest, stopAlsoEndsEverythingTheProgramStarted) {
    start(startsThreeKindsOfChildren(10));
    QTRY_VERIFY_WITH_TIMEOUT(printed_.contains("\nstarted\n"), 5000);
    ASSERT_TRUE(threeKinds(10, true, 5000));
    interpreter_.stop();
    waitForEnd();
    EXPECT_TRUE(threeKinds(10, false, 1000));
    killLeftovers(10);
}

// This test program plays the IDE in a process of its own, which then dies as a crash (SIGKILL)
// or a logout (SIGTERM) ends it.
TEST_F(BatchInterpreterTest, everythingTheProgramStartedDiesWithTheIdeHoweverItEnds) {
    writeFile("test.bat", startsThreeKindsOfChildren(20));
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        QProcess ide;
        ide.start(QCoreApplication::applicationFilePath(),
                  {"--run-batch", path("test.bat"), folder_});
        ASSERT_TRUE(ide.waitForStarted(10000));
        ASSERT_TRUE(threeKinds(20, true, 10000));
        ::kill(static_cast<pid_t>(ide.processId()), signal);
        ide.waitForFinished(10000);
        EXPECT_TRUE(threeKinds(20, false, 1000));
        killLeftovers(20);
    }
}

// A batch line whose program first kills its parent (its supervisor), then leaves the three
// kinds of processes behind it and waits, as startsThreeKindsOfChildren(first) does.
QByteArray killsItsParentAndStartsChildren(int first) {
    return QByteArray::fromStdString(
        "/bin/sh -c \"kill -9 $PPID; sleep " + uniqueSleepSeconds(first) + " & setsid sleep " +
        uniqueSleepSeconds(first + 1) + " & sh -c 'sleep " + uniqueSleepSeconds(first + 2) +
        " &'; echo started; sleep " + uniqueSleepSeconds(first + 3) + "\"\r\n");
}

// True when none of the sleeps first to last is running, or none is left within timeoutMs.
bool noSleepLeft(int first, int last, int timeoutMs) {
    return console_test::noProcessLeftWith(uniqueSleepSeconds(first), timeoutMs) && [&] {
        for (int which = first + 1; which <= last; ++which) {
            if (!console_test::noProcessLeftWith(uniqueSleepSeconds(which), 100))
                return false;
        }
        return true;
    }();
}

// Killing the supervisor does not take a program's tree out of the IDE's hands: closing the
// console ends all of it, whether the IDE then lives on or is killed. The IDE plays itself in
// a process of its own, so that the test can kill it.
TEST_F(BatchInterpreterTest, aProgramThatKillsItsParentStillEndsWhenItsConsoleCloses) {
    writeFile("attack.bat", killsItsParentAndStartsChildren(30));
    // Also when an assertion ends the test early.
    const std::shared_ptr<void> cleanUp(nullptr, [](void*) { killLeftovers(30); });
    for (const bool killIde : {false, true}) {
        SCOPED_TRACE(killIde ? "console closed, then the IDE killed" : "console closed");
        QProcess ide;
        ide.start(QCoreApplication::applicationFilePath(),
                  {"--run-console", path("attack.bat"), folder_});
        ASSERT_TRUE(ide.waitForStarted(10000));
        ASSERT_TRUE(threeKinds(30, true, 10000));
        ASSERT_FALSE(console_test::processesWithArgument(uniqueSleepSeconds(33)).empty());
        ide.write("close\n");
        QElapsedTimer clock;
        clock.start();
        while (!ide.readAllStandardOutput().contains("ran") && clock.elapsed() < 10000)
            ide.waitForReadyRead(100);
        if (killIde) {
            ::kill(static_cast<pid_t>(ide.processId()), SIGKILL);
            ide.waitForFinished(10000);
        }
        EXPECT_TRUE(noSleepLeft(30, 33, 1000));
        killLeftovers(30);
        ide.kill();
        ide.waitForFinished(10000);
    }
}

TEST_F(BatchInterpreterTest, ctrlCReachesTheProgramFirstAndAProgramThatIgnoresItIsEndedAfter) {
    start(
        "/bin/sh -c \"trap 'echo bye; exit 5' INT; echo started; sleep 1000 & wait\"\r\n"
        "/bin/sh -c \"trap '' INT; echo deaf; while :; do sleep 0.05; done\"\r\n"
        "/bin/echo next\r\n");
    // The console echoes each line, so the program's own words are looked for on lines of theirs.
    QTRY_VERIFY_WITH_TIMEOUT(printed_.contains("\nstarted\n"), 5000);
    interpreter_.interruptProgram();
    QTRY_VERIFY_WITH_TIMEOUT(printed_.contains("\ndeaf\n"), 10000);
    interpreter_.interruptProgram();
    waitForEnd();
    const QByteArray note(kInterruptedNote.data(), qsizetype(kInterruptedNote.size()));
    EXPECT_TRUE(printed_.contains("started\nbye\n" + note)) << printed_.toStdString();
    EXPECT_TRUE(printed_.contains("deaf\n" + note)) << printed_.toStdString();
    EXPECT_TRUE(printed_.contains("next"));
}

TEST_F(BatchInterpreterTest, stopWhilePausingEndsTheBatch) {
    start("pause\r\n/bin/echo never\r\n");
    ASSERT_TRUE(interpreter_.isPausing());
    interpreter_.stop();
    waitForEnd();
    EXPECT_FALSE(printed_.contains("never"));
}

TEST_F(BatchInterpreterTest, anUnreadableBatchIsAFailedStart) {
    EXPECT_FALSE(interpreter_.load(path("missing.bat")));
    EXPECT_FALSE(interpreter_.load(folder_));
}

TEST_F(BatchInterpreterTest, aMissingAppletViewerRunsOurViewerThroughTheLauncherBesideIt) {
    ASSERT_TRUE(QDir().mkpath(path("jdk/bin")));
    // The "launcher" prints its arguments, so we see the command our viewer would get.
    argumentPrinter("jdk/bin/java");
    interpreter_.setAppletViewerClasses("/opt/viewer classes");
    runToEnd("\"" + path("jdk/bin/appletviewer").toUtf8() +
             "\" -J-classpath -J\"/a:/b\"  \"file:///w/A.html\" 2>runerrs.txt\r\n");
    EXPECT_TRUE(
        printed_.contains("[-cp]\n[/opt/viewer classes]\n[tovin.viewer.AppletViewer]\n"
                          "[-J-classpath]\n[-J/a:/b]\n[file:///w/A.html]\n"))
        << printed_.toStdString();
}

TEST_F(BatchInterpreterTest, anExistingAppletViewerIsRunItself) {
    ASSERT_TRUE(QDir().mkpath(path("jdk/bin")));
    argumentPrinter("jdk/bin/appletviewer");
    interpreter_.setAppletViewerClasses("/opt/viewer");
    runToEnd("\"" + path("jdk/bin/appletviewer").toUtf8() + "\" page.html\r\n");
    EXPECT_TRUE(printed_.contains("\n[page.html]\n"));
    EXPECT_FALSE(printed_.contains("[-cp]"));
}

}  // namespace
}  // namespace tovin
