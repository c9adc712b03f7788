#include "test_debugging.h"

#include "paths.h"
#include "test_setup.h"

namespace tovin::junit {

namespace {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

Checked<RunPlan> planTestDebugRun(const ToolchainState& state, std::string_view runnerClasses,
                                  const std::vector<std::string>& jars, std::string_view selector,
                                  int port) {
    auto run = planRun(state, false, false);
    if (!run.ok())
        return run;
    for (std::string_view path : jars)
        if (std::string message = unsafeBatchPathMessage({path}); !message.empty())
            return Checked<RunPlan>::refused(std::move(message));
    if (std::string message = unsafeBatchPathMessage({runnerClasses, selector}); !message.empty())
        return Checked<RunPlan>::refused(std::move(message));
    RunPlan plan = run.value();
    const std::string folder = folderPart(state.javaFileName, state.flavour);
    std::vector<std::string> classPath{std::string(runnerClasses)};
    classPath.insert(classPath.end(), jars.begin(), jars.end());
    classPath.push_back(folder + std::string(1, folderSeparator(state.flavour)));
    classPath.emplace_back(".");
    std::string line = quoted(javaToolPath(state.javaSystemDir, "java", state.flavour));
    line += " " + debugAgentOption(port);
    line += " -Djunit.jupiter.execution.timeout.mode=disabled";
    line += " -classpath " + quoted(classPathOf(classPath));
    line += " " + std::string(kDebugRunClass) + " " + quoted(selector);
    plan.batchBytes = line + "\r\npause\r\n";
    // The console says the test's result itself; no box after it.
    plan.waitMessage = {};
    plan.showRunErrors = false;
    if (state.flavour == PathFlavour::Posix)
        plan.consoleTitle = "Test " + std::string(selector);
    return plan;
}

}  // namespace tovin::junit
