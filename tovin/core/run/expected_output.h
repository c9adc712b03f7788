#pragma once
// An expected output file compared with a program's output as it is read, a piece at a time,
// so that its size costs no memory: only its start, the part a student can set beside what the
// program printed, is kept to be shown.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "output_check.h"

namespace tovin {

/// The bytes read from the expected file at a time.
inline constexpr std::size_t kExpectedPieceBytes = 64 * 1024;
/// The most of the expected file kept to be shown: twice the program's output cap, as a line
/// with CR LF may be twice the size of the printed line with LF it matches.
inline constexpr std::size_t kExpectedShownBytes = 8 * 1024 * 1024;
/// Expected lines kept past the last line the program printed, to show what it left out.
inline constexpr std::size_t kExpectedLinesPastOutput = 1000;

/// What an expected output file gave.
struct ExpectedOutput {
    OutputComparison comparison;
    /// The start of the file: its lines beside the program's lines and kExpectedLinesPastOutput
    /// more, at most shownBytes bytes. Differing lines are listed as far as these go.
    std::string shown;
    /// The size of the whole file.
    std::uintmax_t fileBytes = 0;
};

/// Compares actual with the expected output file at path (a plain file; role names it in an
/// error, as readPlainFilePieces throws), reading it in pieces of pieceBytes.
ExpectedOutput compareWithExpectedFile(std::string_view actual, const std::string& path,
                                       std::string_view role,
                                       std::size_t shownBytes = kExpectedShownBytes,
                                       std::size_t pieceBytes = kExpectedPieceBytes);

/// Where the first lines lines of text end, their last line break included; text.size() when
/// it has no more than that. CR LF, lone CR and LF each end a line.
std::size_t endOfFirstLines(std::string_view text, std::size_t lines);

/// The line under the verdict when the expected output is shown only in part: "The expected
/// output is shown up to line 1,000 (4,000 of its 500,000,000 bytes)."; empty when it is shown
/// whole.
std::string expectedShownNote(const ExpectedOutput& expected);

}  // namespace tovin
