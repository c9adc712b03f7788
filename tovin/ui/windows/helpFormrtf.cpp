/*
 * Builds a top-level window that loads a formatted text file into a read-only view and lets the
 * reader close it, copy the selection or print. The constructor does the whole setup in order:
 * button panel, text view, layout, file load, and last the connections from the buttons to their
 * handlers. The handlers do little themselves: copying goes through the shared text view helpers,
 * and printing takes the path that the constructor stored in the file-wide helpFileName.
 */
#include "helpFormrtf.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include "dialogs.h"
#include "messages.h"
#include "printing.h"
#include "rtf_reader.h"
#include "text_views.h"
#include "utf8_qstring.h"

using namespace tovin;

std::string helpFileName;

namespace {}  // namespace

THelpForm::THelpForm(QWidget* owner, Dialogs& dialogs, const std::string& path)
    : QWidget(owner, Qt::Window), dialogs(dialogs) {
    setObjectName("HelpForm");
    setWindowTitle(qs(msg::kHelpCaption));
    resize(705, 487);
    // Must come before the layout and the connections below: Panel1 and the three buttons are null
    // until it has run.
    createPanel();
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName("Splitter1");
    HelpText = new QTextEdit(Splitter1);
    HelpText->setObjectName("HelpText");
    HelpText->setReadOnly(true);
    HelpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HelpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Splitter1->addWidget(HelpText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    // Stretch 1 gives the splitter all the height left over, while the panel above keeps its fixed
    // 33 pixels.
    layout->addWidget(Splitter1, 1);

    helpFileName = path;
    // If this throws, the already built QWidget base is destroyed and deletes the child widgets
    // with it, so nothing stays attached to owner. The palette's base colour is passed along so
    // that the loader knows the page colour behind the text.
    loadRichTextFile(*HelpText->document(), QString::fromStdString(path),
                     HelpText->palette().color(QPalette::Base));
    HelpText->moveCursor(QTextCursor::Start);  // the reader starts at the top

    connect(Button1, &QPushButton::clicked, this, &THelpForm::Button1Click);
    connect(CopyHelpButton, &QPushButton::clicked, this, &THelpForm::CopyHelpButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &THelpForm::PrintButtonClick);
}

void THelpForm::createPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedHeight(33);
    Button1 = new QPushButton(qs(msg::kCloseButton), Panel1);
    Button1->setObjectName("Button1");
    CopyHelpButton = new QPushButton(qs(msg::kCopySelectionButton), Panel1);
    CopyHelpButton->setObjectName("CopyHelpButton");
    PrintButton = new QPushButton(qs(msg::kPrintButton), Panel1);
    PrintButton->setObjectName("PrintButton");
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(Button1);
    row->addWidget(CopyHelpButton);
    row->addWidget(PrintButton);
    row->addStretch(1);
}

void THelpForm::Button1Click() {
    close();
}

void THelpForm::CopyHelpButtonClick() {
    // With nothing selected the clipboard keeps its content; otherwise the paragraph and line
    // separators of the selection become "\n" first.
    copySelectionAsText(*HelpText);
}

void THelpForm::PrintButtonClick() {
    guarded(dialogs, [this] { printTextView(dialogs, *HelpText, helpFileName); });
}
