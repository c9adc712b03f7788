// The Debug pane's watches: the student's expressions, worked out over the memory shown.
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "debug_pane.h"
#include "utf8_qstring.h"
#include "watch_expression.h"

using tovin::qs;

using namespace tovin::debug;

// Row n of the tree stands for entry n of watchList_, because refreshWatches adds one top-level
// row per expression in list order. The menu and the Delete key both rely on this when they pass a
// row number to removeWatch.
QWidget* DebugPane::buildWatches() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    watches = new QTreeWidget(box);
    watches->setObjectName("debugWatches");
    watches->setAccessibleName("Watches");
    watches->setHeaderLabels({"Watch", "Value"});
    watches->setRootIsDecorated(false);
    watches->header()->setStretchLastSection(true);
    watches->header()->resizeSection(0, 120);
    watches->setContextMenuPolicy(Qt::CustomContextMenu);
    watches->installEventFilter(this);
    watchEntry = new QLineEdit(box);
    watchEntry->setObjectName("debugWatchEntry");
    watchEntry->setPlaceholderText("Add a watch: a name or a Java expression, then Enter");
    watchEntry->setAccessibleName("Add a watch");
    layout->addWidget(watches, 1);
    layout->addWidget(watchEntry);
    connect(watches, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = watches->itemAt(at);
        if (item == nullptr)
            return;
        // The row number is kept rather than the item: popup returns at once, and a refresh while
        // the menu is open deletes every item.
        const int row = watches->indexOfTopLevelItem(item);
        auto* menu = new QMenu(watches);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        connect(menu->addAction("Remove Watch"), &QAction::triggered, this,
                [this, row] { removeWatch(row); });
        menu->popup(watches->viewport()->mapToGlobal(at));
    });
    return box;
}

bool DebugPane::eventFilter(QObject* watched, QEvent* event) {
    // Delete takes the chosen watch away, as in every list of things the student added.
    if (watched == watches && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && watches->currentItem()) {
        removeWatch(watches->indexOfTopLevelItem(watches->currentItem()));
        // The key press is used up here, so the tree does not handle it as well.
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

void DebugPane::addWatch(const QString& expression) {
    // Outer spaces are dropped before the comparison, so " total " and "total" are one watch.
    // Inner spaces count: "a+b" and "a + b" are two.
    const QString text = expression.trimmed();
    if (text.isEmpty())
        return;
    if (!watchList_.contains(text))
        watchList_ << text;
    refreshWatches();
}

QStringList DebugPane::watchList() const {
    return watchList_;
}

void DebugPane::removeWatch(int row) {
    // A row outside the list, such as the -1 that stands for an item not found, removes nothing.
    if (row >= 0 && row < watchList_.size())
        watchList_.removeAt(row);
    refreshWatches();
}

// Works nothing out itself, so that a new stop's frame can be set before its memory arrives
// without evaluating the watches over the old memory.
void DebugPane::setWatchFrame(std::size_t frame) {
    watchFrame_ = frame;
}

void DebugPane::showWatchesInFrame(std::size_t frame) {
    setWatchFrame(frame);
    refreshWatches();
}

// Rebuilds every row from watchList_ whenever the memory, the frame or the list changes. Values
// are not kept between calls: the earlier one is evaluated again over memoryBefore_ to find what
// changed.
void DebugPane::refreshWatches() {
    const QStringList& list = watchList_;
    // The same frame in the step before, counted from main: the frames above it may differ.
    std::optional<std::size_t> frameBefore;
    if (shownMemory_ && memoryBefore_ && watchFrame_ < shownMemory_->frames.size()) {
        // Row 0 is the innermost frame, so a call shifts the row numbers but not the distance from
        // main. With three frames now and two before, row 1 is 2 from main and matches row 0
        // before. Row 0 is 3 from main, more than there were, so it has no earlier frame and its
        // watches are not marked.
        const std::size_t fromMain = shownMemory_->frames.size() - watchFrame_;
        if (fromMain <= memoryBefore_->frames.size())
            frameBefore = memoryBefore_->frames.size() - fromMain;
    }
    // Clearing the tree loses the current row, so its number is kept for the end; it is -1 when
    // there is none.
    const int current = watches->currentIndex().row();
    watches->clear();
    QFont bold = watches->font();
    bold.setBold(true);
    QFont italic = watches->font();
    italic.setItalic(true);
    for (const QString& expression : list) {
        auto* item = new QTreeWidgetItem({expression});
        if (!shownMemory_) {
            item->setText(1, "\u2014");
            item->setToolTip(1, "Worked out when the program stops");
        } else {
            const std::string code = expression.toStdString();
            const WatchResult result = evaluateWatch(code, *shownMemory_, watchFrame_);
            item->setText(1, qs(result.ok ? result.text : result.error));
            item->setToolTip(1, item->text(1));
            if (!result.ok) {
                // A watch that cannot be worked out shows its error in italics in the value column
                // and is not marked as changed, whatever it gave before.
                item->setFont(1, italic);
            } else if (frameBefore && evaluateWatch(code, *memoryBefore_, *frameBefore) != result) {
                // Changed by the last step: bold and the link colour, as in the Variables.
                item->setData(0, kChangedRole, true);
                for (int column = 0; column < 2; ++column) {
                    item->setFont(column, bold);
                    item->setForeground(column, watches->palette().color(QPalette::Link));
                }
            }
        }
        // Read as the Variables' rows are: the watch, its value, whether the step changed it.
        item->setData(0, Qt::AccessibleTextRole,
                      expression + ", " + item->text(1) +
                          (item->data(0, kChangedRole).toBool() ? ", changed" : ""));
        watches->addTopLevelItem(item);
    }
    // After a removal the same number falls on the watch that moved up, so Delete can be pressed
    // again. If the last row was removed, the number is past the end and no row is chosen here.
    if (current >= 0 && current < watches->topLevelItemCount())
        watches->setCurrentItem(watches->topLevelItem(current));
}
