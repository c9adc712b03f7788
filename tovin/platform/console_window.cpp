#include "console_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "accessibility.h"
#include "batch_interpreter.h"
#include "compile_hints.h"
#include "console_output.h"
#include "console_transcript.h"
#include "spoken_texts.h"

namespace tovin {
namespace {

// Output arriving within this time is shown in one go: a flood of short lines then costs one
// update of the view instead of thousands.
constexpr int kFlushMilliseconds = 50;
// Beyond this many unshown bytes only what the scrollback can keep is held on to.
constexpr std::size_t kPendingBoundBytes = 256 * 1024;
// Lines at the end of a program's output that are searched for an exception to explain.
constexpr std::size_t kHintScanLines = 1100;

bool isModifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock;
}

}  // namespace

ConsoleWindow::ConsoleWindow(BatchInterpreter& interpreter, const QString& title, QWidget* owner)
    : QWidget(owner, Qt::Window), interpreter_(interpreter) {
    setObjectName("ConsoleWindow");
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    createWidgets();
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushMilliseconds);

    connect(&flushTimer_, &QTimer::timeout, this, &ConsoleWindow::flushOutput);
    connect(&interpreter_, &BatchInterpreter::output, this, &ConsoleWindow::receive);
    connect(&interpreter_, &BatchInterpreter::finished, this, &ConsoleWindow::batchEnded);
    connect(&interpreter_, &BatchInterpreter::programStarted, this, &ConsoleWindow::programStarted);
    connect(&interpreter_, &BatchInterpreter::programFinished, this,
            &ConsoleWindow::programFinished);
    connect(input_, &QLineEdit::returnPressed, this, &ConsoleWindow::sendTypedLine);
}

void ConsoleWindow::createWidgets() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    output_ = new QPlainTextEdit(this);
    output_->setObjectName("consoleOutput");
    output_->setReadOnly(true);
    // A console has no undo: its history would grow with every line a program prints.
    output_->setUndoRedoEnabled(false);
    output_->setFont(fixed);
    output_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    input_ = new QLineEdit(this);
    input_->setObjectName("consoleInput");
    input_->setFont(fixed);
    input_->setPlaceholderText(tr("Type input for the program here and press Enter"));
    nameForReaders(*output_, tr("Program output"));
    nameForReaders(*input_, tr("Input for the program"),
                   tr("Type a line and press Enter; Ctrl+D ends the input"));
    announcer_ = new Announcer(this, "consoleAnnouncer");
    output_->installEventFilter(this);
    output_->viewport()->installEventFilter(this);
    input_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(output_);
    layout->addWidget(input_);
    layout->addWidget(announcer_);
    resize(720, 440);
    input_->setFocus();
}

QString ConsoleWindow::text() const {
    return output_->toPlainText();
}

void ConsoleWindow::receive(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    pending_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Between two flushes a flood could pile up without end: only what the scrollback can
    // keep is held on to.
    if (pending_.size() > kPendingBoundBytes)
        restartOpenLine_ |= boundPendingOutput(pending_, kScrollbackLines, kLongestLine);
    // A pause prompt must be on screen before the key is asked for.
    if (interpreter_.isPausing())
        flushOutput();
    else if (!flushTimer_.isActive())
        flushTimer_.start();
}

void ConsoleWindow::flushOutput() {
    flushTimer_.stop();
    if (pending_.empty())
        return;
    // Lines the scrollback would drop at once are never laid out.
    restartOpenLine_ |= boundPendingOutput(pending_, kScrollbackLines, kLongestLine);
    const std::string shown = takeShowableOutput(pending_, batchEnded_);
    if (shown.empty() && !restartOpenLine_)
        return;
    appendText(QString::fromStdString(shown), restartOpenLine_);
    restartOpenLine_ = false;
    if (programRunning_)
        announcer_->announce(QString::fromStdString(spokenOutput(shown, kSpokenOutput)),
                             Announcer::Urgency::Polite);
}

// Positions are set directly: moving a cursor by blocks would lay out every block it passes,
// which a flood of output cannot afford. Only the last line is ever rewritten, so a flush lays
// out that line and the new ones, never the whole scrollback.
void ConsoleWindow::appendText(const QString& text, bool restartOpenLine,
                               const QTextCharFormat& format) {
    QTextDocument* document = output_->document();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString head = lineEnd < 0 ? text : text.left(lineEnd);
    const QTextBlock openLine = document->lastBlock();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    const qsizetype openLength = openLine.length() - 1;
    if (restartOpenLine ||
        openLength + head.size() > kLongestLine + qsizetype(kConsoleCutMark.size())) {
        const QString whole =
            restartOpenLine
                ? QString::fromLatin1(kConsoleCutMark.data(), kConsoleCutMark.size()) + head
                : openLine.text() + head;
        const std::u16string kept = boundConsoleLine(
            std::u16string_view(reinterpret_cast<const char16_t*>(whole.utf16()), whole.size()),
            kLongestLine);
        cursor.setPosition(openLine.position());
        cursor.setPosition(openLine.position() + int(openLength), QTextCursor::KeepAnchor);
        cursor.insertText(QString::fromStdU16String(kept));
    } else {
        cursor.setPosition(document->characterCount() - 1);
        cursor.insertText(head, format);
    }
    if (lineEnd >= 0) {
        cursor.setPosition(document->characterCount() - 1);
        cursor.insertText(text.mid(lineEnd), format);
    }
    dropOldestLines();
    cursor.endEditBlock();
    QTextCursor last(document);
    last.setPosition(document->characterCount() - 1);
    output_->setTextCursor(last);
    output_->verticalScrollBar()->setValue(output_->verticalScrollBar()->maximum());
}

// The oldest lines go in batches, so the view is not trimmed at every flush.
void ConsoleWindow::dropOldestLines() {
    QTextDocument* document = output_->document();
    if (document->blockCount() <= kMostScrollbackLines &&
        document->characterCount() <= kMostScrollbackCharacters)
        return;
    QTextBlock firstKept =
        document->findBlockByNumber(std::max(0, document->blockCount() - kScrollbackLines));
    while (document->characterCount() - firstKept.position() > kScrollbackCharacters &&
           firstKept.next().isValid())
        firstKept = firstKept.next();
    if (firstKept.position() == 0)
        return;
    programStart_ = std::max(0, programStart_ - firstKept.position());
    QTextCursor oldest(document);
    oldest.setPosition(firstKept.position(), QTextCursor::KeepAnchor);
    oldest.removeSelectedText();
}

void ConsoleWindow::sendTypedLine() {
    const QString line = input_->text();
    input_->clear();
    // The typed line stays in the transcript, as the console echoes it, marked as typed.
    flushOutput();
    appendText(line, false, typedFormat());
    appendText("\n", false);
    interpreter_.writeInput(line.toUtf8() + "\n");
}

QTextCharFormat ConsoleWindow::typedFormat() const {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(palette().color(QPalette::Link));
    return format;
}

bool ConsoleWindow::answerPause(const QKeyEvent& key) {
    if (!interpreter_.isPausing() || isModifierOnly(key.key()))
        return false;
    interpreter_.continueAfterPause();
    return true;
}

bool ConsoleWindow::handleKey(const QKeyEvent& key) {
    if (answerPause(key))
        return true;
    // Ctrl+Shift+C copies the selected output, as terminals do.
    if (key.key() == Qt::Key_C && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        output_->copy();
        return true;
    }
    if (key.modifiers() != Qt::ControlModifier)
        return false;
    // Ctrl+D ends the program's input, as an end of file typed at a terminal.
    if (key.key() == Qt::Key_D) {
        interpreter_.closeInput();
        return true;
    }
    // Ctrl+C ends the program, as in a terminal; with output selected it copies, as in a window.
    if (key.key() == Qt::Key_C && !output_->textCursor().hasSelection()) {
        interpreter_.interruptProgram();
        return true;
    }
    return false;
}

void ConsoleWindow::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(*event))
        QWidget::keyPressEvent(event);
}

bool ConsoleWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(event)))
        return true;
    // A click leaves no selection; a drag that selects text is not a click on a line.
    if (watched == output_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        !output_->textCursor().hasSelection()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        emit outputLineClicked(output_->cursorForPosition(at).block().text());
    }
    return QWidget::eventFilter(watched, event);
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    // Closing the console ends what runs in it, so a runaway program can always be stopped.
    if (!batchEnded_)
        interpreter_.stop();
    event->accept();
}

void ConsoleWindow::programStarted() {
    flushOutput();
    programRunning_ = true;
    programStart_ = output_->document()->characterCount() - 1;
}

// The hint goes right after the program's own output, before the batch's next line.
void ConsoleWindow::programFinished() {
    flushOutput();
    programRunning_ = false;
    const QTextDocument* document = output_->document();
    // Only the end of the output is read, so a flood costs nothing here; the JVM prints at
    // most 1024 frames of a trace.
    std::vector<std::string> lines;
    for (QTextBlock block = document->lastBlock();
         block.isValid() && block.position() + block.length() > programStart_ &&
         lines.size() < kHintScanLines;
         block = block.previous())
        lines.push_back(block.text().toStdString());
    std::reverse(lines.begin(), lines.end());
    const HintedItem hint = lastRunHint(lines);
    if (hint.text.empty())
        return;
    if (!document->lastBlock().text().isEmpty())
        appendText("\n", false);
    appendText(QString::fromStdString(hint.text), false, hintFormat());
    appendText("\n", false);
}

QTextCharFormat ConsoleWindow::hintFormat() const {
    QTextCharFormat format;
    format.setFontItalic(true);
    // The palette's link colour reads on light and dark themes alike.
    format.setForeground(palette().color(QPalette::Link));
    return format;
}

void ConsoleWindow::batchEnded() {
    batchEnded_ = true;
    flushOutput();
    keepTranscript(*output_->document());
    close();
}

}  // namespace tovin
