/*
 * Hand-made memory snapshots are laid out by layoutMemory, and the boxes, cells and arrows it
 * returns are checked by place, text and identity. A first stop passes null for the two middle
 * arguments. A later stop passes the snapshot before it together with the layout made from that
 * snapshot, so layouts must be made in step order; from these two come the change marks, the
 * steady places and the greyed lost objects. Tests find a box by object id through boxOf, since
 * the order of the boxes is not what they check.
 */
#include "memory_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "memory_fixtures.h"
#include "memory_measure.h"
#include "memory_structures.h"

namespace tovin::debug {

// Google Test finds PrintTo through the namespace of the argument's type, so this stands outside
// the unnamed namespace below, where that lookup would miss it.
void PrintTo(const Box& b, std::ostream* out) {
    *out << "(" << b.x << ", " << b.y << ") " << b.width << "x" << b.height;
}
void PrintTo(const Point& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}

namespace {

using namespace fixtures;

MemorySnapshot oneFrame(std::vector<Slot> locals, std::vector<HeapObject> objects = {}) {
    MemorySnapshot memory;
    memory.frames = {frame("main", 7, std::move(locals))};
    memory.objects = std::move(objects);
    return memory;
}

// The reference points into layout.objects, so the layout must outlive it. One test also takes the
// element's address to work out its index.
const ObjectLayout& boxOf(const MemoryLayout& layout, ObjectId id) {
    const auto found = std::find_if(layout.objects.begin(), layout.objects.end(),
                                    [id](const ObjectLayout& o) { return o.id == id; });
    EXPECT_NE(found, layout.objects.end()) << "no box for object " << id;
    return *found;
}

std::vector<std::string> cellNames(const ObjectLayout& object) {
    std::vector<std::string> names;
    for (const CellLayout& c : object.cells)
        names.push_back(c.kind == CellLayout::Kind::Fold ? c.text : c.name);
    return names;
}

/// The boxes' places, by identity, and the frames' boxes.
std::vector<std::pair<ObjectId, Box>> places(const MemoryLayout& layout) {
    std::vector<std::pair<ObjectId, Box>> boxes;
    // Width and height are set to 0 so that comparing two of these boxes compares the top left
    // corners alone; a box may grow without having moved.
    for (const ObjectLayout& o : layout.objects)
        boxes.emplace_back(o.id, Box{o.box.x, o.box.y, 0, 0});
    // Frames get negative keys, -1 for the bottom one, -2 for the next, which keeps them apart
    // from the positive object ids. Counting from the bottom lets main keep its key when a call is
    // put on top.
    for (const FrameLayout& f : layout.frames)
        boxes.emplace_back(-static_cast<ObjectId>(f.fromBottom) - 1, Box{f.box.x, f.box.y, 0, 0});
    // Sorted by key, so the order in which the layout lists its boxes does not matter.
    std::sort(boxes.begin(), boxes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return boxes;
}

TEST(MemoryLayout, twoReferencesToOneObjectAreTwoArrowsToOneBox) {
    const MemoryLayout layout = layoutMemory(
        oneFrame(
            {slot("a", "int[]", ref(10)), slot("b", "int[]", ref(10)), slot("n", "int", prim("4"))},
            {intArray(10, {9, 2, 3, 4})}),
        nullptr, nullptr, {});
    ASSERT_EQ(layout.objects.size(), 1u);
    // a and b each give an arrow; n holds a number and gives none.
    ASSERT_EQ(layout.arrows.size(), 2u);
    const Box& box = layout.objects[0].box;
    for (const ArrowLayout& arrow : layout.arrows) {
        EXPECT_EQ(arrow.target, 10);
        EXPECT_EQ(arrow.to, (Point{box.x, box.y + 9})) << "the arrow ends at the box's left edge";
        // arrow.cell is the index of the cell the arrow leaves, and the arrow starts at the middle
        // of that cell's value.
        EXPECT_EQ(arrow.from, layout.frames[0].cells[arrow.cell].value.centre());
    }
    // Without this, two arrows out of the same variable would pass.
    EXPECT_NE(layout.arrows[0].cell, layout.arrows[1].cell);
}

struct CellCase {
    const char* what;
    SlotValue value;
    bool stringsAsObjects;
    CellLayout::Kind kind;
    const char* text;
    // Counts the boxes of the whole layout, not just those the cell leads to. Node 20 is drawn in
    // every case, even when x does not refer to it; the String 31 joins it when strings are
    // objects.
    std::size_t boxes;
};

void PrintTo(const CellCase& c, std::ostream* out) {
    *out << c.what;
}

class CellShows : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellShows, itsValueOrAnArrow) {
    const CellCase& c = GetParam();
    // The text value with id 30 has no object in this memory. Shown as an object it still gets a
    // box made for it, which is why that case counts 3: node 20, String 31 and 30.
    MemorySnapshot memory = oneFrame(
        {slot("x", "Object", c.value)},
        {node(20, 1, null()),
         HeapObject{31, "java.lang.String", HeapObject::Kind::String, "as object", {}, 0, false}});
    LayoutOptions options;
    options.stringsAsObjects = c.stringsAsObjects;
    const MemoryLayout layout = layoutMemory(memory, nullptr, nullptr, options);
    const CellLayout& cell = layout.frames[0].cells[0];
    EXPECT_EQ(cell.kind, c.kind);
    EXPECT_EQ(cell.text, c.text);
    EXPECT_EQ(layout.objects.size(), c.boxes);
    // The one node's next is null, so an arrow can come from x alone.
    EXPECT_EQ(layout.arrows.size() > 0, c.kind == CellLayout::Kind::Reference);
}

// Strings shown as values are quoted and their inner quotes escaped. Reference 99 names an object
// the memory does not hold, so its cell shows "?" and gets no arrow.
INSTANTIATE_TEST_SUITE_P(
    Values, CellShows,
    ::testing::Values(
        CellCase{"a number", prim("85"), false, CellLayout::Kind::Value, "85", 1},
        CellCase{"null, drawn as such", null(), false, CellLayout::Kind::Null, "null", 1},
        CellCase{"a string as a value", text("Ada \"L\"", 30), false, CellLayout::Kind::Value,
                 "\"Ada \\\"L\\\"\"", 1},
        CellCase{"a string as an object", text("Ada", 30), true, CellLayout::Kind::Reference, "",
                 3},
        CellCase{"a string object shown as a value", ref(31), false, CellLayout::Kind::Value,
                 "\"as object\"", 1},
        CellCase{"a string object as an object", ref(31), true, CellLayout::Kind::Reference, "", 2},
        CellCase{"an object", ref(20), false, CellLayout::Kind::Reference, "", 1},
        CellCase{"an object not kept", ref(99), false, CellLayout::Kind::NotRecorded, "?", 1},
        CellCase{"a value not recorded", SlotValue{}, false, CellLayout::Kind::NotRecorded, "?",
                 1}));

TEST(MemoryLayout, anArrayIsARowOfCellsWithIndicesAndALongOneFolds) {
    std::vector<int> thousand(1000);
    // Every value is twice its index, so a cell's text tells which element it is.
    for (int i = 0; i < 1000; ++i)
        thousand[static_cast<std::size_t>(i)] = i * 2;
    const MemorySnapshot memory =
        oneFrame({slot("a", "int[]", ref(10)), slot("t", "int[]", ref(11))},
                 {intArray(10, {9, 2, 3, 4}), intArray(11, thousand)});
    const MemoryLayout layout = layoutMemory(memory, nullptr, nullptr, {});
    const ObjectLayout& small = boxOf(layout, 10);
    EXPECT_TRUE(small.cellsInARow);
    EXPECT_EQ(small.title, "int[4]");
    EXPECT_EQ(cellNames(small), (std::vector<std::string>{"[0]", "[1]", "[2]", "[3]"}));
    // Neighbouring cells touch: each starts exactly where the one before it ends, and all stand at
    // one height.
    for (std::size_t i = 1; i < small.cells.size(); ++i) {
        EXPECT_EQ(small.cells[i].value.y, small.cells[0].value.y);
        EXPECT_EQ(small.cells[i].value.x, small.cells[i - 1].value.right());
        EXPECT_LT(small.cells[i].label.y, small.cells[i].value.y) << "the index is above the value";
    }
    // A long array keeps its first five and last five cells, so 1000 - 10 = 990 are folded into
    // cell 5. Cell 6 is then element 995, with the value 1990.
    const ObjectLayout& folded = boxOf(layout, 11);
    EXPECT_EQ(cellNames(folded),
              (std::vector<std::string>{"[0]", "[1]", "[2]", "[3]", "[4]", "\u2026 990 more",
                                        "[995]", "[996]", "[997]", "[998]", "[999]"}));
    EXPECT_TRUE(folded.cells[5].opens);
    EXPECT_EQ(folded.cells[6].text, "1990");

    LayoutOptions opened;
    // An array is opened by its object id, so array 10 would not be affected.
    opened.openedArrays = {11};
    EXPECT_EQ(boxOf(layoutMemory(memory, nullptr, nullptr, opened), 11).cells.size(), 1000u);
}

TEST(MemoryLayout, cellsTheHistoryDidNotKeepFoldWithoutOpening) {
    HeapObject kept = intArray(10, {1, 2, 3});
    // Four cells were kept, 0 to 2 and 999, out of a length of 1000, which leaves the 996 in the
    // fold's text. The gap is found from the slot names and the length.
    kept.slots.push_back(slot("[999]", "int", prim("7")));
    kept.length = 1000;
    kept.cut = true;
    LayoutOptions opened;
    // The array is asked to be opened, yet the fold stays and its opens flag is false, because
    // there are no values to show in its place.
    opened.openedArrays = {10};
    const MemoryLayout layout =
        layoutMemory(oneFrame({slot("a", "int[]", ref(10))}, {kept}), nullptr, nullptr, opened);
    const ObjectLayout& array = boxOf(layout, 10);
    EXPECT_EQ(cellNames(array),
              (std::vector<std::string>{"[0]", "[1]", "[2]", "\u2026 996 more", "[999]"}));
    EXPECT_FALSE(array.cells[3].opens);
}

TEST(MemoryLayout, linkedNodesLieInARowAndATreeBranchesDown) {
    // lone -> a node alone; p -> 1 -> 2 -> 3; q -> a tree 5 with children 6 and 7.
    const HeapObject tree =
        treeNode(5, {slot("left", "Tree", ref(6)), slot("right", "Tree", ref(7))});
    const HeapObject leaf6 = treeNode(6, {slot("left", "Tree", null())});
    const HeapObject leaf7 = treeNode(7, {slot("left", "Tree", null())});
    const MemoryLayout layout = layoutMemory(
        oneFrame(
            {slot("lone", "Node", ref(9)), slot("p", "Node", ref(1)), slot("q", "Tree", ref(5))},
            {node(9, 0, null()), node(1, 1, ref(2)), node(2, 2, ref(3)), node(3, 3, null()), tree,
             leaf6, leaf7}),
        nullptr, nullptr, {});
    // Places are compared as column and row numbers first; the pixel checks below then tie those
    // numbers to the boxes.
    const auto place = [&](ObjectId id) {
        return std::make_pair(boxOf(layout, id).column, boxOf(layout, id).row);
    };
    // Each variable's structure starts at column 0 on a row of its own, in the order of the
    // variables: lone on row 0, the list on row 1, the tree on row 2.
    EXPECT_EQ(place(9), std::make_pair(0, 0));
    for (ObjectId id : {1, 2, 3}) {
        // The list runs to the right by one column a node, so node 3 is at column 2.
        EXPECT_EQ(place(id), std::make_pair(static_cast<int>(id) - 1, 1)) << id;
        EXPECT_EQ(boxOf(layout, id).box.y, boxOf(layout, 1).box.y);
    }
    EXPECT_LT(boxOf(layout, 1).box.right(), boxOf(layout, 2).box.x);
    EXPECT_EQ(place(5), std::make_pair(0, 2));
    // The first child shares its parent's row one column to the right, and the second takes the
    // row under it.
    EXPECT_EQ(place(6), std::make_pair(1, 2));
    EXPECT_EQ(place(7), std::make_pair(1, 3));
    EXPECT_GE(boxOf(layout, 5).box.y, boxOf(layout, 1).box.bottom());
    EXPECT_EQ(boxOf(layout, 6).box.x, boxOf(layout, 7).box.x) << "children stand one under another";
    EXPECT_GT(boxOf(layout, 6).box.x, boxOf(layout, 5).box.right());
}

TEST(MemoryLayout, theJavaShellsFrameHasNoLine) {
    MemorySnapshot memory;
    memory.frames = {FrameBox{"", "Java Shell", "", 0, {slot("list", "Node", ref(1))}}};
    memory.objects = {node(1, 4, null())};
    const MemoryLayout layout = layoutMemory(memory, nullptr, nullptr, {});
    ASSERT_EQ(layout.frames.size(), 1u);
    EXPECT_EQ(layout.frames[0].title, "Java Shell");
}

TEST(MemoryLayout, framesStandMainFirstAndLeftOfTheObjects) {
    MemorySnapshot memory = oneFrame({slot("p", "Node", ref(1))}, {node(1, 4, null())});
    // A snapshot lists the innermost call first, so the new call goes to the front. The layout
    // turns this round, which is why its second frame has snapshotIndex 0.
    memory.frames.insert(
        memory.frames.begin(),
        FrameBox{"Helper", "sum", "Helper.java", 3, {slot("k", "int", prim("2"))}});
    const MemoryLayout layout = layoutMemory(memory, nullptr, nullptr, {});
    ASSERT_EQ(layout.frames.size(), 2u);
    EXPECT_EQ(layout.frames[0].title, "main (line 7)");
    // The class is put before the method for Helper but left out for Main.
    EXPECT_EQ(layout.frames[1].title, "Helper.sum (line 3)");
    EXPECT_EQ(layout.frames[1].snapshotIndex, 0u);
    EXPECT_GT(layout.frames[1].box.y, layout.frames[0].box.bottom());
    EXPECT_GT(layout.objects[0].box.x, layout.frames[0].box.right());
    // The layout's width and height must take in its last boxes, on the right for objects and at
    // the bottom for frames.
    EXPECT_LE(layout.objects[0].box.right(), layout.width);
    EXPECT_LE(layout.frames[1].box.bottom(), layout.height);
}

/// A loop's two steps: the list 1 -> 2 and an array; step 2 changes what the case says.
struct StepCase {
    const char* what;
    // A plain function pointer, so the lambdas in the cases cannot capture anything.
    void (*change)(MemorySnapshot&);
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.what;
}

// The cases below change this memory by index: objects 0, 1 and 2 are node 1, node 2 and the
// array; locals 0, 1 and 2 are i, p and a.
MemorySnapshot listAndArray() {
    MemorySnapshot memory = oneFrame(
        {slot("i", "int", prim("1")), slot("p", "Node", ref(1)), slot("a", "int[]", ref(10))},
        {node(1, 1, ref(2)), node(2, 2, null()), intArray(10, {5, 6, 7})});
    // Node 1 starts with a long value so that one case can make it short: its box must not let
    // node 2 slide to the left.
    memory.objects[0].slots[0].value = prim("1234567890123");
    return memory;
}

class NextStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(NextStep, movesNoBoxThatWasThere) {
    const MemorySnapshot first = listAndArray();
    MemorySnapshot second = first;
    GetParam().change(second);
    const MemoryLayout before = layoutMemory(first, nullptr, nullptr, {});
    // The second layout needs both the first snapshot and its layout; given null for them, it
    // would be laid out afresh.
    const MemoryLayout after = layoutMemory(second, &first, &before, {});
    const auto now = places(after);
    for (const auto& [id, box] : places(before)) {
        const auto kept = std::find_if(now.begin(), now.end(),
                                       [id](const auto& each) { return each.first == id; });
        // A box that is no longer there is passed over, and one that is new is not looked at. What
        // is checked is that boxes present in both steps keep their corner.
        if (kept != now.end()) {
            EXPECT_EQ(kept->second, box) << "box " << id << " moved";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NextStep,
    ::testing::Values(
        StepCase{"a counter grows long",
                 [](MemorySnapshot& m) { m.frames[0].locals[0].value = prim("123456789"); }},
        StepCase{"a long value grows short",
                 [](MemorySnapshot& m) { m.objects[0].slots[0].value = prim("1"); }},
        StepCase{"a cell grows long",
                 [](MemorySnapshot& m) { m.objects[2].slots[0].value = prim("-2147483648"); }},
        StepCase{"a node is put in front",
                 [](MemorySnapshot& m) {
                     // The new node points to the old first one, and p is then set to it, so old
                     // node 1 is no longer the start of the list but must still stay where it was.
                     m.objects.insert(m.objects.begin(), node(3, 0, ref(1)));
                     m.frames[0].locals[1].value = ref(3);
                 }},
        StepCase{"a call begins",
                 [](MemorySnapshot& m) {
                     // The call goes in front of main in the snapshot, yet main's place must hold,
                     // since its key counts from the bottom.
                     m.frames.insert(m.frames.begin(),
                                     frame("add", 2, {slot("k", "int", prim("9"))}));
                 }},
        StepCase{"the last node goes", [](MemorySnapshot& m) {
                     // Node 2 is erased first; node 1 is still object 0 afterwards, and its next
                     // is cleared so that it refers to nothing missing.
                     m.objects.erase(m.objects.begin() + 1);
                     m.objects[0].slots[1].value = null();
                 }}));

TEST(MemoryLayout, whatChangedSinceTheStepBeforeIsMarked) {
    const MemorySnapshot first = listAndArray();
    MemorySnapshot second = first;
    second.frames[0].locals[0].value = prim("2");  // i changes
    // Marks come from comparing values, not from knowing about writes: a[1] was 6 and stays 6, so
    // it is not marked.
    second.objects[2].slots[1].value = prim("6");  // a[1] written with the same value
    second.objects[2].slots[2].value = prim("8");  // a[2] changes
    // Slot 1 of a node is its next. Node 2 itself is old, so its cell is marked while its box is
    // not new.
    second.objects[1].slots[1].value = ref(3);     // node 2 gets a next, a new node
    second.objects.push_back(node(3, 3, null()));
    const MemoryLayout before = layoutMemory(first, nullptr, nullptr, {});
    const MemoryLayout after = layoutMemory(second, &first, &before, {});
    const auto changed = [](const std::vector<CellLayout>& cells) {
        std::vector<bool> marks;
        for (const CellLayout& c : cells)
            marks.push_back(c.changed);
        return marks;
    };
    EXPECT_EQ(changed(after.frames[0].cells), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(changed(boxOf(after, 10).cells), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(changed(boxOf(after, 2).cells), (std::vector<bool>{false, true}));
    EXPECT_TRUE(boxOf(after, 3).isNew);
    EXPECT_FALSE(boxOf(after, 2).isNew);
    // The one changed arrow is the one from node 2 to node 3. The arrows of p, a and node 1 go
    // where they went before.
    EXPECT_EQ(std::count_if(after.arrows.begin(), after.arrows.end(),
                            [](const ArrowLayout& a) { return a.changed; }),
              1);
    for (const FrameLayout& f : before.frames)
        for (const CellLayout& c : f.cells)
            EXPECT_FALSE(c.changed) << "the first stop has nothing to compare with";
}

TEST(MemoryLayout, moreThanTheMostObjectsAreSummarisedByType) {
    // A list of 250 nodes and 30 strings as objects: the first 200 drawn, the rest counted.
    MemorySnapshot memory = oneFrame({slot("head", "Node", ref(1))});
    // Each node refers to the next, and the last, node 250, to null.
    for (ObjectId id = 1; id <= 250; ++id)
        memory.objects.push_back(node(id, static_cast<int>(id), id < 250 ? ref(id + 1) : null()));
    for (ObjectId id = 1000; id < 1030; ++id)
        memory.objects.push_back(HeapObject{
            id, "java.lang.StringBuilder", HeapObject::Kind::LibraryValue, "x", {}, 0, false});
    // Objects the snapshot itself left out are reported apart, as notKept, and are not added to
    // the counts by type.
    memory.objectsLeftOut = 12;
    LayoutOptions opened;
    // Without this the chain would be folded into a few boxes, and the limit of 200 would not be
    // reached.
    opened.openedArrays = {1};  // the chain's fold opened
    const MemoryLayout layout = layoutMemory(memory, nullptr, nullptr, opened);
    EXPECT_EQ(layout.objects.size(), 200u);
    ASSERT_TRUE(layout.summary);
    // 250 + 30 objects less the 200 drawn leaves 80: nodes 201 to 250 and all the StringBuilders.
    // Types are named without their package.
    EXPECT_EQ(layout.summary->countsByType, (std::vector<std::pair<std::string, std::int64_t>>{
                                                {"Node", 50}, {"StringBuilder", 30}}));
    EXPECT_EQ(layout.summary->notKept, 12);
    const auto toSummary = std::find_if(layout.arrows.begin(), layout.arrows.end(),
                                        [](const ArrowLayout& a) { return a.toSummary; });
    ASSERT_NE(toSummary, layout.arrows.end());
    // Node 200's next is node 201, which has no box, so the arrow ends at the summary instead.
    EXPECT_EQ(toSummary->fromObject, 200) << "the last node drawn points on into the summary";
}

TEST(MemoryLayout, theJavaSystemsObjectsShowTheirContentsOrTheirText) {
    HeapObject list{40,
                    "java.util.ArrayList",
                    HeapObject::Kind::Contents,
                    "",
                    {slot("[0]", "Integer", prim("3")), slot("[1]", "Integer", prim("5"))},
                    2,
                    false};
    HeapObject date{41,
                    "java.time.LocalDate",
                    HeapObject::Kind::LibraryValue,
                    "2024-01-05 and a very long text that goes on and on and on",
                    {},
                    0,
                    false};
    const MemoryLayout layout = layoutMemory(
        oneFrame({slot("xs", "java.util.List", ref(40)), slot("d", "java.time.LocalDate", ref(41))},
                 {list, date}),
        nullptr, nullptr, {});
    // The number in the title is the object's length, and the cells are its elements rather than
    // the fields of the Java class.
    EXPECT_EQ(boxOf(layout, 40).title, "ArrayList (2)");
    EXPECT_EQ(cellNames(boxOf(layout, 40)), (std::vector<std::string>{"[0]", "[1]"}));
    EXPECT_EQ(boxOf(layout, 41).title, "LocalDate");
    // A long text is cut to 40 characters: the first 39 and the ellipsis.
    EXPECT_EQ(boxOf(layout, 41).cells.at(0).text, "2024-01-05 and a very long text that go\u2026");
}

// A nested class of the student's reads by the name written in the source, as in the Variables.
TEST(MemoryLayout, aNestedClassIsTitledByItsOwnName) {
    const MemoryLayout layout = layoutMemory(
        oneFrame({slot("head", "Chain$Node", ref(1)), slot("nodes", "Chain$Node[]", ref(2))},
                 {HeapObject{1,
                             "Chain$Node",
                             HeapObject::Kind::Object,
                             "",
                             {slot("value", "int", prim("1"))},
                             1,
                             false},
                  HeapObject{2,
                             "Chain$Node[]",
                             HeapObject::Kind::Array,
                             "",
                             {slot("[0]", "Chain$Node", ref(1))},
                             1,
                             false}}),
        nullptr, nullptr, {});
    // The part up to the '$' is dropped. The array's title does the same and then puts its length
    // between the brackets, giving "Node[1]".
    EXPECT_EQ(boxOf(layout, 1).title, "Node");
    EXPECT_EQ(boxOf(layout, 2).title, "Node[1]");
}

TEST(MemoryLayout, aClickFindsTheCellTheBoxOrTheArrowUnderIt) {
    const MemoryLayout layout = layoutMemory(listAndArray(), nullptr, nullptr, {});
    const CellLayout& i = layout.frames[0].cells[0];
    EXPECT_EQ(hitTest(layout, i.value.centre()),
              (LayoutHit{LayoutHit::Kind::FrameCell, 0, 0, 0, 0}));
    // The name beside a value counts as the same cell as the value.
    EXPECT_EQ(hitTest(layout, i.label.centre()),
              (LayoutHit{LayoutHit::Kind::FrameCell, 0, 0, 0, 0}));
    const ObjectLayout& array = boxOf(layout, 10);
    // A hit gives the object's position in layout.objects, not its id. The subtraction works
    // because boxOf returns a reference to the element itself.
    const std::size_t arrayIndex = static_cast<std::size_t>(&array - layout.objects.data());
    EXPECT_EQ(hitTest(layout, array.cells[2].value.centre()),
              (LayoutHit{LayoutHit::Kind::ObjectCell, 0, arrayIndex, 2, 0}));
    // A point just inside the top left corner is on the title, above the cells.
    EXPECT_EQ(hitTest(layout, Point{array.box.x + 2, array.box.y + 2}),
              (LayoutHit{LayoutHit::Kind::ObjectTitle, 0, arrayIndex, 0, 0}));
    const ArrowLayout& arrow = layout.arrows.back();
    ASSERT_GE(arrow.path.size(), 2u);
    // These are the two ends of the middle segment: for a path of 4 points, points 1 and 2. The
    // size check above keeps the first index from going below 0.
    const Point a = arrow.path[arrow.path.size() / 2 - 1], b = arrow.path[arrow.path.size() / 2];
    // The 2 added each way puts the point a little off the line, so a click near an arrow must be
    // enough to hit it.
    const Point middle{(a.x + b.x) / 2 + 2, (a.y + b.y) / 2 + 2};
    EXPECT_EQ(hitTest(layout, middle).kind, LayoutHit::Kind::Arrow);
    EXPECT_EQ(hitTest(layout, middle).arrow, layout.arrows.size() - 1);
    EXPECT_EQ(hitTest(layout, Point{layout.width + 50, 0}).kind, LayoutHit::Kind::Nothing);
}

}  // namespace
}  // namespace tovin::debug

namespace tovin::debug {
namespace {

using namespace fixtures;

/// A tree whose children lie below and right of it, beside a list: arrows to boxes below.
MemorySnapshot treeBesideAList() {
    const HeapObject tree =
        treeNode(5, {slot("left", "Tree", ref(6)), slot("right", "Tree", ref(7))});
    const HeapObject leaf6 = treeNode(6, {slot("left", "Tree", null())});
    // Leaf 7 refers back to the root 5, so this is a cycle and the layout cannot follow references
    // without keeping track of where it has been.
    const HeapObject leaf7 = treeNode(7, {slot("left", "Tree", ref(5))});
    MemorySnapshot memory;
    // p and q refer to the first boxes of the structures, r and s to boxes deeper in, so arrows
    // from the frame must find a way round the boxes before them.
    memory.frames = {frame("main", 7,
                           {slot("p", "Node", ref(1)), slot("q", "Tree", ref(5)),
                            slot("r", "Tree", ref(7)), slot("s", "Node", ref(3))})};
    memory.objects = {
        node(1, 1, ref(2)), node(2, 2, ref(3)), node(3, 3, null()), tree, leaf6, leaf7};
    return memory;
}

struct StructureCase {
    const char* what;
    // A function, so the memory is built when the test runs.
    MemorySnapshot (*memory)();
};

void PrintTo(const StructureCase& c, std::ostream* out) {
    *out << c.what;
}

class RealStructures : public ::testing::TestWithParam<StructureCase> {};

// No arrow runs through a box; each comes to its target's edge from outside; a title is never
// cut, even bold; and the picture fits within a screen or two, however long the structure.
TEST_P(RealStructures, areDrawnWithoutCrossingsAndWithinAScreen) {
    LayoutOptions options;
    // Stands in for the measuring of a bold font: 9 a character, so "int[5][5]" needs 81. The same
    // function is used below to check that each box is wide enough for its title.
    options.titleWidth = [](std::string_view text) { return static_cast<int>(text.size()) * 9; };
    const MemoryLayout layout = layoutMemory(GetParam().memory(), nullptr, nullptr, options);
    // Each crossing is reported and the test goes on, so one run shows them all.
    for (const Crossing& crossing : crossingsOf(layout))
        ADD_FAILURE() << "arrow " << crossing.arrow << " (to object "
                      << layout.arrows[crossing.arrow].target << ") runs through " << crossing.box;
    for (const ArrowLayout& arrow : layout.arrows) {
        ASSERT_GE(arrow.path.size(), 2u);
        // The box is looked up by place and not by the arrow's target, because a target may have
        // no box of its own, such as a row drawn inside a grid. The left edge is tested apart from
        // contains(), so an arrow ending exactly on it is accepted down to the bottom corner.
        const auto box =
            std::find_if(layout.objects.begin(), layout.objects.end(), [&](const ObjectLayout& o) {
                return o.box.contains(arrow.to) ||
                       (arrow.to.x == o.box.x && arrow.to.y >= o.box.y &&
                        arrow.to.y <= o.box.bottom());
            });
        ASSERT_NE(box, layout.objects.end()) << "arrow to " << arrow.target << " ends on no box";
        const Box& to = box->box;
        // The last point is where the arrow touches the box, and the one before it shows from
        // which side it came.
        const Point end = arrow.path.back(), before = arrow.path[arrow.path.size() - 2];
        const bool onEdge =
            ((end.x == to.x || end.x == to.right()) && end.y >= to.y && end.y <= to.bottom()) ||
            ((end.y == to.y || end.y == to.bottom()) && end.x >= to.x && end.x <= to.right());
        EXPECT_TRUE(onEdge) << "arrow to " << arrow.target << " ends inside its box";
        // One unit smaller on each side, so a point lying on the edge does not count as inside.
        const Box inside{to.x + 1, to.y + 1, to.width - 2, to.height - 2};
        EXPECT_FALSE(inside.contains(before))
            << "arrow to " << arrow.target << " comes to its box from inside it";
        // Two neighbouring points must share their x or their y, or the segment would be slanted.
        for (std::size_t s = 0; s + 1 < arrow.path.size(); ++s)
            EXPECT_TRUE(arrow.path[s].x == arrow.path[s + 1].x ||
                        arrow.path[s].y == arrow.path[s + 1].y)
                << "arrows run across and down only";
    }
    for (const ObjectLayout& object : layout.objects)
        EXPECT_GE(object.box.width, options.titleWidth(object.title)) << object.title << " is cut";
    EXPECT_LE(layout.width, 1600);
    EXPECT_LE(layout.height, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Measured, RealStructures,
    ::testing::Values(StructureCase{"an ArrayList of 30 accounts", &structures::bankOf30Accounts},
                      StructureCase{"an int[5][5] beside a list", &structures::gridOf5By5},
                      StructureCase{"a list of 100 nodes in an insert",
                                    &structures::listOf100Nodes},
                      StructureCase{"a tree below and beside a list", &treeBesideAList},
                      StructureCase{"a list and an array", &listAndArray}));

std::vector<ObjectId> boxIds(const MemoryLayout& layout) {
    std::vector<ObjectId> ids;
    for (const ObjectLayout& o : layout.objects)
        ids.push_back(o.id);
    // Sorted so that the expected ids can be written in rising order, whatever order the boxes are
    // drawn in.
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(MemoryLayout, aLongListFoldsAsALongArrayDoes) {
    const MemorySnapshot bank = structures::bankOf30Accounts();
    const MemoryLayout layout = layoutMemory(bank, nullptr, nullptr, {});
    const ObjectLayout& accounts = boxOf(layout, 100);
    EXPECT_EQ(accounts.title, "ArrayList (30)");
    EXPECT_FALSE(accounts.cellsInARow);
    // The rule for arrays holds here too: five cells at each end, and 30 - 10 = 20 in the fold.
    EXPECT_EQ(cellNames(accounts),
              (std::vector<std::string>{"[0]", "[1]", "[2]", "[3]", "[4]", "\u2026 20 more", "[25]",
                                        "[26]", "[27]", "[28]", "[29]"}));
    // Only the accounts of the cells shown are drawn (best is [28]'s).
    EXPECT_EQ(boxIds(layout),
              (std::vector<ObjectId>{100, 101, 102, 103, 104, 105, 126, 127, 128, 129, 130}));
    LayoutOptions opened;
    opened.openedArrays = {100};
    // The list itself and its 30 accounts.
    EXPECT_EQ(layoutMemory(bank, nullptr, nullptr, opened).objects.size(), 31u);
}

TEST(MemoryLayout, aLongChainOfNodesFoldsKeepingWhatVariablesReach) {
    const MemorySnapshot list = structures::listOf100Nodes();
    const MemoryLayout layout = layoutMemory(list, nullptr, nullptr, {});
    // Nodes 1 and 2, a fold of 3 to 49, p's 50 and n's next 51, a fold of 52 to 98, 99 and 100.
    EXPECT_EQ(boxIds(layout), (std::vector<ObjectId>{1, 2, 3, 50, 51, 52, 99, 100, 999}));
    for (ObjectId fold : {3, 52}) {
        EXPECT_EQ(boxOf(layout, fold).foldedNodes, 47) << fold;
        EXPECT_EQ(cellNames(boxOf(layout, fold)), (std::vector<std::string>{"\u2026 47 more"}));
        EXPECT_TRUE(boxOf(layout, fold).cells[0].opens);
        // Both folds give node 1, the id that has to go into openedArrays, so opening either one
        // opens the whole chain.
        EXPECT_EQ(boxOf(layout, fold).cells[0].target, 1) << "the chain opens by its first node";
    }
    EXPECT_EQ(boxOf(layout, 3).foldGoesOnTo, 50);
    // The chain still lies in a row: every box of it at one height, left to right.
    std::vector<ObjectId> row = {1, 2, 3, 50, 51, 52, 99, 100};
    for (std::size_t k = 1; k < row.size(); ++k) {
        EXPECT_EQ(boxOf(layout, row[k]).box.y, boxOf(layout, 1).box.y) << row[k];
        EXPECT_GT(boxOf(layout, row[k]).box.x, boxOf(layout, row[k - 1]).box.right()) << row[k];
    }
    const auto arrowsTo = [&](ObjectId id) {
        return std::count_if(layout.arrows.begin(), layout.arrows.end(),
                             [id](const ArrowLayout& a) { return a.target == id; });
    };
    EXPECT_EQ(arrowsTo(3), 1) << "node 2's next comes to the fold";
    EXPECT_EQ(arrowsTo(50), 2) << "the fold goes on to node 50, and p refers to it";
    LayoutOptions opened;
    opened.openedArrays = {1};
    // With the chain opened there is a box for each of the 100 nodes and one for object 999.
    EXPECT_EQ(layoutMemory(list, nullptr, nullptr, opened).objects.size(), 101u);
}

TEST(MemoryLayout, anArrayOfArraysIsOneGridBesideTheRest) {
    const MemoryLayout layout = layoutMemory(structures::gridOf5By5(), nullptr, nullptr, {});
    EXPECT_EQ(boxIds(layout), (std::vector<ObjectId>{1, 2, 3, 200})) << "the rows have no boxes";
    const ObjectLayout& grid = boxOf(layout, 200);
    EXPECT_EQ(grid.title, "int[5][5]");
    // The cells of all five rows are in one list, row after row, so cell [r][c] is at r * 5 + c.
    ASSERT_EQ(grid.cells.size(), 25u);
    ASSERT_EQ(grid.rowLabels.size(), 5u);
    // Cell [2][3]: row 2's cell [3], under column 3's index and right of row 2's.
    const CellLayout& cell = grid.cells[2 * 5 + 3];
    EXPECT_EQ(cell.text, "13");
    EXPECT_EQ(cell.name, "[3]");
    // A cell keeps the id of the row array it belongs to: the rows are 201 to 205, so row 2 is
    // 203. Its name is the index within that row.
    EXPECT_EQ(cell.owner, 203);
    // The column indices are the labels of the first row's cells, so cells[3] gives the x for the
    // whole of column 3.
    EXPECT_EQ(cell.value.x, grid.cells[3].label.x);
    EXPECT_EQ(grid.rowLabels[2].text, "[2]");
    EXPECT_EQ(cell.value.y, grid.rowLabels[2].box.y);
    // The - 1 lets the cells start right where the row's label ends.
    EXPECT_GT(cell.value.x, grid.rowLabels[2].box.right() - 1);
    EXPECT_TRUE(grid.box.contains(cell.value.centre()));
    // Beside the rest: in the row under the list's, not below everything.
    EXPECT_LT(grid.box.y, boxOf(layout, 1).box.bottom() + 2 * 18);
    // A variable holding a row (int[] row = grid[1]) points at the row's line of the grid.
    MemorySnapshot rowHeld = structures::gridOf5By5();
    // Object 202 is row 1 of the grid. A variable that refers to it leaves the grid whole.
    rowHeld.frames[0].locals.push_back(slot("row", "int[]", ref(202)));
    const MemoryLayout withRow = layoutMemory(rowHeld, nullptr, nullptr, {});
    ASSERT_EQ(boxIds(withRow), (std::vector<ObjectId>{1, 2, 3, 200}));
    // The arrow keeps the row's id as its target, although no box has that id.
    const auto toRow = std::find_if(withRow.arrows.begin(), withRow.arrows.end(),
                                    [](const ArrowLayout& a) { return a.target == 202; });
    ASSERT_NE(toRow, withRow.arrows.end());
    const ObjectLayout& heldGrid = boxOf(withRow, 200);
    // It ends on the grid's left edge at the height of row 1's label, not at the grid's title.
    EXPECT_EQ(toRow->to, (Point{heldGrid.box.x, heldGrid.rowLabels[1].box.centre().y}));
    EXPECT_TRUE(crossingsOf(withRow).empty());
    // A row another object holds too is no grid's: the arrays are drawn as arrays are.
    MemorySnapshot shared = structures::gridOf5By5();
    // The holder is an object and not a variable, and that makes the difference: row 202 now
    // belongs to two objects, so all five rows get boxes of their own and the ids grow from 4 to
    // 10.
    shared.objects.push_back(HeapObject{
        300, "Holder", HeapObject::Kind::Object, "", {slot("row", "int[]", ref(202))}, 1, false});
    shared.frames[0].locals.push_back(slot("holder", "Holder", ref(300)));
    EXPECT_EQ(boxIds(layoutMemory(shared, nullptr, nullptr, {})),
              (std::vector<ObjectId>{1, 2, 3, 200, 201, 202, 203, 204, 205, 300}));
}

TEST(MemoryLayout, anObjectNoLongerReachableStaysOneStepGreyedWhereItWas) {
    // head -> 1 -> 2 -> 3; then an insert sets 1's next to a new node 4: 2 and 3 are lost.
    const MemorySnapshot first =
        oneFrame({slot("head", "Node", ref(1))},
                 {node(1, 1, ref(2)), node(2, 2, ref(3)), node(3, 3, null())});
    // Nodes 2 and 3 are missing from this snapshot altogether. Their boxes below can come only
    // from the snapshot and layout of the step before.
    const MemorySnapshot second =
        oneFrame({slot("head", "Node", ref(1))}, {node(1, 1, ref(4)), node(4, 9, null())});
    const MemorySnapshot third = second;
    const MemoryLayout before = layoutMemory(first, nullptr, nullptr, {});
    const MemoryLayout now = layoutMemory(second, &first, &before, {});
    EXPECT_EQ(boxIds(now), (std::vector<ObjectId>{1, 2, 3, 4}));
    for (ObjectId lost : {2, 3}) {
        EXPECT_TRUE(boxOf(now, lost).gone) << lost;
        EXPECT_EQ(boxOf(now, lost).title, "Node: no longer reachable");
        // It stays where it was (its longer title may push the boxes right of it along).
        EXPECT_EQ(boxOf(now, lost).box.y, boxOf(before, lost).box.y) << lost;
        EXPECT_GE(boxOf(now, lost).box.x, boxOf(before, lost).box.x) << lost;
    }
    // Nothing to the left of node 2 has grown, so it keeps its exact x. Node 3 may be pushed along
    // by node 2's longer title.
    EXPECT_EQ(boxOf(now, 2).box.x, boxOf(before, 2).box.x);
    EXPECT_FALSE(boxOf(now, 1).gone);
    EXPECT_TRUE(boxOf(now, 4).isNew);
    EXPECT_NE(boxOf(now, 4).box.y, boxOf(now, 2).box.y) << "the new node takes no lost one's place";
    EXPECT_TRUE(crossingsOf(now).empty());
    // The lost node 2 still points to 3, drawn.
    EXPECT_TRUE(std::any_of(now.arrows.begin(), now.arrows.end(), [](const ArrowLayout& a) {
        // The second snapshot has no node 2, so this arrow is drawn from what the first one
        // recorded.
        return a.fromObject == 2 && a.target == 3;
    }));
    // The layout passed as the previous one still holds the grey boxes, but the snapshot passed
    // with it does not hold the nodes. They must not be carried on a second time.
    const MemoryLayout next = layoutMemory(third, &second, &now, {});
    EXPECT_EQ(boxIds(next), (std::vector<ObjectId>{1, 4})) << "one step only";
}

TEST(MemoryLayout, aFramePoppedMovesNoBox) {
    MemorySnapshot inCall = listAndArray();
    // The long method name makes this frame's box wide, so the objects start further to the right
    // than main alone would need. They must stay there after the call returns.
    inCall.frames.insert(inCall.frames.begin(),
                         FrameBox{"Helper",
                                  "aMethodWithALongName",
                                  "Helper.java",
                                  3,
                                  {slot("k", "int", prim("2")), slot("q", "Node", ref(2))}});
    const MemorySnapshot back = listAndArray();
    const MemoryLayout before = layoutMemory(inCall, nullptr, nullptr, {});
    const MemoryLayout after = layoutMemory(back, &inCall, &before, {});
    // Whole boxes are compared here, size included, since the same memory is shown before and
    // after the call.
    for (ObjectId id : {1, 2, 10})
        EXPECT_EQ(boxOf(after, id).box, boxOf(before, id).box) << id;
    EXPECT_EQ(after.frames[0].box.x, before.frames[0].box.x);
}

}  // namespace
}  // namespace tovin::debug
