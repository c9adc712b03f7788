/*
 * Runs a line search over one file and puts the result in a read-only view. Both search buttons go
 * to showLines, which drops any running job, takes the text to look for and picks a route by file
 * size. A small file is searched during the click and shown by showListing; from
 * kBackgroundListingFrom on, startSearch hands the same work to the background job, which also has
 * the progress panel. The constructor makes the controls before it wires them, as the later steps
 * dereference the earlier pointers.
 */
#include "linesContaining.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>

// The core unit shares this window's name; its path keeps the two headers apart.
#include "../../core/tools/linesContaining.h"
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

TLinesContForm::TLinesContForm(QWidget* owner, Dialogs& dialogs, const std::string& fileName)
    : QWidget(owner, Qt::Window), dialogs(dialogs), fileName(fileName) {
    setObjectName("LinesContForm");
    setWindowTitle(qs(msg::kLinesContainingCaption));
    resize(715, 480);
    createPanel();
    createListing();
    ProgressPanel = new WorkProgressPanel(this);
    // stackInto takes references to Panel1 and Splitter1, so createPanel and createListing have to
    // run before this line.
    ProgressPanel->stackInto(*this, *Panel1, *Splitter1);

    connect(ContainingButton, &QPushButton::clicked, this, &TLinesContForm::ContainingButtonClick);
    connect(NotContainingButton, &QPushButton::clicked, this,
            &TLinesContForm::NotContainingButtonClick);
    connect(CopyFoundButton, &QPushButton::clicked, this, &TLinesContForm::CopyFoundButtonClick);
    connect(PrintFoundButton, &QPushButton::clicked, this, &TLinesContForm::PrintFoundButtonClick);
    connect(CloseFoundButton, &QPushButton::clicked, this, &TLinesContForm::CloseFoundButtonClick);
    // Made last because it keeps to the view and the progress panel by reference; both must exist
    // by now.
    backgroundJob = new BackgroundJobView(*this, *FoundText, *ProgressPanel, dialogs,
                                          {msg::kLinesWorking, msg::kLinesCancelled});
}

void TLinesContForm::createPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedHeight(73);
    Label1 = new QLabel(qs(msg::kShowLinesLabel), Panel1);
    Label1->setObjectName("Label1");
    ContainingButton = new QPushButton(qs(msg::kContainingButton), Panel1);
    ContainingButton->setObjectName("ContainingButton");
    NotContainingButton = new QPushButton(qs(msg::kNotContainingButton), Panel1);
    NotContainingButton->setObjectName("NotContainingButton");
    FindText = new QLineEdit(Panel1);
    FindText->setObjectName("FindText");
    tovin::nameForReaders(*FindText, tr("Text to look for"));
    FindText->setFont(courierFont(10));
    CopyFoundButton = new QPushButton(qs(msg::kCopySelectionButton), Panel1);
    CopyFoundButton->setObjectName("CopyFoundButton");
    PrintFoundButton = new QPushButton(qs(msg::kPrintButton), Panel1);
    PrintFoundButton->setObjectName("PrintFoundButton");
    CloseFoundButton = new QPushButton(qs(msg::kCloseButton), Panel1);
    CloseFoundButton->setObjectName("CloseFoundButton");

    // The two search buttons stand one above the other, with the caption to their left.
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    // The numbers are row, column, row span and column span: the caption starts at row 0 and spans
    // 2 rows, so it is centred against the two stacked buttons.
    grid->addWidget(Label1, 0, 0, 2, 1);
    grid->addWidget(ContainingButton, 0, 1);
    grid->addWidget(NotContainingButton, 1, 1);
    grid->addWidget(FindText, 0, 2, 2, 1);
    grid->addWidget(CopyFoundButton, 0, 3, 2, 1);
    grid->addWidget(PrintFoundButton, 0, 4, 2, 1);
    grid->addWidget(CloseFoundButton, 0, 5, 2, 1);
    // Column 2 holds FindText. As the one column with a stretch factor it takes the extra width
    // when the window grows.
    grid->setColumnStretch(2, 1);
}

void TLinesContForm::createListing() {
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName("Splitter1");
    FoundText = new QPlainTextEdit(Splitter1);
    FoundText->setObjectName("FoundText");
    tovin::nameForReaders(*FoundText, tr("Lines found"));
    FoundText->setReadOnly(true);
    FoundText->setLineWrapMode(QPlainTextEdit::NoWrap);
    FoundText->setFont(courierFont(12));
    FoundText->setPlainText(QString());
    Splitter1->addWidget(FoundText);
}

// The size test includes the limit itself: a file of exactly kBackgroundListingFrom bytes is
// searched in the background, one a byte shorter during the click.
void TLinesContForm::showLines(bool containing) {
    // A newer search replaces one still running.
    backgroundJob->drop();
    // Taken once, before the route is chosen, so typing in FindText during a background search
    // does not change what is being looked for. An empty text is passed on as it is.
    const std::string searchText = FindText->text().toStdString();
    // A missing file goes the short way, which says so in its own words.
    if (fileExists(fileName) && readableFileSize(fileName) >= kBackgroundListingFrom) {
        startSearch(searchText, containing);
        return;
    }
    // The file is read before the view is touched, so a failed read keeps the last listing.
    showListing(linesContainingInFile(fileName, searchText, containing));
}

// Only the direct route comes through here; a background search has its own way to FoundText,
// given to it in the constructor.
void TLinesContForm::showListing(const std::string& listing) {
    showListingText(*FoundText, listing);
    FoundText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FoundText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TLinesContForm::startSearch(const std::string& searchText, bool containing) {
    // A failure keeps the last listing, as when a search of a small file fails.
    backgroundJob->start([file = fileName, searchText, containing](WorkProgress& progress) {
        return linesContainingInFile(file, searchText, containing, progress);
    });
}

bool TLinesContForm::isSearching() const {
    return backgroundJob->isRunning();
}

void TLinesContForm::ContainingButtonClick() {
    guarded(dialogs, [this] { showLines(true); });
}

void TLinesContForm::NotContainingButtonClick() {
    guarded(dialogs, [this] { showLines(false); });
}

void TLinesContForm::CopyFoundButtonClick() {
    copySelectionAsText(*FoundText);
}

void TLinesContForm::PrintFoundButtonClick() {
    // Prints what FoundText holds now, which is the last listing shown, and not a fresh search;
    // fileName only goes along with it.
    guarded(dialogs, [this] { printTextView(dialogs, *FoundText, fileName); });
}

void TLinesContForm::CloseFoundButtonClick() {
    close();
}
