#pragma once
// Keeps the editor's text still while a command waits for a program that rewrites the file
// behind it: typing, pasting, undo and replacing are off until the freeze goes out of scope.

#include <QPointer>
#include <utility>
#include <vector>

class QAction;
class CodeEditor;
class QWidget;

class EditorFreeze {
public:
    /// Makes editor read-only for the wait and disables the actions and windows that would change
    /// its text; each action and window gets back its own earlier state at the end, and the
    /// editor stays read-only afterwards only for whatever other reason still holds.
    EditorFreeze(CodeEditor& editor, const std::vector<QAction*>& actions,
                 const std::vector<QWidget*>& windows);
    ~EditorFreeze();
    EditorFreeze(const EditorFreeze&) = delete;
    EditorFreeze& operator=(const EditorFreeze&) = delete;

private:
    QPointer<CodeEditor> editor_;
    std::vector<std::pair<QPointer<QAction>, bool>> actions_;
    std::vector<std::pair<QPointer<QWidget>, bool>> windows_;
};
