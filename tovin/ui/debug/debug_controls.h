#pragma once
// The debugger's controls in the main window: a Debug button beside Run and a Debug menu after
// the others, built from one table, each item running its command of the session (guarded, so
// a failure shows in a box), and enabled as the session's state allows: F5 is Debug until a
// session runs and Continue while it is stopped, so the key is never ambiguous.

#include <functional>

class CodeEditor;
class DebugSession;
class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;

namespace tovin {
class Dialogs;
}

struct DebugControls {
    QMenu* DebugMenu = nullptr;
    QPushButton* DebugButton = nullptr;
    QAction* DebugItem = nullptr;
    QAction* ContinueItem = nullptr;
    QAction* StepOverItem = nullptr;
    QAction* StepIntoItem = nullptr;
    QAction* StepOutItem = nullptr;
    QAction* StopDebuggingItem = nullptr;
    QAction* ToggleBreakpointItem = nullptr;
};

/// Adds the Debug menu at the end of bar and the Debug button to toolbar before the widget
/// action before (after Run), wired to session and, for Toggle Breakpoint, to the current tab's editor.
DebugControls addDebugControls(QMenuBar& bar, QToolBar& toolbar, QAction* before,
                               DebugSession& session,
                               std::function<CodeEditor&()> currentEditor,
                               tovin::Dialogs& dialogs);
