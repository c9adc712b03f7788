/*
 * Fills the size box from the FontSizes table and carries sizes both ways between the box and an
 * editor. Text that parseFontSize refuses is answered with its message, and the box goes back to
 * the editor's own size.
 */
#include "font_size_box.h"

#include <QComboBox>

#include "code_editor.h"
#include "dialogs.h"
#include "editor_text.h"
#include "font_size.h"
#include "settings.h"
#include "utf8_qstring.h"

using namespace tovin;

void setUpFontSizeBox(QComboBox& box) {
    box.setEditable(true);
    // With Qt's default policy, Enter would add the typed text to the list.
    box.setInsertPolicy(QComboBox::NoInsert);
    for (int size : FontSizes)
        box.addItem(qs(fontSizeText(size)));
}

void showFontSizeOf(QComboBox& box, const CodeEditor& editor) {
    box.setEditText(qs(fontSizeText(shownPointSize(editor))));
}

void applyFontSizeBox(QComboBox& box, CodeEditor& editor, Dialogs& dialogs) {
    const FontSizeInput input = parseFontSize(box.currentText().toStdString());
    if (input.valid) {
        setTypingPointSize(editor, input.points);
        editor.setFocus();
    } else {
        dialogs.information(input.message);
        showFontSizeOf(box, editor);
    }
}

// The null character left in key tells the caller that the key is used up.
void swallowFontSizeEnter(QChar& key) {
    // Enter only moves on; swallowed here, it neither beeps nor edits the list.
    if (key == QChar(13))
        key = QChar();
}

void focusEditorOnEnter(int key, CodeEditor& editor) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        editor.setFocus();
}
