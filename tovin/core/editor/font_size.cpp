/*
 * Reads a typed size by reducing every failure to a value below 1, so that the range check in
 * parseFontSize rejects unreadable and too small sizes alike.
 */
#include "font_size.h"

#include <charconv>

#include "messages.h"
#include "settings.h"

namespace tovin {

int fontSizeValue(std::string_view text) {
    const std::string trimmed = trimControlsAndBlanks(text);
    std::string_view digits = trimmed;
    // std::from_chars accepts a leading minus but not a plus.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing must use up all the digits: "12pt" stops at "pt" and gives -1, as does a number too
    // large for int.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return -1;
    return value;
}

FontSizeInput parseFontSize(std::string_view text) {
    FontSizeInput input;
    const int value = fontSizeValue(text);
    if (value >= 1 && value <= kMaxFontPoints) {
        input.valid = true;
        input.points = value;
    } else {
        input.message = fillPercentS(msg::kInvalidFontSize, text);
    }
    return input;
}

std::string fontSizeText(int points) {
    return std::to_string(points);
}

}  // namespace tovin

namespace tovin {

double desktopTextFactor(double desktopPoints) {
    constexpr double kUsualDesktopPoints = 10.0;
    return desktopPoints > kUsualDesktopPoints ? desktopPoints / kUsualDesktopPoints : 1.0;
}

}  // namespace tovin
