/*
 * Converts text between UTF-8 and UTF-16 in either byte order, one code point at a time. The two
 * directions treat bad input differently: reading UTF-16 gives up on the whole text, while writing
 * it puts U+FFFD in place of a malformed sequence and goes on. Byte-order marks are neither added
 * nor stripped here, so a caller has to deal with them.
 */
#include "unicode_forms.h"

#include "messages.h"

namespace tovin {

namespace {

void appendUnit(std::string& out, char16_t unit, bool littleEndian) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    out += littleEndian ? low : high;
    out += littleEndian ? high : low;
}

/// The code point starting at utf8[i], advancing i; U+FFFD for a malformed sequence.
char32_t nextCodePoint(std::string_view utf8, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80)
        return lead;
    // The count of continuation bytes the lead byte promises; -1 marks a stray continuation byte
    // (0x80 to 0xBF), which cannot start a character.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) > utf8.size())
        return U'\uFFFD';
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i]);
        // i stays on the offending byte, which is then read as a new start: E2 41 gives U+FFFD and
        // then "A".
        if ((next & 0xC0) != 0x80)
            return U'\uFFFD';
        code = (code << 6) | (next & 0x3F);
        ++i;
    }
    return code;
}

}  // namespace

// The lead byte takes the top bits and each further byte six more: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool littleEndian) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return littleEndian ? (second << 8 | first) : (first << 8 | second);
    };
    std::string utf8;
    utf8.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t code = unitAt(i);
        // A low surrogate met here has no high one before it, because a proper pair is consumed
        // whole below.
        if (code >= 0xDC00 && code <= 0xDFFF)
            return std::nullopt;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 2 >= bytes.size())
                return std::nullopt;
            const char32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            // Steps over the low half; the loop's own step covers the high one.
            i += 2;
        }
        appendUtf8(utf8, code);
    }
    return utf8;
}

std::string utf8ToUtf16(std::string_view utf8, bool littleEndian) {
    std::string bytes;
    // An upper bound: one to three UTF-8 bytes make one two-byte unit, and four make two units.
    bytes.reserve(utf8.size() * 2);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t code = nextCodePoint(utf8, i);
        // Undoes the pairing in utf16ToUtf8: U+1F600 less 0x10000 is 0xF600, whose top bits 0x3D
        // and low ten bits 0x200 give D83D DE00.
        if (code >= 0x10000) {
            appendUnit(bytes, static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)),
                       littleEndian);
            appendUnit(bytes, static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)),
                       littleEndian);
        } else {
            appendUnit(bytes, static_cast<char16_t>(code), littleEndian);
        }
    }
    return bytes;
}

std::optional<std::string> utf16CompileNote(TextEncoding encoding, std::string_view javaFileName,
                                            bool compilerSaidSomething, PathFlavour flavour) {
    if (!isUtf16(encoding) || !compilerSaidSomething)
        return std::nullopt;
    return fillPercentS(msg::kUtf16CompileNote, fileNamePart(javaFileName, flavour));
}

}  // namespace tovin
