#pragma once
// The compiler's and a running program's error output as items of the message list, and the
// way from a message back to the line of the source it names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paths.h"

namespace tovin {

/// Most lines a run's error file adds to the message list.
inline constexpr std::size_t kMaxRunErrorItems = 99;

/// The listener hint for a compiler line containing "should be declared abstract" or "is not
/// abstract and does not override abstract method" (case significant), else empty.
std::string_view tryHint(std::string_view line);

/// The message list made from the compiler's message file: per line as read (CR or CR LF end
/// it, a lone LF stays), the hint is taken, the source's folder becomes "...", LF becomes
/// CR LF, "symbol symbol" becomes "symbol", and the text, cut at a NUL, is split at every line
/// break into items (no empty item at the end); the hint follows the line's items.
std::vector<std::string> compileErrorItems(std::string_view fileBytes,
                                           std::string_view javaFileName, PathFlavour flavour);

/// compileErrorItems of the file at path; throws FileError when it cannot be read, before the
/// caller has cleared its list.
std::vector<std::string> LoadCompileErrors(const std::string& path, std::string_view javaFileName,
                                           PathFlavour flavour);

/// The line (from 1) a list item names: after the first ":" of an item holding the source's
/// file name and ":", one to nine digits up to the next ":". -1 when not navigable; "0" gives 0.
int ErrorLineIn(std::string_view item, std::string_view javaFileName, PathFlavour flavour);

/// Selection of a whole line, counted in characters with every line break as two (CR LF).
struct LineSelection {
    int start = 0;
    int length = 0;
};

/// The selection of line n (from 1) of the editor's text (UTF-16, "\n" between lines): its
/// first character's position and its length without the break. Lines past the end count as
/// empty, so their start lies beyond the text.
LineSelection positionToLine(std::u16string_view text, int n);

/// The run's error output as list items: the lines as read (CR or CR LF end a line, a lone LF
/// stays), unchanged, at most the first 99.
std::vector<std::string> runErrorItems(std::string_view fileBytes);

/// runErrorItems of the file at path, or nothing when no such file exists (the list then
/// stays as it was). Throws FileError when it exists but cannot be read.
std::optional<std::vector<std::string>> loadRunErrors(const std::string& path);

/// runErrorItems for error output written on the given system. Programs on POSIX end their
/// lines with a lone LF, so there it ends a line too; else a stack trace would be one item.
std::vector<std::string> runErrorItems(std::string_view fileBytes, PathFlavour flavour);

/// loadRunErrors with the line ends of the given system.
std::optional<std::vector<std::string>> loadRunErrors(const std::string& path, PathFlavour flavour);

}  // namespace tovin
