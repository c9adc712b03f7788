/*
 * Gives the tests their temporary folders, whole-file reads and writes, a text comparison with a
 * readable failure, and three ways to run strell. The engine or the whole command can run inside
 * this process, run_strell goes through a shell and returns when the program has ended, and
 * StartedStrell returns at once so that two runs can overlap. Folders, the working directory and a
 * child still running are cleaned up by destructors, so a test that leaves early through an ASSERT
 * does not disturb the next one.
 */
#include "test_support.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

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
    // mkdtemp makes the folder itself, under a name no other test process can hold.
    std::string pattern = (std::filesystem::temp_directory_path() / "strell-test-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

// The working directory belongs to the whole process, so other threads see the change too, and
// nested objects must end in reverse order.
CurrentFolder::CurrentFolder(const std::filesystem::path& folder)
    : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::filesystem::current_path(old_);
}

// Borrows the unique name of near_ for a folder in /dev/shm and keeps it only if the device
// numbers differ. Otherwise path_ stays empty, which tells that no second file system was found.
OtherFileSystemDir::OtherFileSystemDir() {
    const std::filesystem::path other = std::filesystem::path("/dev/shm") / near_.path().filename();
    std::error_code error;
    std::filesystem::create_directory(other, error);
    struct stat here {};
    struct stat there {};
    if (!error && ::stat(near_.path().c_str(), &here) == 0 && ::stat(other.c_str(), &there) == 0 &&
        here.st_dev != there.st_dev) {
        path_ = other;
    } else {
        std::filesystem::remove_all(other, error);
    }
}

OtherFileSystemDir::~OtherFileSystemDir() {
    std::error_code error;
    if (!path_.empty()) {
        std::filesystem::remove_all(path_, error);
    }
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order. Sorting is by byte value, so expected lists need
    // capitals before small letters: "A.bak", "KD.$$$", "sync".
    std::sort(names.begin(), names.end());
    return names;
}

::testing::AssertionResult same_text(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    const auto around = [at](const std::string& text) {
        // Starts up to 20 bytes before the difference: at 50 shows bytes 30 to 89. As at never
        // passes the end of the shorter text, substr cannot throw, even when one text is the
        // beginning of the other.
        const std::size_t from = at < 20 ? 0 : at - 20;
        return ::testing::PrintToString(text.substr(from, 60));
    };
    const std::hash<std::string> hash;
    return ::testing::AssertionFailure()
           << "sizes " << actual.size() << " and " << expected.size() << ", hashes " << hash(actual)
           << " and " << hash(expected) << ", first difference at byte " << at << ": "
           << around(actual) << " instead of " << around(expected);
}

std::string read_file(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty text, not as an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, std::string_view content) {
    // Opening truncates an existing file in place and follows links, so the file stays the same
    // one and a lock held on it still applies.
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

namespace {

/// text in single quotes for the shell.
std::string shell_quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Nothing can be escaped within single quotes, so a quote closes them, adds an escaped one
        // and reopens them: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

ProgramRun run_strell(const std::filesystem::path& folder,
                      std::initializer_list<std::string_view> args, std::string_view shell_prefix) {
    std::ostringstream command;
    // The prefix goes in unquoted, as shell text. exec puts strell in the shell's place, so the
    // status pclose returns is strell's own.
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

StartedStrell::StartedStrell(const std::filesystem::path& folder,
                             const std::vector<std::string>& args,
                             const std::filesystem::path& stdout_path, int stdin_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order added, so a relative stdout_path is resolved inside folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdout_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (stdin_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdin_fd, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    std::vector<std::string> words = {STRELL_EXE};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete before this loop; growing
    // it later could move them.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, STRELL_EXE, &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

StartedStrell::~StartedStrell() {
    // The test matters beyond tidiness: kill with -1 would signal every process this user may
    // signal. waitpid then collects the child so that no zombie remains.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

int StartedStrell::wait(std::chrono::seconds limit) {
    if (pid_ <= 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs, so the loop can watch the
    // deadline.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;  // the destructor kills it
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Once collected, the process number may be given to another process, so it is forgotten here;
    // a second wait returns -1.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

InProcessRun run_on_a_java_in(const std::filesystem::path& folder, const RunHooks& hooks) {
    // Must live until run_command has returned, since "A.java" is looked up in the working
    // directory.
    const CurrentFolder here(folder);
    const std::vector<std::string> args = {"strell", "A.java"};
    std::string console;
    StringSink sink(console);
    const Outcome outcome = run_command(args, sink, hooks);
    return {outcome, console};
}

}  // namespace strell::testing
