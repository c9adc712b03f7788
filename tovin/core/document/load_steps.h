#pragma once
// A text too large to put into the editor at once goes in a step at a time: the first step
// shows the top of the file at once, the rest follows while the window keeps answering.

#include <cstddef>
#include <string_view>

namespace tovin {

/// Texts from this size on are loaded a step at a time; smaller ones at once, as always.
inline constexpr std::size_t kLoadInStepsFrom = 8 * 1024 * 1024;
/// Texts of more lines than this are loaded a step at a time too, however small: each line
/// costs the editor as much as a line of code, so a million empty lines cost what 50 MB do.
inline constexpr std::size_t kLoadInStepsFromLines = 200000;
/// Lines of the first step, which the window shows before it answers again.
inline constexpr std::size_t kFirstLoadStepLines = 100000;
/// Lines of each later step: short enough that the window answers between two.
inline constexpr std::size_t kLoadStepLines = 10000;
/// A step also ends at the first line end after this many bytes: long lines (shown in pieces)
/// cost by their characters, not by their number.
inline constexpr std::size_t kFirstLoadStepBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kLoadStepBytes = 1024 * 1024;

/// Whether text goes into the editor a step at a time: from kLoadInStepsFrom bytes on, or with
/// more than kLoadInStepsFromLines lines.
bool loadsInSteps(std::string_view text);

/// Where the step that starts at from ends: just after the maxLines-th "\n" from there, or just
/// after the first "\n" that ends maxBytes or more bytes from there, or at the text's end,
/// whichever comes first. Steps so cut join up to the whole text and end on whole lines.
std::size_t endOfLoadStep(std::string_view text, std::size_t from, std::size_t maxLines,
                          std::size_t maxBytes = std::string_view::npos);

}  // namespace tovin
