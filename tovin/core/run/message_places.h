#pragma once
// Which file and line of the student's program a compiler message or a stack-trace line names,
// for a program of several files in one folder. A message is followed only to a file that lies
// in the program's folder and exists: leading to a wrong line in some other file is worse than
// leading nowhere.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "paths.h"

namespace tovin {

/// A line of a source file: the file's full path and the line, counted from 1.
struct SourcePlace {
    std::string path;
    int line = 0;
    bool operator==(const SourcePlace&) const = default;
};

/// Whether a file of that full path exists; the tests pass a table, the window asks the disk.
using FileExists = std::function<bool(const std::string& path)>;

/// The place a message of the compiler's list names. The list shows the program's folder as
/// "..." (".../Dog.java:7: error: ..."), so only such a message, of a ".java" file at or below
/// that folder, leads anywhere: to programFolder/Dog.java, line 7.
std::optional<SourcePlace> compilerMessagePlace(std::string_view item,
                                                std::string_view programFolder, PathFlavour flavour,
                                                const FileExists& exists);

/// The place a stack-trace line "at Dog.bark(Dog.java:12)" names: that file in the program's
/// folder, when it exists there. Frames of the Java system's modules ("java.base/...") and
/// frames without a line ("Native Method", "Unknown Source") lead nowhere.
std::optional<SourcePlace> traceLinePlace(std::string_view line, std::string_view programFolder,
                                          PathFlavour flavour, const FileExists& exists);

}  // namespace tovin
