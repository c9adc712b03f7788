/*
 * Converts the letter case of a text byte by byte and cuts the result into pieces for writing
 * back. convertCase picks the conversion; the two word-based ones share capitaliseWords, which
 * walks the text by alternating a scan over separators with a scan over a word. Both scans advance
 * the caller's position, and that is all the state there is.
 */
#include "kelStrutils.h"

#include <algorithm>

namespace tovin {

bool isSeparatorChar(char c) {
    switch (c) {
        case '\t':
        case '\n':
        case '\r':
        case ' ':
        case '!':
        case '"':
        case '(':
        case ')':
        case ',':
        case '.':
        case ':':
        case ';':
        case '?':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

bool isSeparatorAt(std::string_view text, std::size_t position) {
    return position < text.size() && isSeparatorChar(text[position]);
}

bool isWordCharAt(std::string_view text, std::size_t position) {
    return position < text.size() && !isSeparatorChar(text[position]);
}

std::string scanSeparators(std::string_view text, std::size_t& position) {
    const std::size_t start = position;
    while (isSeparatorAt(text, position))
        ++position;
    // substr throws when its start lies beyond the end, so the start is clamped; a position past
    // the end gives an empty run and stays put.
    return std::string(text.substr(std::min(start, text.size()), position - start));
}

std::string scanWord(std::string_view text, std::size_t& position) {
    const std::size_t start = position;
    while (isWordCharAt(text, position))
        ++position;
    return std::string(text.substr(std::min(start, text.size()), position - start));
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string asciiLowerCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), asciiLower);
    return result;
}

std::string asciiUpperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), asciiUpper);
    return result;
}

std::string toggleCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Only a capital differs from its lower-case form, so a difference means c must become
        // small; anything else goes through asciiUpper, which leaves non-letters alone.
        const char lower = asciiLower(c);
        c = lower != c ? lower : asciiUpper(c);
    }
    return result;
}

std::string capitaliseWords(std::string_view text, bool lowerRest) {
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    // Each byte is either a separator or a word character, so every pass moves position on and the
    // loop ends.
    while (position < text.size()) {
        result += scanSeparators(text, position);
        std::string word = scanWord(text, position);
        // Reached when the text ends in separators; front() on an empty word would be undefined.
        if (word.empty())
            continue;
        if (lowerRest)
            word = asciiLowerCase(word);
        // An apostrophe or hyphen is no separator, so "well-known" becomes "Well-known".
        word.front() = asciiUpper(word.front());
        result += word;
    }
    return result;
}

std::string titleCase(std::string_view text) {
    return capitaliseWords(text, true);
}

std::string initialCaps(std::string_view text) {
    return capitaliseWords(text, false);
}

std::string sentenceCase(std::string_view text) {
    if (text.empty())
        return {};
    std::string result = asciiLowerCase(text);
    // Only byte 0 counts: " hello" stays without a capital because its first byte is a space.
    result.front() = asciiUpper(text.front());
    return result;
}

CaseChoice caseChoiceFromIndex(int selectedIndex) {
    if (selectedIndex < 0 || selectedIndex > 5)
        return CaseChoice::Unknown;
    // The cast relies on the enumerators keeping the values 0 to 5 in radio item order.
    return static_cast<CaseChoice>(selectedIndex);
}

std::optional<std::string> convertCase(CaseChoice choice, std::string_view text) {
    switch (choice) {
        case CaseChoice::Sentence:
            return sentenceCase(text);
        case CaseChoice::Lower:
            return asciiLowerCase(text);
        case CaseChoice::Upper:
            return asciiUpperCase(text);
        case CaseChoice::Title:
            return titleCase(text);
        case CaseChoice::InitialCaps:
            return initialCaps(text);
        case CaseChoice::Toggle:
            return toggleCase(text);
        case CaseChoice::Unknown:
            break;
    }
    return std::nullopt;
}

std::vector<std::string> selectionPiecesToWrite(std::string_view convertedText) {
    std::vector<std::string> pieces;
    if (convertedText.empty())
        return pieces;
    std::size_t start = 0;
    for (std::size_t at = 0; at < convertedText.size(); ++at) {
        // CR and LF each cut on their own, so "a\r\nb" gives "a", "" and "b"; the empty piece
        // stands for the stretch between the two.
        if (convertedText[at] == '\r' || convertedText[at] == '\n') {
            pieces.emplace_back(convertedText.substr(start, at - start));
            start = at + 1;
        }
    }
    // Runs even when the text ends in a break, adding an empty last piece, so a non-empty text
    // gives one piece more than it has break characters.
    pieces.emplace_back(convertedText.substr(start));
    return pieces;
}

}  // namespace tovin
