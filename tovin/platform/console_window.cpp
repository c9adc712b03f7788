#include "console_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "batch_interpreter.h"
#include "batch_script.h"

namespace tovin {
namespace {

// Output arriving within this time is shown in one go: a flood of short lines then costs one
// update of the view instead of thousands.
constexpr int kFlushMilliseconds = 50;
// Beyond this many unshown bytes only the lines the scrollback can keep are held on to.
constexpr qsizetype kPendingTrimBytes = 64 * 1024;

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
    connect(input_, &QLineEdit::returnPressed, this, &ConsoleWindow::sendTypedLine);
}

void ConsoleWindow::createWidgets() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    output_ = new QPlainTextEdit(this);
    output_->setObjectName("consoleOutput");
    output_->setReadOnly(true);
    output_->setFont(fixed);
    output_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    input_ = new QLineEdit(this);
    input_->setObjectName("consoleInput");
    input_->setFont(fixed);
    input_->setPlaceholderText(tr("Type input for the program here and press Enter"));
    output_->installEventFilter(this);
    input_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(output_);
    layout->addWidget(input_);
    resize(720, 440);
    input_->setFocus();
}

QString ConsoleWindow::text() const {
    return output_->toPlainText();
}

void ConsoleWindow::receive(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    pending_ += bytes;
    if (pending_.size() > kPendingTrimBytes) {
        const std::string_view kept =
            lastLines(std::string_view(pending_.constData(), pending_.size()), kScrollbackLines);
        pending_ = QByteArray(kept.data(), static_cast<qsizetype>(kept.size()));
    }
    // A pause prompt must be on screen before the key is asked for.
    if (interpreter_.isPausing())
        flushOutput();
    else if (!flushTimer_.isActive())
        flushTimer_.start();
}

void ConsoleWindow::flushOutput() {
    flushTimer_.stop();
    if (pending_.isEmpty())
        return;
    // Lines the scrollback would drop at once are never laid out.
    const std::string_view kept =
        lastLines(std::string_view(pending_.constData(), pending_.size()), kScrollbackLines);
    QString text =
        decoder_.decode(QByteArrayView(kept.data(), static_cast<qsizetype>(kept.size())));
    pending_.clear();
    // A CR LF would show as an empty line between lines; a lone CR as a line break.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    appendText(text);
}

// Positions are set directly: moving a cursor by blocks would lay out every block it passes,
// which a flood of output cannot afford.
void ConsoleWindow::appendText(const QString& text) {
    QTextDocument* document = output_->document();
    QTextCursor end(document);
    end.setPosition(document->characterCount() - 1);
    end.insertText(text);
    const int excess = document->blockCount() - kScrollbackLines;
    // The oldest lines go in batches, so the view is not trimmed at every flush.
    if (excess > kMostScrollbackLines - kScrollbackLines) {
        QTextCursor oldest(document);
        oldest.setPosition(document->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
        oldest.removeSelectedText();
    }
    QTextCursor last(document);
    last.setPosition(document->characterCount() - 1);
    output_->setTextCursor(last);
    output_->verticalScrollBar()->setValue(output_->verticalScrollBar()->maximum());
}

void ConsoleWindow::sendTypedLine() {
    const QString line = input_->text();
    input_->clear();
    // The typed line stays in the transcript, as the console echoes it.
    flushOutput();
    appendText(line + "\n");
    interpreter_.writeInput(line.toUtf8() + "\n");
}

bool ConsoleWindow::answerPause(const QKeyEvent& key) {
    if (!interpreter_.isPausing() || isModifierOnly(key.key()))
        return false;
    interpreter_.continueAfterPause();
    return true;
}

void ConsoleWindow::keyPressEvent(QKeyEvent* event) {
    if (answerPause(*event))
        return;
    // Ctrl+D ends the program's input, as an end of file typed at a terminal.
    if (event->key() == Qt::Key_D && event->modifiers() == Qt::ControlModifier) {
        interpreter_.closeInput();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ConsoleWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (answerPause(*key))
            return true;
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
            interpreter_.closeInput();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    // Closing the console ends what runs in it, so a runaway program can always be stopped.
    if (!batchEnded_)
        interpreter_.stop();
    event->accept();
}

void ConsoleWindow::batchEnded() {
    batchEnded_ = true;
    flushOutput();
    close();
}

}  // namespace tovin
