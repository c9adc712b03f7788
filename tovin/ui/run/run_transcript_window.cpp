/*
 * Shows a private copy of a console transcript, so the window does not depend on the original
 * document after construction. The constructor wires the buttons, and searching, copying and
 * saving all work on that copy through text_; the caret in text_ is the only memory a search has.
 */
#include "run_transcript_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include "text_files.h"

RunTranscriptWindow::RunTranscriptWindow(tovin::Dialogs& dialogs, const QTextDocument& transcript,
                                         QWidget* owner)
    : QWidget(owner, Qt::Window), dialogs_(dialogs) {
    setObjectName("RunTranscriptWindow");
    // Closing the window deletes it, so a pointer kept elsewhere must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Last Run Output"));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("transcriptText");
    // The clone keeps the character formats, and with them the bold of typed text; text_ is its
    // parent and frees it. QPlainTextEdit accepts only a document with a QPlainTextDocumentLayout,
    // so the layout is set before setDocument.
    QTextDocument* copy = transcript.clone(text_);
    copy->setDocumentLayout(new QPlainTextDocumentLayout(copy));
    text_->setDocument(copy);
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Must follow setReadOnly, which resets these flags; the keyboard flag lets the caret be moved
    // and text be selected without a mouse.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    find_ = new QLineEdit(this);
    find_->setObjectName("transcriptFind");
    find_->setPlaceholderText(tr("Text to find"));
    auto* findButton = new QPushButton(tr("Find Next"), this);
    auto* copyAll = new QPushButton(tr("Copy All"), this);
    copyAll->setObjectName("transcriptCopyAll");
    auto* save = new QPushButton(tr("Save As..."), this);
    save->setObjectName("transcriptSave");
    auto* bar = new QHBoxLayout;
    bar->addWidget(find_, 1);
    bar->addWidget(findButton);
    bar->addWidget(copyAll);
    bar->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("What the program printed, and in bold what you typed:"), this));
    layout->addWidget(text_, 1);
    layout->addLayout(bar);
    resize(720, 480);

    connect(find_, &QLineEdit::returnPressed, this, &RunTranscriptWindow::findNext);
    connect(findButton, &QPushButton::clicked, this, &RunTranscriptWindow::findNext);
    connect(copyAll, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(text_->toPlainText()); });
    connect(save, &QPushButton::clicked, this, &RunTranscriptWindow::saveAs);
}

void RunTranscriptWindow::findNext() {
    const QString wanted = find_->text();
    if (wanted.isEmpty())
        return;
    // A hit becomes the selection, so the next search goes on behind it. With a single match, a
    // second press finds nothing further down, jumps to the top and selects the same match again.
    // Letter case is ignored, as no find flags are given.
    if (text_->find(wanted))
        return;
    // From the top once more, as a search that reached the end would.
    text_->moveCursor(QTextCursor::Start);
    if (!text_->find(wanted))
        dialogs_.information(tr("\"%1\" is not in the output.").arg(wanted).toStdString());
}

void RunTranscriptWindow::saveAs() {
    tovin::FileDialogState state;
    state.title = tr("Save the output as").toStdString();
    state.filter = "Text files (*.txt)|*.txt|All files|*";
    state.fileName = "output.txt";
    if (!dialogs_.executeSave(state))
        return;
    tovin::guarded(dialogs_, [&] {
        // A line feed is added after the text, which Copy All does not do; an empty transcript
        // gives a file of one line feed.
        tovin::writeFileBytes(state.fileName, text_->toPlainText().toStdString() + "\n");
    });
}
