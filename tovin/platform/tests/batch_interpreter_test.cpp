// The command interpreter runs real little programs: /bin/sh scripts written by the tests are
// the programs, while the interpreter itself never goes through a shell.
#include "batch_interpreter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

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

TEST_F(BatchInterpreterTest, stopAlsoEndsWhatTheProgramStarted) {
    const std::string seconds = uniqueSleepSeconds(1);
    start(QByteArray::fromStdString("/bin/sh -c \"sleep " + seconds +
                                    " & echo started; wait\"\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(printed_.contains("started"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!console_test::processesWithArgument(seconds).empty(), 5000);
    interpreter_.stop();
    waitForEnd();
    EXPECT_TRUE(console_test::noProcessLeftWith(seconds, 500));
}

TEST_F(BatchInterpreterTest, aProgramDiesWithTheIdeThatStartedIt) {
    const std::string seconds = uniqueSleepSeconds(2);
    writeFile("test.bat", QByteArray::fromStdString("/bin/sleep " + seconds + "\r\n"));
    // This test program plays the IDE in a process of its own, which is then killed outright.
    QProcess ide;
    ide.start(QCoreApplication::applicationFilePath(), {"--run-batch", path("test.bat"), folder_});
    ASSERT_TRUE(ide.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!console_test::processesWithArgument(seconds).empty(), 10000);
    ::kill(static_cast<pid_t>(ide.processId()), SIGKILL);
    ide.waitForFinished();
    EXPECT_TRUE(console_test::noProcessLeftWith(seconds, 1000));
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
