// Checked runs as Run With Input makes them, with little programs of the system instead of
// Java: how each ended, that a stopped run leaves nothing it started behind, not even a
// process in a session of its own, and a run ended from an event handler while it waits, as
// the Output Check window's Cancel does.
#include "checked_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <string>

#include "console_test_support.h"

namespace tovin {
namespace {

// A sleep of a length no other process has, so the test finds it among all processes.
std::string uniqueSleep(int which) {
    return std::to_string(400000 + QCoreApplication::applicationPid() % 100000) + "." +
           std::to_string(which);
}

CheckedRunRequest shellRun(const std::string& script, const std::string& program = "/bin/sh") {
    return CheckedRunRequest{program, {"-c", script}, "/", "", 10, 4 * 1024 * 1024};
}

TEST(CheckedRun, reportsHowTheProgramEnded) {
    struct Case {
        const char* name;
        std::string program;
        std::string script;
        bool started;
        int exitCode;
        bool crashed;
        std::string output;
    };
    const Case cases[] = {
        {"exit code", "/bin/sh", "echo out; exit 3", true, 3, false, "out\n"},
        {"killed by a signal", "/bin/sh", "kill -SEGV $$", true, -1, true, ""},
        {"no such program", "/no/such/program", "", false, 0, false, ""},
    };
    for (const Case& c : cases) {
        const CheckedRunRequest request = shellRun(c.script, c.program);
        const CheckedRunResult result = runChecked(request);
        EXPECT_EQ(result.started, c.started) << c.name;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(result.crashed, c.crashed) << c.name;
        EXPECT_EQ(result.output, c.output) << c.name;
        EXPECT_EQ(result.startError.find("No such file") != std::string::npos, !c.started)
            << c.name << ": " << result.startError;
    }
}

TEST(CheckedRun, theTimeLimitAndTheOutputCapEndEverythingTheProgramStarted) {
    struct Case {
        const char* name;
        std::string script;
        bool timedOut;
        bool capped;
    };
    const Case cases[] = {
        {"time limit", "setsid sleep " + uniqueSleep(1) + " & sleep 1000", true, false},
        {"output cap", "setsid sleep " + uniqueSleep(2) + " & sleep 0.2; yes", false, true},
    };
    int which = 0;
    for (const Case& c : cases) {
        const std::string marker = uniqueSleep(++which);
        CheckedRunRequest request = shellRun(c.script);
        request.timeLimitSeconds = 1;
        request.outputCapBytes = 1000;
        const CheckedRunResult result = runChecked(request);
        EXPECT_EQ(result.timedOut, c.timedOut) << c.name;
        EXPECT_EQ(result.outputCapped, c.capped) << c.name;
        EXPECT_TRUE(console_test::noProcessLeftWith(marker, 1000)) << c.name;
        for (const qint64 pid : console_test::processesWithArgument(marker))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

TEST(CheckedRunCancel, endsTheProgramAtOnceAndAnyRunAskedAfterIt) {
    RunCancel cancel;
    CheckedRunRequest sleeper;
    sleeper.program = "/bin/sleep";
    sleeper.arguments = {"47.5"};
    sleeper.folder = std::string("/");  // a literal assigned warns falsely in GCC 12
    sleeper.timeLimitSeconds = 15;
    sleeper.cancel = &cancel;
    QTimer::singleShot(200, &cancel, &RunCancel::request);
    QElapsedTimer clock;
    clock.start();
    const CheckedRunResult stopped = runChecked(sleeper);
    // A run left to its time limit would take 15 s.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(stopped.started);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.crashed) << "a cancelled program is not reported as crashed";
    EXPECT_FALSE(stopped.timedOut);
    EXPECT_TRUE(console_test::processesWithArgument("47.5").empty());
    EXPECT_EQ(checkVerdict(stopped, std::nullopt, 15, sleeper.outputCapBytes), "Stopped by Cancel");

    const CheckedRunResult later = runChecked(sleeper);
    EXPECT_FALSE(later.started);
    EXPECT_TRUE(later.cancelled);
}

TEST(CheckedRunCancel, aRunNobodyCancelsEndsAsItWould) {
    RunCancel cancel;
    CheckedRunRequest echo;
    echo.program = "/bin/echo";
    echo.arguments = {"hello"};
    echo.folder = std::string("/");
    echo.cancel = &cancel;
    const CheckedRunResult result = runChecked(echo);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.output, "hello\n");
    EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace tovin
