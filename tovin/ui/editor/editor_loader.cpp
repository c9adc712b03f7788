/*
 * Feeds the part of a text the editor does not hold yet to it from a zero-interval timer. loadRest
 * copies that part, makes the editor read-only and starts the timer; each step then appends one
 * piece and gives its memory back, and done lifts the restrictions once nothing is left. finish
 * and cancel reach done early, by appending everything at once or by dropping it.
 */
#include "editor_loader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "code_editor.h"
#include "load_steps.h"

EditorLoader::EditorLoader(CodeEditor& editor, QObject* parent) : QObject(parent), editor_(editor) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &EditorLoader::step);
}

void EditorLoader::loadRest(std::string text, std::size_t from) {
    // A load still running ends first, so its steps cannot mix with the new text.
    cancel();
    if (from >= text.size())
        return;
    rest_ = std::make_unique<PageReleasingText>(std::string_view(text).substr(from));
    editor_.setReadOnlyFor(CodeEditor::ReadOnlyReason::Loading, true);
    // Turning undo off also clears the undo stack, so the appended pieces can never be undone.
    editor_.document()->setUndoRedoEnabled(false);
    timer_.start();
}

std::string EditorLoader::restOfText() const {
    return rest_ ? std::string(rest_->rest()) : std::string();
}

void EditorLoader::finish() {
    if (!loading())
        return;
    // The rest of a large file takes a moment to go in.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    appendUpTo(rest_->rest().size());
    done();
    QApplication::restoreOverrideCursor();
}

bool EditorLoader::keyNeedsTheRest(const QKeyEvent& key) const {
    if (!loading())
        return false;
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    if (key.key() == Qt::Key_End)
        return control;
    if (key.key() != Qt::Key_Down && key.key() != Qt::Key_PageDown)
        return false;
    // The + 1 counts a partly shown row. A viewport 600 pixels high with 20 pixel lines gives 31,
    // so with 2000 blocks in, Down needs the rest from block 1968 on (1968 + 31 = 1999).
    const int screenLines =
        editor_.viewport()->height() / std::max(1, editor_.fontMetrics().lineSpacing()) + 1;
    return editor_.textCursor().blockNumber() + screenLines >= editor_.document()->blockCount() - 1;
}

void EditorLoader::cancel() {
    if (loading())
        done();
}

void EditorLoader::step() {
    appendUpTo(tovin::endOfLoadStep(rest_->rest(), 0, tovin::kLoadStepLines, tovin::kLoadStepBytes));
    if (!loading())
        done();
}

// end must not fall inside a UTF-8 character, since each piece is decoded on its own.
void EditorLoader::appendUpTo(std::size_t end) {
    QTextDocument* document = editor_.document();
    // Going in is part of opening the file, not a change of the student's.
    const bool modified = document->isModified();
    QTextCursor atEnd(document);
    atEnd.movePosition(QTextCursor::End);
    const std::string_view part = rest_->rest().substr(0, end);
    atEnd.insertText(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
    document->setModified(modified);
    // This comes last, because part points into the memory it may unmap.
    rest_->useUp(part.size());
}

void EditorLoader::done() {
    timer_.stop();
    editor_.document()->setUndoRedoEnabled(true);
    editor_.setReadOnlyFor(CodeEditor::ReadOnlyReason::Loading, false);
    rest_.reset();
}
