#include "test_debugging.h"

#include <gtest/gtest.h>

using namespace tovin;
using namespace tovin::junit;

namespace {

ToolchainState stateFor(std::string file) {
    ToolchainState state;
    state.javaFileName = std::move(file);
    state.javaSystemDir = "/usr/lib/jvm/java-17/";
    state.startDir = "/opt/tovin";
    state.flavour = PathFlavour::Posix;
    state.hasClassesArchive = false;
    return state;
}

TEST(TestDebugging, theDebuggedProgramIsTheRunnersOneTestEntryWithTheAgentAndNoTimeLimits) {
    const auto plan = planTestDebugRun(
        stateFor("/home/ada/bank/AccountTest.java"), "/opt/tovin/testrunner",
        {"/usr/share/java/junit-jupiter-api.jar", "/usr/share/java/opentest4j.jar"},
        "AccountTest#testDeposit", 4711);
    ASSERT_TRUE(plan.ok()) << plan.refusal();
    EXPECT_EQ(plan.value().batchBytes,
              "\"/usr/lib/jvm/java-17/bin/java\" "
              "-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:4711 "
              "-Djunit.jupiter.execution.timeout.mode=disabled -classpath "
              "\"/opt/tovin/testrunner:/usr/share/java/junit-jupiter-api.jar:"
              "/usr/share/java/opentest4j.jar:/home/ada/bank/:.\" tovin.testrunner.DebugRun "
              "\"AccountTest#testDeposit\"\r\npause\r\n");
    EXPECT_EQ(plan.value().consoleTitle, "Test AccountTest#testDeposit");
    EXPECT_TRUE(plan.value().waitMessage.empty());
    EXPECT_FALSE(plan.value().showRunErrors);
}

TEST(TestDebugging, aPathUnsafeInABatchLineIsRefused) {
    const std::vector<std::string> jars{"/usr/share/java/junit.jar"};
    for (const auto& [file, runner, jar] :
         {std::tuple{"/home/a\"b/AccountTest.java", "/opt/tovin/testrunner", jars[0]},
          std::tuple{"/home/ab/AccountTest.java", "/opt/to\nvin/testrunner", jars[0]},
          std::tuple{"/home/ab/AccountTest.java", "/opt/tovin/testrunner",
                     std::string("/usr/share/java/ju\"nit.jar")}}) {
        const auto plan = planTestDebugRun(stateFor(file), runner, {jar}, "AccountTest#t", 1);
        EXPECT_FALSE(plan.ok()) << file << " " << runner << " " << jar;
    }
}

}  // namespace
