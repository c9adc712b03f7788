#pragma once
// Debugging one test: the program the debugger starts is our runner run once with the test's
// class and method, in place of the student's main.

#include <string>
#include <string_view>
#include <vector>

#include "toolchain.h"

namespace tovin::junit {

/// How the runner runs tests once as a program: its class path, main class and arguments
/// ("--once", the folder, the selectors).
struct OnceRun {
    std::string classPath;
    std::string mainClass;
    std::vector<std::string> arguments;
};

/// The run of once (the test "AccountTest#testAdd" of state's folder) under the debugger
/// listening on port: java with the debug agent, JUnit's time limits off (a test stopped at a
/// breakpoint is not stuck), and the console waiting at the end; refused when a path or an
/// argument is unsafe in a batch line.
Checked<RunPlan> planTestDebugRun(const ToolchainState& state, const OnceRun& once, int port);

}  // namespace tovin::junit
