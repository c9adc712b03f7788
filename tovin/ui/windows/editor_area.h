#pragma once
// The main window's central area: the editors' tabs above, the message list below, a splitter
// between.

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
};

/// An editor for one tab, set up as every tab's editor is (font, no wrapping, named "EditWin").
CodeEditor* makeEditorWidget(QWidget& parent);

/// The tabs under the editors that hold the message list ("messageTabs"), its first tab: made
/// around messages, in splitter, the first time a pane asks for a tab beside the messages.
QTabWidget* messageTabsOf(QSplitter& splitter, QListWidget& messages);

/// Creates the tabs of the editors, the message list and the splitter between them, named as the
/// window's controls, and makes the splitter window's central widget.
EditorArea buildEditorArea(QMainWindow& window);
