#pragma once
// What a console keeps of a program's output: whatever a program prints, and however fast,
// the console holds a bounded amount of it and shows it in bounded work. The newest output
// always wins; a line too long to show whole keeps its newest part behind a cut mark.

#include <cstddef>
#include <string>
#include <string_view>

namespace tovin {

/// Put in front of what is left of a line whose start was dropped.
inline constexpr std::string_view kConsoleCutMark = "[...] ";

/// Bounds pending output (bytes not yet shown, LF line ends) to its last maxLines lines, each
/// at most maxLineBytes long: a longer line keeps its newest bytes, from a character boundary,
/// behind kConsoleCutMark. The first line may continue a line already on screen, so it gets no
/// mark; true is returned when its start was dropped, and the caller restarts that line. When
/// whole lines are dropped, pending starts with an LF that ends the line on screen.
bool boundPendingOutput(std::string& pending, std::size_t maxLines, std::size_t maxLineBytes);

/// Takes from pending what can be shown now, with CR LF and lone CR turned into LF. An
/// incomplete UTF-8 character or a CR at the end stays in pending for the next call, unless
/// final is set, when everything is taken.
std::string takeShowableOutput(std::string& pending, bool final);

/// The newest part of line that fits maxLength characters behind kConsoleCutMark, for a line
/// that has grown longer than maxLength plus the mark; line itself otherwise.
std::u16string boundConsoleLine(std::u16string_view line, std::size_t maxLength);

}  // namespace tovin
