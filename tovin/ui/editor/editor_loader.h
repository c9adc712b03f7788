#pragma once
// Puts a large text into the editor a step at a time: the top of the file shows at once and the
// window answers while the rest goes in. While steps remain the editor is read-only and keeps
// no undo history, so the text it will hold is the one being loaded; the main window reads
// that, and lets the loader finish first before a command that works on the editor's document.

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "page_releasing_text.h"

class CodeEditor;
class QKeyEvent;

class EditorLoader : public QObject {
    Q_OBJECT
public:
    explicit EditorLoader(CodeEditor& editor, QObject* parent = nullptr);

    /// Goes on after the editor was given text up to from: the rest of text follows in steps
    /// from the event loop. The rest is kept where each step's memory goes back once the step
    /// is in, so a large file is not held twice over by the time the editor holds it.
    /// Nothing is kept when nothing is left.
    void loadRest(std::string text, std::size_t from);
    bool loading() const { return rest_ && !rest_->rest().empty(); }
    /// The text still to go in, after what the editor holds; only while loading.
    std::string restOfText() const;
    /// The memory the text still to go in holds.
    std::size_t heldBytes() const { return rest_ ? rest_->heldBytes() : 0; }
    /// Puts every step left into the editor now.
    void finish();
    /// Drops the steps left: the editor is about to get another text.
    void cancel();
    /// Whether key, pressed in the editor now, goes where the text is not in yet: Ctrl+End
    /// (with Shift too), and Down or Page Down on the last screen of what is in. Such a key
    /// would stop short of the file's end, or do nothing at all.
    bool keyNeedsTheRest(const QKeyEvent& key) const;

private:
    void step();
    /// Puts the text up to end of the rest into the editor and lets go of it.
    void appendUpTo(std::size_t end);
    void done();

    CodeEditor& editor_;
    /// The text still to go in; set by loadRest, used up a step at a time by the timer or at
    /// once by finish, dropped by done.
    std::unique_ptr<PageReleasingText> rest_;
    QTimer timer_;
};
