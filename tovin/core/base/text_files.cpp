/*
 * Moves whole files between disk and memory, splits bytes into lines, and converts bytes to the
 * editor's UTF-8 and back. Both write functions hand over to writeFileSafely and differ in how a
 * link is treated. The splitters that return strings copy what the view versions find, so each
 * line rule lives in one place. Decoding returns the text together with its encoding; the caller
 * must keep that value and give it to encodeFromEditor, or the mark and the original byte form are
 * lost on saving.
 */
#include "text_files.h"

#include <sys/stat.h>

#include <cstdio>

#include "safe_file_writer.h"
#include "unicode_forms.h"

namespace tovin {

bool fileExists(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder or a
    // dangling link does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::uintmax_t readableFileSize(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        throw FileError("Cannot open file " + path);
    struct stat status {};
    const bool known = ::fstat(::fileno(in), &status) == 0;
    std::fclose(in);
    // A size that fstat cannot tell is reported as 0, the same as an empty file; only a failed
    // open throws.
    return known && status.st_size > 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
}

std::string readFileBytes(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        throw FileError("Cannot open file " + path);
    std::string bytes;
    // Room for the whole file at once: a large file then costs no copying as it grows.
    struct stat status {};
    // The size is just a hint for reserving. The loop below reads until fread returns nothing, so
    // a file that grows or shrinks meanwhile is still read to its actual end.
    if (::fstat(::fileno(in), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        bytes.append(chunk, got);
    // A folder opens but fails on the first read; so does a failing disk.
    const bool failed = std::ferror(in) != 0;
    // The error flag is taken before this because the stream may not be used after fclose, and
    // closing before the throw keeps the handle from leaking.
    std::fclose(in);
    if (failed)
        throw FileError("Cannot read file " + path);
    return bytes;
}

void writeFileBytes(const std::string& path, std::string_view bytes) {
    writeFileSafely(path, bytes);
}

void writeOwnFileBytes(const std::string& path, std::string_view bytes) {
    writeFileSafely(path, bytes, AtALink::Replace);
}

std::vector<std::string_view> lineViewsReadByLine(std::string_view bytes) {
    // Without a byte 26 find gives npos and substr keeps everything.
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\r'); end != std::string_view::npos;
         end = bytes.find('\r', start)) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
        // Steps over the LF of a CR LF so that it does not start the next line. "a\r\nb\nc\r"
        // gives "a" and "b\nc".
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
    // Adds a last line that has no line end; after a final line end start equals the size and
    // nothing is added.
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

std::vector<std::string_view> lineViewsLoaded(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(bytes.substr(start, i - start));
            // CR LF counts as one line end, while LF CR counts as two: "a\r\nb" gives two lines,
            // "a\n\rb" gives three with an empty one between.
            i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

std::vector<std::string> splitLinesReadByLine(std::string_view bytes) {
    const auto views = lineViewsReadByLine(bytes);
    return {views.begin(), views.end()};
}

std::vector<std::string> splitLinesLoaded(std::string_view bytes) {
    const auto views = lineViewsLoaded(bytes);
    return {views.begin(), views.end()};
}

std::string joinLinesCrLf(const std::vector<std::string>& lines) {
    std::string text;
    // Adds up the sizes first, two bytes extra for each CR LF, so the text is allocated once. No
    // lines give an empty text.
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The lead byte sets how many bytes follow, the smallest code that length may hold, and
        // the first bits of the code. A continuation byte or 0xF8 and above cannot lead and is
        // refused.
        int extra = 0;
        unsigned min = 0;
        unsigned code = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = b & 0x07;
        } else {
            return false;
        }
        // The last byte needed sits at i + extra, so a sequence cut off by the end is refused
        // before it is read.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 =
            // 0xE9. C0 80 gives 0, below its minimum of 0x80, and fails as overlong.
            code = (code << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF would not survive a round trip.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool isUtf16(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
}

EditorText decodeBytesForEditor(std::string&& bytes) {
    // Only unmarked, valid UTF-8 can be moved as it stands. A marked text must lose its mark and
    // other bytes need converting, so those go through decodeForEditor.
    if (!bytes.starts_with(kUtf8Bom) && !bytes.starts_with(kUtf16LeBom) &&
        !bytes.starts_with(kUtf16BeBom) && isValidUtf8(bytes))
        return {std::move(bytes), TextEncoding::Utf8};
    return decodeForEditor(std::string_view(bytes));
}

EditorText decodeForEditor(std::string_view bytes) {
    for (const bool littleEndian : {true, false}) {
        const std::string_view mark = littleEndian ? kUtf16LeBom : kUtf16BeBom;
        if (!bytes.starts_with(mark))
            continue;
        // Bytes that are not proper UTF-16 fall through to Latin-1, which keeps every byte.
        if (auto utf8 = utf16ToUtf8(bytes.substr(mark.size()), littleEndian))
            return {std::move(*utf8), littleEndian ? TextEncoding::Utf16Le : TextEncoding::Utf16Be};
    }
    // A UTF-8 mark before invalid bytes is not removed: the file falls through to Latin-1, where
    // the mark's three bytes become ordinary characters and are written back on saving.
    if (bytes.starts_with(kUtf8Bom) && isValidUtf8(bytes))
        return {std::string(bytes.substr(kUtf8Bom.size())), TextEncoding::Utf8WithBom};
    if (isValidUtf8(bytes))
        return {std::string(bytes), TextEncoding::Utf8};
    EditorText text{{}, TextEncoding::Latin1};
    // Each byte from 0x80 up becomes two, so the extra eighth is a guess at how many there are;
    // more of them only makes the string grow.
    text.utf8.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            text.utf8 += ch;
        } else {
            text.utf8 += static_cast<char>(0xC0 | (b >> 6));
            text.utf8 += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

std::string encodeFromEditor(std::string_view utf8, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return std::string(utf8);
        case TextEncoding::Utf8WithBom:
            return std::string(kUtf8Bom) + std::string(utf8);
        case TextEncoding::Utf16Le:
            return std::string(kUtf16LeBom) + utf8ToUtf16(utf8, true);
        case TextEncoding::Utf16Be:
            return std::string(kUtf16BeBom) + utf8ToUtf16(utf8, false);
        case TextEncoding::Latin1:
            break;
    }
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            bytes += utf8[i];
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            // Reverses the two-byte form from decodeForEditor: C3 A9 gives 0xC0 | 0x29 = 0xE9.
            // Lead bytes C2 and C3 cover exactly U+0080 to U+00FF, the upper half of Latin-1.
            bytes += static_cast<char>(((b & 0x03) << 6) | (next & 0x3F));
            ++i;
        } else {
            return std::string(utf8);  // a character Latin-1 cannot hold: keep every one of them
        }
    }
    return bytes;
}

}  // namespace tovin
