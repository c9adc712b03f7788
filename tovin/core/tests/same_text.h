#pragma once
// Compares texts that may be megabytes long. A failing EXPECT_EQ prints both texts whole (and a
// diff of them), which for a large file fills the disk before the test ends; this prints only
// the sizes, a hash of each and a short excerpt around the first difference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tovin::testing {

/// FNV-1a over text: a cheap fingerprint that tells two runs' texts apart in a message.
inline std::uint64_t textHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

/// At most 24 bytes of text from at on, control and non-ASCII bytes written as \xNN.
inline std::string excerptAt(std::string_view text, std::size_t at) {
    std::string shown = "\"";
    for (std::size_t i = at; i < std::min(text.size(), at + 24); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            shown += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    return shown + (at + 24 < text.size() ? "\"..." : "\"");
}

/// Success when actual and expected are equal; otherwise a message of a few lines whatever
/// their size. Use as EXPECT_TRUE(sameText(actual, expected)).
inline ::testing::AssertionResult sameText(std::string_view actual, std::string_view expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const auto [inActual, inExpected] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(inActual - actual.begin());
    // A few bytes before the difference show where it is.
    const std::size_t from = at < 8 ? 0 : at - 8;
    return ::testing::AssertionFailure()
           << "texts differ\n  actual:   " << actual.size() << " bytes, hash " << std::hex
           << textHash(actual) << "\n  expected: " << std::dec << expected.size() << " bytes, hash "
           << std::hex << textHash(expected) << std::dec << "\n  first difference at byte " << at
           << " (excerpts from byte " << from << ")\n  actual:   " << excerptAt(actual, from)
           << "\n  expected: " << excerptAt(expected, from);
}

}  // namespace tovin::testing
