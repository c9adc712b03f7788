#include "test_support.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace strell::testing {

EngineRun reindent_text(const std::string& input, const Options& options) {
    EngineRun run;
    MemorySource source(input);
    StringSink output(run.output);
    StringSink console(run.console);
    run.result = reindent(source, output, console, options);
    return run;
}

std::string crlf_lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

std::string at(int blanks, std::string_view text) {
    return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(text);
}

TempDir::TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("strell-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

namespace {

/// text in single quotes for the shell.
std::string shell_quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

ProgramRun run_strell(const std::filesystem::path& folder,
                      std::initializer_list<std::string_view> args, std::string_view shell_prefix) {
    std::ostringstream command;
    command << "cd " << shell_quoted(folder.string()) << " && " << shell_prefix << " exec "
            << shell_quoted(STRELL_EXE);
    for (const std::string_view arg : args) {
        command << ' ' << shell_quoted(arg);
    }
    ProgramRun run;
    std::FILE* pipe = popen(command.str().c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> chunk{};
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
        run.stdout_text.append(chunk.data(), n);
    }
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace strell::testing
