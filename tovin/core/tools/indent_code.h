#pragma once
// Indent Code without its window: the safety copy beside the source, how strell is started,
// and what the user is told afterwards.

#include <string>
#include <string_view>
#include <vector>

#include "paths.h"
#include "text_files.h"

namespace tovin {

/// How to start strell: directly, with an argument list and no shell, so that no character of a
/// path is ever interpreted.
struct StrellLaunch {
    std::string program;  ///< startDir, a separator, "strell" ("strell.exe" on Windows)
    std::vector<std::string> arguments;  ///< exactly one: the source's full path
    std::string workingFolder;           ///< the source's folder; strell writes KD.$$$ there
};

/// Everything Indent Code derives from the current file and the start folder.
struct IndentCodePlan {
    std::string safeCopyPath;  ///< the source's folder, a separator, "safeOriginal.java"
    StrellLaunch strell;
};

/// The plan for javaFileName: a root folder keeps its separator, so C:\Hello.java gives the copy
/// C:\\safeOriginal.java; a bare name uses the current folder (empty working folder).
IndentCodePlan planIndentCode(std::string_view javaFileName, std::string_view startDir,
                              PathFlavour flavour);

/// Why Indent Code must not hand the file to strell, or empty when it may: a Ctrl-Z (byte 26)
/// with text after it, which strell would drop (the message names its line, counted as loaded),
/// or a UTF-16 file, whose bytes strell would break apart.
std::string indentCodeRefusal(std::string_view fileBytes, TextEncoding encoding,
                              std::string_view javaFileName, PathFlavour flavour);

/// Copies source over copyPath, replacing an older copy; false when it fails (the caller says
/// "copy is false" and goes on). A failed copy never leaves a truncated file.
bool copySafeOriginal(const std::string& source, const std::string& copyPath);

/// The message after strell has run: "Code indenting  completed." only when it started and ended
/// with 0; otherwise why it failed, saying the file is unchanged.
std::string indentCodeResultMessage(bool started, int exitCode);

}  // namespace tovin
