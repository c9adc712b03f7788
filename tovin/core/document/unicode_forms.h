#pragma once
// Byte-order marks and UTF-16, so that a file written by a Windows tool in UTF-16, or in UTF-8
// with a mark, goes back to disk in the same form it came in.

#include <optional>
#include <string>
#include <string_view>

#include "paths.h"
#include "text_files.h"

namespace tovin {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

/// Appends code point code to out as UTF-8 (one to four bytes).
void appendUtf8(std::string& out, char32_t code);

/// UTF-16 code units (two bytes each, little or big end first) as UTF-8; none when the byte
/// count is odd or a surrogate is unpaired, since such bytes would not come back the same.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool littleEndian);

/// Well-formed UTF-8 as UTF-16 code units; a malformed byte becomes U+FFFD.
std::string utf8ToUtf16(std::string_view utf8, bool littleEndian);

/// The line added under the compiler's messages when they may come from the file being UTF-16,
/// which javac does not read by default; none for other encodings or an empty list.
std::optional<std::string> utf16CompileNote(TextEncoding encoding, std::string_view javaFileName,
                                            bool compilerSaidSomething, PathFlavour flavour);

}  // namespace tovin
