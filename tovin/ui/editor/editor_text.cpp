/*
 * Reads text, caret place and font size from the editor and sets selections and typing formats in
 * it. Where the editor shows long lines in pieces, a block is no longer a line of the file, so
 * selectFileLine and caretLineAndColumn ask the editor for the file's own count instead.
 */
#include "editor_text.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "code_editor.h"
#include "compile_messages.h"

QString editorRawText(const CodeEditor& editor) {
    QString text = editor.document()->toRawText();
    // One character replaces one character, so positions do not move.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

std::u16string editorSearchText(const CodeEditor& editor) {
    return editorRawText(editor).toStdU16String();
}

int DocumentLines::lineCount() const {
    return document_.blockCount();
}

int DocumentLines::textLength() const {
    // The document counts a closing paragraph separator as well: an empty one has 1 character and
    // length 0.
    return document_.characterCount() - 1;
}

int DocumentLines::lineOfEditorPos(int editorPos) const {
    // A position outside the document finds no valid block and gives -1.
    return document_.findBlock(editorPos).blockNumber();
}

int DocumentLines::editorPosOfLine(int line) const {
    return document_.findBlockByNumber(line).position();
}

void selectInEditor(CodeEditor& editor, int start, int count) {
    QTextCursor cursor = editor.textCursor();
    // The first call drops the old selection and sets the anchor; the second moves the caret
    // alone.
    cursor.setPosition(start);
    cursor.setPosition(start + count, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

void selectFileLine(CodeEditor& editor, int n) {
    if (editor.showsLinePieces()) {
        // All pieces of the file's line n.
        const auto [start, end] = editor.rangeOfFileLine(std::max(n, 1) - 1);
        selectInEditor(editor, start, end - start);
        return;
    }
    // The line's place is counted with CR LF breaks, then turned into the editor's positions.
    const std::u16string text = editorSearchText(editor);
    const tovin::LineSelection line = tovin::positionToLine(text, n);
    const int start = tovin::editorPosOfCharPos(text, line.start);
    const int end = tovin::editorPosOfCharPos(text, line.start + line.length);
    selectInEditor(editor, start, end - start);
}

std::pair<int, int> caretLineAndColumn(const CodeEditor& editor) {
    // With a selection this is its start, whichever end the caret is on.
    const int caret = editor.textCursor().selectionStart();
    if (editor.showsLinePieces()) {
        // The file's own line and column, not the piece's.
        const auto [fileLine, fileColumn] = editor.fileLineAndColumnAt(caret);
        return {fileLine, fileColumn + 1};
    }
    int line = 0;
    int column = 0;
    tovin::GetCaretLineCol(DocumentLines(*editor.document()), caret, line, column);
    return {line, column};
}

int shownPointSize(const CodeEditor& editor) {
    double points = editor.currentCharFormat().fontPointSize();
    // The format gives 0 when it sets no size of its own.
    if (points <= 0)
        points = editor.unzoomedPointSize();
    return qRound(points);
}

void setTypingBold(CodeEditor& editor, bool bold) {
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    editor.mergeCurrentCharFormat(format);
}

void setTypingPointSize(CodeEditor& editor, double points) {
    QTextCharFormat format;
    format.setFontPointSize(points);
    editor.mergeCurrentCharFormat(format);
}
