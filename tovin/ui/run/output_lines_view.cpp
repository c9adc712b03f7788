/*
 * Displays output without copying it into items: the model scans the bytes once into line spans
 * and makes a row's text only when data is asked for it. The delegate takes the widest line found
 * in that scan and gives every row the same size, so the view can place rows without measuring
 * each. The bytes belong to the caller, who must keep them unchanged until the next showOutput or
 * clearOutput.
 */
#include "output_lines_view.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QFontDatabase>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>

#include "spoken_texts.h"

namespace {

// Enough of a line to read it; the rest of a line of megabytes is named, not laid out.
constexpr std::size_t kShownCharsPerLine = 2000;

// Every line is as wide as the widest and one text line high, so the view lays out none of
// them to know the size of all.
class UniformLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cast holds only while the delegate serves an OutputLinesModel directly, with no proxy
    // model between. With a widest line of 78 characters and an M of 8 pixels, a row is 8 * 80 + 8
    // = 648 pixels wide.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* lines = static_cast<const OutputLinesModel*>(index.model());
        const int characterWidth = option.fontMetrics.horizontalAdvance(QLatin1Char('M'));
        const auto widest = static_cast<int>(lines->widestLine());
        // The margins a view item draws its text in, with room to spare for wide letters.
        return {characterWidth * (widest + 2) + 8, option.fontMetrics.height() + 2};
    }
};

}  // namespace

void OutputLinesModel::show(std::string_view bytes, const std::vector<int>& marked,
                            const QBrush& mark) {
    beginResetModel();
    bytes_ = bytes;
    lines_ = tovin::lineSpans(bytes);
    marked_.assign(lines_.size(), false);
    // Numbers outside the output are dropped: in 3 lines, marks 3 and 5 tint just the third.
    // OutputCheckWindow passes one list to two outputs, and one may be shorter.
    for (const int line : marked) {
        if (line >= 1 && std::size_t(line) <= lines_.size())
            marked_[std::size_t(line) - 1] = true;
    }
    mark_ = mark;
    widest_ = 0;
    // If the widest so far is 200, a line of 25 bytes is skipped, as 25 * 8 does not exceed it,
    // while one of 26 is measured.
    for (const tovin::LineSpan span : lines_) {
        // A line shows at most 8 characters a byte (a tab); only a long one needs measuring.
        if (span.length * 8 > widest_)
            widest_ = std::max(
                widest_, tovin::readableWidth(tovin::lineAt(bytes_, span), kShownCharsPerLine));
    }
    // Comes last, since the view may ask for row counts and sizes as soon as the reset ends.
    endResetModel();
}

void OutputLinesModel::clear() {
    beginResetModel();
    bytes_ = {};
    lines_ = {};
    marked_ = {};
    widest_ = 0;
    endResetModel();
}

int OutputLinesModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // Qt counts rows in int, so lines beyond its maximum are not shown.
    return int(std::min<std::size_t>(lines_.size(), std::numeric_limits<int>::max()));
}

QVariant OutputLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = std::size_t(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromUtf8(
                tovin::readableLine(tovin::lineAt(bytes_, lines_[row]), kShownCharsPerLine));
        case Qt::BackgroundRole:
            return marked_[row] ? QVariant::fromValue(mark_) : QVariant();
        case Qt::ToolTipRole:
            return tr("Line %1").arg(index.row() + 1);
        case Qt::AccessibleTextRole:
            // A reader hears each line with its verdict, which the screen shows as a colour.
            return QString::fromStdString(tovin::spokenOutputLine(
                index.row() + 1, marked_[row],
                tovin::readableLine(tovin::lineAt(bytes_, lines_[row]), kShownCharsPerLine)));
        default:
            return {};
    }
}

QString OutputLinesModel::wholeLine(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    const std::string_view line = tovin::lineAt(bytes_, lines_[std::size_t(row)]);
    return QString::fromUtf8(tovin::readableLine(line, line.size()));
}

// Skips readableLine, so the bytes are only decoded as UTF-8. A row of -1, as an invalid index
// has, gives an empty string.
QString OutputLinesModel::writtenLine(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    return QString::fromUtf8(tovin::lineAt(bytes_, lines_[std::size_t(row)]));
}

OutputLinesView::OutputLinesView(QWidget* parent, const char* objectName)
    : QListView(parent),
      lines_(new OutputLinesModel(this)),
      delegate_(new UniformLineDelegate(this)) {
    setObjectName(objectName);
    setModel(lines_);
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    auto* copy = new QAction(tr("Copy"), this);
    copy->setShortcut(QKeySequence::Copy);
    // Several of these views share a window, and a window-wide copy key would be ambiguous among
    // them; this way the focused view answers.
    copy->setShortcutContext(Qt::WidgetShortcut);
    auto* selectAllLines = new QAction(tr("Select All"), this);
    selectAllLines->setShortcut(QKeySequence::SelectAll);
    selectAllLines->setShortcutContext(Qt::WidgetShortcut);
    addAction(copy);
    addAction(selectAllLines);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &OutputLinesView::copySelection);
    connect(selectAllLines, &QAction::triggered, this, &QListView::selectAll);
}

void OutputLinesView::showOutput(std::string_view bytes, const std::vector<int>& marked,
                                 int lineToShow) {
    // A tint that reads on light and dark backgrounds alike.
    const bool dark = palette().color(QPalette::Base).lightness() < 128;
    lines_->show(bytes, marked, dark ? QColor(110, 40, 40) : QColor(255, 210, 210));
    if (lineToShow >= 1 && lineToShow <= lines_->rowCount()) {
        const QModelIndex target = lines_->index(lineToShow - 1);
        setCurrentIndex(target);
        scrollTo(target, QAbstractItemView::PositionAtCenter);
    } else {
        scrollToTop();
    }
}

void OutputLinesView::clearOutput() {
    lines_->clear();
}

QString OutputLinesView::selectedLines() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (const int row : rows)
        lines << lines_->wholeLine(row);
    return lines.join('\n');
}

void OutputLinesView::copySelection() const {
    const QString selected = selectedLines();
    // A selected empty line gives empty text too, so the selection is asked as well; without one
    // the clipboard keeps what it had.
    if (!selected.isEmpty() || selectionModel()->hasSelection())
        QApplication::clipboard()->setText(selected);
}
