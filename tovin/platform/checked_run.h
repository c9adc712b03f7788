#pragma once
// Running a program to check it: its standard input from a file, its output captured up to a
// cap, a time limit, and no shell. The windows stay live while it runs, and nothing it
// started outlives it.

#include <cstddef>
#include <string>
#include <vector>

#include "output_check.h"

namespace tovin {

/// What a checked run is given.
struct CheckedRunRequest {
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;     // the program's current folder
    std::string inputFile;  // its standard input; empty: an empty input
    int timeLimitSeconds = 10;
    std::size_t outputCapBytes = 4 * 1024 * 1024;  // standard output and error together
};

/// Runs request's program and waits for it, handling window events, until it ends, reaches
/// the time limit or prints more than the cap (then it is stopped with what it started), or
/// the application quits.
CheckedRunResult runChecked(const CheckedRunRequest& request);

}  // namespace tovin
