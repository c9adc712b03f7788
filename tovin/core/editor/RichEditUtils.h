#pragma once
// Caret line and column, and the editor's small key rules.
//
// The editor's text is UTF-16 with "\n" between lines (QString::toStdU16String() of its plain
// text); an editor position counts "\n" as one unit, as the editor's cursor does. A character
// position counts each line break as two characters (CR LF), as the text of a saved file does.
// Lines are numbered from 0; columns from 1.

#include <string>
#include <string_view>
#include <vector>

namespace tovin {

/// The editor's own index of its lines, in editor positions. A window answers it from its
/// document's line index without copying the text, so a caret move costs no pass over it.
class EditorLines {
public:
    virtual ~EditorLines() = default;
    /// Number of lines; an empty text has one.
    virtual int lineCount() const = 0;
    /// Editor positions in the whole text (line breaks count one each).
    virtual int textLength() const = 0;
    /// Zero-based line holding editorPos, which lies in 0..textLength().
    virtual int lineOfEditorPos(int editorPos) const = 0;
    /// Editor position of the first character of line, which lies in 0..lineCount() - 1.
    virtual int editorPosOfLine(int line) const = 0;
};

/// EditorLines of a text held whole: UTF-16, "\n" between lines.
class TextLines : public EditorLines {
public:
    explicit TextLines(std::u16string_view text);
    int lineCount() const override;
    int textLength() const override;
    int lineOfEditorPos(int editorPos) const override;
    int editorPosOfLine(int line) const override;

private:
    std::vector<int> lineStarts_;  // editor position of each line's first character
    int length_ = 0;
};

/// Character position (line breaks as CR LF) of an editor position; clamped to the text.
int charPosOfEditorPos(const EditorLines& lines, int editorPos);
int charPosOfEditorPos(std::u16string_view text, int editorPos);

/// Editor position of a character position; a position between CR and LF gives the line end.
int editorPosOfCharPos(const EditorLines& lines, int charPos);
int editorPosOfCharPos(std::u16string_view text, int charPos);

/// Zero-based index of the line holding charPos; a position past the end gives the last line.
int LineOfChar(const EditorLines& lines, int charPos);
int LineOfChar(std::u16string_view text, int charPos);

/// charPos minus the character position of the first character of line, plus 1.
int ColumnOfChar(const EditorLines& lines, int charPos, int line);
int ColumnOfChar(std::u16string_view text, int charPos, int line);

/// Line (from 0) and column (from 1) of the selection start, an editor position; the start
/// is the left end, also when the text was selected from right to left.
void GetCaretLineCol(const EditorLines& lines, int selectionStart, int& line, int& column);
void GetCaretLineCol(std::u16string_view text, int selectionStart, int& line, int& column);

/// "Line: 1  Char: 1" for line 0, column 1: the label adds 1 to the line only.
std::string caretPositionText(int line, int column);

/// True for a key-up that toggles bold: Ctrl held and the key, as an upper-cased letter, is B.
bool isBoldToggleKey(bool ctrlHeld, int keyCode);

/// Ctrl+B however fast it is typed: a quick chord lets Ctrl go before B, so B's key-up alone
/// would no longer see Ctrl held.
class BoldChord {
public:
    /// A key went down in the editor; remembers whether it was B with Ctrl held.
    void keyDown(bool ctrlHeld, int keyCode);
    /// A key came up in the editor; true when it toggles bold: B that went down with Ctrl held,
    /// or B coming up while Ctrl is held.
    bool keyUp(bool ctrlHeld, int keyCode);

private:
    /// B is down and went down while Ctrl was held.
    bool boldKeyDown_ = false;
};

/// True for a typed character the editor drops: a tab while Ctrl is down.
bool discardsTypedChar(bool ctrlDown, char32_t typed);

/// True when a caret move must bring up the reminder to open or create a program.
bool needsOpenReminder(std::string_view javaFileName);

}  // namespace tovin
