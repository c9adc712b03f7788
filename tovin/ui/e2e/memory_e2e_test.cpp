// The Memory view in a real session on the real JDK: two variables holding one array are two
// arrows to one box, the cell a step wrote is marked and its "Last changed" leads back to the
// line that wrote it, looking back draws the value before, and a watch follows a loop; an
// insert that loses nodes shows them greyed for one step, and a returning call moves no box.

#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>

#include "code_editor.h"
#include "debug_pane.h"
#include "debug_session.h"
#include "memory_measure.h"
#include "memory_view.h"
#include "toolchain_fixture.h"

// After Qt's headers: Qt's "slots" macro would take the model's field of that name.
#undef slots

namespace {

using namespace tovin::debug;

const std::string kAlias =
    "public class Alias {\n"
    "    public static void main(String[] args) {\n"
    "        int[] a = {1, 2, 3, 4};\n"                 // 3
    "        int[] b = a;\n"                            // 4
    "        b[0] = 9;\n"                               // 5
    "        int[] marks = {50, 60, 70};\n"             // 6
    "        int total = 0;\n"                          // 7
    "        for (int i = 0; i < marks.length; i++)\n"  // 8
    "            total += marks[i];\n"                  // 9
    "        System.out.println(a[0] + total);\n"       // 10
    "    }\n"
    "}\n";
constexpr int kFirstLine = 3;
constexpr int kWriteLine = 5;
constexpr int kPrintLine = 10;

class MemoryEndToEnd : public ToolchainEndToEnd {
protected:
    DebugPane& pane() { return form->debugger().pane(); }
    const MemoryLayout& layout() { return pane().memory->layout(); }

    /// Runs the session, calling atStop at each stop until it says to stop stepping.
    void debugUntil(const std::function<bool()>& atStop) {
        auto watchdog = std::make_shared<QTimer>();
        watchdog->setSingleShot(true);
        watchdog->setInterval(60000);
        QObject::connect(watchdog.get(), &QTimer::timeout, [this] {
            ADD_FAILURE() << "no stop came in time";
            form->debugger().stop();
        });
        const auto connection =
            QObject::connect(&form->debugger(), &DebugSession::stopShown, [&, watchdog] {
                QTimer::singleShot(0, [&, watchdog] {
                    watchdog->start();
                    if (atStop())
                        form->debugControls.StepOverItem->trigger();
                    else
                        form->debugger().stop();
                });
            });
        watchdog->start();
        form->debugControls.DebugButton->click();
        watchdog->stop();
        QObject::disconnect(connection);
    }

    /// The value text of the array's cell [index] as drawn.
    std::string cellText(ObjectId array, std::size_t index) {
        for (const ObjectLayout& object : layout().objects)
            if (object.id == array && index < object.cells.size())
                return object.cells[index].text;
        return "(no such cell)";
    }

    std::string watchValue() {
        QTreeWidget* watches = pane().watches;
        return watches->topLevelItemCount() > 0 ? watches->topLevelItem(0)->text(1).toStdString()
                                                : std::string();
    }
};

TEST_F(MemoryEndToEnd, anAliasedArrayIsOneBoxAndItsChangeLeadsBackToItsLine) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Alias", kAlias));
    form->EditWin->toggleBreakpoint(kFirstLine);
    bool sawAliasing = false;
    std::string lastChangedText, backCell, changedCellBefore;
    int lineAfterGoing = 0;
    bool cellMarked = false;
    std::vector<std::string> watchSeen;
    debugUntil([&] {
        const int line = form->EditWin->stopLine();
        if (line == kFirstLine)
            pane().addWatch("total / marks.length");
        if (line == kWriteLine + 1 && !sawAliasing) {
            const MemoryLayout& drawn = layout();
            // a and b: the arrows from their cells end at one box.
            std::map<std::string, ObjectId> targetOf;
            for (const ArrowLayout& arrow : drawn.arrows)
                if (arrow.fromObject == 0 && arrow.fromFrame < drawn.frames.size() &&
                    arrow.cell < drawn.frames[arrow.fromFrame].cells.size())
                    targetOf[drawn.frames[arrow.fromFrame].cells[arrow.cell].name] = arrow.target;
            if (!targetOf.contains("a") || !targetOf.contains("b"))
                return false;
            sawAliasing = targetOf["a"] == targetOf["b"];
            const ObjectId array = targetOf["a"];
            for (const ObjectLayout& object : drawn.objects)
                if (object.id == array && object.cells.size() > 1)
                    cellMarked = object.cells[0].changed && !object.cells[1].changed;
            // "Last changed" on the written cell goes back to the step of its line.
            // Going there draws another step: the layout read above is not kept across it.
            QPoint cellCentre;
            for (const ObjectLayout& object : drawn.objects)
                if (object.id == array && !object.cells.empty()) {
                    const Box& value = object.cells[0].value;
                    cellCentre = QPoint(value.x + value.width / 2, value.y + value.height / 2);
                }
            std::unique_ptr<QMenu> menu(pane().memory->menuAt(cellCentre));
            if (!menu || menu->actions().isEmpty())
                return false;
            lastChangedText = menu->actions().front()->text().toStdString();
            menu->actions().front()->trigger();
            lineAfterGoing = form->EditWin->stopLine();
            backCell = cellText(array, 0);
            // Back to the newest step to go on.
            pane().lookBack->setValue(pane().lookBack->maximum());
            changedCellBefore = cellText(array, 0);
        }
        if (line == kWriteLine + 4 || line == kPrintLine)
            watchSeen.push_back(watchValue());
        return line != kPrintLine;
    });
    EXPECT_TRUE(sawAliasing) << "a and b should be two arrows to one box";
    EXPECT_TRUE(cellMarked) << "the cell the step wrote should be marked, and only it";
    EXPECT_EQ(lastChangedText.rfind("Last changed at step ", 0), 0u) << lastChangedText;
    EXPECT_NE(lastChangedText.find("line 5 in main"), std::string::npos) << lastChangedText;
    EXPECT_EQ(lineAfterGoing, kWriteLine) << "going there shows the line that wrote it";
    EXPECT_EQ(backCell, "1") << "looking back draws the value before the change";
    EXPECT_EQ(changedCellBefore, "9");
    // total / marks.length at each stop on the loop's body, then at the print: 0, 16, 36, 60.
    ASSERT_GE(watchSeen.size(), 3u);
    EXPECT_EQ(watchSeen.front(), "0");
    EXPECT_EQ(watchSeen.back(), "60");
    EXPECT_TRUE(std::is_sorted(watchSeen.begin(), watchSeen.end(), [](auto& x, auto& y) {
        return std::stoi(x) < std::stoi(y);
    })) << "the watch follows the loop";
}

const std::string kLost =
    "public class Lost {\n"
    "    static class Node {\n"
    "        int value;\n"
    "        Node next;\n"
    "        Node(int value, Node next) { this.value = value; this.next = next; }\n"
    "    }\n"
    "    static Node insertAfter(Node head, int at, int value) {\n"
    "        Node p = head;\n"
    "        while (p.value != at) p = p.next;\n"
    "        p.next = new Node(value, null);\n"  // 10: loses the nodes after p
    "        return head;\n"                     // 11
    "    }\n"
    "    public static void main(String[] args) {\n"
    "        Node head = null;\n"
    "        for (int i = 5; i >= 1; i--) head = new Node(i, head);\n"
    "        head = insertAfter(head, 2, 99);\n"  // 16
    "        System.out.println(head.next.next.value);\n"
    "    }\n"
    "}\n";
constexpr int kLosingLine = 10;
constexpr int kReturnLine = 11;

TEST_F(MemoryEndToEnd, nodesAnInsertLosesAreSeenGreyedForOneStep) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Lost", kLost));
    form->EditWin->toggleBreakpoint(kLosingLine);
    std::vector<std::string> lostTitles;
    std::size_t goneAfter = 99, crossings = 99;
    std::map<ObjectId, Box> inCall, afterReturn;
    const auto nodes = [&] {
        std::map<ObjectId, Box> boxes;
        for (const ObjectLayout& object : layout().objects)
            if (!object.gone)
                boxes.emplace(object.id, object.box);
        return boxes;
    };
    int stops = 0;
    debugUntil([&] {
        const int line = form->EditWin->stopLine();
        ++stops;
        if (line == kReturnLine) {
            for (const ObjectLayout& object : layout().objects)
                if (object.gone)
                    lostTitles.push_back(object.title);
            crossings = crossingsOf(layout()).size();
            inCall = nodes();
        } else if (!lostTitles.empty()) {
            goneAfter = static_cast<std::size_t>(
                std::count_if(layout().objects.begin(), layout().objects.end(),
                              [](const ObjectLayout& o) { return o.gone; }));
            afterReturn = nodes();
            return false;
        }
        return stops < 6;
    });
    // Nodes 3, 4 and 5 were reachable through node 2's next until the line wrote it.
    EXPECT_EQ(lostTitles, std::vector<std::string>(3, "Node: no longer reachable"));
    EXPECT_EQ(crossings, 0u);
    EXPECT_EQ(goneAfter, 0u) << "the lost nodes are drawn for one step only";
    ASSERT_FALSE(afterReturn.empty());
    for (const auto& [id, box] : afterReturn)
        if (inCall.contains(id)) {
            EXPECT_EQ(box, inCall[id]) << "object " << id << " moved when the call returned";
        }
}

}  // namespace
