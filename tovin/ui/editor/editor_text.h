#pragma once
// What commands read of the editor and how they point at a place in it: its text with the
// positions the editor itself counts, its lines as the caret display counts them, and the
// selection of a line or a stretch of characters.

#include <QString>
#include <string>
#include <utility>

#include "RichEditUtils.h"

class CodeEditor;
class QTextDocument;

/// The editor's text with "\n" between lines and every other character kept (the plain-text
/// export would turn non-breaking spaces into blanks), so positions are the editor's own.
QString editorRawText(const CodeEditor& editor);

/// The editor's text as the search works on it.
std::u16string editorSearchText(const CodeEditor& editor);

/// The editor's lines as the caret display asks for them: the document's blocks, which are
/// its lines since nothing wraps. Answered from the document's index, not from a copy of the text.
class DocumentLines : public tovin::EditorLines {
public:
    explicit DocumentLines(const QTextDocument& document) : document_(document) {}
    int lineCount() const override;
    int textLength() const override;
    int lineOfEditorPos(int editorPos) const override;
    int editorPosOfLine(int line) const override;

private:
    const QTextDocument& document_;
};

/// Selects count characters from editor position start.
void selectInEditor(CodeEditor& editor, int start, int count);

/// Selects line n (from 1) of the file in the editor and scrolls it into view; a line shown in
/// pieces is selected whole.
void selectFileLine(CodeEditor& editor, int n);

/// The caret's line and column (from 1) in the file, as the caret box shows them; a line shown
/// in pieces counts as the file's one line.
std::pair<int, int> caretLineAndColumn(const CodeEditor& editor);

/// The font size the box shows for the caret's place, in points.
int shownPointSize(const CodeEditor& editor);

/// What is typed next is bold, or not.
void setTypingBold(CodeEditor& editor, bool bold);
/// What is typed next (and the selection) gets the size.
void setTypingPointSize(CodeEditor& editor, double points);
