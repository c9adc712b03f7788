#pragma once
// Puts a large text into the editor a step at a time: the top of the file shows at once and the
// window answers while the rest goes in. While steps remain the editor is read-only and keeps
// no undo history, so the text it will hold is the one being loaded; the main window reads
// that, and lets the loader finish first before a command that works on the editor's document.

#include <QObject>
#include <QTimer>
#include <string>

class CodeEditor;
class QKeyEvent;

class EditorLoader : public QObject {
    Q_OBJECT
public:
    explicit EditorLoader(CodeEditor& editor, QObject* parent = nullptr);

    /// Goes on after the editor was given text up to from: the rest of text follows in steps
    /// from the event loop. Nothing is kept when nothing is left.
    void loadRest(std::string text, std::size_t from);
    bool loading() const { return next_ < text_.size(); }
    /// The whole text being loaded; only while loading.
    const std::string& text() const { return text_; }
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
    void appendUpTo(std::size_t end);
    void done();

    CodeEditor& editor_;
    std::string text_;
    /// Where the text still to go in starts.
    std::size_t next_ = 0;
    QTimer timer_;
};
