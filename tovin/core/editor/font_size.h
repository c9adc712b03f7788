#pragma once
// The font-size box: its list and what typed text it accepts.

#include <string>
#include <string_view>

namespace tovin {

/// Largest size the box accepts; larger sizes would make the editor render glyphs of
/// unbounded size.
inline constexpr int kMaxFontPoints = 1638;

/// What leaving the font-size box does with its text.
struct FontSizeInput {
    /// True when points is to be applied to the editor's selection.
    bool valid = false;
    /// The size typed, in points; meaningful only when valid.
    int points = 0;
    /// "Invalid Font size: %s." filled with the text as typed; empty when valid.
    std::string message;
};

/// The integer in text (blanks around it and a sign allowed), or -1 when text is not one.
int fontSizeValue(std::string_view text);

/// Accepts any whole number from 1 to kMaxFontPoints, listed or not (14 included); anything
/// else gives the message with the text as typed.
FontSizeInput parseFontSize(std::string_view text);

/// The box's text for a size: the decimal number.
std::string fontSizeText(int points);

}  // namespace tovin

namespace tovin {

/// How much larger than their own sizes Tovin shows its texts on a desktop whose font is
/// desktopPoints large: 1 up to a usual desktop font of 10 points, then in step with it.
double desktopTextFactor(double desktopPoints);

}  // namespace tovin
