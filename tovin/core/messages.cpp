/*
 * Fills one placeholder per call, leftmost first, so a format with two of them takes two calls.
 */
#include "messages.h"

namespace tovin {

std::string fillPercentS(std::string_view format, std::string_view value) {
    const auto at = format.find("%s");
    if (at == std::string_view::npos)
        return std::string(format);
    std::string text(format.substr(0, at));
    text += value;
    text += format.substr(at + 2);
    return text;
}

}  // namespace tovin
