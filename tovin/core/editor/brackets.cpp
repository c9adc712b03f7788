/*
 * Finds a bracket beside the caret and scans for its partner. The whole text is coloured first,
 * and both the choice of bracket and the scan consult those colours, so brackets outside code
 * neither start a match nor count towards one.
 */
#include "brackets.h"

#include <vector>

namespace tovin {
namespace {

constexpr std::u16string_view kOpening = u"([{";
constexpr std::u16string_view kClosing = u")]}";

bool isBracket(char16_t c) {
    return kOpening.find(c) != std::u16string_view::npos ||
           kClosing.find(c) != std::u16string_view::npos;
}

// Expects text[bracket] to be a bracket in code. The scan begins on that bracket, which raises
// depth to 1, so depth returns to 0 only at the partner: in "(a(b))" from 0 it goes 1, 2, 1, 0 and
// stops at 5. Other kinds of bracket are ignored, so "([)" pairs 0 with 2.
int partnerOf(std::u16string_view text, const std::vector<JavaColour>& colours, int bracket) {
    const char16_t c = text[static_cast<size_t>(bracket)];
    const size_t open = kOpening.find(c);
    const bool opens = open != std::u16string_view::npos;
    const char16_t self = c;
    const char16_t other = opens ? kClosing[open] : kOpening[kClosing.find(c)];
    const int step = opens ? 1 : -1;
    int depth = 0;
    for (int i = bracket; i >= 0 && i < static_cast<int>(text.size()); i += step) {
        if (!isCodeColour(colours[static_cast<size_t>(i)]))
            continue;
        if (text[static_cast<size_t>(i)] == self)
            ++depth;
        else if (text[static_cast<size_t>(i)] == other && --depth == 0)
            return i;
    }
    return -1;
}

}  // namespace

std::optional<BracketMatch> matchBracket(std::u16string_view text, int caret,
                                         JavaLineState startState) {
    if (caret < 0 || caret > static_cast<int>(text.size()))
        return std::nullopt;
    const std::vector<JavaColour> colours = javaColoursOf(text, startState);
    // The order matters: between two brackets, the one before the caret wins.
    for (const int candidate : {caret - 1, caret}) {
        if (candidate < 0 || candidate >= static_cast<int>(text.size()))
            continue;
        const auto index = static_cast<size_t>(candidate);
        if (!isBracket(text[index]) || !isCodeColour(colours[index]))
            continue;
        return BracketMatch{candidate, partnerOf(text, colours, candidate),
                            kOpening.find(text[index]) != std::u16string_view::npos};
    }
    return std::nullopt;
}

}  // namespace tovin
