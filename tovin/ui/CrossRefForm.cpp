/*
 * Shows the cross-reference listing of one file in a window of its own, read-only, with buttons to
 * close it, copy the selection and print. The constructor does its work in a fixed order: it gets
 * the listing, builds the button panel and the text view, puts the listing in and connects the
 * buttons. The slots act on the widgets and the file name kept from then.
 */
#include "CrossRefForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "CrossRef.h"
#include "dialogs.h"
#include "messages.h"
#include "printing.h"
#include "text_views.h"

using namespace tovin;

namespace {
QString qs(std::string_view text) {
    // A string_view need not end in a zero byte, so its length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

TCReferenceForm::TCReferenceForm(QWidget* owner, Dialogs& dialogs, const std::string& fileName)
    : QWidget(owner, Qt::Window), dialogs(dialogs), fileName(fileName) {
    // Read first: a file that cannot be read leaves nothing half built.
    const std::string listing = crossReferenceListingOfFile(fileName);
    setObjectName("CReferenceForm");
    setWindowTitle(qs(msg::kCrossRefCaption));
    resize(696, 480);
    createPanel();
    createListing();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    // Panel1 has a fixed height, so the stretch gives the splitter all the height left.
    layout->addWidget(Splitter1, 1);

    CRefText->setPlainText(viewText(listing));
    CRefText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CRefText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(CRefCloseButton, &QPushButton::clicked, this, &TCReferenceForm::CRefCloseButtonClick);
    connect(CopyCRefButton, &QPushButton::clicked, this, &TCReferenceForm::CopyCRefButtonClick);
    connect(PrintCRefButton, &QPushButton::clicked, this, &TCReferenceForm::PrintCRefButtonClick);
}

void TCReferenceForm::createPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedHeight(33);
    CRefCloseButton = new QPushButton(qs(msg::kCloseButton), Panel1);
    CRefCloseButton->setObjectName("CRefCloseButton");
    CopyCRefButton = new QPushButton(qs(msg::kCopySelectionButton), Panel1);
    CopyCRefButton->setObjectName("CopyCRefButton");
    PrintCRefButton = new QPushButton(qs(msg::kPrintButton), Panel1);
    PrintCRefButton->setObjectName("PrintCRefButton");
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(CRefCloseButton);
    row->addWidget(CopyCRefButton);
    row->addWidget(PrintCRefButton);
    row->addStretch(1);
}

void TCReferenceForm::createListing() {
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName("Splitter1");
    CRefText = new QPlainTextEdit(Splitter1);
    CRefText->setObjectName("CRefText");
    CRefText->setReadOnly(true);
    CRefText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    CRefText->setFont(courierFont(10));
    // No scroll bars until the listing is in.
    CRefText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CRefText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Splitter1->addWidget(CRefText);
}

void TCReferenceForm::CRefCloseButtonClick() {
    // Without WA_DeleteOnClose, which is not set here, close() hides the window and the form lives
    // on under its owner.
    close();
}

void TCReferenceForm::CopyCRefButtonClick() {
    copySelectionAsText(*CRefText);
}

void TCReferenceForm::PrintCRefButtonClick() {
    // An exception must not leave a slot, so printing runs inside guarded, which has dialogs to
    // report a failure with.
    guarded(dialogs, [this] { printTextView(dialogs, *CRefText, fileName); });
}
