#include "key_routing.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include "messages.h"
#include "tovincode.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

/// Whether key, typed into a writable editor, would change its text.
bool wouldWriteText(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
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

MainWindowKeys::MainWindowKeys(TMainForm& form) : QObject(&form), form_(form) {
    form.EditWin->installEventFilter(this);
    form.FontSizeCombo->installEventFilter(this);
    form.FontSizeCombo->lineEdit()->installEventFilter(this);
}

bool MainWindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.EditWin)
        return filterEditorKey(event);
    if (watched == form_.FontSizeCombo || watched == form_.FontSizeCombo->lineEdit())
        return filterFontSizeBox(event);
    return false;
}

bool MainWindowKeys::filterEditorKey(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        // A key that goes past what is in of a large file takes the rest in first.
        if (form_.document().keyNeedsTheRest(*keyEvent))
            form_.document().finishLoading();
        if (wouldWriteText(*keyEvent))
            explainReadOnly();
        guarded(form_.dialogs, [&] { form_.EditWinKeyDown(key, keyEvent->modifiers()); });
        const QString text = keyEvent->text();
        if (text.size() == 1) {
            QChar typed = text.front();
            guarded(form_.dialogs, [&] { form_.EditWinKeyPress(typed); });
            if (typed.isNull())
                return true;
        }
        // Shift+Enter would put a line separator inside a line; the file knows only lines.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            keyEvent->modifiers().testFlag(Qt::ShiftModifier)) {
            // A read-only editor (Indent Code at work, a large file going in) takes no break.
            if (!form_.EditWin->isReadOnly())
                form_.EditWin->textCursor().insertBlock();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->isAutoRepeat())
            return false;
        int key = keyEvent->key();
        guarded(form_.dialogs, [&] { form_.EditWinKeyUp(key, keyEvent->modifiers()); });
    }
    return false;
}

void MainWindowKeys::explainReadOnly() {
    // Say why the editor takes no typing rather than ignore the student. A file shown in pieces
    // stays so after it is all in, so that is the reason worth telling.
    std::string_view why;
    if (form_.EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::LongLines))
        why = msg::kShownInPieces;
    else if (form_.EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Loading))
        why = msg::kStillOpening;
    else if (form_.EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging))
        why = msg::kPausedForDebugging;
    else
        return;
    QToolTip::showText(
        form_.EditWin->viewport()->mapToGlobal(form_.EditWin->cursorRect().bottomLeft()), qs(why),
        form_.EditWin);
}

bool MainWindowKeys::filterFontSizeBox(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            QChar typed(13);
            guarded(form_.dialogs, [&] { form_.FontSizeComboKeyPress(typed); });
            return typed.isNull();
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        if (!keyEvent->isAutoRepeat())
            guarded(form_.dialogs, [&] { form_.FontSizeComboKeyUp(key, keyEvent->modifiers()); });
    } else if (event->type() == QEvent::FocusOut) {
        // Opening the drop-down list or switching to another application is no exit.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            guarded(form_.dialogs, [&] { form_.FontSizeComboExit(); });
    }
    return false;
}
