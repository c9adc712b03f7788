#include "CrossRefForm.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "CrossRef.h"
#include "background_listing.h"
#include "dialogs.h"
#include "messages.h"
#include "printing.h"
#include "text_files.h"
#include "text_views.h"
#include "work_progress_panel.h"

using namespace tovin;

namespace {
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

TCReferenceForm::TCReferenceForm(QWidget* owner, Dialogs& dialogs, const std::string& fileName)
    : QWidget(owner, Qt::Window), dialogs(dialogs), fileName(fileName) {
    // Read first: a file that cannot be read leaves nothing half built. A large file is only
    // seen to open here; its listing is made once the window is up.
    const bool large = readableFileSize(fileName) >= kBackgroundListingFrom;
    const std::string listing = large ? std::string() : crossReferenceListingOfFile(fileName);
    setObjectName("CReferenceForm");
    setWindowTitle(qs(msg::kCrossRefCaption));
    resize(696, 480);
    createPanel();
    createListing();
    ProgressPanel = new WorkProgressPanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(ProgressPanel);
    layout->addWidget(Splitter1, 1);

    connect(CRefCloseButton, &QPushButton::clicked, this, &TCReferenceForm::CRefCloseButtonClick);
    connect(CopyCRefButton, &QPushButton::clicked, this, &TCReferenceForm::CopyCRefButtonClick);
    connect(PrintCRefButton, &QPushButton::clicked, this, &TCReferenceForm::PrintCRefButtonClick);
    connect(ProgressPanel, &WorkProgressPanel::cancelRequested, this,
            &TCReferenceForm::cancelListing);

    if (large)
        startListing();
    else
        showListing(listing);
}

void TCReferenceForm::showListing(const std::string& listing) {
    CRefText->setPlainText(viewText(listing));
    CRefText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CRefText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TCReferenceForm::startListing() {
    job = new BackgroundListing(
        [file = fileName](WorkProgress& progress) {
            return crossReferenceListingOfFile(file, progress);
        },
        CRefText->font(), this);
    connect(job, &BackgroundListing::done, this, &TCReferenceForm::listingDone);
    connect(job, &BackgroundListing::failed, this, &TCReferenceForm::listingFailed);
    ProgressPanel->follow(job, msg::kCrossRefWorking);
    job->start();
}

void TCReferenceForm::listingDone() {
    showListingDocument(*CRefText, job->takeDocument());
    CRefText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CRefText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProgressPanel->finish();
    job->deleteLater();
    job = nullptr;
}

void TCReferenceForm::listingFailed(const QString& message) {
    ProgressPanel->finish();
    job->deleteLater();
    job = nullptr;
    // As when the file cannot be read at the start: the error, and no window left behind.
    dialogs.error(message.toStdString());
    close();
}

void TCReferenceForm::cancelListing() {
    if (!job)
        return;
    job->cancel();
    job = nullptr;
    ProgressPanel->showCancelled(msg::kCrossRefCancelled);
}

void TCReferenceForm::closeEvent(QCloseEvent* event) {
    cancelListing();
    QWidget::closeEvent(event);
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
    close();
}

void TCReferenceForm::CopyCRefButtonClick() {
    copySelectionAsText(*CRefText);
}

void TCReferenceForm::PrintCRefButtonClick() {
    guarded(dialogs, [this] { printTextView(dialogs, *CRefText, fileName); });
}
