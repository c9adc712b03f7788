// The Debug pane's watches: worked out in the frame chosen, marked changed against the same
// frame of the step before, and a watch nested far too deeply refused in its row.
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <string>

#include "debug_pane.h"
#include "debug_pane_fixture.h"

using namespace tovin::debug;

namespace {

Slot intSlot(std::string name, int value) {
    return Slot{std::move(name), "int",
                SlotValue{SlotValue::Kind::Primitive, std::to_string(value), 0}};
}

/// A stop in twice(x), called from main; total is main's, x and y are twice's.
MemorySnapshot inTwice(int total, int y) {
    MemorySnapshot memory;
    memory.frames = {FrameBox{"Loop", "twice", "Loop.java", 3, {intSlot("x", 7), intSlot("y", y)}},
                     FrameBox{"Loop", "main", "Loop.java", 12, {intSlot("total", total)}}};
    return memory;
}

/// The same program a step earlier, still in main alone.
MemorySnapshot inMain(int total) {
    MemorySnapshot memory;
    memory.frames = {FrameBox{"Loop", "main", "Loop.java", 11, {intSlot("total", total)}}};
    return memory;
}

class DebugWatches : public DebugPaneFixture {
protected:
    std::string value(int row) const {
        QTreeWidgetItem* item = pane->watches->topLevelItem(row);
        return item ? item->text(1).toStdString() : "(no row)";
    }
    bool changed(int row) const {
        QTreeWidgetItem* item = pane->watches->topLevelItem(row);
        return item && item->data(0, DebugPane::kChangedRole).toBool();
    }
};

TEST_F(DebugWatches, areWorkedOutInTheFrameChosenAndComparedWithThatFrameBefore) {
    pane->addWatch("total + 1");
    pane->addWatch("y");
    const MemorySnapshot before = inMain(14);
    const MemorySnapshot now = inTwice(14, 14);
    pane->showMemory(now, &before);
    EXPECT_EQ(value(0), "total is not defined here");
    EXPECT_EQ(value(1), "14");
    // main is the second row of the call stack, and the first frame of the step before.
    pane->showWatchesInFrame(1);
    EXPECT_EQ(value(0), "15");
    EXPECT_FALSE(changed(0)) << "main's total is what it was a step before";
    EXPECT_EQ(value(1), "y is not defined here");
    ASSERT_EQ(pane->watches->topLevelItemCount(), 2) << "a watch without meaning keeps its row";
    const MemorySnapshot later = inTwice(20, 14);
    pane->showMemory(later, &now);
    EXPECT_EQ(value(0), "21") << "the frame chosen stays for the next memory shown";
    EXPECT_TRUE(changed(0));
    pane->setWatchFrame(0);
    pane->showMemory(later, &now);
    EXPECT_EQ(value(1), "14");
    EXPECT_FALSE(changed(1));
}

TEST_F(DebugWatches, aWatchNestedAHundredThousandLevelsIsRefusedInItsRow) {
    pane->showMemory(inMain(14), nullptr);
    pane->watchEntry->setText(QString(100000, '(') + "total" + QString(100000, ')'));
    QTest::keyClick(pane->watchEntry, Qt::Key_Return);
    pane->addWatch("total");
    ASSERT_EQ(pane->watches->topLevelItemCount(), 2);
    EXPECT_EQ(value(0),
              "the watch is nested too deeply (more than 200 levels of brackets and operators)");
    EXPECT_EQ(value(1), "14") << "the other watches go on";
}

}  // namespace
