/*
 * Checks the plan for debugging a single test: planTestDebugRun takes the toolchain state, the
 * runner's command and a port, and gives either a batch text to run or a refusal. One test
 * compares the whole batch text, the other changes one input at a time to see it refused.
 */
#include "test_debugging.h"

#include <gtest/gtest.h>

using namespace tovin;
using namespace tovin::junit;

namespace {

// The Java folder ends with a slash on purpose: the expected command has "java-17/bin/java", with
// no second slash.
ToolchainState stateFor(std::string file) {
    ToolchainState state;
    state.javaFileName = std::move(file);
    state.javaSystemDir = "/usr/lib/jvm/java-17/";
    state.startDir = "/opt/tovin";
    state.flavour = PathFlavour::Posix;
    state.hasClassesArchive = false;
    return state;
}

TEST(TestDebugging, theDebuggedProgramIsTheRunnerRunOnceWithTheAgentAndNoTimeLimits) {
    const OnceRun once{"/opt/tovin/testrunner:/usr/share/java/junit-jupiter-api.jar",
                       "tovin.testrunner.Main",
                       {"--once", "/home/ada/bank", "AccountTest#testDeposit"}};
    const auto plan = planTestDebugRun(stateFor("/home/ada/bank/AccountTest.java"), once, 4711);
    ASSERT_TRUE(plan.ok()) << plan.refusal();
    // With server=n the JVM connects out to the port, so a debugger must already be listening
    // there, and suspend=y holds the program until it is told to go on. JUnit's timeouts are
    // turned off because time spent at a breakpoint would otherwise fail the test.
    EXPECT_EQ(plan.value().batchBytes,
              "\"/usr/lib/jvm/java-17/bin/java\" "
              "-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:4711 "
              "-XX:+UseSerialGC -XX:TieredStopAtLevel=1 -XX:-UsePerfData "
              "-Djunit.jupiter.execution.timeout.mode=disabled -classpath "
              "\"/opt/tovin/testrunner:/usr/share/java/junit-jupiter-api.jar\" "
              "tovin.testrunner.Main \"--once\" \"/home/ada/bank\" \"AccountTest#testDeposit\"\r\n"
              "pause\r\n");
    EXPECT_EQ(plan.value().consoleTitle, "Test AccountTest#testDeposit");
    EXPECT_TRUE(plan.value().waitMessage.empty());
    EXPECT_FALSE(plan.value().showRunErrors);
}

TEST(TestDebugging, aPathOrArgumentUnsafeInABatchLineIsRefused) {
    const OnceRun safe{
        "/opt/tovin/testrunner", "tovin.testrunner.Main", {"--once", "/home/ab", "AccountTest#t"}};
    OnceRun quotedFolder = safe;
    quotedFolder.arguments[1] = "/home/a\"b";
    OnceRun brokenPath = safe;
    brokenPath.classPath = "/opt/to\nvin/testrunner";
    // The unchanged run is accepted first, so each refusal below comes from its one changed part:
    // a quote in an argument, a line break in the class path, a quote in the file's path.
    EXPECT_TRUE(planTestDebugRun(stateFor("/home/ab/AccountTest.java"), safe, 1).ok());
    EXPECT_FALSE(planTestDebugRun(stateFor("/home/ab/AccountTest.java"), quotedFolder, 1).ok());
    EXPECT_FALSE(planTestDebugRun(stateFor("/home/ab/AccountTest.java"), brokenPath, 1).ok());
    EXPECT_FALSE(planTestDebugRun(stateFor("/home/a\"b/AccountTest.java"), safe, 1).ok());
}

}  // namespace
