/*
 * Carries out the indent keys as edits of the document, with the widths and indents taken from the
 * core's rules. handleIndentKey chooses the case and returns true once the edit is made, so the
 * key must not be typed again. Each edit is one edit block, which a single undo takes back.
 */
#include "typing_aids.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "auto_indent.h"

namespace {

void insertIndentedLine(QPlainTextEdit& editor) {
    QTextCursor cursor = editor.textCursor();
    cursor.beginEditBlock();
    // The selection goes first, so that the text before the cursor is what will really stand
    // before the new line.
    cursor.removeSelectedText();
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    const std::u16string indent = tovin::newLineIndent(viewOf(before));
    cursor.insertBlock();
    cursor.insertText(QString::fromStdU16String(indent));
    cursor.endEditBlock();
    // textCursor() gave a copy, so the editor's caret follows when the copy is set back.
    editor.setTextCursor(cursor);
    editor.ensureCursorVisible();
}

void typeClosingBrace(QPlainTextEdit& editor) {
    QTextCursor cursor = editor.textCursor();
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    const int removed = tovin::closingBraceOutdent(viewOf(before));
    cursor.beginEditBlock();
    // Selects the blanks to drop, and the insert replaces them: with 8 blanks before the caret and
    // removed at 4, the brace lands after 4.
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, removed);
    cursor.insertText(QStringLiteral("}"));
    cursor.endEditBlock();
    editor.setTextCursor(cursor);
}

void shiftSelectedLines(QPlainTextEdit& editor, bool inward) {
    const QTextCursor caret = editor.textCursor();
    const QTextBlock first = editor.document()->findBlock(caret.selectionStart());
    QTextBlock last = editor.document()->findBlock(caret.selectionEnd());
    // A selection that ends at the start of a line does not take that line along.
    if (caret.hasSelection() && last != first && caret.selectionEnd() == last.position())
        last = last.previous();
    QTextCursor edit(editor.document());
    edit.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        edit.setPosition(block.position());
        // Empty lines get no blanks when shifting in.
        if (inward && !block.text().isEmpty()) {
            edit.insertText(QString(tovin::kIndentWidth, QLatin1Char(' ')));
        } else if (!inward) {
            edit.setPosition(block.position() + tovin::outdentWidth(viewOf(block.text())),
                             QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        }
        // Tested after the edit so the last line is shifted too, and by block because the edits
        // move positions.
        if (block == last)
            break;
    }
    edit.endEditBlock();
}

}  // namespace

bool handleIndentKey(QPlainTextEdit& editor, const QKeyEvent& key) {
    // These keys write text themselves, which a read-only editor must not take either.
    if (editor.isReadOnly())
        return false;
    // Enter on the number pad carries the keypad modifier, which would otherwise fail the
    // comparisons below.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier &&
        (key.key() == Qt::Key_BracketRight || key.key() == Qt::Key_BracketLeft)) {
        shiftSelectedLines(editor, key.key() == Qt::Key_BracketRight);
        return true;
    }
    if (modifiers == Qt::NoModifier &&
        (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
        insertIndentedLine(editor);
        return true;
    }
    // Compared by text, as the keys that produce a brace differ between keyboard layouts. A brace
    // that would remove no indent, or would replace a selection, is left to ordinary typing.
    if (key.text() == QLatin1String("}") && !editor.textCursor().hasSelection()) {
        const QTextCursor caret = editor.textCursor();
        const QString before = caret.block().text().left(caret.positionInBlock());
        if (tovin::closingBraceOutdent(viewOf(before)) > 0) {
            typeClosingBrace(editor);
            return true;
        }
    }
    return false;
}
