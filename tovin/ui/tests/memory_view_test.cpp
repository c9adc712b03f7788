// The Memory view, the watches and "where did this come from" in the Debug pane, driven with
// hand-made stops: two variables holding one array are two arrows to one box, a changed cell
// is painted apart, "Last changed" asks for its step, looking back draws the old values in
// the same places, a watch follows the steps and its file, and the text form comes on a key.
#include "memory_view.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "debug_pane.h"
#include "debug_pane_fixture.h"

// The tests build objects' slots, a word Qt keeps as a macro; nothing here declares Qt slots.
#undef slots

using namespace tovin::debug;

namespace {

SlotValue prim(std::string text) {
    return SlotValue{SlotValue::Kind::Primitive, std::move(text), 0};
}
SlotValue ref(ObjectId id) {
    return SlotValue{SlotValue::Kind::Reference, "", id};
}

/// An array cell's name, "[k]" (built by appending, which the compiler does not misread).
std::string cellName(int k) {
    std::string name(1, '[');
    name += std::to_string(k);
    name += ']';
    return name;
}

/// A loop in main at step ordinal: i, and a and b holding one array whose cell i is i * 10.
RecordedStep loopStep(std::int64_t ordinal, int i, std::string file = "Main.java") {
    HeapObject array{10, "int[]", HeapObject::Kind::Array, "", {}, 4, false};
    for (int k = 0; k < 4; ++k)
        array.slots.push_back(Slot{cellName(k), "int", prim(std::to_string(k <= i ? k * 10 : 0))});
    MemorySnapshot memory;
    memory.frames = {FrameBox{"Main",
                              "main",
                              file,
                              10 + i,
                              {Slot{"i", "int", prim(std::to_string(i))},
                               Slot{"a", "int[]", ref(10)}, Slot{"b", "int[]", ref(10)}}}};
    memory.objects = {array};
    return RecordedStep{ordinal, file, 10 + i, "main", memory};
}

std::vector<RecordedStep> loop(int steps) {
    std::vector<RecordedStep> all;
    for (int i = 0; i < steps; ++i)
        all.push_back(loopStep(5 + i, i));
    return all;
}

QPoint centreOf(const Box& box) {
    return QPoint(box.x + box.width / 2, box.y + box.height / 2);
}

/// The middle of an arrow's longest stretch: a point on its line clear of the boxes.
QPoint middleOf(const ArrowLayout& arrow) {
    std::size_t longest = 0;
    int length = -1;
    for (std::size_t s = 0; s + 1 < arrow.path.size(); ++s) {
        const int each = std::abs(arrow.path[s + 1].x - arrow.path[s].x) +
                         std::abs(arrow.path[s + 1].y - arrow.path[s].y);
        if (each > length) {
            length = each;
            longest = s;
        }
    }
    const Point a = arrow.path.at(longest), b = arrow.path.at(longest + 1);
    return QPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

class MemoryViewTest : public DebugPaneFixture {
protected:
    MemoryViewTest() : DebugPaneFixture({1000, 700}) {}
    void SetUp() override {
        DebugPaneFixture::SetUp();
        pane->views->setCurrentIndex(1);
    }
    /// Shows the step at index of steps, with the one before it.
    void show(const std::vector<RecordedStep>& steps, std::size_t index) {
        pane->showMemory(steps[index].memory, index > 0 ? &steps[index - 1].memory : nullptr,
                         stepsOf(steps), index);
    }
    QImage picture() const { return pane->memory->grab().toImage(); }
};

TEST_F(MemoryViewTest, twoVariablesHoldingOneArrayAreTwoArrowsToOneBox) {
    const std::vector<RecordedStep> steps = loop(1);
    show(steps, 0);
    const MemoryLayout& layout = pane->memory->layout();
    ASSERT_EQ(layout.objects.size(), 1u);
    ASSERT_EQ(layout.arrows.size(), 2u);
    EXPECT_EQ(layout.arrows[0].to, layout.arrows[1].to);
    // Both are painted: the middle of each line is drawn in the text's colour, not the ground.
    const QImage image = picture();
    const QColor ground = pane->memory->palette().color(QPalette::Base);
    const qreal ratio = image.devicePixelRatio();
    for (const ArrowLayout& arrow : layout.arrows) {
        const QPoint middle = middleOf(arrow);
        bool inked = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                inked = inked || image.pixelColor((middle + QPoint(dx, dy)) * ratio) != ground;
        EXPECT_TRUE(inked) << "no line at " << middle.x() << ", " << middle.y();
    }
}

TEST_F(MemoryViewTest, aCellTheStepChangedIsPaintedApartFromTheOthers) {
    const std::vector<RecordedStep> steps = loop(3);
    show(steps, 2);
    const ObjectLayout& array = pane->memory->layout().objects.at(0);
    ASSERT_TRUE(array.cells[2].changed);
    ASSERT_FALSE(array.cells[1].changed);
    const QImage image = picture();
    const qreal ratio = image.devicePixelRatio();
    // A corner of each value cell, clear of its text.
    const auto corner = [&](const CellLayout& cell) {
        return image.pixelColor(QPoint(cell.value.x + 3, cell.value.y + 3) * ratio);
    };
    EXPECT_NE(corner(array.cells[2]), corner(array.cells[1]));
    EXPECT_EQ(corner(array.cells[1]), corner(array.cells[3]));
}

TEST_F(MemoryViewTest, lastChangedOffersTheStepAndGoesThere) {
    const std::vector<RecordedStep> steps = loop(4);
    show(steps, 3);
    QSignalSpy going(pane, &DebugPane::goToStep);
    const MemoryLayout& layout = pane->memory->layout();
    const auto offered = [&](const QPoint& at) {
        std::unique_ptr<QMenu> menu(pane->memory->menuAt(at));
        EXPECT_TRUE(menu) << "nothing offered at " << at.x() << ", " << at.y();
        return menu;
    };
    // The cell a[1] was last written by the line of step 5, when i was 0 going on to 1.
    std::unique_ptr<QMenu> cell = offered(centreOf(layout.objects[0].cells[1].value));
    ASSERT_TRUE(cell);
    ASSERT_FALSE(cell->actions().isEmpty());
    QAction* lastChanged = cell->actions().front();
    EXPECT_EQ(lastChanged->text(), "Last changed at step 5, line 10 in main");
    lastChanged->trigger();
    ASSERT_EQ(going.count(), 1);
    EXPECT_EQ(going[0][0].toLongLong(), 5);
    // The variable i, and the arrow from b, which has held the array since before step 5.
    std::unique_ptr<QMenu> variable = offered(centreOf(layout.frames[0].cells[0].value));
    ASSERT_TRUE(variable);
    EXPECT_EQ(variable->actions().front()->text(), "Last changed at step 7, line 12 in main");
    EXPECT_EQ(variable->actions().back()->text(), "Watch i");
    const ArrowLayout& arrow = layout.arrows[1];
    std::unique_ptr<QMenu> fromB = offered(middleOf(arrow));
    ASSERT_TRUE(fromB);
    EXPECT_EQ(fromB->actions().front()->text(), "Last changed before the first recorded step");
    EXPECT_FALSE(fromB->actions().front()->isEnabled());
    std::unique_ptr<QMenu> box =
        offered(QPoint(layout.objects[0].box.x + 3, layout.objects[0].box.y + 3));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->actions().front()->text(), "Made before the first recorded step");
}

TEST_F(MemoryViewTest, lookingBackDrawsTheOldValuesInTheSamePlaces) {
    const std::vector<RecordedStep> steps = loop(4);
    show(steps, 3);
    const MemoryLayout latest = pane->memory->layout();
    show(steps, 1);
    const MemoryLayout& back = pane->memory->layout();
    EXPECT_EQ(back.frames[0].cells[0].text, "1");
    EXPECT_EQ(back.objects[0].cells[3].text, "0");
    EXPECT_EQ(back.objects[0].box, latest.objects[0].box);
    EXPECT_EQ(back.frames[0].box, latest.frames[0].box);
    // "Where did this come from" answers for the step looked at.
    std::unique_ptr<QMenu> menu(pane->memory->menuAt(centreOf(back.frames[0].cells[0].value)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->actions().front()->text(), "Last changed at step 5, line 10 in main");
}

TEST_F(MemoryViewTest, aWatchFollowsTheStepsAcrossFiles) {
    const std::vector<RecordedStep> steps = loop(4);
    show(steps, 0);
    pane->watchEntry->setText("a[i] + i");
    QTest::keyClick(pane->watchEntry, Qt::Key_Return);
    pane->addWatch("total");
    ASSERT_EQ(pane->watches->topLevelItemCount(), 2);
    const auto value = [&](int row) {
        QTreeWidgetItem* item = pane->watches->topLevelItem(row);
        return item ? item->text(1).toStdString() : "(no row " + std::to_string(row) + ")";
    };
    EXPECT_EQ(value(0), "0");
    EXPECT_EQ(value(1), "total is not defined here");
    show(steps, 2);
    EXPECT_EQ(value(0), "22");
    ASSERT_EQ(pane->watches->topLevelItemCount(), 2);
    EXPECT_TRUE(pane->watches->topLevelItem(0)->data(0, DebugPane::kChangedRole).toBool());
    show(steps, 1);
    EXPECT_EQ(value(0), "11") << "looking back works the watch out at the step shown";
    // A step in another file keeps the watches, each worked out there.
    const std::vector<RecordedStep> other = {loopStep(9, 0, "Other.java")};
    show(other, 0);
    EXPECT_EQ(pane->watchList(), (QStringList{"a[i] + i", "total"}));
    EXPECT_EQ(value(1), "total is not defined here");
    show(steps, 3);
    EXPECT_EQ(pane->watchList(), (QStringList{"a[i] + i", "total"}));
    EXPECT_EQ(value(0), "33");
    ASSERT_EQ(pane->watches->topLevelItemCount(), 2);
    pane->watches->setCurrentItem(pane->watches->topLevelItem(1));
    QTest::keyClick(pane->watches, Qt::Key_Delete);
    EXPECT_EQ(pane->watchList(), (QStringList{"a[i] + i"}));
    pane->showNotDebugging();
    EXPECT_TRUE(pane->watchList().isEmpty()) << "watches last for the session";
}

TEST_F(MemoryViewTest, watchOnAVariablesMenuWatchesItsPlace) {
    pane->views->setCurrentIndex(0);
    pane->showVariables(buildValueTree({VarLine{0, "p", "Node", "object", "", 0, 1},
                                        VarLine{1, "next", "Node", "object", "", 0, 1},
                                        VarLine{2, "value", "int", "prim", "4", 0, 0}}),
                        {}, "main");
    pane->variables->expandAll();
    QTreeWidgetItem* value = pane->variables->topLevelItem(0)->child(0)->child(0);
    const QPoint at = pane->variables->visualItemRect(value).center();
    emit pane->variables->customContextMenuRequested(at);
    auto* menu = pane->variables->findChild<QMenu*>("debugVariablesMenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), "Watch p.next.value");
    menu->actions().front()->trigger();
    EXPECT_EQ(pane->watchList(), (QStringList{"p.next.value"}));
    menu->close();
}

TEST_F(MemoryViewTest, aKeyShowsTheMemoryAsTextAndBack) {
    const std::vector<RecordedStep> steps = loop(2);
    show(steps, 1);
    pane->views->setCurrentIndex(0);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keySequence(window.get(), QKeySequence(DebugPane::kMemoryAsTextKey));
    EXPECT_EQ(pane->views->currentIndex(), 1);
    EXPECT_TRUE(pane->memoryText->isVisible());
    EXPECT_TRUE(pane->memoryText->hasFocus());
    EXPECT_TRUE(pane->memoryText->toPlainText().contains(
        "a and b refer to the same int[4] {0, 10, 0, 0} (object 1)\n"))
        << pane->memoryText->toPlainText().toStdString();
    QTest::keySequence(window.get(), QKeySequence(DebugPane::kMemoryAsTextKey));
    EXPECT_FALSE(pane->memoryText->isVisible());
    EXPECT_TRUE(pane->memory->isVisible());
}

TEST_F(MemoryViewTest, aClickOnTheFoldOpensTheArray) {
    std::vector<RecordedStep> steps = loop(1);
    HeapObject& array = steps[0].memory.objects[0];
    array.slots.clear();
    array.length = 1000;
    for (int k = 0; k < 1000; ++k)
        array.slots.push_back(Slot{cellName(k), "int", prim(std::to_string(k))});
    show(steps, 0);
    const ObjectLayout& folded = pane->memory->layout().objects[0];
    ASSERT_EQ(folded.cells.size(), 11u);
    ASSERT_EQ(folded.cells[5].text, "\u2026 990 more");
    QTest::mouseClick(pane->memory, Qt::LeftButton, {}, centreOf(folded.cells[5].value));
    EXPECT_EQ(pane->memory->layout().objects[0].cells.size(), 1000u);
    EXPECT_GE(pane->memory->width(), pane->memory->layout().width);
}

// The popup goes beside the cell clicked, never over it, and a screen reader is led to its
// words: the menu is named, its first item active, and the words are said.
TEST_F(MemoryViewTest, theLastChangedPopupStandsBesideTheCellAndIsRead) {
    const std::vector<RecordedStep> steps = loop(4);
    show(steps, 3);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const MemoryLayout& layout = pane->memory->layout();
    for (const Box& clicked : {layout.objects[0].cells[1].value, layout.frames[0].cells[0].value}) {
        QTest::mouseClick(pane->memory, Qt::LeftButton, {}, centreOf(clicked));
        QMenu* menu = nullptr;
        for (int wait = 0; wait < 100 && !(menu && menu->isVisible()); ++wait) {
            menu = pane->memory->findChild<QMenu*>("debugMemoryMenu");
            QTest::qWait(20);
        }
        ASSERT_TRUE(menu && menu->isVisible()) << "no popup shown";
        const QRect cell(pane->memory->mapToGlobal(QPoint(clicked.x, clicked.y)),
                         QSize(clicked.width, clicked.height));
        EXPECT_FALSE(menu->geometry().intersects(cell)) << "the popup covers the cell clicked";
        EXPECT_EQ(menu->accessibleName(), "Where this value came from");
        ASSERT_NE(menu->activeAction(), nullptr);
        EXPECT_EQ(menu->activeAction(), menu->actions().front());
        EXPECT_FALSE(menu->activeAction()->text().contains('`'));
        menu->close();
        QTest::qWait(50);
    }
}

// Between two stops the program runs and the view is emptied; the next stop's boxes stand
// where they stood, though a frame (wider than main's) has returned.
TEST_F(MemoryViewTest, boxesKeepTheirPlacesWhenACallReturns) {
    std::vector<RecordedStep> steps = loop(2);
    steps[0].memory.frames.insert(
        steps[0].memory.frames.begin(),
        FrameBox{
            "Main", "aHelperWithALongName", "Main.java", 30, {Slot{"values", "int[]", ref(10)}}});
    show(steps, 0);
    const Box before = pane->memory->layout().objects.at(0).box;
    pane->showRunning();
    show(steps, 1);
    EXPECT_EQ(pane->memory->layout().objects.at(0).box, before);
}

// An insert that loses nodes: the lost ones are drawn one step more, greyed and marked.
TEST_F(MemoryViewTest, aLostNodeIsDrawnGreyedForOneStep) {
    const auto nodeOf = [](ObjectId id, int value, SlotValue next) {
        return HeapObject{
            id,
            "Node",
            HeapObject::Kind::Object,
            "",
            {Slot{"value", "int", prim(std::to_string(value))}, Slot{"next", "Node", next}},
            2,
            false};
    };
    const SlotValue none{SlotValue::Kind::Null, "", 0};
    MemorySnapshot first;
    first.frames = {FrameBox{"Main", "main", "Main.java", 5, {Slot{"head", "Node", ref(1)}}}};
    first.objects = {nodeOf(1, 1, ref(2)), nodeOf(2, 2, none)};
    MemorySnapshot second = first;
    second.objects = {nodeOf(1, 1, ref(3)), nodeOf(3, 3, none)};
    const std::vector<RecordedStep> steps = {RecordedStep{1, "Main.java", 5, "main", first},
                                             RecordedStep{2, "Main.java", 6, "main", second}};
    show(steps, 0);
    pane->showRunning();
    show(steps, 1);
    const MemoryLayout& layout = pane->memory->layout();
    const auto lost = std::find_if(layout.objects.begin(), layout.objects.end(),
                                   [](const ObjectLayout& o) { return o.id == 2; });
    ASSERT_NE(lost, layout.objects.end()) << "the lost node is not drawn";
    EXPECT_TRUE(lost->gone);
    EXPECT_EQ(lost->title, "Node: no longer reachable");
    // Its frame is painted in the faint colour, not the text's.
    const QImage image = picture();
    const qreal ratio = image.devicePixelRatio();
    const QColor ink = pane->memory->palette().color(QPalette::Text);
    const QColor edge = image.pixelColor(QPoint(lost->box.x, lost->box.y + 1) * ratio);
    EXPECT_NE(edge, ink);
    EXPECT_EQ(
        image.pixelColor(QPoint(layout.objects[0].box.x, layout.objects[0].box.y + 1) * ratio),
        ink);
}

}  // namespace
