#pragma once
// The toolbar's font-size box: its list of sizes, the editor's size shown in it, and what its
// exit and its Enter key do to the editor.

#include <QChar>

class CodeEditor;
class QComboBox;

namespace tovin {
class Dialogs;
}

/// Makes box an editable drop-down that inserts nothing typed, with the sizes of the table.
void setUpFontSizeBox(QComboBox& box);
/// Shows editor's size in box.
void showFontSizeOf(QComboBox& box, const CodeEditor& editor);
/// Leaving the box: a valid size goes to editor's typing and editor gets the focus; any other
/// text is said in a box and the editor's size shown again.
void applyFontSizeBox(QComboBox& box, CodeEditor& editor, tovin::Dialogs& dialogs);
/// A key typed in the box: Enter only moves on, so it is swallowed.
void swallowFontSizeEnter(QChar& key);
/// A key let go in the box: Enter gives editor the focus.
void focusEditorOnEnter(int key, CodeEditor& editor);
