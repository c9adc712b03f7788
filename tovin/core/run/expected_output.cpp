/*
 * Streams a file through a comparer while keeping only its start for display. Every piece reaches
 * the comparer and the byte total, but the kept text grows only while it has room. That text is
 * then trimmed to a line limit, and the note compares its size with the total.
 */
#include "expected_output.h"

#include <algorithm>

#include "file_kind.h"

namespace tovin {
namespace {

// n with a comma between each three digits: "500,000,000".
std::string withThousands(std::uintmax_t n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

std::size_t endOfFirstLines(std::string_view text, std::size_t lines) {
    std::size_t i = 0;
    for (std::size_t ended = 0; ended < lines; ++ended) {
        i = text.find_first_of("\r\n", i);
        if (i == std::string_view::npos)
            return text.size();
        // CR LF is stepped over as one break, so "a\r\nb" with lines = 1 gives 3.
        i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    }
    return i;
}

ExpectedOutput compareWithExpectedFile(std::string_view actual, const std::string& path,
                                       std::string_view role, std::size_t shownBytes,
                                       std::size_t pieceBytes) {
    const std::size_t shownLines = lineCount(actual) + kExpectedLinesPastOutput;
    ExpectedOutputComparer comparer(actual, shownLines);
    ExpectedOutput expected;
    readPlainFilePieces(path, role, pieceBytes, [&](std::string_view piece) {
        comparer.feed(piece);
        expected.fileBytes += piece.size();
        if (expected.shown.size() < shownBytes)
            expected.shown.append(piece.substr(0, shownBytes - expected.shown.size()));
    });
    expected.comparison = comparer.finish();
    // This can only shorten the text, since the returned end never exceeds its size.
    expected.shown.resize(endOfFirstLines(expected.shown, shownLines));
    expected.shown.shrink_to_fit();
    return expected;
}

std::string expectedShownNote(const ExpectedOutput& expected) {
    if (expected.shown.size() >= expected.fileBytes)
        return {};
    return "The expected output is shown up to line " + withThousands(lineCount(expected.shown)) +
           " (" + withThousands(expected.shown.size()) + " of its " +
           withThousands(expected.fileBytes) + " bytes).";
}

}  // namespace tovin
