/*
 * Builds the cross-reference window and fills its view by one of two routes, chosen by the size of
 * the file. A small file is listed in the constructor before any widget is made, and its text is
 * then put straight into the view. A large one goes to BackgroundJobView, which works on another
 * thread and shows progress, result and errors through this window's panel and view. The widgets
 * must therefore exist before that object is made, and it before a listing starts.
 */
#include "CrossRefForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>

#include "CrossRef.h"
#include "accessibility.h"
#include "background_job_view.h"
#include "dialogs.h"
#include "messages.h"
#include "printing.h"
#include "text_files.h"
#include "text_views.h"
#include "utf8_qstring.h"
#include "work_progress_panel.h"

using namespace tovin;

namespace {}  // namespace

TCReferenceForm::TCReferenceForm(QWidget* owner, Dialogs& dialogs, const std::string& fileName)
    : QWidget(owner, Qt::Window), dialogs(dialogs), fileName(fileName) {
    // Read first: a file that cannot be read leaves nothing half built. A large file is only
    // seen to open here; its listing is made once the window is up.
    const bool large = readableFileSize(fileName) >= kBackgroundListingFrom;
    // The limit is 512 * 1024 = 524288 bytes: a file one byte smaller is listed here, one of
    // exactly that size in the background. For a large file the empty string is never shown.
    const std::string listing = large ? std::string() : crossReferenceListingOfFile(fileName);
    setObjectName("CReferenceForm");
    setWindowTitle(qs(msg::kCrossRefCaption));
    resize(696, 480);
    createPanel();
    createListing();
    // Panel1 and Splitter1 are dereferenced on the next line, so both create calls have to come
    // first.
    ProgressPanel = new WorkProgressPanel(this);
    ProgressPanel->stackInto(*this, *Panel1, *Splitter1);

    connect(CRefCloseButton, &QPushButton::clicked, this, &TCReferenceForm::CRefCloseButtonClick);
    connect(CopyCRefButton, &QPushButton::clicked, this, &TCReferenceForm::CopyCRefButtonClick);
    connect(PrintCRefButton, &QPushButton::clicked, this, &TCReferenceForm::PrintCRefButtonClick);
    backgroundJob = new BackgroundJobView(*this, *CRefText, *ProgressPanel, dialogs,
                                          {msg::kCrossRefWorking, msg::kCrossRefCancelled});
    // As when the file cannot be read at the start: the error, and no window left behind.
    connect(backgroundJob, &BackgroundJobView::failed, this, &TCReferenceForm::close);

    // The failed signal is connected by now, so an error in the background job is sure to close
    // the window.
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
    // The work runs on another thread, so it gets its own copy of the name and does not reach into
    // the window.
    backgroundJob->start([file = fileName](WorkProgress& progress) {
        return crossReferenceListingOfFile(file, progress);
    });
}

// For a small file no job is ever started, so this is false from the beginning.
bool TCReferenceForm::isListing() const {
    return backgroundJob->isRunning();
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
    // The stretch takes up the spare width and keeps the buttons together at the left.
    row->addStretch(1);
}

void TCReferenceForm::createListing() {
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName("Splitter1");
    CRefText = new QPlainTextEdit(Splitter1);
    CRefText->setObjectName("CRefText");
    tovin::nameForReaders(*CRefText, tr("Cross reference"));
    CRefText->setReadOnly(true);
    CRefText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    CRefText->setFont(courierFont(10));
    // No scroll bars until the listing is in.
    CRefText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CRefText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Splitter1->addWidget(CRefText);
}

// Closing also ends a listing still being made, as backgroundJob watches the window for it.
void TCReferenceForm::CRefCloseButtonClick() {
    close();
}

void TCReferenceForm::CopyCRefButtonClick() {
    copySelectionAsText(*CRefText);
}

void TCReferenceForm::PrintCRefButtonClick() {
    guarded(dialogs, [this] { printTextView(dialogs, *CRefText, fileName); });
}
