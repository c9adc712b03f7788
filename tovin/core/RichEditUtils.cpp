#include "RichEditUtils.h"

#include <algorithm>

#include "messages.h"

namespace tovin {

namespace {

/// A line break is one unit in the editor and two characters (CR LF) in a character position.
int charWidth(char16_t unit) {
    return unit == u'\n' ? 2 : 1;
}

int lineCount(std::u16string_view text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
}

/// Character position of the first character of line; line is clamped to the text's lines.
int lineIndex(std::u16string_view text, int line) {
    line = std::clamp(line, 0, lineCount(text) - 1);
    std::size_t editorPos = 0;
    for (int passed = 0; passed < line; ++passed)
        editorPos = text.find(u'\n', editorPos) + 1;
    // Every line before this one ended with a break that counts one extra character.
    return static_cast<int>(editorPos) + line;
}

/// format with its next "%d" replaced by value.
std::string fillPercentD(std::string format, int value) {
    const auto at = format.find("%d");
    if (at != std::string::npos)
        format.replace(at, 2, std::to_string(value));
    return format;
}

}  // namespace

int charPosOfEditorPos(std::u16string_view text, int editorPos) {
    const auto end =
        static_cast<std::size_t>(std::clamp(editorPos, 0, static_cast<int>(text.size())));
    const auto breaks =
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), u'\n');
    return static_cast<int>(end + static_cast<std::size_t>(breaks));
}

int editorPosOfCharPos(std::u16string_view text, int charPos) {
    std::size_t editorPos = 0;
    int reached = 0;
    while (editorPos < text.size() && reached + charWidth(text[editorPos]) <= charPos) {
        reached += charWidth(text[editorPos]);
        ++editorPos;
    }
    return static_cast<int>(editorPos);
}

int LineOfChar(std::u16string_view text, int charPos) {
    const auto editorPos = static_cast<std::ptrdiff_t>(editorPosOfCharPos(text, charPos));
    return static_cast<int>(std::count(text.begin(), text.begin() + editorPos, u'\n'));
}

int ColumnOfChar(std::u16string_view text, int charPos, int line) {
    return charPos - lineIndex(text, line) + 1;
}

void GetCaretLineCol(std::u16string_view text, int selectionStart, int& line, int& column) {
    const int charPos = charPosOfEditorPos(text, selectionStart);
    line = LineOfChar(text, charPos);
    column = ColumnOfChar(text, charPos, line);
}

std::string caretPositionText(int line, int column) {
    // The inner call fills the first "%d" with the line, leaving the next one for the column.
    return fillPercentD(fillPercentD(std::string(msg::kCaretPositionFormat), line + 1), column);
}

bool isBoldToggleKey(bool ctrlHeld, int keyCode) {
    const int upper = (keyCode >= 'a' && keyCode <= 'z') ? keyCode - 'a' + 'A' : keyCode;
    return ctrlHeld && upper == 'B';
}

bool discardsTypedChar(bool ctrlDown, char32_t typed) {
    return ctrlDown && typed == U'\t';
}

bool needsOpenReminder(std::string_view javaFileName) {
    return javaFileName.empty();
}

}  // namespace tovin
