/*
 * Puts the editor and the given actions and windows out of use on construction and gives them back
 * on destruction, so the wait lasts as long as the object lives.
 */
#include "editor_freeze.h"

#include <QAction>

#include "code_editor.h"

EditorFreeze::EditorFreeze(CodeEditor& editor, const std::vector<QAction*>& actions,
                           const std::vector<QWidget*>& windows)
    : editor_(&editor) {
    editor.setReadOnlyFor(CodeEditor::ReadOnlyReason::WaitingForTool, true);
    for (QAction* action : actions) {
        // The state is read before it is changed: an action that was already off is stored as
        // false and stays off afterwards.
        actions_.emplace_back(action, action->isEnabled());
        action->setEnabled(false);
    }
    for (QWidget* window : windows) {
        windows_.emplace_back(window, window->isEnabled());
        window->setEnabled(false);
    }
}

EditorFreeze::~EditorFreeze() {
    // The window may be closing while the program still ran: only what is left is restored.
    if (editor_)
        editor_->setReadOnlyFor(CodeEditor::ReadOnlyReason::WaitingForTool, false);
    for (auto& [action, enabled] : actions_)
        if (action)
            action->setEnabled(enabled);
    for (auto& [window, enabled] : windows_)
        if (window)
            window->setEnabled(enabled);
}
