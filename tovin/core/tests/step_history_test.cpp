/*
 * Checks that a history of debugger stops gives back each kept stop as it was added, although it
 * cuts values to bounds, drops the oldest steps and shares unchanged pieces between neighbours.
 * Helpers build stops from a step number, so a test can rebuild the expected stop at any time and
 * compare it whole. Stops go in through add, which returns a running ordinal, and come out by
 * index or as the latest. Memory use is checked by comparing histories with one another, not
 * against fixed byte counts. The first half deals with value trees and frames, the second with
 * memory snapshots whose objects refer to each other by id.
 */
#include "step_history.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tovin::debug {

// Failures show a tree as its lines, one a line.
void PrintTo(const ValueTree& tree, std::ostream* out) {
    // GoogleTest finds PrintTo through the namespace of its argument, so the function must stay
    // beside ValueTree and outside the unnamed namespace. The lambda receives itself as self in
    // order to recurse, and needs its written return type because it is called before one could be
    // deduced.
    const auto print = [&](const auto& self, const std::vector<ValueNode>& nodes) -> void {
        for (const ValueNode& n : nodes) {
            *out << "\n"
                 << n.var.depth << " " << n.var.name << " " << n.var.type << " " << n.var.kind
                 << " [" << n.var.value << "] " << n.var.children;
            self(self, n.children);
        }
    };
    print(print, tree.roots);
}

namespace {

// The last argument counts an object's or array's children, but for a string it holds the full
// length once the text has been cut: "abcde" with 8 stands for a string of eight characters.
VarLine v(int depth, std::string name, std::string type, std::string kind, std::string value = "",
          std::int64_t children = 0) {
    return VarLine{depth, std::move(name), std::move(type), std::move(kind), std::move(value),
                   0,     children};
}

/// An element's name as the helper sends it: "[3]".
std::string elementName(int index) {
    std::string name = "[";
    name += std::to_string(index);
    name += ']';
    return name;
}

/// A stop in a loop at line, with a counter i and an array whose element i changes.
StopSnapshot loopStop(int i) {
    StopSnapshot stop{"step", "Sum.java", 10 + i % 3, "Sum", "main", {}, {}, {}};
    stop.frames = {Frame{0, "Sum", "add", "Sum.java", 4}, Frame{1, "Sum", "main", "Sum.java", 10}};
    std::vector<VarLine> lines = {v(0, "i", "int", "prim", std::to_string(i)),
                                  v(0, "a", "int[]", "array", "", 3)};
    for (int k = 0; k < 3; ++k)
        lines.push_back(v(1, elementName(k), "int", "prim", std::to_string(k == i % 3 ? i : 0)));
    lines.push_back(v(0, "name", "java.lang.String", "string", "caf\u00e9"));
    // The flat lines become a tree by their depth, so each element must directly follow the array
    // it belongs to.
    stop.values = buildValueTree(lines);
    return stop;
}

// The default bound is 10,000 steps, so one more drops the first. Indexes then start at the oldest
// kept step while ordinals go on: index 0 has ordinal 2 and index 5,000 has 5,002.
TEST(StepHistory, keepsTheLastStepsAndOrdinalsGoOnCounting) {
    StepHistory history;
    for (int i = 1; i <= 10'001; ++i)
        EXPECT_EQ(history.add(loopStop(i)), i);
    ASSERT_EQ(history.size(), 10'000u);
    EXPECT_EQ(history.ordinalAt(0), 2);
    EXPECT_EQ(history.latest().ordinal, 10'001);
    // The oldest kept is the second stop, as it was shown then.
    const StepRecord oldest = history.at(0);
    EXPECT_EQ(oldest.stop, loopStop(2));
    EXPECT_EQ(history.at(9'999).stop, loopStop(10'001));
    EXPECT_EQ(history.at(5'000).ordinal, 5'002);
}

// Ordinals start at 1, and a stop without frames or values must not be skipped, or later ordinals
// would no longer match the steps taken.
TEST(StepHistory, anEmptyStopIsKeptToo) {
    StepHistory history;
    const StopSnapshot bare{"main", "A.java", 1, "A", "main", {}, {}, {}};
    EXPECT_EQ(history.add(bare), 1);
    EXPECT_EQ(history.latest().stop, bare);
    EXPECT_EQ(history.latest().framesLeftOut, 0u);
}

// The lines go in, kept is what the history should hold after its cuts, and both are written flat
// and built into trees for the comparison.
struct BoundCase {
    const char* what;
    std::vector<VarLine> lines;
    std::vector<VarLine> kept;
    std::string text;  // value text of the first variable as kept
};

TEST(StepHistory, valuesAreKeptToBoundedDepthLengthAndBreadth) {
    // The numbers are 10 steps, 3 levels, 5 characters of text, 2 children and 4 frames, small
    // enough for each case to go just past one of them. Text is counted in characters, not bytes:
    // five é are kept although they take ten bytes in UTF-8. Names have a limit of their own at
    // 200, which these bounds do not set.
    const HistoryBounds bounds{10, 3, 5, 2, 4, {}};
    const BoundCase cases[] = {
        {"a long string keeps its length",
         {v(0, "s", "java.lang.String", "string", "abcdefgh")},
         {v(0, "s", "java.lang.String", "string", "abcde", 8)},
         "\"abcde\"\u2026 (8 characters)"},
        {"a string the helper cut keeps the helper's length",
         {v(0, "s", "java.lang.String", "string", "abcdefgh", 900)},
         {v(0, "s", "java.lang.String", "string", "abcde", 900)},
         "\"abcde\"\u2026 (900 characters)"},
        {"a cut never splits a character",
         {v(0, "s", "java.lang.String", "string", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9")},
         {v(0, "s", "java.lang.String", "string", "\u00e9\u00e9\u00e9\u00e9\u00e9", 6)},
         "\"\u00e9\u00e9\u00e9\u00e9\u00e9\"\u2026 (6 characters)"},
        {"a fourth level is left out, the count stays",
         {v(0, "a", "A", "object", "", 1), v(1, "b", "B", "object", "", 1),
          v(2, "c", "C", "object", "", 1), v(3, "d", "int", "prim", "4")},
         {v(0, "a", "A", "object", "", 1), v(1, "b", "B", "object", "", 1),
          v(2, "c", "C", "object", "", 1)},
         "A {b=B {c=C {\u2026}}}"},
        {"later elements are left out, the count stays",
         {v(0, "a", "int[]", "array", "", 3), v(1, "[0]", "int", "prim", "7"),
          v(1, "[1]", "int", "prim", "8"), v(1, "[2]", "int", "prim", "9")},
         {v(0, "a", "int[]", "array", "", 3), v(1, "[0]", "int", "prim", "7"),
          v(1, "[1]", "int", "prim", "8")},
         "int[3] {7, 8, \u2026}"},
        {"a freak name is cut too",
         {v(0, std::string(250, 'n'), "int", "prim", "123456")},
         {v(0, std::string(200, 'n'), "int", "prim", "12345")},
         "12345"},
    };
    // Each case gets a fresh history, so no values are shared with an earlier case.
    for (const BoundCase& c : cases) {
        StepHistory history(bounds);
        history.add(StopSnapshot{"step", "A.java", 1, "A", "m", {}, buildValueTree(c.lines), {}});
        const ValueTree kept = history.latest().stop.values;
        EXPECT_EQ(kept, buildValueTree(c.kept)) << c.what;
        // front() on an empty vector is undefined, so the test stops here if nothing was kept.
        ASSERT_FALSE(kept.roots.empty()) << c.what;
        EXPECT_EQ(valueText(kept.roots.front()), c.text) << c.what;
    }
}

// Index 0 is the innermost frame and stands first, so cutting at the end keeps the frames nearest
// to the stop. Six frames with a bound of 4 leave 0 to 3 and a count of 2 left out.
TEST(StepHistory, aDeepStackKeepsItsInnermostFrames) {
    StopSnapshot deep{"step", "R.java", 3, "R", "down", {}, {}, {}};
    for (int i = 0; i < 6; ++i)
        deep.frames.push_back(Frame{i, "R", "down", "R.java", 3});
    StepHistory history(HistoryBounds{10, 3, 200, 100, 4, {}});
    history.add(deep);
    const StepRecord kept = history.latest();
    ASSERT_EQ(kept.stop.frames.size(), 4u);
    EXPECT_EQ(kept.stop.frames.front().index, 0);
    EXPECT_EQ(kept.stop.frames.back().index, 3);
    EXPECT_EQ(kept.framesLeftOut, 2u);
}

TEST(StepHistory, memoryCountsSharedValuesOnceAndGivesBackWhatIsDropped) {
    // A history that has dropped many steps holds what a fresh one fed only its steps holds.
    const HistoryBounds small{5, 3, 200, 100, 100, {}};
    // After 40 steps with a bound of 5, steps 36 to 40 remain. Equal byte counts mean that the 35
    // dropped steps gave back their share, including pieces that later steps still use and that
    // must stay counted once.
    StepHistory longRun(small);
    for (int i = 1; i <= 40; ++i)
        longRun.add(loopStop(i));
    StepHistory fresh(small);
    for (int i = 36; i <= 40; ++i)
        fresh.add(loopStop(i));
    EXPECT_EQ(longRun.approximateBytes(), fresh.approximateBytes());

    // Unchanged variables are shared with the step before, so a repeated stop costs less.
    StopSnapshot big = loopStop(1);
    // The array has exactly as many elements as the breadth bound of 100 allows, so nothing is cut
    // and the first add carries the full cost. The second may add less than a quarter of it.
    std::vector<VarLine> lines = {v(0, "big", "int[]", "array", "", 100)};
    for (int k = 0; k < 100; ++k)
        lines.push_back(v(1, elementName(k), "int", "prim", std::to_string(k)));
    big.values = buildValueTree(lines);
    StepHistory same(small);
    same.add(big);
    const std::size_t first = same.approximateBytes();
    same.add(big);
    EXPECT_LT(same.approximateBytes() - first, first / 4);
    EXPECT_EQ(same.at(0).stop, same.at(1).stop);
}

// A reference carries an id and no text; the object itself is looked up by that id in the
// snapshot's object list.
SlotValue refTo(ObjectId id) {
    return {SlotValue::Kind::Reference, "", id};
}
// Primitives have no identity, so their id is 0, as it is for null.
SlotValue number(int n) {
    return {SlotValue::Kind::Primitive, std::to_string(n), 0};
}

/// A stop at step i of a loop over a list of two nodes that two variables of two frames both
/// reach: an array whose cell i % 40 changes, a string with its identity, a library value.
StopSnapshot memoryStop(int i) {
    // Objects 11 and 12 point at each other, so code that follows references without remembering
    // ids would never end. Object 11 is reached from node in one frame and head in the other, and
    // must come back as one object with the same id.
    StopSnapshot stop = loopStop(i);
    MemorySnapshot& memory = stop.memory;
    memory.frames = {
        {"Sum", "add", "Sum.java", 4,
         {{"i", "int", number(i)}, {"node", "Node", refTo(11)}, {"cells", "int[]", refTo(13)}}},
        {"Sum", "main", "Sum.java", 10,
         {{"head", "Node", refTo(11)},
          {"name", "java.lang.String", {SlotValue::Kind::Text, "caf\u00e9", 15}},
          {"in", "java.util.Scanner", refTo(14)},
          {"none", "Node", {SlotValue::Kind::Null, "", 0}}}}};
    HeapObject cells{13, "int[]", HeapObject::Kind::Array, "", {}, 1000, true};
    // Cell k holds k, except that cell i % 40 holds i: at step 41, cell 1 holds 41.
    for (int k = 0; k < 40; ++k)
        cells.slots.push_back({elementName(k), "int", number(k == i % 40 ? i : k)});
    // The last slot is named [999] though it is the 41st, as the array of length 1000 arrives
    // already cut. A cell must therefore be known by its name and not by its position.
    cells.slots.push_back({elementName(999), "int", number(-1)});
    memory.objects = {
        {11, "Node", HeapObject::Kind::Object, "", {{"next", "Node", refTo(12)}, {"value", "int", number(1)}}, 2, false},
        {12, "Node", HeapObject::Kind::Object, "", {{"next", "Node", refTo(11)}, {"value", "int", number(2)}}, 2, false},
        cells,
        {14, "java.util.Scanner", HeapObject::Kind::LibraryValue, "java.util.Scanner[position=0]", {}, 0, false}};
    memory.objectsLeftOut = 2;
    // Even steps alone have a returned value, so neighbours differ in whether it exists, and one
    // step's value must not show up in the next.
    if (i % 2 == 0)
        memory.returned = ReturnedValue{"twice", number(2 * i)};
    return stop;
}

// Sixty steps stay far below the bound, so none is dropped and step i is at index i - 1. The
// samples include both ends and neighbouring steps, where a piece shared wrongly would show.
TEST(StepHistory, aStepsMemoryComesBackWithItsIdentitiesAsItWas) {
    StepHistory history;
    for (int i = 1; i <= 60; ++i)
        history.add(memoryStop(i));
    // Each step as it was, though most of its pieces are shared with the steps around it.
    for (const int i : {1, 2, 30, 59, 60}) {
        const auto index = static_cast<std::size_t>(i - 1);
        EXPECT_EQ(history.at(index).stop, memoryStop(i)) << "step " << i;
        const RecordedStep recorded = history.recordedAt(index);
        EXPECT_EQ(recorded.memory, memoryStop(i).memory) << "step " << i;
        EXPECT_EQ(recorded.ordinal, i);
        EXPECT_EQ(recorded.file, "Sum.java");
        EXPECT_EQ(recorded.line, memoryStop(i).line);
        EXPECT_EQ(recorded.method, "main");
    }
    // A call puts a frame in front: the outer frame is still matched with its earlier self.
    StopSnapshot deeper = memoryStop(61);
    // The insertion moves each earlier frame one place back, so matching frames by position from
    // the front would compare different methods.
    deeper.memory.frames.insert(deeper.memory.frames.begin(),
                                FrameBox{"Sum", "twice", "Sum.java", 2, {{"x", "int", number(3)}}});
    history.add(deeper);
    EXPECT_EQ(history.latest().stop.memory, deeper.memory);
}

// The first part limits frames and objects, the second limits slots and text. Both add the same
// stop, so a difference in the result comes from the bounds alone.
TEST(StepHistory, aStepsMemoryIsKeptWithinItsBounds) {
    HistoryBounds bounds;
    bounds.frames = 1;
    // The first three numbers are two objects, three slots and four characters of text. Slots
    // limit a frame's locals as well as an object's fields.
    bounds.memory = MemoryBounds{2, 3, 4, 100};
    StepHistory history(bounds);
    StopSnapshot stop = memoryStop(2);
    // This is the frame's fourth local, so the bound of three slots leaves it out before the
    // length of its name matters.
    stop.memory.frames[0].locals.push_back({std::string(250, 'n'), "int", number(5)});
    stop.memory.returned = ReturnedValue{"name", {SlotValue::Kind::Text, "abcdefgh", 15}};
    history.add(stop);
    const MemorySnapshot kept = history.latest().stop.memory;

    ASSERT_EQ(kept.frames.size(), 1u) << "the frames' bound of the history holds";
    EXPECT_EQ(kept.frames[0].locals, (std::vector<Slot>{{"i", "int", number(2)},
                                                        {"node", "Node", refTo(11)},
                                                        {"cells", "int[]", refTo(13)}}));
    ASSERT_EQ(kept.objects.size(), 2u);
    EXPECT_EQ(kept.objects[0].id, 11);
    EXPECT_EQ(kept.objects[1].id, 12);
    EXPECT_FALSE(kept.objects[0].cut) << "two fields within three kept";
    // The helper had already left out 2, and of four objects here two are kept, which gives 4. The
    // history adds to the count it was given and does not replace it.
    EXPECT_EQ(kept.objectsLeftOut, 4) << "two left out by the helper, two by the history";
    EXPECT_EQ(kept.returned->value.text, "abcd");

    // Ten objects are now allowed, so all four are kept, while text is held to two characters: the
    // library value's summary is shortened to "ja".
    bounds.memory = MemoryBounds{10, 3, 2, 100};
    StepHistory cut(bounds);
    cut.add(stop);
    const HeapObject cells = cut.latest().stop.memory.objects.at(2);
    // Three of the 41 slots remain, but the length is still the array's real 1000, so a reader can
    // tell how much is not shown.
    EXPECT_TRUE(cells.cut);
    EXPECT_EQ(cells.length, 1000);
    EXPECT_EQ(cells.slots.size(), 3u);
    EXPECT_EQ(cut.latest().stop.memory.objects.at(3).summary, "ja");
    EXPECT_EQ(cut.latest().stop.memory.frames[0].locals.at(0).value.text, "2");
}

// The byte count has to cover frames, objects and slots too: a piece shared by several steps is
// counted once and released with the last step that uses it.
TEST(StepHistory, unchangedMemoryIsSharedAndWhatIsDroppedIsGivenBack) {
    const HistoryBounds small{5, 3, 200, 100, 100, {}};
    StepHistory longRun(small);
    for (int i = 1; i <= 40; ++i)
        longRun.add(memoryStop(i));
    StepHistory fresh(small);
    for (int i = 36; i <= 40; ++i)
        fresh.add(memoryStop(i));
    EXPECT_EQ(longRun.approximateBytes(), fresh.approximateBytes());

    // The same memory again costs a small part of what it cost the first time.
    StopSnapshot withoutValues = memoryStop(3);
    // Clearing the value tree leaves the memory snapshot as the main cost, so sharing among the
    // values cannot hide a lack of it in the memory.
    withoutValues.values = {};
    StepHistory same(small);
    same.add(withoutValues);
    const std::size_t first = same.approximateBytes();
    same.add(withoutValues);
    EXPECT_LT(same.approximateBytes() - first, first / 4);
    // A changed cell changes that step alone.
    StopSnapshot changed = withoutValues;
    // Object 2 is the array, and its cell 5 changes from 5 to -5. Since the earlier steps share
    // that array, the history must store a new piece and not alter the shared one, which the
    // comparison with step 1 checks.
    changed.memory.objects[2].slots[5].value = number(-5);
    same.add(changed);
    EXPECT_EQ(same.at(1).stop.memory, withoutValues.memory);
    EXPECT_EQ(same.at(2).stop.memory, changed.memory);
}

}  // namespace
}  // namespace tovin::debug
