/*
 * Builds the window for checked cases and fills it from a list of results. showResults stores the
 * list, fills the table and the verdict and shows the first case; choosing another row leads to
 * showCase, which fills the note, the text views and the marks from the stored list. Marking
 * relies on each output line being one text block in its view. The window checks nothing itself:
 * its button only emits runAgainRequested.
 */
#include "output_check_window.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QPlainTextEdit* readOnlyView(QWidget* parent, const char* name) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(name);
    view->setReadOnly(true);
    // Without wrapping, one output line takes one row, so equal line numbers sit at equal heights
    // in the two outputs.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return view;
}

QWidget* titled(const QString& title, QWidget* view, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title, box));
    // The layout makes box the parent of view, whatever parent it was created with.
    layout->addWidget(view);
    return box;
}

// The output as the student sees it in the views: its lines, one a line.
QString shownLines(const std::string& output) {
    QStringList lines;
    // Joining split lines, instead of showing the raw string, puts line n into block n - 1, where
    // markLines looks for it.
    for (const std::string& line : tovin::outputLines(output))
        lines << QString::fromStdString(line);
    return lines.join('\n');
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
    cases_ = new QTableWidget(0, 2, this);
    cases_->setObjectName("checkCases");
    cases_->setHorizontalHeaderLabels({tr("Case"), tr("Verdict")});
    cases_->horizontalHeader()->setStretchLastSection(true);
    cases_->verticalHeader()->hide();
    cases_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cases_->setSelectionBehavior(QAbstractItemView::SelectRows);
    cases_->setSelectionMode(QAbstractItemView::SingleSelection);
    actual_ = readOnlyView(this, "checkActual");
    expected_ = readOnlyView(this, "checkExpected");
    errors_ = readOnlyView(this, "checkErrors");
    errors_->setMaximumHeight(120);
    runAgain_ = new QPushButton(tr("Run Again"), this);
    runAgain_->setObjectName("checkRunAgain");

    auto* sideBySide = new QSplitter(Qt::Horizontal, this);
    sideBySide->addWidget(titled(tr("Your program's output"), actual_, sideBySide));
    sideBySide->addWidget(titled(tr("Expected output"), expected_, sideBySide));
    auto* top = new QHBoxLayout;
    top->addWidget(verdict_, 1);
    top->addWidget(runAgain_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(note_);
    layout->addWidget(cases_);
    // The stretch factor gives spare height to the two outputs and not to the table or the errors.
    layout->addWidget(sideBySide, 1);
    layout->addWidget(new QLabel(tr("Error output"), this));
    layout->addWidget(errors_);
    resize(860, 600);

    connect(runAgain_, &QPushButton::clicked, this, &OutputCheckWindow::runAgainRequested);
    // The lambda takes just the first argument of the signal, the new row, which is -1 when the
    // table has no current cell.
    connect(cases_, &QTableWidget::currentCellChanged, this,
            [this](int row) { if (row >= 0) showCase(row); });
}

void OutputCheckWindow::showResults(std::vector<CaseResult> results) {
    results_ = std::move(results);
    // Setting the current cell below would otherwise emit currentCellChanged and fill the views a
    // second time.
    const QSignalBlocker blocker(cases_);
    cases_->setRowCount(int(results_.size()));
    int passed = 0;
    for (std::size_t i = 0; i < results_.size(); ++i) {
        const CaseResult& result = results_[i];
        // Counted from the run and its comparison, not from the wording of the verdict.
        passed += tovin::checkPassed(result.run, result.comparison) ? 1 : 0;
        const QString name = QString::fromStdString(
            tovin::fileNamePart(result.files.input, tovin::nativeFlavour()));
        // The table owns its items and deletes the one a new item replaces.
        cases_->setItem(int(i), 0, new QTableWidgetItem(name));
        cases_->setItem(int(i), 1, new QTableWidgetItem(QString::fromStdString(result.verdict)));
    }
    // A single case needs no table, as its verdict stands in the large label.
    cases_->setVisible(results_.size() > 1);
    // As tall as its rows, up to a few; more rows scroll.
    cases_->setFixedHeight(std::min(
        160, cases_->horizontalHeader()->sizeHint().height() +
                 cases_->rowCount() * cases_->verticalHeader()->defaultSectionSize() +
                 2 * cases_->frameWidth()));
    // With three results of which two pass, the label reads "2 of 3 cases pass".
    if (results_.size() > 1)
        verdict_->setText(tr("%1 of %2 cases pass").arg(passed).arg(results_.size()));
    else if (!results_.empty())
        verdict_->setText(QString::fromStdString(results_.front().verdict));
    if (!results_.empty()) {
        // The table's signals are still blocked, so selecting the row fills nothing and showCase
        // has to be called directly.
        cases_->setCurrentCell(0, 0);
        showCase(0);
    }
}

void OutputCheckWindow::showCase(int index) {
    // index counts from 0, and one outside the stored results changes nothing.
    if (index < 0 || index >= int(results_.size()))
        return;
    const CaseResult& result = results_[std::size_t(index)];
    QStringList note;
    // With several cases the large label holds the summary, so the chosen case's own verdict goes
    // here.
    if (results_.size() > 1)
        note << QString::fromStdString(result.verdict);
    if (result.comparison && !result.comparison->whiteSpaceNote.empty())
        note << tr("Only white space differs: %1.")
                    .arg(QString::fromStdString(result.comparison->whiteSpaceNote));
    note_->setText(note.join("  "));
    note_->setVisible(!note.isEmpty());
    actual_->setPlainText(shownLines(result.run.output));
    expected_->setPlainText(shownLines(result.expectedText));
    // The view is greyed out when there was nothing to compare with, which tells that apart from
    // an expected output that is empty.
    expected_->setEnabled(result.comparison.has_value());
    errors_->setPlainText(QString::fromStdString(result.run.errors));
    // Stands in when there is no comparison: the empty list clears the marks of the case shown
    // before, and a first difference of 0 leaves the views unscrolled.
    const std::vector<int> none;
    const auto& lines = result.comparison ? result.comparison->differingLines : none;
    const int first = result.comparison ? result.comparison->firstDifference : 0;
    markLines(actual_, lines, first);
    markLines(expected_, lines, first);
}

void OutputCheckWindow::markLines(QPlainTextEdit* view, const std::vector<int>& lines,
                                  int scrollTo) {
    // A tint that reads on light and dark backgrounds alike.
    const bool dark = palette().color(QPalette::Base).lightness() < 128;
    QTextEdit::ExtraSelection mark;
    mark.format.setBackground(dark ? QColor(110, 40, 40) : QColor(255, 210, 210));
    // The cursors select no text, so this property is what colours the line, across the whole
    // width and even when it is empty.
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* document = view->document();
    for (const int line : lines) {
        const QTextBlock block = document->findBlockByNumber(line - 1);
        if (!block.isValid())
            continue;
        mark.cursor = QTextCursor(block);
        marks << mark;
    }
    // Replaces the whole set, so marks from an earlier case do not pile up.
    view->setExtraSelections(marks);
    // A scrollTo of 7 means block 6. For 0 the max avoids asking for block -1, and the test below
    // skips the scrolling.
    const QTextBlock target = document->findBlockByNumber(std::max(0, scrollTo - 1));
    if (scrollTo > 0 && target.isValid()) {
        QTextCursor cursor(target);
        view->setTextCursor(cursor);
        view->centerCursor();
    }
}
