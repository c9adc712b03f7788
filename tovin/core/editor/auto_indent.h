#pragma once
// How the editor indents as the student types: a new line, a closing brace, and shifting
// whole lines by one level.

#include <string>
#include <string_view>

namespace tovin {

/// One level of indentation, in blanks.
constexpr int kIndentWidth = 4;

/// The blanks that start the line Enter opens: the leading blanks (spaces and tabs) of the
/// text before the caret, plus one level when that text ends with "{" (trailing blanks aside).
std::u16string newLineIndent(std::u16string_view lineBeforeCaret);

/// How many characters before the caret a "}" typed there takes away: up to one level of
/// spaces (or one tab) when only blanks precede the caret on its line, else 0.
int closingBraceOutdent(std::u16string_view lineBeforeCaret);

/// How many leading characters outdenting line by one level removes: up to one level of
/// spaces, or a single leading tab.
int outdentWidth(std::u16string_view line);

}  // namespace tovin
