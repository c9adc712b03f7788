#include "editor_gutter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

#include "code_editor.h"
#include "long_lines.h"
#include "problem_marks.h"
#include "qt_colours.h"

using tovin::qColourOf;

EditorGutter::EditorGutter(CodeEditor* editor) : QWidget(editor), editor_(editor) {
    installGutterAccessibility();
    setObjectName("EditWinGutter");
    // The strip paints every pixel of what it is asked to, so the editor's frame below it need
    // not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A line added at the end repaints only the text's rows, yet it brings a number.
    connect(editor->document(), &QTextDocument::blockCountChanged, this, [this] { update(); });
}

void EditorGutter::followCaret() {
    const int caretLine = editor_->fileLineOfBlock(editor_->textCursor().blockNumber()) + 1;
    if (caretLine == boldLine_)
        return;
    updateRowOf(boldLine_);
    updateRowOf(caretLine);
    boldLine_ = caretLine;
}

void EditorGutter::followTextArea(const QRect& rect) {
    // A view moved sideways repaints all of itself, but the lines stay where they were.
    const int sideways = editor_->horizontalScrollBar()->value();
    const bool scrolledSideways = sideways != sidewaysSeen_;
    sidewaysSeen_ = sideways;
    if (scrolledSideways && rect == editor_->viewport()->rect())
        return;
    // The caret's blink and a move within a line repaint only the caret's few pixels of text,
    // which change nothing the strip shows.
    if (rect.width() <= 4 * QFontMetrics(editor_->font()).averageCharWidth())
        return;
    // Nor does new text within one line: its number and marks stay. Lines that come or go are
    // followed by the line count, a line that grows taller repaints the whole view.
    const QTextBlock block = editor_->cursorForPosition(rect.center()).block();
    const QRectF row = editor_->blockBoundingGeometry(block).translated(editor_->contentOffset());
    if (rect.top() >= row.top() - 1 && rect.bottom() <= row.bottom() + 1)
        return;
    update(0, rect.y(), width(), rect.height());
}

void EditorGutter::updateRowOf(int fileLine) {
    if (fileLine < 1)
        return;
    const QTextBlock block = editor_->document()->findBlockByNumber(
        tovin::firstShownLineOfFileLine(editor_->continuations_, fileLine - 1));
    if (!block.isValid() || !block.isVisible())
        return;
    const QRectF row = editor_->blockBoundingGeometry(block).translated(editor_->contentOffset());
    if (row.bottom() < 0 || row.top() > height())
        return;
    update(QRectF(0, row.top(), width(), row.height()).toAlignedRect());
}

QSize EditorGutter::sizeHint() const {
    return {editor_->gutterWidth(), 0};
}

void EditorGutter::mousePressEvent(QMouseEvent* event) {
    clickedAt(static_cast<int>(event->position().y()), static_cast<int>(event->position().x()));
}

bool EditorGutter::event(QEvent* event) {
    // QWidget has no separate handler for tool tip requests, so they are picked out here. Other
    // events must reach the base class, which is what calls paintEvent and mousePressEvent.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        showMarkToolTip(help->pos(), help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void EditorGutter::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), qColourOf(editor_->colours_.gutterBackground));
    const QFontMetrics metrics(editor_->font());
    const int markSize = metrics.height() * 3 / 5;
    const int numberRight = width() - 6;
    const int caretLine = editor_->fileLineOfBlock(editor_->textCursor().blockNumber()) + 1;
    const std::map<int, tovin::ErrorMark> marks = editor_->errorMarks();
    const std::map<int, bool> problemLines = editor_->problems_->shownLines();
    const std::map<int, bool> testLines = editor_->testMarks();
    QFont numberFont = editor_->font();
    QFont caretFont = editor_->font();
    caretFont.setBold(true);

    editor_->paintedLines_.clear();
    // Only the blocks in view, as the plain-text layout places them.
    for (QTextBlock block = editor_->firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF rect =
            editor_->blockBoundingGeometry(block).translated(editor_->contentOffset());
        if (rect.top() > event->rect().bottom())
            break;
        if (rect.bottom() < event->rect().top() || !block.isVisible())
            continue;
        // A piece that continues a long line has no number of its own.
        if (tovin::continuesALine(editor_->continuations_, block.blockNumber()))
            continue;
        const int line = editor_->fileLineOfBlock(block.blockNumber()) + 1;
        editor_->paintedLines_.push_back(line);
        // The number stands on the baseline of the line's first row, whatever its size.
        const QTextLine firstRow = block.layout()->lineAt(0);
        const qreal rowTop = rect.top() + (firstRow.isValid() ? firstRow.y() : 0);
        const qreal rowHeight = firstRow.isValid() ? firstRow.height() : metrics.height();
        const qreal baseline = rowTop + (firstRow.isValid() ? firstRow.ascent() : metrics.ascent());
        const QString number = QString::number(line);
        const bool isCaretLine = line == caretLine;
        if (isCaretLine)
            boldLine_ = line;
        painter.setFont(isCaretLine ? caretFont : numberFont);
        painter.setPen(qColourOf(isCaretLine ? editor_->colours_.caretLineNumber
                                             : editor_->colours_.lineNumber));
        const int width = QFontMetrics(painter.font()).horizontalAdvance(number);
        painter.drawText(QPointF(numberRight - width, baseline), number);
        if (const auto mark = marks.find(line); mark != marks.end()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(qColourOf(mark->second.warning ? editor_->colours_.warningMark
                                                            : editor_->colours_.errorMark));
            painter.drawEllipse(QRectF(4, rowTop + (rowHeight - markSize) / 2, markSize, markSize));
        }
        if (const auto problem = problemLines.find(line); problem != problemLines.end()) {
            // A bar at the edge by the text: the check while typing's, never taken for the
            // dot of a compile. A gap above and below keeps the bars of lines apart.
            painter.fillRect(QRectF(this->width() - 4, rowTop + 1, 3, rowHeight - 2),
                             qColourOf(problem->second ? editor_->colours_.errorMark
                                                       : editor_->colours_.warningMark));
        }
        if (const auto test = testLines.find(line); test != testLines.end()) {
            // A tick or a cross where the error dot goes: a run follows a clean compile.
            painter.setPen(QPen(qColourOf(test->second ? editor_->colours_.testPassedMark
                                                       : editor_->colours_.errorMark),
                                2));
            const QRectF box(4, rowTop + (rowHeight - markSize) / 2, markSize, markSize);
            if (test->second)
                painter.drawPolyline(
                    QPolygonF({box.topLeft() + QPointF(0, markSize * 0.55),
                               box.bottomLeft() + QPointF(markSize * 0.4, 0), box.topRight()}));
            else
                painter.drawLines({QLineF(box.topLeft(), box.bottomRight()),
                                   QLineF(box.topRight(), box.bottomLeft())});
        }
        paintBreakpointAndStop(painter, line, rowTop, rowHeight);
    }
}

void EditorGutter::paintBreakpointAndStop(QPainter& painter, int line, qreal rowTop,
                                          qreal rowHeight) {
    const qreal size = QFontMetrics(editor_->font()).height() * 0.7;
    // Breakpoints and the arrow have a column to the right of the error mark. With a text height
    // of 20 the mark covers x from 4 to 16 and this box starts at 24, the same limit clickedAt
    // uses to tell the two apart.
    const QRectF box(4 + QFontMetrics(editor_->font()).height(), rowTop + (rowHeight - size) / 2,
                     size, size);
    painter.setRenderHint(QPainter::Antialiasing);
    if (editor_->breakpoints_.contains(line)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColourOf(editor_->colours_.breakpointDot));
        painter.drawEllipse(box);
    }
    if (line == editor_->stopLine_) {
        // An arrow pointing at the text, drawn over the dot so both show.
        const QPolygonF arrow({QPointF(box.left(), box.top() + size * 0.25),
                               QPointF(box.left() + size * 0.5, box.top() + size * 0.25),
                               QPointF(box.left() + size * 0.5, box.top()),
                               QPointF(box.right() + size * 0.3, box.center().y()),
                               QPointF(box.left() + size * 0.5, box.bottom()),
                               QPointF(box.left() + size * 0.5, box.top() + size * 0.75),
                               QPointF(box.left(), box.top() + size * 0.75)});
        painter.setPen(QPen(qColourOf(editor_->colours_.gutterBackground), 1));
        painter.setBrush(qColourOf(editor_->colours_.stopArrow));
        painter.drawPolygon(arrow);
    }
}

void EditorGutter::showMarkToolTip(const QPoint& gutterPos, const QPoint& globalPos) {
    const int line = editor_->lineAtGutterY(gutterPos.y());
    const std::map<int, tovin::ErrorMark> marks = editor_->errorMarks();
    QStringList tips;
    if (const auto mark = marks.find(line); mark != marks.end())
        tips << QString::fromStdString(mark->second.message);
    if (const QString problems = editor_->typingProblemNotes(line); !problems.isEmpty())
        tips << problems;
    if (tips.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, tips.join(QStringLiteral("\n\n")), this);
}

// Takes y before x; both are int, so the compiler will not notice them swapped.
void EditorGutter::clickedAt(int y, int x) {
    const int line = editor_->lineAtGutterY(y);
    if (line <= 0)
        return;
    // An error mark opens its message; anywhere else in the gutter sets or clears a breakpoint,
    // so the whole strip is a wide target for a quick click.
    const bool onMark = x < 4 + QFontMetrics(editor_->font()).height();
    if (onMark && editor_->errorMarks().contains(line))
        emit editor_->errorMarkClicked(line);
    else
        editor_->toggleBreakpoint(line);
}
