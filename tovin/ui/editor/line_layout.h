#pragma once
// The editor's text layout: the plain-text layout, which lays out again only the line a key
// changed. The plain-text layout takes new colours of a line (reported as the whole line taken
// away and put back, with overlapping counts) for a change that runs into the lines below:
// it throws their layouts away and repaints the whole view, at every key typed on a coloured
// line. Lines wider than the view may be scrolled past their end (see scrollableWidth).

#include <QPlainTextDocumentLayout>
#include <QPointer>

class QPlainTextEdit;

class LineByLineLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    /// Lays out document for a view of view's width.
    LineByLineLayout(QTextDocument* document, QWidget* view);

    QSizeF documentSize() const override;

    /// Changes taken as changing one line alone since the layout was made, for tests.
    int oneLineChanges() const { return oneLineChanges_; }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    /// Notes the edit the text reports before the layout hears of it (merged with new colours).
    void noteEdit(int from, int charsRemoved, int charsAdded);

    /// What the last edit reported touched; taken by the next documentChanged.
    enum class PendingEdit { None, InOneLine, Wider };
    PendingEdit pending_ = PendingEdit::None;
    /// The text's lines when the layout last heard of a change.
    int linesKnown_ = 1;
    int oneLineChanges_ = 0;
    /// The widget the text is shown in.
    QPointer<QWidget> view_;
};

/// Gives editor an empty text laid out by a LineByLineLayout; before anything else uses its text.
void layOutLineByLine(QPlainTextEdit& editor);
