/*
 * Splits output into lines and turns a line into text that can be shown whatever bytes it holds.
 * lineSpans and lineCount follow the same rules for line breaks and must be changed together.
 * readableLine walks a line unit by unit: unitAt picks the form of each unit, with decodeAt
 * checking the bytes beyond ASCII, and reports how many bytes it used and how wide the result is.
 * readableWidth measures what readableLine returns.
 */
#include "output_lines.h"

#include <cstdint>
#include <cstdio>

namespace tovin {
namespace {

constexpr std::size_t kTabWidth = 8;

// The code point of the UTF-8 sequence at line[i] and its length, or length 0 when the bytes
// there are no well-formed sequence (overlong forms and surrogates included).
struct Decoded {
    std::uint32_t codePoint = 0;
    std::size_t length = 0;
};

// The lead byte gives the number of following bytes, and each of those adds six bits. E2 82 AC
// starts with 2, grows to 0x82, then to 0x20AC, with length 3.
Decoded decodeAt(std::string_view line, std::size_t i) {
    const auto lead = static_cast<unsigned char>(line[i]);
    std::size_t more = 0;
    std::uint32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        codePoint = lead & 0x07u;
    } else {
        return {};
    }
    // A sequence cut off by the end of the line is malformed, and this test also keeps the loop
    // inside line.
    if (i + more >= line.size())
        return {};
    for (std::size_t k = 1; k <= more; ++k) {
        const auto next = static_cast<unsigned char>(line[i + k]);
        if ((next & 0xC0u) != 0x80u)
            return {};
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // Two-byte forms need no test here, because the lead range starts at C2 and so leaves out the
    // overlong ones.
    const bool overlong = (more == 2 && codePoint < 0x800) || (more == 3 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF)
        return {};
    return {codePoint, more + 1};
}

// Characters that would change how the text around them is shown: C1 controls, the marks and
// overrides of writing direction, line and paragraph separators, the byte-order mark.
bool disturbsDisplay(std::uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The format must take exactly one unsigned value; longer text would be cut to fit the buffer.
std::string hexEscape(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The picture of a C0 control or DEL: U+2400 + byte, U+2421 for DEL, as UTF-8.
std::string controlPicture(unsigned char byte) {
    // ESC, 0x1B, becomes U+241B, which is written as the bytes E2 90 9B.
    const std::uint32_t picture = byte == 0x7F ? 0x2421 : 0x2400 + byte;
    return {static_cast<char>(0xE0 | (picture >> 12)),
            static_cast<char>(0x80 | ((picture >> 6) & 0x3F)),
            static_cast<char>(0x80 | (picture & 0x3F))};
}

// The readable form of the unit at line[i]: its text, its width in characters, its bytes.
struct Unit {
    std::string text;
    std::size_t width = 0;
    std::size_t bytes = 1;
};

// column is the width shown so far, which only a tab needs.
Unit unitAt(std::string_view line, std::size_t i, std::size_t column) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == '\t') {
        // Fills up to the next multiple of 8: a tab at column 3 gives 5 blanks, one at column 8
        // gives 8.
        const std::size_t blanks = kTabWidth - column % kTabWidth;
        return {std::string(blanks, ' '), blanks, 1};
    }
    if (byte < 0x20 || byte == 0x7F)
        return {controlPicture(byte), 1, 1};
    if (byte < 0x80)
        return {std::string(1, static_cast<char>(byte)), 1, 1};
    const Decoded decoded = decodeAt(line, i);
    // Only the one bad byte is used up, so decoding starts again at the byte after it.
    if (decoded.length == 0)
        return {hexEscape("\\x%02X", byte), 4, 1};
    // The code points that disturbsDisplay picks end at 0xFEFF, so four hex digits are enough and
    // the width of 6 holds.
    if (disturbsDisplay(decoded.codePoint))
        return {hexEscape("\\u%04X", decoded.codePoint), 6, decoded.length};
    return {std::string(line.substr(i, decoded.length)), 1, decoded.length};
}

}  // namespace

// Spans leave the break itself out: "a\r\nb" gives start 0 and start 3, each of length 1. Empty
// output has no lines, and "\n" has one empty line.
std::vector<LineSpan> lineSpans(std::string_view output) {
    std::vector<LineSpan> spans;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < output.size()) {
        const char c = output[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        spans.push_back({start, i - start});
        i += (c == '\r' && i + 1 < output.size() && output[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < output.size())
        spans.push_back({start, output.size() - start});
    return spans;
}

// Counts what lineSpans would return without building the list.
std::size_t lineCount(std::string_view output) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\n' || output[i] == '\r') {
            ++lines;
            if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n')
                ++i;
        }
    }
    const bool openLast = !output.empty() && output.back() != '\n' && output.back() != '\r';
    return lines + (openLast ? 1 : 0);
}

std::string readableLine(std::string_view line, std::size_t maxChars) {
    std::string shown;
    std::size_t width = 0;
    std::size_t i = 0;
    // The limit is tested before each unit, and a unit goes in whole, so a tab or an escape may
    // carry the width past maxChars.
    while (i < line.size() && width < maxChars) {
        const Unit unit = unitAt(line, i, width);
        shown += unit.text;
        width += unit.width;
        i += unit.bytes;
    }
    // The rest is counted in bytes of the line, not in characters shown.
    if (i < line.size())
        shown += " ... (" + std::to_string(line.size() - i) + " more bytes)";
    return shown;
}

std::size_t readableWidth(std::string_view line, std::size_t maxChars) {
    std::size_t characters = 0;
    // Each byte that is not a UTF-8 continuation byte starts one character. The note about
    // remaining bytes is counted too.
    for (const char c : readableLine(line, maxChars))
        characters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    return characters;
}

}  // namespace tovin
