/*
 * Builds the plan that runs one test under the debugger, starting from the plan for an ordinary
 * run and replacing its command line with one for the test runner. Refusals come back in the
 * result, either from planRun or from the check of the runner's own path and arguments.
 */
#include "test_debugging.h"

#include "paths.h"

namespace tovin::junit {

namespace {

// Built by appending: GCC 12 warns falsely about a literal put before a string.
std::string quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace

Checked<RunPlan> planTestDebugRun(const ToolchainState& state, const OnceRun& once, int port) {
    auto run = planRun(state, false, false);
    if (!run.ok())
        return run;
    // The main class is checked with the rest because it goes into the line without quotes. The
    // views point into once, which outlives them.
    std::vector<std::string_view> parts{once.classPath, once.mainClass};
    parts.insert(parts.end(), once.arguments.begin(), once.arguments.end());
    for (std::string_view part : parts)
        if (std::string message = unsafeBatchPathMessage({part}); !message.empty())
            return Checked<RunPlan>::refused(std::move(message));
    RunPlan plan = run.value();
    std::string line = quoted(javaToolPath(state.javaSystemDir, "java", state.flavour));
    line += ' ';
    line += debugAgentOption(port);
    line += ' ';
    line += debugProgramOptions();
    line += " -Djunit.jupiter.execution.timeout.mode=disabled";
    line += " -classpath ";
    line += quoted(once.classPath);
    line += ' ';
    line += once.mainClass;
    for (const std::string& argument : once.arguments) {
        line += ' ';
        line += quoted(argument);
    }
    plan.batchBytes = line + "\r\npause\r\n";
    // The console says each test's end itself; no box after it.
    plan.waitMessage = {};
    plan.showRunErrors = false;
    // More than two arguments means a selector follows "--once" and the folder, giving a title
    // such as "Test AccountTest#testAdd".
    if (state.flavour == PathFlavour::Posix && once.arguments.size() > 2)
        plan.consoleTitle = "Test " + once.arguments.back();
    return plan;
}

}  // namespace tovin::junit
