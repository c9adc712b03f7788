/*
 * Builds the Debug menu and the toolbar's Debug button for one debug session. A table ties each
 * session command to the field that keeps its action, and one loop creates, names and connects
 * them; Toggle Breakpoint goes to an editor instead. From then on the session's stateChanged
 * signal decides what is enabled, after one direct call for the state at the start.
 */
#include "debug_controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <functional>

#include "code_editor.h"
#include "debug_session.h"
#include "dialogs.h"

namespace {

struct DebugItemRow {
    // Names the DebugControls field that receives the action. Without its row a field stays null,
    // and enableForState would dereference it.
    QAction* DebugControls::*member;
    const char* name;
    const char* caption;
    const char* keys;
    void (DebugSession::*command)();
};

// Debug and Continue can share F5 only because enableForState does not enable both at once; Qt
// runs neither of two enabled actions with the same key.
constexpr DebugItemRow kDebugItems[] = {
    {&DebugControls::DebugItem, "DebugItem", "Debug", "F5", &DebugSession::debug},
    {&DebugControls::ContinueItem, "ContinueItem", "Continue", "F5", &DebugSession::resume},
    {&DebugControls::StepOverItem, "StepOverItem", "Step Over", "F10", &DebugSession::stepOver},
    {&DebugControls::StepIntoItem, "StepIntoItem", "Step Into", "F11", &DebugSession::stepInto},
    {&DebugControls::StepOutItem, "StepOutItem", "Step Out", "Shift+F11", &DebugSession::stepOut},
    {&DebugControls::StopDebuggingItem, "StopDebuggingItem", "Stop Debugging", "Shift+F5",
     &DebugSession::stop},
};

// With no session only Debug is enabled; while the program runs, only Stop Debugging; at a stop,
// the steps and Continue as well.
void enableForState(const DebugControls& controls, const DebugSession& session) {
    controls.DebugItem->setEnabled(!session.isActive());
    controls.DebugButton->setEnabled(!session.isActive());
    for (QAction* step : {controls.ContinueItem, controls.StepOverItem, controls.StepIntoItem,
                          controls.StepOutItem})
        step->setEnabled(session.isStopped());
    controls.StopDebuggingItem->setEnabled(session.isActive());
}

}  // namespace

DebugControls addDebugControls(QMenuBar& bar, QToolBar& toolbar, QAction* before,
                               DebugSession& session,
                               std::function<CodeEditor&()> currentEditor,
                               tovin::Dialogs& dialogs) {
    DebugControls controls;
    controls.DebugMenu = bar.addMenu("&Debug");
    controls.DebugMenu->setObjectName("DebugMenu");
    for (const DebugItemRow& row : kDebugItems) {
        QAction* item = controls.DebugMenu->addAction(row.caption);
        item->setObjectName(row.name);
        item->setShortcuts(QKeySequence::listFromString(row.keys));
        // The keys work from the program's console too, where the focus often is at a stop
        // after the program read its input; a modal box still holds them.
        item->setShortcutContext(Qt::ApplicationShortcut);
        const auto command = row.command;
        // The session is also the context object, so the connection ends with it. The dialogs are
        // held by reference and must outlive the menu's use.
        QObject::connect(item, &QAction::triggered, &session, [&session, &dialogs, command] {
            tovin::guarded(dialogs, [&] { (session.*command)(); });
        });
        controls.*row.member = item;
    }
    controls.ToggleBreakpointItem = controls.DebugMenu->addAction("Toggle Breakpoint");
    controls.ToggleBreakpointItem->setObjectName("ToggleBreakpointItem");
    controls.ToggleBreakpointItem->setShortcut(QKeySequence("F9"));
    // The editor is asked for at each trigger, so the breakpoint goes to the tab that is current
    // then.
    QObject::connect(controls.ToggleBreakpointItem, &QAction::triggered, &session,
                     [currentEditor] { currentEditor().toggleBreakpointAtCaret(); });

    auto* button = new QPushButton("Debug", &toolbar);
    button->setObjectName("DebugButton");
    button->setFixedSize(71, 22);
    button->setToolTip("Run the program a line at a time");
    button->setFont(QFont("MS Sans Serif", 10));
    QObject::connect(button, &QPushButton::clicked, controls.DebugItem, &QAction::trigger);
    toolbar.insertWidget(before, button);
    controls.DebugButton = button;

    // The lambda copies the struct of pointers, since the local one is gone after the return.
    // Connect only after every field is filled, or the copy keeps a null.
    QObject::connect(&session, &DebugSession::stateChanged, &session,
                     [controls, &session] { enableForState(controls, session); });
    enableForState(controls, session);
    return controls;
}
