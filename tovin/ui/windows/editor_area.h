#pragma once
// The main window's central area: the editors' tabs above, the message list below (a tab, with
// the panes that live beside it), a splitter between.

class CodeEditor;
class QListWidget;
class QMainWindow;
class QSplitter;
class QTabWidget;
class QWidget;

struct EditorArea {
    QTabWidget* editorTabs;
    QListWidget* messages;
    QSplitter* splitter;
    /// The message list's tab and the panes beside it.
    QTabWidget* messageTabs;
};

/// An editor for one tab, set up as every tab's editor is (font, no wrapping, named "EditWin").
CodeEditor* makeEditorWidget(QWidget& parent);

/// Creates the tabs of the editors, the message list and the splitter between them, named as the
/// window's controls, and makes the splitter window's central widget.
EditorArea buildEditorArea(QMainWindow& window);
