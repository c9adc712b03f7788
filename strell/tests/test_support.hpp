// Helpers shared by strell's tests: running the engine on memory, building expected lines,
// and running the program in a temporary folder.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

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

}  // namespace strell::testing
