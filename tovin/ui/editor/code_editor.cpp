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
#include "caret_for_readers.h"
#include "editor_colours.h"
#include "editor_gutter.h"
#include "java_highlighter.h"
#include "line_layout.h"
#include "long_lines.h"
#include "problem_marks.h"
#include "qt_colours.h"
#include "typing_aids.h"
#include "utf8_qstring.h"

namespace {

/// Characters of text the bracket search looks at on each side of the caret: a partner
/// further away is not shown, and a large file costs no more than a small one.
constexpr int kBracketWindow = 200000;

using tovin::qColourOf;
using tovin::rgbOf;

bool isBracket(QChar c) {
    return QStringView(u"()[]{}").contains(c);
}

}  // namespace

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent),
      problems_(std::make_unique<ProblemMarks>(ProblemMarks::LineMap{
          [this](int fileLine) {
              return document()->findBlockByNumber(
                  tovin::firstShownLineOfFileLine(continuations_, fileLine));
          },
          [this](int blockNumber) { return fileLineOfBlock(blockNumber); }})) {
    layOutLineByLine(*this);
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
    connect(document(), &QTextDocument::contentsChange, this, &CodeEditor::followTextChange);
    auto* gutter = static_cast<EditorGutter*>(gutter_);
    connect(this, &QPlainTextEdit::updateRequest, gutter, [gutter](const QRect& rect, int dy) {
        if (dy != 0)
            gutter->scroll(0, dy);
        else
            gutter->followTextArea(rect);
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, gutter, &EditorGutter::followCaret);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::matchBrackets);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::keepCaretLineShaped);
    describeCaretForReaders(*this);
    updateGutterWidth();
    applyPalette();
    rememberTextShape();
}

CodeEditor::~CodeEditor() = default;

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
    while (last.next().isValid() &&
           tovin::continuesALine(continuations_, last.next().blockNumber()))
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

QString CodeEditor::note() const {
    return note_->text();
}

void CodeEditor::showNoteByCaret(const QString& text) {
    lastCaretNote_ = text;
    QToolTip::showText(viewport()->mapToGlobal(cursorRect().bottomLeft()), text, this);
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
    // A tab's editor shown again gets a resize with no old size, and the plain-text layout would
    // then lay out every line again (and keep a layout object for each, a megabyte for a few
    // thousand lines) although its width is what it was.
    if (!event->oldSize().isValid() && event->size().width() == laidOutWidth_) {
        QResizeEvent sameWidth(event->size(), QSize(laidOutWidth_, event->size().height()));
        QPlainTextEdit::resizeEvent(&sameWidth);
    } else {
        QPlainTextEdit::resizeEvent(event);
    }
    laidOutWidth_ = event->size().width();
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

// ---------------------------------------------------------------------------------------
// Colours and brackets

void CodeEditor::colourLinesIn(const QRect& area) {
    // Only the lines this paint draws: a key typed repaints its own line, not the view.
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF shown = blockBoundingGeometry(block).translated(contentOffset());
        if (shown.top() > area.bottom())
            break;
        if (shown.bottom() >= area.top())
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
    colourLinesIn(event->rect());
    QPlainTextEdit::paintEvent(event);
}

tovin::JavaColour CodeEditor::shownColourAt(int position) const {
    const QTextBlock block = document()->findBlock(position);
    highlighter_->colourIfStale(block);
    return highlighter_->shownColourAt(block, position - block.position());
}

void CodeEditor::keepCaretLineShaped() {
    // The line typed on is laid out again at every key and painted right after: with its
    // glyphs kept, the paint draws them rather than shaping the whole line once more. Only
    // this line keeps them, so a large file costs no memory for it.
    const QTextBlock caretLine = textCursor().block();
    // The kept line is followed by a cursor in it, which moves with its text and stays in the
    // document when that line goes.
    const QTextBlock kept = shapedLine_.isNull() ? QTextBlock() : shapedLine_.block();
    if (caretLine.layout() == nullptr || (kept == caretLine && caretLine.layout()->cacheEnabled()))
        return;
    if (kept.isValid() && kept != caretLine && kept.layout() != nullptr)
        kept.layout()->setCacheEnabled(false);
    caretLine.layout()->setCacheEnabled(true);
    shapedLine_ = QTextCursor(caretLine);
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
    if (handleZoomKey(event) || handleIndentKey(*this, *event)) {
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
