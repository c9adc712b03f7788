// Helpers shared by strell's tests: running the engine on memory, building expected lines,
// and running the program in a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.hpp"
#include "output.hpp"
#include "reindent.hpp"

namespace strell::testing {

struct EngineRun {
    std::string output;
    std::string console;
    ReindentResult result;
};

/// Re-indents input held in memory.
EngineRun reindent_text(const std::string& input, const Options& options = {});

/// Lines joined with CR LF, each followed by CR LF.
std::string crlf_lines(std::initializer_list<std::string_view> lines);

/// n blanks followed by text.
std::string at(int blanks, std::string_view text);

/// A fresh empty folder, removed again with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Makes folder the current folder for the life of the object, as runs of strell in this
/// process need.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path old_;
};

/// A fresh empty folder on another file system than the temporary folder (under /dev/shm),
/// removed again with the object; path() is empty when the machine has none.
class OtherFileSystemDir {
public:
    OtherFileSystemDir();
    ~OtherFileSystemDir();
    OtherFileSystemDir(const OtherFileSystemDir&) = delete;
    OtherFileSystemDir& operator=(const OtherFileSystemDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    TempDir near_;  // only to learn the temporary folder's device
    std::filesystem::path path_;
};

/// How a run of strell in this process ended, and what it printed (the banner first).
struct InProcessRun {
    Outcome outcome;
    std::string console;
};

/// Runs "strell A.java" in folder, in this process, with hooks at its steps.
InProcessRun run_on_a_java_in(const std::filesystem::path& folder, const RunHooks& hooks);

/// The names in a folder, hidden ones included, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);

/// Success when actual equals expected; otherwise their sizes, hashes and the first
/// difference with a little of each side, so that large texts never fill the log.
::testing::AssertionResult same_text(const std::string& actual, const std::string& expected);

/// Whole content of a file ("" when it cannot be read).
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view content);

struct ProgramRun {
    int exit_code = -1;
    std::string stdout_text;
};

/// Runs the strell program in folder with the arguments (each quoted for the shell);
/// shell_prefix runs before it in the same shell, e.g. to set a file-size limit.
ProgramRun run_strell(const std::filesystem::path& folder,
                      std::initializer_list<std::string_view> args,
                      std::string_view shell_prefix = "");

/// The strell program started in a folder and not yet waited for, as a second program
/// that runs beside others would be: standard output goes to a file, standard input is
/// stdin_fd (or /dev/null when it is -1). It is killed and reaped with the object if it
/// still runs.
class StartedStrell {
public:
    StartedStrell(const std::filesystem::path& folder, const std::vector<std::string>& args,
                  const std::filesystem::path& stdout_path, int stdin_fd = -1);
    ~StartedStrell();
    StartedStrell(const StartedStrell&) = delete;
    StartedStrell& operator=(const StartedStrell&) = delete;
    bool started() const { return pid_ > 0; }
    /// Waits up to limit for the end: the exit code, or -1 when it died of a signal or did
    /// not end in time (it is killed then).
    int wait(std::chrono::seconds limit);

private:
    pid_t pid_ = -1;
};

}  // namespace strell::testing
