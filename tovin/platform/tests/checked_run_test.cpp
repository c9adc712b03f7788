// A checked run ended from an event handler while it waits, as the Output Check window's
// Cancel does, with small programs of the system instead of Java.
#include "checked_run.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "console_test_support.h"

namespace tovin {
namespace {

TEST(CheckedRunCancel, endsTheProgramAtOnceAndAnyRunAskedAfterIt) {
    RunCancel cancel;
    CheckedRunRequest sleeper;
    sleeper.program = "/bin/sleep";
    sleeper.arguments = {"47.5"};
    sleeper.folder = "/";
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
    echo.folder = "/";
    echo.cancel = &cancel;
    const CheckedRunResult result = runChecked(echo);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.output, "hello\n");
    EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace tovin
