#pragma once
// Starting a program directly, with an argument list and no shell, and waiting for it while
// the windows stay live.

#include <string>
#include <vector>

namespace tovin {

/// How a program run ended.
struct ProgramRun {
    bool started = false;
    /// The exit code; -1 when the program crashed or was stopped because the IDE quit.
    int exitCode = -1;
    /// What it wrote on standard output and standard error, in order.
    std::string output;
};

/// Starts program with arguments in folder (the IDE's current folder when empty) and handles
/// window events until it has ended or the application quits, which stops it.
ProgramRun runProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder);

}  // namespace tovin
