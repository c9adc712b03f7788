#pragma once
// The main window's key routing: key events of the editor and of the font-size box become the
// window's key handlers, a key past the loaded part of a large file takes the rest in first,
// and typing into a read-only editor is answered with why by the caret. The shown editor's
// other events (a moved caret or selection, a click on an error mark) become handlers too.

#include <QObject>
#include <functional>

class CodeEditor;
class DocumentController;
class QComboBox;
class QEvent;
class TMainForm;

namespace tovin {
class Dialogs;
}

class MainWindowKeys : public QObject {
    Q_OBJECT
public:
    /// What is watched, and the window's key handlers the events become.
    struct Host {
        QComboBox& fontSizeBox;
        /// The current tab's document; its editor is the one a watched key event comes from.
        std::function<DocumentController&()> document;
        tovin::Dialogs& dialogs;
        std::function<void(int& key, Qt::KeyboardModifiers shift)> editorKeyDown;
        std::function<void(QChar& key)> editorKeyPress;
        std::function<void(int& key, Qt::KeyboardModifiers shift)> editorKeyUp;
        std::function<void(QChar& key)> fontSizeKeyPress;
        std::function<void(int& key, Qt::KeyboardModifiers shift)> fontSizeKeyUp;
        std::function<void()> fontSizeExit;
        /// The editor of the tab shown; the other tabs' editors raise no handler.
        std::function<CodeEditor*()> shownEditor;
        /// The shown editor's caret or selection moved (once for Qt's two signals of one move).
        std::function<void()> editorSelectionChange;
        /// A click on an error mark in the shown editor's gutter, with the mark's line.
        std::function<void(int line)> errorMarkClicked;
    };

    /// Watches the host's font-size box from now on.
    MainWindowKeys(Host host, QObject* parent);
    /// Watches the font-size box's entry line, which it has once it is made editable.
    void watchFontSizeEntry();
    /// Watches editor (a tab's) from now on.
    void watchEditor(CodeEditor& editor);
    /// The selection (anchor and caret position) now shown, which moves no more.
    void selectionIsShown(int anchor, int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterEditorKey(CodeEditor& editor, QEvent* event);
    bool filterFontSizeBox(QEvent* event);
    /// Shows by the caret why the editor takes no typing now, if it is for a reason the
    /// student can do nothing about at once (a file going in, a file shown in pieces).
    void explainReadOnly(CodeEditor& editor);
    void editorCursorMoved(const CodeEditor& editor);

    Host host_;
    /// Anchor and position last reported as a selection change, so that Qt's two signals
    /// for one move raise the event once.
    int reportedAnchor_ = 0;
    int reportedPosition_ = 0;
};

/// The key routing of form: its editors' and font-size box's events become its handlers.
MainWindowKeys* watchWindowKeys(TMainForm& form);
