#include "caret_for_readers.h"

#include "code_editor.h"
#include "reader_presence.h"

void describeCaretForReaders(CodeEditor& editor) {
    const auto describe = [&editor] {
        if (tovin::ReaderPresence::instance().mayListen())
            editor.setAccessibleDescription(editor.spokenCaretText());
    };
    QObject::connect(&editor, &QPlainTextEdit::cursorPositionChanged, &editor, describe);
    // A reader that comes hears where the caret is now, not where it was when the last one went.
    QObject::connect(&tovin::ReaderPresence::instance(), &tovin::ReaderPresence::readerMayHaveCome,
                     &editor, describe);
}
