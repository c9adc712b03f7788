/*
 * Converts between two counts of the same text: editor positions, where a line break is one unit,
 * and character positions, where it is two. Both directions rest on one fact: on line n, counted
 * from 0, the two differ by n, so the line starts that EditorLines supplies are enough.
 * GetCaretLineCol chains the steps, from editor position to character position to line to column.
 * The string_view overloads index the text anew on each call, then run the same code. The key
 * rules at the end are stateless except BoldChord, which carries one flag from key-down to key-up.
 */
#include "RichEditUtils.h"

#include <algorithm>

#include "messages.h"

namespace tovin {

namespace {

/// Character position of the first character of line; line is clamped to the text's lines.
/// Every line before it ended with a break that counts one extra character.
int lineIndex(const EditorLines& lines, int line) {
    // Needs lineCount() of at least 1, since std::clamp is undefined when the upper bound is below
    // the lower.
    line = std::clamp(line, 0, lines.lineCount() - 1);
    return lines.editorPosOfLine(line) + line;
}

/// format with its next "%d" replaced by value.
std::string fillPercentD(std::string format, int value) {
    const auto at = format.find("%d");
    if (at != std::string::npos)
        format.replace(at, 2, std::to_string(value));
    return format;
}

}  // namespace

TextLines::TextLines(std::u16string_view text) : length_(static_cast<int>(text.size())) {
    lineStarts_.push_back(0);
    for (std::size_t at = text.find(u'\n'); at != std::u16string_view::npos;
         at = text.find(u'\n', at + 1))
        lineStarts_.push_back(static_cast<int>(at) + 1);
}

int TextLines::lineCount() const {
    return static_cast<int>(lineStarts_.size());
}

int TextLines::textLength() const {
    return length_;
}

int TextLines::lineOfEditorPos(int editorPos) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), editorPos);
    return static_cast<int>(after - lineStarts_.begin()) - 1;
}

int TextLines::editorPosOfLine(int line) const {
    return lineStarts_[static_cast<std::size_t>(line)];
}

int charPosOfEditorPos(const EditorLines& lines, int editorPos) {
    const int clamped = std::clamp(editorPos, 0, lines.textLength());
    return clamped + lines.lineOfEditorPos(clamped);
}

int editorPosOfCharPos(const EditorLines& lines, int charPos) {
    const int line = LineOfChar(lines, charPos);
    const int start = lines.editorPosOfLine(line);
    const int end =
        line + 1 < lines.lineCount() ? lines.editorPosOfLine(line + 1) - 1 : lines.textLength();
    // A position between the CR and the LF, or past the end, stops at the line's end.
    return start + std::clamp(charPos - lineIndex(lines, line), 0, end - start);
}

int LineOfChar(const EditorLines& lines, int charPos) {
    // The last line whose first character lies at or before charPos; the starts only grow.
    int first = 0;
    int last = lines.lineCount() - 1;
    while (first < last) {
        // Rounds up so that first = middle always advances; rounding down would loop forever once
        // last is first + 1.
        const int middle = first + (last - first + 1) / 2;
        if (lineIndex(lines, middle) <= charPos)
            first = middle;
        else
            last = middle - 1;
    }
    return first;
}

int ColumnOfChar(const EditorLines& lines, int charPos, int line) {
    return charPos - lineIndex(lines, line) + 1;
}

void GetCaretLineCol(const EditorLines& lines, int selectionStart, int& line, int& column) {
    const int charPos = charPosOfEditorPos(lines, selectionStart);
    line = LineOfChar(lines, charPos);
    column = ColumnOfChar(lines, charPos, line);
}

int charPosOfEditorPos(std::u16string_view text, int editorPos) {
    return charPosOfEditorPos(TextLines(text), editorPos);
}

int editorPosOfCharPos(std::u16string_view text, int charPos) {
    return editorPosOfCharPos(TextLines(text), charPos);
}

int LineOfChar(std::u16string_view text, int charPos) {
    return LineOfChar(TextLines(text), charPos);
}

int ColumnOfChar(std::u16string_view text, int charPos, int line) {
    return ColumnOfChar(TextLines(text), charPos, line);
}

void GetCaretLineCol(std::u16string_view text, int selectionStart, int& line, int& column) {
    GetCaretLineCol(TextLines(text), selectionStart, line, column);
}

std::string caretPositionText(int line, int column) {
    // The inner call runs first and takes the first "%d", so the format must name the line before
    // the column.
    return fillPercentD(fillPercentD(std::string(msg::kCaretPositionFormat), line + 1), column);
}

bool isBoldToggleKey(bool ctrlHeld, int keyCode) {
    const int upper = (keyCode >= 'a' && keyCode <= 'z') ? keyCode - 'a' + 'A' : keyCode;
    return ctrlHeld && upper == 'B';
}

void BoldChord::keyDown(bool ctrlHeld, int keyCode) {
    // Passing true tests the key alone. Other keys leave the flag as it is, so they cannot break a
    // chord in progress.
    if (isBoldToggleKey(true, keyCode))
        boldKeyDown_ = ctrlHeld;
}

bool BoldChord::keyUp(bool ctrlHeld, int keyCode) {
    if (!isBoldToggleKey(true, keyCode))
        return false;
    const bool toggles = boldKeyDown_ || ctrlHeld;
    boldKeyDown_ = false;
    return toggles;
}

bool discardsTypedChar(bool ctrlDown, char32_t typed) {
    return ctrlDown && typed == U'\t';
}

bool needsOpenReminder(std::string_view javaFileName) {
    return javaFileName.empty();
}

}  // namespace tovin
