#pragma once
// The strip at the editor's left: line numbers (the caret's in bold), error and warning marks
// with their messages as tool tips, a bar at its edge by a line the check while typing found a
// problem in (its note as a tip too), breakpoint dots and the arrow of the line where a paused
// program stopped. A click on a mark opens its message; anywhere else it sets or clears a
// breakpoint. It paints only the lines in view.

#include <QWidget>

class CodeEditor;
class QPainter;

class EditorGutter : public QWidget {
    Q_OBJECT
public:
    explicit EditorGutter(CodeEditor* editor);
    QSize sizeHint() const override;
    CodeEditor* editor() const { return editor_; }
    /// Repaints the rows of the line the caret left and of the line it is on now, whose numbers
    /// change weight; the rest of the strip stays as it was painted.
    void followCaret();
    /// Repaints the strip beside rect of the editor's viewport, where the text changed.
    void followTextArea(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintBreakpointAndStop(QPainter& painter, int line, qreal rowTop, qreal rowHeight);
    void showMarkToolTip(const QPoint& gutterPos, const QPoint& globalPos);
    /// A click at (x, y): an error mark's message, else a breakpoint.
    void clickedAt(int y, int x);

    /// Repaints the row of the file's line (from 1), if it is in view.
    void updateRowOf(int fileLine);

    CodeEditor* editor_;
    /// The file's line (from 1) whose number is painted bold now: the caret's at the last
    /// paint of its row or at its last move; 0 before the first.
    int boldLine_ = 0;
    /// Where the text's view was scrolled sideways at the last change of the text area.
    int sidewaysSeen_ = 0;
};

/// Screen readers read the gutter as a list of its marked lines ("line 7: error, ';'
/// expected", "line 9: breakpoint"); installed once, by the first gutter made.
void installGutterAccessibility();
