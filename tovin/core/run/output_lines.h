#pragma once
// The lines of a program's output as a check shows them: where each line lies in the bytes
// (an index, so that a view of millions of lines copies none of them), and each line made
// readable and safe to show whatever bytes it holds.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tovin {

/// One line of an output: its first byte and its length, line break not included.
struct LineSpan {
    std::size_t start = 0;
    std::size_t length = 0;
};

/// The lines of output: CR LF, lone CR and LF end a line, and a final line break ends the last
/// line instead of starting an empty one.
std::vector<LineSpan> lineSpans(std::string_view output);

/// lineSpans(output).size(), without making the spans.
std::size_t lineCount(std::string_view output);

/// The bytes of span in output.
inline std::string_view lineAt(std::string_view output, LineSpan span) {
    return output.substr(span.start, span.length);
}

/// Line (bytes without a line break) as UTF-8 text that shows every byte and cannot disturb
/// what is shown around it: a tab becomes blanks up to the next column of 8; a control
/// character its picture (NUL as U+2400); a byte that is not UTF-8 "\xHH"; a character that
/// turns the writing direction or is an invisible control "\u202E". Beyond maxChars characters
/// the rest is cut off, and " ... (N more bytes)" says how much.
std::string readableLine(std::string_view line, std::size_t maxChars);

/// The number of characters of readableLine(line, maxChars), for the width of a view.
std::size_t readableWidth(std::string_view line, std::size_t maxChars);

}  // namespace tovin
