#pragma once
// The main window's central area: the editors' tabs above, the message list below (a tab, with
// the panes that live beside it), a splitter between.

#include <functional>

#include "document_set.h"

class CodeEditor;
class DocumentController;
class QListWidget;
class QObject;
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

/// A click on a message, or Enter on one (which selects it first), runs chosen while context
/// lives.
void onMessageChosen(QListWidget& messages, QObject& context, std::function<void()> chosen);

/// What the tab set needs of the area: each new tab's editor made in tabs, the caption shown as
/// window's title (and the current document's editor named for readers by its file), messages
/// emptied, and showNewText run when a new text is in the current editor.
DocumentSet::Host tabsHostOf(QMainWindow& window, QTabWidget& tabs, QListWidget& messages,
                             std::function<DocumentController&()> document,
                             std::function<void()> showNewText);
