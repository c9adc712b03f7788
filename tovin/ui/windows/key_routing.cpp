/*
 * Acts as an event filter on the editors and on the font-size box with its entry line, and turns
 * their key, focus and caret events into calls of the Host's functions. Character handlers take
 * the typed character by reference, and a null left in it makes the filter return true, so the
 * widget does not get the key. Caret and selection signals count only for the shown editor and
 * share one remembered anchor and position, which selectionIsShown can set beforehand.
 */
#include "key_routing.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "code_editor.h"
#include "document_controller.h"
#include "messages.h"
#include "tovincode.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

/// Whether key, typed into a writable editor, would change its text.
bool wouldWriteText(const QKeyEvent& key) {
    // Combinations with Ctrl, Alt or Meta count as commands, so Ctrl+C in a read-only editor
    // brings up no note. Shift is not in the mask: a capital letter still counts as typing.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // These four are listed by key because their text is a control character, which the isPrint
    // test below would turn down.
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return true;
        default:
            return !key.text().isEmpty() && key.text().front().isPrint();
    }
}

}  // namespace

MainWindowKeys::MainWindowKeys(Host host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {
    host_.fontSizeBox.installEventFilter(this);
}

void MainWindowKeys::watchFontSizeEntry() {
    if (QLineEdit* entry = host_.fontSizeBox.lineEdit())
        entry->installEventFilter(this);
}

void MainWindowKeys::watchEditor(CodeEditor& editor) {
    CodeEditor* watched = &editor;
    // Wraps a handler so that it runs only while watched is the shown editor. The question is put
    // again at each signal, since another tab may be shown by then.
    const auto whenShown = [this, watched](auto handler) {
        return [this, watched, handler] {
            if (watched == host_.shownEditor())
                handler();
        };
    };
    // Both signals are needed: a plain caret move changes no selection, and an anchor can change
    // while the position stays.
    connect(watched, &QPlainTextEdit::cursorPositionChanged, this,
            whenShown([this, watched] { editorCursorMoved(*watched); }));
    connect(watched, &QPlainTextEdit::selectionChanged, this,
            whenShown([this, watched] { editorCursorMoved(*watched); }));
    connect(watched, &CodeEditor::errorMarkClicked, this, [this, watched](int line) {
        if (watched == host_.shownEditor())
            guarded(host_.dialogs, [&] { host_.errorMarkClicked(line); });
    });
    editor.installEventFilter(this);
}

// Marks this selection as reported already, so a signal that comes for the same anchor and
// position stops at the comparison in editorCursorMoved.
void MainWindowKeys::selectionIsShown(int anchor, int position) {
    reportedAnchor_ = anchor;
    reportedPosition_ = position;
}

void MainWindowKeys::editorCursorMoved(const CodeEditor& editor) {
    const QTextCursor cursor = editor.textCursor();
    // With 10 and 10 reported, a move to 25 passes and stores 25 and 25; the second signal of that
    // move finds them equal and ends here.
    if (cursor.anchor() == reportedAnchor_ && cursor.position() == reportedPosition_)
        return;
    // Stored before the handler runs, so a signal it causes for this same place raises nothing
    // more.
    reportedAnchor_ = cursor.anchor();
    reportedPosition_ = cursor.position();
    guarded(host_.dialogs, [&] { host_.editorSelectionChange(); });
}

bool MainWindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (auto* editor = qobject_cast<CodeEditor*>(watched))
        return filterEditorKey(*editor, event);
    if (watched == &host_.fontSizeBox || watched == host_.fontSizeBox.lineEdit())
        return filterFontSizeBox(event);
    return false;
}

bool MainWindowKeys::filterEditorKey(CodeEditor& editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // A copy that the handler may change. The Shift+Enter test below reads the changed value,
        // while the event keeps its own.
        int key = keyEvent->key();
        // A key that goes past what is in of a large file takes the rest in first.
        if (host_.document().keyNeedsTheRest(*keyEvent))
            host_.document().finishLoading();
        if (wouldWriteText(*keyEvent))
            explainReadOnly(editor);
        guarded(host_.dialogs, [&] { host_.editorKeyDown(key, keyEvent->modifiers()); });
        const QString text = keyEvent->text();
        // The character handler takes a single QChar, so a key with no text, such as an arrow,
        // does not reach it.
        if (text.size() == 1) {
            QChar typed = text.front();
            guarded(host_.dialogs, [&] { host_.editorKeyPress(typed); });
            if (typed.isNull())
                return true;
        }
        // Shift+Enter would put a line separator inside a line; the file knows only lines.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            keyEvent->modifiers().testFlag(Qt::ShiftModifier)) {
            // A read-only editor (Indent Code at work, a large file going in) takes no break.
            if (!editor.isReadOnly())
                editor.textCursor().insertBlock();
            // The editor must not get this key too, or it would add its own line separator to the
            // break just made.
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // A held key sends a release with each repeat; the handler hears only of the real one.
        if (keyEvent->isAutoRepeat())
            return false;
        int key = keyEvent->key();
        guarded(host_.dialogs, [&] { host_.editorKeyUp(key, keyEvent->modifiers()); });
    }
    return false;
}

// An editor that is read-only for none of the three reasons gets no note, so the caller need not
// test for that first.
void MainWindowKeys::explainReadOnly(CodeEditor& editor) {
    // Say why the editor takes no typing rather than ignore the student. A file shown in pieces
    // stays so after it is all in, so that is the reason worth telling.
    std::string_view why;
    if (editor.isReadOnlyFor(CodeEditor::ReadOnlyReason::LongLines))
        why = msg::kShownInPieces;
    else if (editor.isReadOnlyFor(CodeEditor::ReadOnlyReason::Loading))
        why = msg::kStillOpening;
    else if (editor.isReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging))
        why = msg::kPausedForDebugging;
    else
        return;
    editor.showNoteByCaret(qs(why));
}

bool MainWindowKeys::filterFontSizeBox(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            // Both Enter keys are handed on as character 13, the value swallowFontSizeEnter looks
            // for.
            QChar typed(13);
            guarded(host_.dialogs, [&] { host_.fontSizeKeyPress(typed); });
            return typed.isNull();
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        if (!keyEvent->isAutoRepeat())
            guarded(host_.dialogs, [&] { host_.fontSizeKeyUp(key, keyEvent->modifiers()); });
    } else if (event->type() == QEvent::FocusOut) {
        // Opening the drop-down list or switching to another application is no exit.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Tab or a click elsewhere gives another reason and so counts as leaving the box.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            guarded(host_.dialogs, [&] { host_.fontSizeExit(); });
    }
    return false;
}

MainWindowKeys* watchWindowKeys(TMainForm& form) {
    using Key = Qt::KeyboardModifiers;
    // The box is dereferenced at once, so the toolbar must be built before this call. EditWin and
    // the document are looked up at each call instead, which follows a change of tab. The entries
    // must keep the order of Host's members. The form is the parent and deletes the router with
    // itself.
    return new MainWindowKeys(
        {*form.FontSizeCombo, [&form]() -> DocumentController& { return form.document(); },
         form.dialogs, [&form](int& key, Key shift) { form.EditWinKeyDown(key, shift); },
         [&form](QChar& key) { form.EditWinKeyPress(key); },
         [&form](int& key, Key shift) { form.EditWinKeyUp(key, shift); },
         [&form](QChar& key) { form.FontSizeComboKeyPress(key); },
         [&form](int& key, Key shift) { form.FontSizeComboKeyUp(key, shift); },
         [&form] { form.FontSizeComboExit(); }, [&form] { return form.EditWin; },
         [&form] { form.EditWinSelectionChange(); },
         [&form](int line) { form.positionToLine(line); }},
        &form);
}
