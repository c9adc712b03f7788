#include "code_editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>
#include <climits>

#include "auto_indent.h"
#include "brackets.h"
#include "breakpoints.h"
#include "editor_colours.h"
#include "java_highlighter.h"
#include "long_lines.h"
#include "qt_colours.h"

namespace {

/// Characters of text the bracket search looks at on each side of the caret: a partner
/// further away is not shown, and a large file costs no more than a small one.
constexpr int kBracketWindow = 200000;

using tovin::qColourOf;
using tovin::rgbOf;

std::u16string_view viewOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

bool isBracket(QChar c) {
    return QStringView(u"()[]{}").contains(c);
}

}  // namespace

/// The strip at the editor's left; all it shows and does is the editor's.
class EditorGutter : public QWidget {
public:
    explicit EditorGutter(CodeEditor* editor) : QWidget(editor), editor_(editor) {
        setObjectName("EditWinGutter");
    }
    QSize sizeHint() const override { return {editor_->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { editor_->paintGutter(event); }
    void mousePressEvent(QMouseEvent* event) override {
        editor_->gutterClicked(static_cast<int>(event->position().y()),
                              static_cast<int>(event->position().x()));
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            editor_->showMarkToolTip(help->pos(), help->globalPos());
            return true;
        }
        return QWidget::event(event);
    }

private:
    CodeEditor* editor_;
};

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent) {
    gutter_ = new EditorGutter(this);
    note_ = new QLabel(this);
    note_->setObjectName("EditWinNote");
    note_->setTextFormat(Qt::PlainText);
    // The window's own font, not the editor's (which zoom changes), wrapped to the width.
    note_->setFont(QApplication::font());
    note_->setWordWrap(true);
    note_->setContentsMargins(6, 3, 6, 3);
    note_->setAutoFillBackground(true);
    note_->setBackgroundRole(QPalette::ToolTipBase);
    note_->setForegroundRole(QPalette::ToolTipText);
    note_->hide();
    highlighter_ = new JavaHighlighter(document());
    connect(document(), &QTextDocument::blockCountChanged, this, &CodeEditor::updateGutterWidth);
    connect(document(), &QTextDocument::contentsChange, this, &CodeEditor::moveBreakpointsWith);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            gutter_->scroll(0, dy);
        else
            gutter_->update(0, rect.y(), gutter_->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, gutter_, qOverload<>(&QWidget::update));
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::matchBrackets);
    updateGutterWidth();
    applyPalette();
    rememberTextShape();
}

namespace {

unsigned bitOf(CodeEditor::ReadOnlyReason reason) {
    return 1U << static_cast<unsigned>(reason);
}

}  // namespace

void CodeEditor::setReadOnlyFor(ReadOnlyReason reason, bool on) {
    if (on)
        readOnlyReasons_ |= bitOf(reason);
    else
        readOnlyReasons_ &= ~bitOf(reason);
    setReadOnly(readOnlyReasons_ != 0);
    // Read-only still shows the caret and moves it with the keys (the plain read-only mode
    // scrolls instead), so the student can read on, select and copy as in any editor.
    if (isReadOnly())
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool CodeEditor::isReadOnlyFor(ReadOnlyReason reason) const {
    return (readOnlyReasons_ & bitOf(reason)) != 0;
}

// ---------------------------------------------------------------------------------------
// Long lines shown in pieces

void CodeEditor::setLinePieces(std::vector<int> continuations) {
    continuations_ = std::move(continuations);
    gutter_->update();
}

int CodeEditor::fileLineOfBlock(int blockNumber) const {
    return tovin::fileLineOfShownLine(continuations_, blockNumber);
}

std::pair<int, int> CodeEditor::fileLineAndColumnAt(int position) const {
    QTextBlock block = document()->findBlock(position);
    int column = position - block.position();
    // The pieces before this one in the same file line count whole, their breaks not at all.
    while (tovin::continuesALine(continuations_, block.blockNumber())) {
        block = block.previous();
        column += block.length() - 1;
    }
    return {fileLineOfBlock(block.blockNumber()), column};
}

std::pair<int, int> CodeEditor::rangeOfFileLine(int line) const {
    const QTextBlock first =
        document()->findBlockByNumber(tovin::firstShownLineOfFileLine(continuations_, line));
    QTextBlock last = first;
    while (last.next().isValid() && tovin::continuesALine(continuations_, last.next().blockNumber()))
        last = last.next();
    return {first.position(), last.position() + last.length() - 1};
}

void CodeEditor::setNote(const QString& note) {
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    // The note takes room above the text, never beside it: a change of the view's width would
    // lay every line out again.
    fitNote();
}

int CodeEditor::noteWidth() const {
    // Beside the vertical scroll bar, which is always there.
    return contentsRect().width() - verticalScrollBar()->sizeHint().width();
}

void CodeEditor::fitNote() {
    const int top = note_->text().isEmpty() ? 0 : note_->heightForWidth(noteWidth());
    if (viewportMargins().top() != top)
        setViewportMargins(gutterWidth(), top, 0, 0);
    placeGutter();
}

QWidget* CodeEditor::noteLabel() const {
    return note_;
}

void CodeEditor::applyPalette() {
    const QPalette& colours = palette();
    colours_ = tovin::editorColoursFor(rgbOf(colours.color(QPalette::Base)),
                                       rgbOf(colours.color(QPalette::Text)));
    std::array<QColor, 9> java;
    for (size_t colour = 0; colour < java.size(); ++colour)
        java[colour] = qColourOf(colours_.java[colour]);
    highlighter_->setColours(java);
    refreshExtraSelections();
    gutter_->update();
    viewport()->update();
}

void CodeEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // A desktop that turns dark (or light) while Tovin runs.
    if (event->type() == QEvent::PaletteChange)
        applyPalette();
}

// ---------------------------------------------------------------------------------------
// Gutter

int CodeEditor::gutterWidth() const {
    const QFontMetrics metrics(font());
    const int markColumn = metrics.height();
    // Breakpoint dots and the stop arrow have a column of their own between the error marks and
    // the numbers, so the width never depends on them.
    return 4 + 2 * markColumn + metrics.horizontalAdvance(QLatin1Char('9')) * gutterDigits_ + 6;
}

void CodeEditor::updateGutterWidth() {
    // Never narrower than the text last loaded needs: a file that goes in a step at a time
    // would otherwise narrow the gutter and widen it again, and every change of the view's
    // width lays out every line.
    setGutterDigitsFor(std::max(document()->blockCount(), loadedLines_));
}

void CodeEditor::setGutterDigitsFor(int lineCount) {
    const int digits = std::max(3, static_cast<int>(QString::number(lineCount).size()));
    if (digits == gutterDigits_ && viewportMargins().left() == gutterWidth())
        return;
    gutterDigits_ = digits;
    setViewportMargins(gutterWidth(), viewportMargins().top(), 0, 0);
    placeGutter();
}

void CodeEditor::prepareGutterForLines(qsizetype lineCount) {
    loadedLines_ = static_cast<int>(std::min<qsizetype>(lineCount, INT_MAX));
    setGutterDigitsFor(loadedLines_);
}

void CodeEditor::placeGutter() {
    const QRect area = contentsRect();
    const int noteHeight = viewportMargins().top();
    note_->setGeometry(area.left(), area.top(), noteWidth(), noteHeight);
    gutter_->setGeometry(area.left(), area.top() + noteHeight, gutterWidth(),
                         area.height() - noteHeight);
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // A narrower editor wraps the note onto more lines.
    fitNote();
}

int CodeEditor::lineAtGutterY(int y) const {
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF rect = blockBoundingGeometry(block).translated(contentOffset());
        if (rect.top() > y)
            break;
        if (block.isVisible() && y < rect.bottom())
            return fileLineOfBlock(block.blockNumber()) + 1;
    }
    return 0;
}

void CodeEditor::paintGutter(QPaintEvent* event) {
    QPainter painter(gutter_);
    painter.fillRect(event->rect(), qColourOf(colours_.gutterBackground));
    const QFontMetrics metrics(font());
    const int markSize = metrics.height() * 3 / 5;
    const int numberRight = gutter_->width() - 6;
    const int caretLine = fileLineOfBlock(textCursor().blockNumber()) + 1;
    const std::map<int, tovin::ErrorMark> marks = errorMarks();
    QFont numberFont = font();
    QFont caretFont = font();
    caretFont.setBold(true);

    paintedLines_.clear();
    // Only the blocks in view, as the plain-text layout places them.
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF rect = blockBoundingGeometry(block).translated(contentOffset());
        if (rect.top() > event->rect().bottom())
            break;
        if (rect.bottom() < event->rect().top() || !block.isVisible())
            continue;
        // A piece that continues a long line has no number of its own.
        if (tovin::continuesALine(continuations_, block.blockNumber()))
            continue;
        const int line = fileLineOfBlock(block.blockNumber()) + 1;
        paintedLines_.push_back(line);
        // The number stands on the baseline of the line's first row, whatever its size.
        const QTextLine firstRow = block.layout()->lineAt(0);
        const qreal rowTop = rect.top() + (firstRow.isValid() ? firstRow.y() : 0);
        const qreal rowHeight = firstRow.isValid() ? firstRow.height() : metrics.height();
        const qreal baseline = rowTop + (firstRow.isValid() ? firstRow.ascent() : metrics.ascent());
        const QString number = QString::number(line);
        const bool isCaretLine = line == caretLine;
        painter.setFont(isCaretLine ? caretFont : numberFont);
        painter.setPen(qColourOf(isCaretLine ? colours_.caretLineNumber : colours_.lineNumber));
        const int width = QFontMetrics(painter.font()).horizontalAdvance(number);
        painter.drawText(QPointF(numberRight - width, baseline), number);
        if (const auto mark = marks.find(line); mark != marks.end()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(
                qColourOf(mark->second.warning ? colours_.warningMark : colours_.errorMark));
            painter.drawEllipse(QRectF(4, rowTop + (rowHeight - markSize) / 2, markSize, markSize));
        }
        paintBreakpointAndStop(painter, line, rowTop, rowHeight);
    }
}

void CodeEditor::paintBreakpointAndStop(QPainter& painter, int line, qreal rowTop,
                                        qreal rowHeight) {
    const qreal size = QFontMetrics(font()).height() * 0.7;
    const QRectF box(4 + QFontMetrics(font()).height(), rowTop + (rowHeight - size) / 2, size, size);
    painter.setRenderHint(QPainter::Antialiasing);
    if (breakpoints_.contains(line)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qColourOf(colours_.breakpointDot));
        painter.drawEllipse(box);
    }
    if (line == stopLine_) {
        // An arrow pointing at the text, drawn over the dot so both show.
        const QPolygonF arrow({QPointF(box.left(), box.top() + size * 0.25),
                               QPointF(box.left() + size * 0.5, box.top() + size * 0.25),
                               QPointF(box.left() + size * 0.5, box.top()),
                               QPointF(box.right() + size * 0.3, box.center().y()),
                               QPointF(box.left() + size * 0.5, box.bottom()),
                               QPointF(box.left() + size * 0.5, box.top() + size * 0.75),
                               QPointF(box.left(), box.top() + size * 0.75)});
        painter.setPen(QPen(qColourOf(colours_.gutterBackground), 1));
        painter.setBrush(qColourOf(colours_.stopArrow));
        painter.drawPolygon(arrow);
    }
}

void CodeEditor::showMarkToolTip(const QPoint& gutterPos, const QPoint& globalPos) {
    const std::map<int, tovin::ErrorMark> marks = errorMarks();
    const auto mark = marks.find(lineAtGutterY(gutterPos.y()));
    if (mark == marks.end()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(globalPos, QString::fromStdString(mark->second.message), gutter_);
}

void CodeEditor::gutterClicked(int y, int x) {
    const int line = lineAtGutterY(y);
    if (line <= 0)
        return;
    // An error mark opens its message; anywhere else in the gutter sets or clears a breakpoint,
    // so the whole strip is a wide target for a quick click.
    const bool onMark = x < 4 + QFontMetrics(font()).height();
    if (onMark && errorMarks().contains(line))
        emit errorMarkClicked(line);
    else
        toggleBreakpoint(line);
}

// ---------------------------------------------------------------------------------------
// Error marks

void CodeEditor::setErrorMarks(const std::vector<tovin::ErrorMark>& marks) {
    marks_.clear();
    for (const tovin::ErrorMark& mark : marks) {
        const QTextBlock block = document()->findBlockByNumber(
            tovin::firstShownLineOfFileLine(continuations_, mark.line - 1));
        if (block.isValid() && fileLineOfBlock(block.blockNumber()) == mark.line - 1)
            marks_.push_back({QTextCursor(block), mark});
    }
    refreshExtraSelections();
    gutter_->update();
}

void CodeEditor::clearErrorMarks() {
    if (marks_.empty())
        return;
    marks_.clear();
    refreshExtraSelections();
    gutter_->update();
}

std::map<int, tovin::ErrorMark> CodeEditor::errorMarks() const {
    std::map<int, tovin::ErrorMark> byLine;
    for (const PlacedMark& placed : marks_) {
        tovin::ErrorMark mark = placed.mark;
        mark.line = fileLineOfBlock(placed.place.blockNumber()) + 1;
        byLine.try_emplace(mark.line, std::move(mark));
    }
    return byLine;
}

void CodeEditor::refreshExtraSelections() {
    QList<QTextEdit::ExtraSelection> selections;
    for (const PlacedMark& placed : marks_) {
        QTextEdit::ExtraSelection tint;
        tint.cursor = placed.place;
        tint.cursor.clearSelection();
        tint.format.setBackground(
            qColourOf(placed.mark.warning ? colours_.warningTint : colours_.errorTint));
        tint.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections.append(tint);
    }
    if (stopLine_ > 0) {
        // Every piece of the stopped line, full width, under the marks' tints.
        const auto [start, end] = rangeOfFileLine(stopLine_ - 1);
        for (QTextBlock block = document()->findBlock(start);
             block.isValid() && block.position() <= end; block = block.next()) {
            QTextEdit::ExtraSelection stop;
            stop.cursor = QTextCursor(block);
            stop.format.setBackground(qColourOf(colours_.stopLineTint));
            stop.format.setProperty(QTextFormat::FullWidthSelection, true);
            selections.prepend(stop);
        }
    }
    for (const int position : bracketPositions_) {
        QTextEdit::ExtraSelection bracket;
        bracket.cursor = QTextCursor(document());
        bracket.cursor.setPosition(position);
        bracket.cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        bracket.format.setBackground(
            qColourOf(bracketUnmatched_ ? colours_.bracketAlone : colours_.bracketPair));
        selections.append(bracket);
    }
    setExtraSelections(selections);
}

// ---------------------------------------------------------------------------------------
// Breakpoints and the stop line

std::vector<int> CodeEditor::breakpointLines() const {
    return {breakpoints_.begin(), breakpoints_.end()};
}

void CodeEditor::setBreakpointLines(const std::vector<int>& lines) {
    // A file still going in has lines past the text shown yet.
    const int lastLine = std::max(fileLineOfBlock(document()->blockCount() - 1) + 1, loadedLines_);
    breakpoints_.clear();
    for (const int line : lines)
        if (line >= 1 && line <= lastLine)
            breakpoints_.insert(line);
    rememberTextShape();
    gutter_->update();
    emit breakpointsChanged();
}

void CodeEditor::toggleBreakpoint(int fileLine) {
    if (fileLine < 1)
        return;
    tovin::toggleBreakpoint(breakpoints_, fileLine);
    rememberTextShape();
    gutter_->update();
    emit breakpointsChanged();
}

void CodeEditor::toggleBreakpointAtCaret() {
    toggleBreakpoint(fileLineAndColumnAt(textCursor().position()).first + 1);
}

void CodeEditor::rememberTextShape() {
    blocksBefore_ = document()->blockCount();
    charactersBefore_ = document()->characterCount();
    revisionBefore_ = document()->revision();
    breakpointLineStartsBefore_.clear();
    for (const int line : breakpoints_)
        if (line - 1 <= fileLineOfBlock(blocksBefore_ - 1))
            breakpointLineStartsBefore_.insert(rangeOfFileLine(line - 1).first);
}

void CodeEditor::moveBreakpointsWith(int position, int charsRemoved, int charsAdded) {
    // A change of colours alone (the highlighter) reports a change but leaves the text be.
    const bool textChanged = document()->revision() != revisionBefore_ ||
                             document()->blockCount() != blocksBefore_ ||
                             document()->characterCount() != charactersBefore_;
    if (breakpoints_.empty() || !textChanged) {
        rememberTextShape();
        return;
    }
    // A new text (setPlainText, or all of it replaced) takes no dots along.
    if (position == 0 && charsRemoved >= charactersBefore_ - 1) {
        breakpoints_.clear();
    } else {
        const auto [line, column] = fileLineAndColumnAt(position);
        tovin::LineEdit edit;
        edit.line = line + 1;
        edit.column = column;
        edit.addedLineBreaks = document()->findBlock(position + charsAdded).blockNumber() -
                               document()->findBlock(position).blockNumber();
        edit.removedLineBreaks =
            edit.addedLineBreaks - (document()->blockCount() - blocksBefore_);
        // Only a line with a dot can care whether the removed text left it whole.
        edit.removedEndsAtLineStart =
            charsRemoved > 0 && breakpointLineStartsBefore_.contains(position + charsRemoved);
        breakpoints_ = tovin::breakpointsAfterEdit(breakpoints_, edit);
    }
    rememberTextShape();
    gutter_->update();
    emit breakpointsChanged();
}

void CodeEditor::showStopLine(int fileLine) {
    stopLine_ = fileLine;
    refreshExtraSelections();
    gutter_->update();
    if (fileLine < 1)
        return;
    const QTextBlock block = document()->findBlock(rangeOfFileLine(fileLine - 1).first);
    const QRectF shown = blockBoundingGeometry(block).translated(contentOffset());
    const bool inView = shown.top() >= 0 && shown.bottom() <= viewport()->height();
    QTextCursor caret(block);
    setTextCursor(caret);
    if (!inView)
        centerCursor();
}

void CodeEditor::clearStopLine() {
    stopLine_ = 0;
    refreshExtraSelections();
    gutter_->update();
}

// ---------------------------------------------------------------------------------------
// Colours and brackets

void CodeEditor::colourVisibleLines() {
    const qreal bottom = viewport()->rect().bottom();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(contentOffset()).top() > bottom)
            break;
        highlighter_->colourIfStale(block);
    }
}

bool CodeEditor::lineHasColours(int line) const {
    return JavaHighlighter::isColoured(document()->findBlockByNumber(line - 1));
}

void CodeEditor::colourWholeText() {
    highlighter_->colourAllStale();
}

void CodeEditor::paintEvent(QPaintEvent* event) {
    // Lines get their colours as they come into view; see JavaHighlighter.
    colourVisibleLines();
    QPlainTextEdit::paintEvent(event);
}

tovin::JavaColour CodeEditor::shownColourAt(int position) const {
    const QTextBlock block = document()->findBlock(position);
    highlighter_->colourIfStale(block);
    return highlighter_->shownColourAt(block, position - block.position());
}

void CodeEditor::matchBrackets() {
    const bool hadHighlight = !bracketPositions_.empty();
    bracketPositions_.clear();
    bracketUnmatched_ = false;
    const QTextCursor caret = textCursor();
    const QString caretLine = caret.block().text();
    const int column = caret.positionInBlock();
    const bool nextToBracket = (column > 0 && isBracket(caretLine[column - 1])) ||
                               (column < caretLine.size() && isBracket(caretLine[column]));
    if (!caret.hasSelection() && nextToBracket) {
        // A window of whole lines around the caret, starting in the state its first line
        // starts in.
        QTextBlock first = caret.block();
        for (int chars = 0; chars < kBracketWindow && first.previous().isValid();) {
            first = first.previous();
            chars += first.length();
        }
        QTextBlock last = caret.block();
        for (int chars = 0; chars < kBracketWindow && last.next().isValid();) {
            last = last.next();
            chars += last.length();
        }
        QString window;
        for (QTextBlock block = first;; block = block.next()) {
            window += block.text();
            if (block == last)
                break;
            window += QLatin1Char('\n');
        }
        const int startState = first.previous().isValid() ? first.previous().userState() : -1;
        const auto match =
            tovin::matchBracket(viewOf(window), caret.position() - first.position(),
                                startState < 0 ? tovin::JavaLineState::Code
                                               : static_cast<tovin::JavaLineState>(startState));
        if (match) {
            const int base = first.position();
            if (match->partner >= 0) {
                bracketPositions_ = {base + match->bracket, base + match->partner};
            } else {
                // Cut off by the window is not the same as unmatched: then nothing is shown.
                const bool cutOff =
                    match->opens ? last.next().isValid() : first.previous().isValid();
                if (!cutOff) {
                    bracketPositions_ = {base + match->bracket};
                    bracketUnmatched_ = true;
                }
            }
        }
    }
    if (hadHighlight || !bracketPositions_.empty())
        refreshExtraSelections();
}

// ---------------------------------------------------------------------------------------
// Keys: zoom and indentation

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F9 && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        toggleBreakpointAtCaret();
        event->accept();
        return;
    }
    if (handleZoomKey(event) || handleIndentKey(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool CodeEditor::handleZoomKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::ControlModifier)
        return false;
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoomInSteps(1);
            return true;
        case Qt::Key_Minus:
            zoomInSteps(-1);
            return true;
        case Qt::Key_0:
            resetZoom();
            return true;
        default:
            return false;
    }
}

bool CodeEditor::handleIndentKey(QKeyEvent* event) {
    // These keys write text themselves, which a read-only editor must not take either.
    if (isReadOnly())
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier &&
        (event->key() == Qt::Key_BracketRight || event->key() == Qt::Key_BracketLeft)) {
        shiftSelectedLines(event->key() == Qt::Key_BracketRight);
        return true;
    }
    if (modifiers == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        insertIndentedLine();
        return true;
    }
    if (event->text() == QLatin1String("}") && !textCursor().hasSelection()) {
        const QTextCursor caret = textCursor();
        const QString before = caret.block().text().left(caret.positionInBlock());
        if (tovin::closingBraceOutdent(viewOf(before)) > 0) {
            typeClosingBrace();
            return true;
        }
    }
    return false;
}

void CodeEditor::insertIndentedLine() {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    const std::u16string indent = tovin::newLineIndent(viewOf(before));
    cursor.insertBlock();
    cursor.insertText(QString::fromStdU16String(indent));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void CodeEditor::typeClosingBrace() {
    QTextCursor cursor = textCursor();
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    const int removed = tovin::closingBraceOutdent(viewOf(before));
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, removed);
    cursor.insertText(QStringLiteral("}"));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void CodeEditor::shiftSelectedLines(bool inward) {
    const QTextCursor caret = textCursor();
    const QTextBlock first = document()->findBlock(caret.selectionStart());
    QTextBlock last = document()->findBlock(caret.selectionEnd());
    // A selection that ends at the start of a line does not take that line along.
    if (caret.hasSelection() && last != first && caret.selectionEnd() == last.position())
        last = last.previous();
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        edit.setPosition(block.position());
        if (inward && !block.text().isEmpty()) {
            edit.insertText(QString(tovin::kIndentWidth, QLatin1Char(' ')));
        } else if (!inward) {
            edit.setPosition(block.position() + tovin::outdentWidth(viewOf(block.text())),
                             QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        }
        if (block == last)
            break;
    }
    edit.endEditBlock();
}

// ---------------------------------------------------------------------------------------
// Zoom

void CodeEditor::zoomInSteps(int steps) {
    if (zoomSteps_ == 0)
        unzoomedPoints_ = document()->defaultFont().pointSizeF();
    const int lowest = 4 - static_cast<int>(unzoomedPoints_);
    const int target = std::clamp(zoomSteps_ + steps, std::min(lowest, 0), 48);
    if (target == zoomSteps_)
        return;
    zoomSteps_ = target;
    // The widget's font is the document's default font: text without a size of its own
    // follows it; the gutter is drawn in it.
    QFont zoomed = font();
    zoomed.setPointSizeF(unzoomedPoints_ + zoomSteps_);
    setFont(zoomed);
    updateGutterWidth();
    gutter_->update();
}

void CodeEditor::resetZoom() {
    zoomInSteps(-zoomSteps_);
}

double CodeEditor::unzoomedPointSize() const {
    return zoomSteps_ == 0 ? document()->defaultFont().pointSizeF() : unzoomedPoints_;
}

void CodeEditor::wheelEvent(QWheelEvent* event) {
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        const int delta = event->angleDelta().y();
        if (delta != 0)
            zoomInSteps(delta > 0 ? 1 : -1);
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}
