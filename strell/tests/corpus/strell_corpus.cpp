// Runs the strell program on every file named on standard input, each in a scratch folder
// with a limit on its CPU time, and checks the outcome: exit code 0 with the content unchanged
// apart from layout, or exit code 90 with the source untouched. Prints the counts; exits with 1
// when any file failed.
//   usage: strell_corpus STRELL_EXE SCRATCH_FOLDER SECONDS_PER_FILE < list-of-files
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "content_check.hpp"

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

/// Runs exe on name in the current folder with a limit on its CPU time; the exit code,
/// or -1 for a crash, -2 for a run that used up its time (a hang).
int run_with_limit(const std::string& exe, const std::string& name, int seconds) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds) + 1};
        if (setrlimit(RLIMIT_CPU, &limit) != 0 ||
            std::freopen("/dev/null", "w", stdout) == nullptr) {
            _exit(127);
        }
        execl(exe.c_str(), exe.c_str(), name.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return -1;
    }
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL ? -2 : -1;
    }
    return WEXITSTATUS(status);
}

/// What is wrong with the run of strell on the file name that held input; "" when nothing.
std::string check_outcome(const std::string& input, const std::string& name, int code) {
    if (code == 0) {
        if (!strell::testing::same_content(input, read_all(name))) {
            return "content changed";
        }
        return read_all("input.bak") == input ? "" : "backup differs from the source";
    }
    if (code == 90) {
        if (read_all(name) != input) {
            return "source changed at exit code 90";
        }
        return strell::testing::content_prefix(input, read_all("KD.$$$"))
                   ? ""
                   : "partial output is not a beginning of the source";
    }
    return code == -2 ? "time-out" : code == -1 ? "crash" : "exit code " + std::to_string(code);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: strell_corpus STRELL_EXE SCRATCH_FOLDER SECONDS_PER_FILE\n";
        return 2;
    }
    const std::string exe = fs::absolute(argv[1]).string();
    const fs::path scratch = argv[2];
    const int seconds = std::stoi(argv[3]);
    fs::create_directories(scratch);
    // strell writes its temporary file in the current folder: the scratch folder.
    fs::current_path(scratch);
    long files = 0, exit0 = 0, exit90 = 0, failures = 0;
    long long bytes = 0;
    for (std::string path; std::getline(std::cin, path);) {
        if (path.empty()) {
            continue;
        }
        const std::string input = read_all(path);
        const std::string extension = fs::path(path).extension().string();
        const std::string name = "input" + extension;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(".")) {
            fs::remove_all(entry.path(), error);
        }
        write_all(name, input);
        ++files;
        bytes += static_cast<long long>(input.size());
        const int code = run_with_limit(exe, name, seconds);
        exit0 += code == 0 ? 1 : 0;
        exit90 += code == 90 ? 1 : 0;
        const std::string problem = check_outcome(input, name, code);
        if (!problem.empty()) {
            ++failures;
            std::cout << "FAIL " << path << ": " << problem << '\n';
        }
    }
    std::cout << "files " << files << ", bytes " << bytes << ", exit 0: " << exit0
              << ", exit 90: " << exit90 << ", failures: " << failures << '\n';
    return failures == 0 && files > 0 ? 0 : 1;
}
