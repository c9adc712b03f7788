/*
 * Appends the rest of a text to an editor in steps driven by a zero-interval timer, so the event
 * loop can handle other events in between. loadRest keeps a copy of the text and starts the timer,
 * step appends one portion, and done gives the editor back once nothing is left. finish appends
 * the remainder at once, while cancel drops it.
 */
#include "editor_loader.h"

#include <QTextCursor>
#include <QTextDocument>

#include "code_editor.h"
#include "load_steps.h"

EditorLoader::EditorLoader(CodeEditor& editor, QObject* parent) : QObject(parent), editor_(editor) {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &EditorLoader::step);
}

void EditorLoader::loadRest(const std::string& text, std::size_t from) {
    cancel();
    if (from >= text.size())
        return;
    text_ = text;
    next_ = from;
    // cancel has already run, so this reads the editor's own state and not the read-only state set
    // by an earlier load.
    wasReadOnly_ = editor_.isReadOnly();
    editor_.setReadOnly(true);
    editor_.document()->setUndoRedoEnabled(false);
    timer_.start();
}

void EditorLoader::finish() {
    if (!loading())
        return;
    appendUpTo(text_.size());
    done();
}

void EditorLoader::cancel() {
    if (loading())
        done();
}

void EditorLoader::step() {
    appendUpTo(tovin::endOfLoadStep(text_, next_, tovin::kLoadStepLines));
    if (!loading())
        done();
}

void EditorLoader::appendUpTo(std::size_t end) {
    QTextDocument* document = editor_.document();
    // Going in is part of opening the file, not a change of the student's.
    const bool modified = document->isModified();
    QTextCursor atEnd(document);
    atEnd.movePosition(QTextCursor::End);
    // Both offsets count UTF-8 bytes, so each must fall between characters, or the conversion
    // would put replacement characters into the text.
    atEnd.insertText(QString::fromUtf8(text_.data() + next_, static_cast<qsizetype>(end - next_)));
    document->setModified(modified);
    next_ = end;
}

void EditorLoader::done() {
    timer_.stop();
    editor_.document()->setUndoRedoEnabled(true);
    editor_.setReadOnly(wasReadOnly_);
    text_.clear();
    text_.shrink_to_fit();
    next_ = 0;
}
