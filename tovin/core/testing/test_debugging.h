#pragma once
// Debugging one test: the program the debugger starts is our runner's one-test entry with the
// test's class and method, in place of the student's main.

#include <string>
#include <string_view>
#include <vector>

#include "toolchain.h"

namespace tovin::junit {

/// The runner's entry that runs one test as a program, printing its result in the console.
inline constexpr std::string_view kDebugRunClass = "tovin.testrunner.DebugRun";

/// The run of the test selector ("AccountTest#testAdd") of state's folder under the debugger
/// listening on port: java with the debug agent, the runner's classes, the JUnit jars and the
/// folder on the class path, JUnit's time limits off (a test stopped at a breakpoint is not
/// stuck), and the console waiting at the end; refused when a path is unsafe in a batch line.
Checked<RunPlan> planTestDebugRun(const ToolchainState& state, std::string_view runnerClasses,
                                  const std::vector<std::string>& jars, std::string_view selector,
                                  int port);

}  // namespace tovin::junit
