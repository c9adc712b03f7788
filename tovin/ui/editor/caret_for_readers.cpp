#include "caret_for_readers.h"

#include <QAccessible>

#include "code_editor.h"

void describeCaretForReaders(CodeEditor& editor) {
    QObject::connect(&editor, &QPlainTextEdit::cursorPositionChanged, &editor, [&editor] {
        if (QAccessible::isActive())
            editor.setAccessibleDescription(editor.spokenCaretText());
    });
}
