#include "console_output.h"

#include <algorithm>

namespace tovin {
namespace {

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first character boundary at or after position in text.
std::size_t characterStartFrom(std::string_view text, std::size_t position) {
    while (position < text.size() && isUtf8Continuation(text[position]))
        ++position;
    return position;
}

// Bytes a UTF-8 character needs, from its first byte; 1 for a byte that starts none.
std::size_t utf8Length(char first) {
    const auto byte = static_cast<unsigned char>(first);
    if (byte >= 0xF0 && byte < 0xF8)
        return 4;
    if (byte >= 0xE0)
        return byte < 0xF0 ? 3 : 1;
    if (byte >= 0xC0)
        return 2;
    return 1;
}

// Length of the longest prefix of text that ends on a whole character: an incomplete
// sequence at the very end is left out.
std::size_t wholeCharactersPrefix(std::string_view text) {
    const std::size_t end = text.size();
    std::size_t start = end;
    // A character is at most four bytes, so its first byte is within the last four.
    while (start > 0 && end - start < 4 && isUtf8Continuation(text[start - 1]))
        --start;
    if (start == 0)
        return end;
    const std::size_t first = start - 1;
    if (static_cast<unsigned char>(text[first]) < 0xC0)
        return end;
    return first + utf8Length(text[first]) > end ? first : end;
}

// Line line (without its LF) kept within maxLineBytes: its newest bytes from a character
// boundary, marked as cut unless it is the first line.
std::string boundLine(std::string_view line, std::size_t maxLineBytes, bool mark) {
    const std::size_t from = characterStartFrom(line, line.size() - maxLineBytes);
    std::string kept;
    if (mark)
        kept = kConsoleCutMark;
    kept += line.substr(from);
    return kept;
}

}  // namespace

bool boundPendingOutput(std::string& pending, std::size_t maxLines, std::size_t maxLineBytes) {
    // The last maxLines lines start after the maxLines-th LF from the end (a final LF ends the
    // last line rather than starting one).
    std::size_t start = 0;
    bool droppedLines = false;
    std::size_t lines = 0;
    std::size_t end = pending.size();
    if (end > 0 && pending[end - 1] == '\n')
        --end;
    while (end > 0) {
        const std::size_t lf = pending.rfind('\n', end - 1);
        if (lf == std::string::npos)
            break;
        if (++lines == maxLines) {
            start = lf + 1;
            droppedLines = true;
            break;
        }
        end = lf;
    }
    // A marked line is kept at mark plus maxLineBytes, so a line bounded once is never cut again.
    const std::size_t markedLimit = maxLineBytes + kConsoleCutMark.size();
    bool firstCut = false;
    // Lines dropped between the line on screen and the kept ones: that line ends here.
    std::string bounded = droppedLines ? "\n" : "";
    std::string_view rest = std::string_view(pending).substr(start);
    bool first = true;
    bool changed = droppedLines;
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        const std::string_view line = rest.substr(0, lf);
        const bool continuesShownLine = first && !droppedLines;
        const std::size_t limit = continuesShownLine ? maxLineBytes : markedLimit;
        if (line.size() > limit) {
            bounded += boundLine(line, maxLineBytes, !continuesShownLine);
            firstCut = firstCut || continuesShownLine;
            changed = true;
        } else {
            bounded += line;
        }
        if (lf == std::string_view::npos)
            break;
        bounded += '\n';
        rest.remove_prefix(lf + 1);
        first = false;
    }
    if (changed)
        pending = std::move(bounded);
    return firstCut;
}

std::string takeShowableOutput(std::string& pending, bool final) {
    std::size_t taken = final ? pending.size() : wholeCharactersPrefix(pending);
    // A CR at the end may be the first half of a CR LF still on its way.
    if (!final && taken > 0 && taken == pending.size() && pending[taken - 1] == '\r')
        --taken;
    std::string shown;
    shown.reserve(taken);
    for (std::size_t i = 0; i < taken; ++i) {
        if (pending[i] != '\r') {
            shown += pending[i];
            continue;
        }
        shown += '\n';
        if (i + 1 < taken && pending[i + 1] == '\n')
            ++i;
    }
    pending.erase(0, taken);
    return shown;
}

std::u16string boundConsoleLine(std::u16string_view line, std::size_t maxLength) {
    if (line.size() <= maxLength + kConsoleCutMark.size())
        return std::u16string(line);
    std::u16string kept(kConsoleCutMark.begin(), kConsoleCutMark.end());
    std::size_t from = line.size() - maxLength;
    // A surrogate pair is never split.
    if (from < line.size() && line[from] >= 0xDC00 && line[from] <= 0xDFFF)
        ++from;
    kept += line.substr(from);
    return kept;
}

}  // namespace tovin
