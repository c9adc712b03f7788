#pragma once
// A line of many thousand characters (generated code, a table on one line, a minified file)
// costs the editor's layout time and memory out of all proportion: the editor shows such a file
// with its long lines cut into pieces, read-only, while saving and the tools keep the true text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovin {

/// Lines longer than this many characters are shown in pieces of this length. No line a
/// student writes comes near it, and a screen full of such pieces still lays out in a few
/// milliseconds, where one line of megabytes takes the editor minutes.
inline constexpr std::size_t kLongLineLimit = 10000;

/// A text as the editor shows it when some line is too long.
struct LinePieces {
    /// The text with every line longer than the limit cut after each limit characters, "\n"
    /// between pieces.
    std::string shown;
    /// The shown lines (from 0) that continue the file's line above them, in ascending order.
    std::vector<int> continuations;
};

/// utf8 ("\n" between lines) with its long lines cut into pieces of limit characters, a
/// character never cut in two; nothing when no line is longer than limit, so the usual file
/// costs no copy.
std::optional<LinePieces> cutLongLines(std::string_view utf8, std::size_t limit = kLongLineLimit);

/// True when shown line (from 0) continues the file's line above it rather than starting one.
bool continuesALine(const std::vector<int>& continuations, int shownLine);

/// The file's line (from 0) that shown line (from 0) is part of.
int fileLineOfShownLine(const std::vector<int>& continuations, int shownLine);

/// The first shown line (from 0) of the file's line (from 0).
int firstShownLineOfFileLine(const std::vector<int>& continuations, int fileLine);

}  // namespace tovin
