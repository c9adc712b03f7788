#pragma once
// The main window's central area: the editor above, the message list below, a splitter between.

class CodeEditor;
class QListWidget;
class QMainWindow;
class QSplitter;

struct EditorArea {
    CodeEditor* editor;
    QListWidget* messages;
    QSplitter* splitter;
};

/// Creates the editor, the message list and the splitter between them, named as the window's
/// controls, and makes the splitter window's central widget.
EditorArea buildEditorArea(QMainWindow& window);
