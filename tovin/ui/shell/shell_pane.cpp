/*
 * Puts a transcript, an input line, a list of completions and a memory drawing around one
 * ShellSession. Keys caught in eventFilter become questions to the session, and its answers come
 * back as signals; answers about the input line are dropped when the text has changed since. Enter
 * therefore takes two steps: the session first decides what the snippet needs, and only then is it
 * evaluated. lines_ holds what the transcript shows, and links and reset offers point into it by
 * index, so the document is redrawn whenever old lines are dropped.
 */
#include "shell_pane.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "accessibility.h"
#include "memory_view.h"
#include "qt_colours.h"
#include "shell_session.h"

using namespace tovin::shell;
using Kind = TranscriptLine::Kind;

namespace {

// What the transcript keeps: a flood of output drops its oldest lines.
constexpr std::size_t kMostLines = 5000;
// A link's address is all that linkClicked gets. A place link carries its line's index after the
// prefix: "place:12" stands for lines_[12].
constexpr const char* kResetLink = "reset:";
constexpr const char* kPlaceLink = "place:";

QFont monospace(int points) {
    QFont font("Courier New", points);
    // Where Courier New is not installed, the hint makes Qt look for another font of fixed width.
    font.setStyleHint(QFont::Monospace);
    return font;
}

}  // namespace

// The buttons are built and connected first, though showMemory uses split_, which is made after
// them; that holds because nothing toggles the button before the constructor ends.
ShellPane::ShellPane(ShellSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName("ShellPane");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* row = new QWidget(this);
    buildButtons(*row);
    layout->addWidget(row);

    split_ = new QSplitter(Qt::Horizontal, this);
    transcript_ = new QTextBrowser(split_);
    transcript_->setObjectName("shellTranscript");
    // Otherwise the browser would try to load a clicked address as a document of its own;
    // anchorClicked is emitted all the same.
    transcript_->setOpenLinks(false);
    transcript_->setFont(monospace(10));
    transcript_->setLineWrapMode(QTextEdit::NoWrap);
    tovin::nameForReaders(*transcript_, tr("Shell transcript"),
                          tr("What was typed in the Java shell and what came back"));
    auto* scroll = new QScrollArea(split_);
    scroll->setObjectName("shellMemoryScroll");
    memoryView_ = new MemoryView(scroll);
    memoryView_->setObjectName("shellMemory");
    tovin::nameForReaders(*memoryView_, tr("Shell memory"),
                          tr("The shell's variables and the objects they refer to"));
    scroll->setWidget(memoryView_);
    // The drawing keeps the size it is given when new memory arrives, and the scroll area scrolls
    // over it rather than squeezing it.
    scroll->setWidgetResizable(false);
    scroll->hide();
    // The order counts: showMemory finds the scroll area as the splitter's widget 1.
    split_->addWidget(transcript_);
    split_->addWidget(scroll);
    layout->addWidget(split_, 1);

    completions_ = new QListWidget(this);
    completions_->setObjectName("shellCompletions");
    completions_->setFont(monospace(10));
    completions_->setMaximumHeight(120);
    tovin::nameForReaders(*completions_, tr("Completions"),
                          tr("Enter puts the chosen name in, Escape closes the list"));
    completions_->hide();
    layout->addWidget(completions_);

    input_ = new QPlainTextEdit(this);
    input_->setObjectName("shellInput");
    input_->setFont(monospace(11));
    input_->setTabChangesFocus(false);
    // One line high, growing with the lines of an unfinished snippet, so the transcript keeps
    // the room.
    const auto fitInput = [this] {
        // Three lines make the input three lines high; from the sixth on the height stays and the
        // editor scrolls.
        const int lines = std::clamp(input_->document()->blockCount(), 1, 6);
        const int margins = int(input_->document()->documentMargin() * 2) +
                            input_->contentsMargins().top() + input_->contentsMargins().bottom();
        input_->setFixedHeight(lines * input_->fontMetrics().lineSpacing() + margins + 2);
    };
    connect(input_, &QPlainTextEdit::textChanged, this, fitInput);
    input_->setPlaceholderText(tr("Type Java here: Enter runs it, Tab completes, Up goes back"));
    tovin::nameForReaders(*input_, tr("Shell input"),
                          tr("Enter runs the Java typed, Up and Down go through what was run "
                             "before, Tab completes, Ctrl+C stops a snippet"));
    input_->installEventFilter(this);
    completions_->installEventFilter(this);
    transcript_->installEventFilter(this);
    layout->addWidget(input_);
    // The first fit is made by hand, as no text has changed yet.
    fitInput();

    connect(&session_, &ShellSession::lineAdded, this, &ShellPane::showLine);
    connect(&session_, &ShellSession::resetOffered, this, [this] {
        // The offer is stored before it is drawn: its index is then size() - 1, and appendLink
        // counts on the line being in lines_ already.
        lines_.push_back({Kind::Note, tr("Reset the shell").toStdString(), {}});
        resetOffers_.push_back(lines_.size() - 1);
        appendLink(QString::fromStdString(lines_.back().text), kResetLink);
    });
    connect(&session_, &ShellSession::enterDecided, this, &ShellPane::decideEnter);
    connect(&session_, &ShellSession::completionReady, this, &ShellPane::showCompletion);
    connect(&session_, &ShellSession::evaluated, this, &ShellPane::evaluated);
    connect(&session_, &ShellSession::runningChanged, this, [this](bool running) {
        // Stop greys once the snippet is over and would pass its focus on to Reset, which the
        // next space typed would press: the input line takes it back instead.
        const bool hadFocus = stop_->hasFocus();
        // Disabling a button moves its focus away at once, so hadFocus had to be read before this.
        stop_->setEnabled(running);
        if (hadFocus)
            input_->setFocus();
    });
    connect(&session_, &ShellSession::memoryReady, this,
            [this](const tovin::debug::MemorySnapshot& memory) {
                memoryView_->setMemory(memory, nullptr, {}, 0);
                // The size hint is asked for after the new memory is set, since the scroll area
                // does not resize the view itself.
                memoryView_->resize(memoryView_->sizeHint());
            });
    connect(transcript_, &QTextBrowser::anchorClicked, this, &ShellPane::linkClicked);
    connect(completions_, &QListWidget::itemActivated, this, &ShellPane::takeCompletion);
}

void ShellPane::buildButtons(QWidget& row) {
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    stop_ = new QPushButton(tr("Stop"), &row);
    stop_->setObjectName("shellStop");
    stop_->setToolTip(tr("Stop the snippet that runs (Ctrl+C in the shell)"));
    // Greyed until runningChanged reports a snippet.
    stop_->setEnabled(false);
    reset_ = new QPushButton(tr("Reset"), &row);
    reset_->setObjectName("shellReset");
    reset_->setToolTip(tr("A fresh shell: everything declared is forgotten"));
    memory_ = new QPushButton(tr("Show in Memory"), &row);
    memory_->setObjectName("shellShowInMemory");
    memory_->setCheckable(true);
    memory_->setToolTip(tr("Draw the shell's variables and their objects (Ctrl+M)"));
    auto* memoryKey = new QShortcut(QKeySequence("Ctrl+M"), this);
    // The key works only while the focus is somewhere in this pane. It clicks the button, so key
    // and mouse both reach showMemory through toggled.
    memoryKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(memoryKey, &QShortcut::activated, memory_, &QPushButton::click);
    layout->addWidget(stop_);
    layout->addWidget(reset_);
    layout->addStretch(1);
    layout->addWidget(memory_);
    connect(stop_, &QPushButton::clicked, &session_, &ShellSession::stop);
    connect(reset_, &QPushButton::clicked, &session_, &ShellSession::reset);
    connect(memory_, &QPushButton::toggled, this, &ShellPane::showMemory);
}

// Looked up by the session's folder at each use, so a change of folder changes the history with
// it.
tovin::shell::ShellHistory& ShellPane::history() {
    return histories_.forFolder(session_.folder());
}

// Serves both the button's toggled signal and direct calls. A direct call may first have to set
// the button, which calls this again; by then the two agree, and that ends the recursion.
void ShellPane::showMemory(bool shown) {
    if (memory_->isChecked() != shown)
        memory_->setChecked(shown);
    split_->widget(1)->setVisible(shown);
    if (shown)
        session_.askMemory();
}

void ShellPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_) {
        // Set before the signal, so that a slot which shows the pane again does not bring a second
        // one.
        shownOnce_ = true;
        emit firstShown();
    }
}

// Stores the line, then draws it at the end of the transcript. redrawTranscript also comes through
// here, with lines_ emptied first.
void ShellPane::showLine(const TranscriptLine& line) {
    lines_.push_back(line);
    // What happens to the shell between snippets (a fresh shell, the classes changed) is said
    // too; a snippet's own lines are said together when it ends.
    if (line.kind == Kind::Note && !session_.running())
        tovin::announceIn(*this, QString::fromStdString(line.text),
                          tovin::Announcer::Urgency::Polite);
    if (lines_.size() > kMostLines) {
        lines_.erase(lines_.begin(), lines_.begin() + std::ptrdiff_t(kMostLines / 10));
        resetOffers_.clear();
        redrawTranscript();
        return;
    }
    if (line.place) {
        appendLink(QString::fromStdString(line.text),
                   kPlaceLink + QString::number(lines_.size() - 1));
        return;
    }
    const QPalette palette = transcript_->palette();
    QTextCharFormat format;
    // The colour is worked out from the palette of this moment and stored in the text, which is
    // why a change of palette needs a redraw.
    format.setForeground(
        tovin::qColourOf(transcriptColour(line.kind, tovin::rgbOf(palette.color(QPalette::Base)),
                                          tovin::rgbOf(palette.color(QPalette::Text)))));
    if (line.kind == Kind::Input)
        format.setFontWeight(QFont::Bold);
    // A cursor of its own leaves the reader's selection in the transcript alone.
    QTextCursor cursor(transcript_->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, which the first line uses. The count is asked too
    // because a first line without text leaves the document empty, and the second still needs its
    // own block.
    if (!transcript_->document()->isEmpty() || lines_.size() > 1)
        cursor.insertBlock();
    cursor.insertText(QString::fromStdString(line.text), format);
    transcript_->verticalScrollBar()->setValue(transcript_->verticalScrollBar()->maximum());
}

// Expects the line to be the last of lines_ already, for the same test of the first block as in
// showLine.
void ShellPane::appendLink(const QString& text, const QString& href) {
    const QPalette palette = transcript_->palette();
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorHref(href);
    format.setFontUnderline(true);
    format.setForeground(
        tovin::qColourOf(transcriptColour(Kind::Hint, tovin::rgbOf(palette.color(QPalette::Base)),
                                          tovin::rgbOf(palette.color(QPalette::Text)))));
    QTextCursor cursor(transcript_->document());
    cursor.movePosition(QTextCursor::End);
    if (!transcript_->document()->isEmpty() || lines_.size() > 1)
        cursor.insertBlock();
    cursor.insertText(text, format);
}

void ShellPane::redrawTranscript() {
    if (!transcript_)
        return;
    // Moved out first because the loop fills lines_ again; walking lines_ itself would mean
    // reading a vector while it grows.
    const std::vector<TranscriptLine> kept = std::move(lines_);
    const std::vector<std::size_t> offers = std::move(resetOffers_);
    lines_.clear();
    resetOffers_.clear();
    transcript_->clear();
    // Each turn puts back exactly one line, in the old order, so line i has index i again and the
    // offers stay valid.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (std::find(offers.begin(), offers.end(), i) != offers.end()) {
            lines_.push_back(kept[i]);
            resetOffers_.push_back(i);
            appendLink(QString::fromStdString(kept[i].text), kResetLink);
        } else {
            showLine(kept[i]);
        }
    }
}

void ShellPane::linkClicked(const QUrl& link) {
    const QString href = link.toString();
    if (href == kResetLink) {
        session_.reset();
        return;
    }
    if (href.startsWith(kPlaceLink)) {
        // Text that is no number gives 0, so both the range and the presence of a place are
        // checked before the signal.
        const std::size_t index = href.mid(int(qstrlen(kPlaceLink))).toULongLong();
        if (index < lines_.size() && lines_[index].place)
            emit placeChosen(*lines_[index].place);
    }
}

// Watches the input, the completions and the transcript. True means the key is used up here; false
// lets the widget handle it as usual.
bool ShellPane::eventFilter(QObject* watched, QEvent* event) {
    // High Contrast and a dark desktop change the transcript's palette: every line takes its
    // new colour.
    if (watched == transcript_ && event->type() == QEvent::PaletteChange)
        redrawTranscript();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Asked before the widgets are told apart, so it works from all three. With nothing running,
    // Ctrl+C falls through and copies as usual.
    if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier && session_.running()) {
        session_.stop();
        return true;
    }
    if (watched == completions_) {
        if (key->key() == Qt::Key_Escape) {
            completions_->hide();
            input_->setFocus();
            return true;
        }
        // The list handles its other keys itself; an item activated there reaches takeCompletion
        // through itemActivated.
        return false;
    }
    if (watched != input_)
        return false;
    // While the list of completions shows, Up and Down choose in it and Enter takes the choice;
    // the caret stays in the input line.
    if (completions_->isVisible() && plain) {
        const int row = completions_->currentRow();
        switch (key->key()) {
            case Qt::Key_Up:
                // Up on the first row and Down on the last stay where they are instead of wrapping
                // round.
                completions_->setCurrentRow(std::max(0, row - 1));
                return true;
            case Qt::Key_Down:
                completions_->setCurrentRow(std::min(completions_->count() - 1, row + 1));
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                takeCompletion();
                return true;
            default:
                // Other keys go on to the switch below, where typing closes the list.
                break;
        }
    }
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (key->modifiers() & Qt::ShiftModifier)
                return false;  // Shift+Enter: a new line, whatever the snippet
            pressEnter();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // False from walkHistory leaves the key to the editor, which moves the caret.
            return plain && walkHistory(key->key() == Qt::Key_Up);
        case Qt::Key_Tab:
            if (!plain)
                return false;
            complete();
            return true;
        case Qt::Key_Escape:
            completions_->hide();
            return false;
        default:
            // Typing makes the listed choices out of date, so they go, while the key itself still
            // reaches the editor.
            completions_->hide();
            return false;
    }
}

// Evaluates nothing yet: the session's answer arrives in decideEnter. A blank input is not asked
// about.
void ShellPane::pressEnter() {
    const std::string text = input_->toPlainText().toStdString();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return;
    session_.askComplete(text);
}

void ShellPane::decideEnter(EnterAction action, const std::string& input) {
    // The student may have typed on meanwhile: the answer is for what was asked about.
    if (input_->toPlainText().toStdString() != input)
        return;
    if (action == EnterAction::NextLine) {
        // The caret may stand in the middle of the snippet; the new line belongs after its end.
        input_->moveCursor(QTextCursor::End);
        input_->insertPlainText("\n");
        return;
    }
    // While another snippet runs, the text stays in the input and Enter can be pressed again
    // later.
    if (action != EnterAction::Evaluate || session_.running())
        return;
    history().add(input);
    input_->clear();
    session_.evaluate(input);
}

// Returns whether the key was used. In a typed snippet of three lines, Up from the second goes to
// the first as in any editor; only Up from the first line or Down from the last walks the history.
bool ShellPane::walkHistory(bool up) {
    const QTextCursor caret = input_->textCursor();
    // Inside a snippet of several lines Up and Down move between its lines, unless the walk
    // itself brought it and it is as it came.
    const bool recalled = recalled_ && *recalled_ == input_->toPlainText();
    if (!recalled &&
        (up ? caret.blockNumber() > 0 : caret.blockNumber() < input_->blockCount() - 1))
        return false;
    const std::optional<std::string> text =
        up ? history().up(input_->toPlainText().toStdString()) : history().down();
    // With nothing further that way the input stays as it is, and the key is still used up.
    if (!text)
        return true;
    input_->setPlainText(QString::fromStdString(*text));
    input_->moveCursor(QTextCursor::End);
    // Read back from the editor, so that the next comparison is like with like. Any edit makes the
    // two differ, and the arrows move between lines again.
    recalled_ = input_->toPlainText();
    return true;
}

void ShellPane::complete() {
    const QString text = input_->toPlainText();
    const int caret = input_->textCursor().position();
    // With only blanks before the caret there is nothing to complete; the Tab is swallowed all the
    // same.
    if (text.left(caret).trimmed().isEmpty())
        return;
    session_.suggest(text.toStdString(), caret);
}

void ShellPane::showCompletion(const std::string& input, int anchor, int caret,
                               const CompletionPlan& plan) {
    // The positions fit only the text and caret they were worked out for, so both must be
    // unchanged.
    if (input_->toPlainText().toStdString() != input || input_->textCursor().position() != caret)
        return;
    QTextCursor cursor = input_->textCursor();
    // Selects from anchor to caret and replaces that. In "rex.ba" with anchor 4 and caret 6,
    // inserting "bark" gives "rex.bark" and puts the caret at 8.
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    cursor.insertText(QString::fromStdString(plan.insert));
    input_->setTextCursor(cursor);
    // Remembers the span just written, 4 to 8 in that example, as what takeCompletion will
    // replace.
    completionAnchor_ = anchor;
    completionCaret_ = cursor.position();
    completions_->clear();
    if (plan.list.empty()) {
        completions_->hide();
        return;
    }
    for (const std::string& choice : plan.list)
        completions_->addItem(QString::fromStdString(choice));
    // A row is chosen from the start, so Enter takes the first choice without an arrow key.
    completions_->setCurrentRow(0);
    completions_->show();
    tovin::announceIn(*this, tr("%n choices", nullptr, completions_->count()),
                      tovin::Announcer::Urgency::Polite);
}

// Reached by Enter in the input line and by an item activated in the list itself.
void ShellPane::takeCompletion() {
    QListWidgetItem* item = completions_->currentItem();
    if (!item)
        return;
    // A method's parameters are listed for reading; they are not put in.
    const QString text =
        QString::fromStdString(tovin::shell::chosenCompletionText(item->text().toStdString()));
    QTextCursor cursor = input_->textCursor();
    // Replaces what showCompletion put in, not only what follows the caret; the remembered
    // positions hold because typing in the input closes the list.
    cursor.setPosition(completionAnchor_);
    cursor.setPosition(completionCaret_, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    input_->setTextCursor(cursor);
    completions_->hide();
    // The list may have had the focus, and typing should go on in the input.
    input_->setFocus();
}

void ShellPane::evaluated(const QString& spoken) {
    if (!spoken.isEmpty())
        tovin::announceIn(*this, spoken);
    // A snippet may have changed variables or objects, so an open drawing is asked for anew; a
    // hidden one waits until showMemory asks.
    if (memory_->isChecked())
        session_.askMemory();
}
