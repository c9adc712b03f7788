/*
 * Holds an editor read-only and a set of actions and widgets disabled for the object's lifetime,
 * then puts each back to the state it was found in.
 */
#include "editor_freeze.h"

#include <QAction>
#include <QPlainTextEdit>

EditorFreeze::EditorFreeze(QPlainTextEdit& editor, std::initializer_list<QAction*> actions,
                           std::initializer_list<QWidget*> windows)
    : editor_(&editor), wasReadOnly_(editor.isReadOnly()) {
    editor.setReadOnly(true);
    for (QAction* action : actions) {
        // The state is read before the disabling, so an action that was already off stays off
        // after the restore.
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
        editor_->setReadOnly(wasReadOnly_);
    for (auto& [action, enabled] : actions_)
        if (action)
            action->setEnabled(enabled);
    for (auto& [window, enabled] : windows_)
        if (window)
            window->setEnabled(enabled);
}
