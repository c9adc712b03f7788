// strell: re-indents one C, C++ or Java source file in place.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    strell::FileSink console(stdout);
    const strell::Outcome outcome = strell::run_command(args, console);
    std::fflush(stdout);
    return strell::exit_code(outcome);
}
