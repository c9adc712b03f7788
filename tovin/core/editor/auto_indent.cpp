/*
 * Works out indentation from the text of a single line, returning blanks to insert or a count of
 * characters to remove; applying the result is left to the caller.
 */
#include "auto_indent.h"

namespace tovin {
namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

size_t leadingBlanks(std::u16string_view line) {
    size_t count = 0;
    while (count < line.size() && isBlank(line[count]))
        ++count;
    return count;
}

}  // namespace

std::u16string newLineIndent(std::u16string_view lineBeforeCaret) {
    std::u16string indent(lineBeforeCaret.substr(0, leadingBlanks(lineBeforeCaret)));
    size_t end = lineBeforeCaret.size();
    while (end > 0 && isBlank(lineBeforeCaret[end - 1]))
        --end;
    // After "    if (x) {" the new line gets 8 blanks: 4 copied and 4 added.
    if (end > 0 && lineBeforeCaret[end - 1] == u'{')
        indent.append(kIndentWidth, u' ');
    return indent;
}

int closingBraceOutdent(std::u16string_view lineBeforeCaret) {
    if (lineBeforeCaret.empty() || leadingBlanks(lineBeforeCaret) != lineBeforeCaret.size())
        return 0;
    // A tab next to the caret is a whole level by itself, so spaces before it stay.
    if (lineBeforeCaret.back() == u'\t')
        return 1;
    // Counts back from the caret and stops at a tab: a tab followed by two spaces gives 2.
    int spaces = 0;
    for (auto it = lineBeforeCaret.rbegin();
         it != lineBeforeCaret.rend() && *it == u' ' && spaces < kIndentWidth; ++it)
        ++spaces;
    return spaces;
}

int outdentWidth(std::u16string_view line) {
    if (!line.empty() && line.front() == u'\t')
        return 1;
    int spaces = 0;
    while (spaces < kIndentWidth && spaces < static_cast<int>(line.size()) &&
           line[static_cast<size_t>(spaces)] == u' ')
        ++spaces;
    return spaces;
}

}  // namespace tovin
