#pragma once
// Caret line and column, and the editor's small key rules.
//
// The editor's text is UTF-16 with "\n" between lines (QString::toStdU16String() of its plain
// text); an editor position counts "\n" as one unit, as the editor's cursor does. A character
// position counts each line break as two characters (CR LF), as the text of a saved file does.
// Lines are numbered from 0; columns from 1.

#include <string>
#include <string_view>

namespace tovin {

/// Character position (line breaks as CR LF) of an editor position; clamped to the text.
int charPosOfEditorPos(std::u16string_view text, int editorPos);

/// Editor position of a character position; a position between CR and LF gives the line end.
int editorPosOfCharPos(std::u16string_view text, int charPos);

/// Zero-based index of the line holding charPos; a position past the end gives the last line.
int LineOfChar(std::u16string_view text, int charPos);

/// charPos minus the character position of the first character of line, plus 1.
int ColumnOfChar(std::u16string_view text, int charPos, int line);

/// Line (from 0) and column (from 1) of the selection start, an editor position; the start
/// is the left end, also when the text was selected from right to left.
void GetCaretLineCol(std::u16string_view text, int selectionStart, int& line, int& column);

/// "Line: 1  Char: 1" for line 0, column 1: the label adds 1 to the line only.
std::string caretPositionText(int line, int column);

/// True for a key-up that toggles bold: Ctrl held and the key, as an upper-cased letter, is B.
bool isBoldToggleKey(bool ctrlHeld, int keyCode);

/// True for a typed character the editor drops: a tab while Ctrl is down.
bool discardsTypedChar(bool ctrlDown, char32_t typed);

/// True when a caret move must bring up the reminder to open or create a program.
bool needsOpenReminder(std::string_view javaFileName);

}  // namespace tovin
