/*
 * Shows a check from start to finish. beginCheck empties the window and turns it to progress,
 * showProgress and addResult report the cases as they run, and endCheck sums up and picks the
 * first case; showResults takes the same steps with results already at hand. The window runs
 * nothing itself: it emits runAgainRequested and cancelRequested and waits to be told. Row n of
 * the cases table is entry n of results_, and the output views point into those entries, so
 * releaseResults empties views, table and results together.
 */
#include "output_check_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "accessibility.h"
#include "output_lines_view.h"

namespace {

// Adding view to the layout makes box its parent, so a view created as the window's child moves
// under its title. The title doubles as the view's name for screen readers.
QWidget* titled(const QString& title, QWidget* view, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title, box));
    layout->addWidget(view);
    tovin::nameForReaders(*view, title);
    return box;
}

QString caseName(const CaseResult& result) {
    return QString::fromStdString(tovin::fileNamePart(result.files.input, tovin::nativeFlavour()));
}

}  // namespace

OutputCheckWindow::OutputCheckWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("OutputCheckWindow");
    setWindowTitle(tr("Output Check"));
    verdict_ = new QLabel(this);
    verdict_->setObjectName("checkVerdict");
    QFont big = verdict_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    verdict_->setFont(big);
    note_ = new QLabel(this);
    note_->setObjectName("checkNote");
    note_->setWordWrap(true);
    runAgain_ = new QPushButton(tr("Run Again"), this);
    runAgain_->setObjectName("checkRunAgain");
    createViews();

    auto* sideBySide = new QSplitter(Qt::Horizontal, this);
    sideBySide->addWidget(titled(tr("Your program's output"), actual_, sideBySide));
    sideBySide->addWidget(titled(tr("Expected output"), expected_, sideBySide));
    auto* top = new QHBoxLayout;
    top->addWidget(verdict_, 1);
    top->addWidget(runAgain_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(createProgressRow());
    layout->addWidget(note_);
    layout->addWidget(cases_);
    layout->addWidget(sideBySide, 1);
    layout->addWidget(new QLabel(tr("Error output"), this));
    layout->addWidget(errors_);
    tovin::nameForReaders(*errors_, tr("Error output"));
    tovin::nameForReaders(*cases_, tr("Cases"));
    resize(860, 600);

    connect(runAgain_, &QPushButton::clicked, this, &OutputCheckWindow::runAgainRequested);
    connect(cancel_, &QPushButton::clicked, this, &OutputCheckWindow::cancelRequested);
    // The row is -1 when the table is emptied and nothing is current any more; that must not count
    // as a choice.
    connect(cases_, &QTableWidget::currentCellChanged, this,
            [this](int row) { if (row >= 0) showCase(row); });
}

void OutputCheckWindow::createViews() {
    cases_ = new QTableWidget(0, 2, this);
    cases_->setObjectName("checkCases");
    cases_->setHorizontalHeaderLabels({tr("Case"), tr("Verdict")});
    cases_->horizontalHeader()->setStretchLastSection(true);
    cases_->verticalHeader()->hide();
    cases_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cases_->setSelectionBehavior(QAbstractItemView::SelectRows);
    cases_->setSelectionMode(QAbstractItemView::SingleSelection);
    cases_->hide();
    actual_ = new OutputLinesView(this, "checkActual");
    expected_ = new OutputLinesView(this, "checkExpected");
    errors_ = new OutputLinesView(this, "checkErrors");
    errors_->setMaximumHeight(120);
    // Passes on the line as the program wrote it, since the displayed text may be cut and its tabs
    // expanded.
    connect(errors_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        emit errorLineClicked(errors_->writtenLine(index.row()));
    });
}

QLayout* OutputCheckWindow::createProgressRow() {
    progress_ = new QLabel(this);
    progress_->setObjectName("checkProgress");
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName("checkProgressBar");
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName("checkCancelRun");
    cancel_->setToolTip(tr("Stop the program and run no more cases"));
    auto* row = new QHBoxLayout;
    row->addWidget(progress_);
    row->addWidget(progressBar_, 1);
    row->addWidget(cancel_);
    for (QWidget* part : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(progressBar_),
                          static_cast<QWidget*>(cancel_)})
        part->hide();
    return row;
}

void OutputCheckWindow::showResults(std::vector<CaseResult> results) {
    beginCheck(int(results.size()));
    for (CaseResult& result : results)
        addResult(std::move(result));
    endCheck(false);
}

void OutputCheckWindow::beginCheck(int caseCount) {
    releaseResults();
    caseCount_ = caseCount;
    checking_ = true;
    closedWhileChecking_ = false;
    verdict_->clear();
    note_->hide();
    progressBar_->setRange(0, caseCount);
    progressBar_->setValue(0);
    progress_->show();
    progressBar_->setVisible(caseCount > 1);
    cancel_->show();
    // Off until endCheck, so the button cannot ask for a second check while one runs.
    runAgain_->setEnabled(false);
    cases_->setVisible(caseCount > 1);
}

void OutputCheckWindow::showProgress(int caseNumber, const std::string& caseName) {
    progress_->setText(
        QString::fromStdString(tovin::checkProgressText(caseNumber, caseCount_, caseName)));
    // Counts finished cases: while case 3 of 5 runs the bar stands at 2, and addResult moves it to
    // 3.
    progressBar_->setValue(caseNumber - 1);
}

void OutputCheckWindow::addResult(CaseResult result) {
    // push_back on a deque leaves existing entries where they are, so a case chosen while the
    // check still runs keeps valid text in the views. A vector could move them when it grows.
    results_.push_back(std::move(result));
    const CaseResult& added = results_.back();
    const int row = cases_->rowCount();
    // Keeps the filling of the row from reaching showCase through currentCellChanged.
    const QSignalBlocker blocker(cases_);
    cases_->insertRow(row);
    cases_->setItem(row, 0, new QTableWidgetItem(caseName(added)));
    cases_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(added.verdict)));
    progressBar_->setValue(row + 1);
    // As tall as its rows, up to a few; more rows scroll.
    cases_->setFixedHeight(std::min(
        160, cases_->horizontalHeader()->sizeHint().height() +
                 cases_->rowCount() * cases_->verticalHeader()->defaultSectionSize() +
                 2 * cases_->frameWidth()));
}

void OutputCheckWindow::endCheck(bool cancelled) {
    checking_ = false;
    progress_->hide();
    progressBar_->hide();
    cancel_->hide();
    runAgain_->setEnabled(true);
    // Only cases that ran are in results_. Cancelled after 3 of 5, checkSummary gets 3 as the
    // cases run and 5 as the check's total. A single case shows its own verdict instead, or none
    // if no result came in, as beginCheck cleared the label.
    int passed = 0;
    for (const CaseResult& result : results_)
        passed += tovin::checkPassed(result.run, result.comparison) ? 1 : 0;
    if (caseCount_ > 1)
        verdict_->setText(QString::fromStdString(
            tovin::checkSummary(passed, int(results_.size()), caseCount_, cancelled)));
    else if (!results_.empty())
        verdict_->setText(QString::fromStdString(results_.front().verdict));
    if (closedWhileChecking_) {
        // Nobody is looking, so nothing is kept.
        closedWhileChecking_ = false;
        releaseResults();
        return;
    }
    if (!results_.empty()) {
        // Selecting the cell would call showCase by signal only if the current cell changed, so
        // the signal is blocked and showCase called directly, once either way.
        const QSignalBlocker blocker(cases_);
        cases_->setCurrentCell(0, 0);
        showCase(0);
    }
}

void OutputCheckWindow::showCase(int index) {
    if (index < 0 || index >= int(results_.size()))
        return;
    const CaseResult& result = results_[std::size_t(index)];
    QStringList note;
    // A lone case has its verdict at the top already. caseCount_ is asked too because a cancelled
    // check of several cases may hold just one result.
    if (results_.size() > 1 || caseCount_ > 1)
        note << QString::fromStdString(result.verdict);
    if (result.comparison && !result.comparison->whiteSpaceNote.empty())
        note << tr("Only white space differs: %1.")
                    .arg(QString::fromStdString(result.comparison->whiteSpaceNote));
    if (!result.expectedNote.empty())
        note << QString::fromStdString(result.expectedNote);
    note_->setText(note.join("  "));
    note_->setVisible(!note.isEmpty());
    const std::vector<int> none;
    const auto& lines = result.comparison ? result.comparison->differingLines : none;
    const int first = result.comparison ? result.comparison->firstDifference : 0;
    actual_->showOutput(result.run.output, lines, first);
    expected_->showOutput(result.expectedText, lines, first);
    expected_->setEnabled(result.comparison.has_value());
    errors_->showOutput(result.run.errors, none, 0);
}

void OutputCheckWindow::closeEvent(QCloseEvent* event) {
    if (checking_) {
        // Set before the signal, because a directly connected receiver may reach endCheck before
        // emit returns, and endCheck reads the flag. The results stay until endCheck releases
        // them.
        closedWhileChecking_ = true;
        emit cancelRequested();
    } else {
        releaseResults();
    }
    QWidget::closeEvent(event);
}

void OutputCheckWindow::releaseResults() {
    // The views point into the results, so they let go first.
    actual_->clearOutput();
    expected_->clearOutput();
    errors_->clearOutput();
    cases_->setRowCount(0);
    results_.clear();
    results_.shrink_to_fit();
}
