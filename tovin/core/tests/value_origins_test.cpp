/*
 * Checks the search back through recorded steps that tells which line last changed a value or made
 * an object, and the words shown for the answer. A hand-made run of seven steps serves as the
 * recording, and places in it are named by frame and variable or by object and member. A step
 * shows memory before its own line runs, so a value first seen in one step is credited to the line
 * of the step before it. The search can also end at the first recorded step, at a step that did
 * not keep the value, or with an empty Origin when the place does not exist.
 */
#include "value_origins.h"

#include <gtest/gtest.h>

#include "memory_fixtures.h"

namespace tovin::debug {

// This stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, which searches the namespace of Origin itself.
void PrintTo(const Origin& o, std::ostream* out) {
    *out << static_cast<int>(o.kind) << " step " << o.ordinal << " (index " << o.index << ") line "
         << o.line << " " << o.method;
}

namespace {

using namespace fixtures;

/// Steps 5 to 11 of a loop in main filling a with i * i and building a list, with a call to
/// add at steps 8 and 9; a[2] is written again at step 10 with the value it had.
///
///   step  line  main's i  a          p            add's frame
///   5     10    0         {0,0,0}    null
///   6     11    1         {0,1,0}    null
///   7     12    1         {0,1,0}    Node 20 (1)
///   8     3     1         {0,1,4}    Node 20 (1)  add: k = 2       (a[2] written in add)
///   9     4     1         {0,1,4}    Node 20 (7)  add: k = 3       (p.value written in add)
///   10    13    2         {0,1,4}    Node 20 (7)                   (a[2] written again: 4)
///   11    14    2         {0,1,4}    Node 20 (7)
std::vector<RecordedStep> loopSteps() {
    struct Row {
        int line, i;
        std::vector<int> a;
        int nodeValue;  ///< 0: no node yet
        int k;          ///< 0: not inside add
    };
    const Row rows[] = {{10, 0, {0, 0, 0}, 0, 0}, {11, 1, {0, 1, 0}, 0, 0},
                        {12, 1, {0, 1, 0}, 1, 0}, {3, 1, {0, 1, 4}, 1, 2},
                        {4, 1, {0, 1, 4}, 7, 3},  {13, 2, {0, 1, 4}, 7, 0},
                        {14, 2, {0, 1, 4}, 7, 0}};
    std::vector<RecordedStep> steps;
    std::int64_t ordinal = 5;
    for (const Row& row : rows) {
        MemorySnapshot memory;
        FrameBox main = frame("main", row.line,
                              {slot("i", "int", prim(std::to_string(row.i))), slot("a", "int[]", ref(10)),
                               slot("p", "Node", row.nodeValue ? ref(20) : null())});
        if (row.k != 0) {
            main.line = 12;
            memory.frames.push_back(frame("add", row.line, {slot("k", "int", prim(std::to_string(row.k)))}));
        }
        memory.frames.push_back(main);
        // The array is always object 0 and the node, when there is one, comes last; a test below
        // alters a step by these positions.
        memory.objects.push_back(intArray(10, row.a));
        if (row.nodeValue)
            memory.objects.push_back(node(20, row.nodeValue, null()));
        steps.push_back(step(ordinal++, row.line, std::move(memory)));
    }
    return steps;
}

// Counting frames from the bottom keeps main at 0 whether or not add lies on top of it, so the
// same place can be followed from step to step.
ValuePlace local(std::size_t fromBottom, std::string method, std::string name) {
    return ValuePlace{ValuePlace::Kind::Local, fromBottom, std::move(method), 0, std::move(name)};
}
ValuePlace member(ObjectId id, std::string name) {
    return ValuePlace{ValuePlace::Kind::Member, 0, "", id, std::move(name)};
}
// The ordinal is the step's recorded number and the index its position in the vector. For
// loopSteps, which starts at step 5, they differ by 5: step 9 has index 4.
Origin at(std::int64_t ordinal, std::size_t index, int line, std::string method) {
    return Origin{Origin::Kind::AtStep, ordinal, index, "Main.java", line, std::move(method)};
}
Origin before() {
    Origin origin;
    origin.kind = Origin::Kind::BeforeRecorded;
    return origin;
}

struct Case {
    const char* what;
    std::size_t index;  ///< the step asked about
    ValuePlace place;
    Origin expected;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class LastChanged : public ::testing::TestWithParam<Case> {};

TEST_P(LastChanged, isTheStepWhoseLineWroteTheValueShown) {
    const std::vector<RecordedStep> steps = loopSteps();
    EXPECT_EQ(lastChanged(stepsOf(steps), GetParam().index, GetParam().place), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LastChanged,
    ::testing::Values(
        Case{"a local changed after a call returned: the call's line", 6, local(0, "main", "i"), at(9, 4, 12, "main")},
        Case{"the same local seen at an earlier step, changed in its own method", 4, local(0, "main", "i"), at(5, 0, 10, "main")},
        Case{"a local of a called method, made by the call", 4, local(1, "add", "k"), at(8, 3, 3, "add")},
        Case{"a local there at the first recorded step", 1, local(0, "main", "a"), before()},
        Case{"a field", 6, member(20, "value"), at(8, 3, 3, "add")},
        Case{"an array cell written again with the same value", 6, member(10, "[2]"), at(7, 2, 12, "main")},
        Case{"an array cell before the first recorded step", 6, member(10, "[0]"), before()},
        Case{"a reference that went from null to an object", 6, local(0, "main", "p"), at(6, 1, 11, "main")},
        Case{"a local of a frame gone at this step", 6, local(1, "add", "k"), Origin{}},
        Case{"a field of an object not made yet", 1, member(20, "value"), Origin{}}));

TEST(ValueOrigins, anObjectIsMadeByTheLineBeforeItFirstAppears) {
    const std::vector<RecordedStep> steps = loopSteps();
    EXPECT_EQ(madeAt(stepsOf(steps), 6, 20), at(6, 1, 11, "main"));
    EXPECT_EQ(madeAt(stepsOf(steps), 6, 10), before());
    EXPECT_EQ(madeAt(stepsOf(steps), 0, 20), Origin{});
}

TEST(ValueOrigins, aStepThatDidNotKeepTheValueEndsTheSearch) {
    std::vector<RecordedStep> steps = loopSteps();
    // Step 8 was beyond the bound: a[2]'s value then is not known, and i's frame not kept.
    steps[3].memory.objects[0].slots[2].value = SlotValue{};
    steps[3].memory.objects.pop_back();
    // The count says that the step dropped an object, so the absence of node 20 is not proof that
    // it had not been made yet.
    steps[3].memory.objectsLeftOut = 1;
    Origin cell = lastChanged(stepsOf(steps), 6, member(10, "[2]"));
    EXPECT_EQ(cell.kind, Origin::Kind::NotRecordedUntil);
    // Steps 11, 10 and 9 all show 4 and step 8 shows nothing, so 9 is the earliest step known to
    // hold the value.
    EXPECT_EQ(cell.ordinal, 9);
    EXPECT_EQ(lastChangedText(cell), "Last changed before step 9 (earlier steps did not keep it)");
    EXPECT_EQ(madeAt(stepsOf(steps), 6, 20).kind, Origin::Kind::NotRecordedUntil);
}

// The string gets a new object id at every step, 100 to 106, but its text changes once, from Ada
// at step 8 to Bob at step 9. Comparing ids would wrongly name step 10. The last frame is main in
// every step, so the variable always lands there.
TEST(ValueOrigins, aStringIsTheSameByItsTextWhicheverObjectHoldsIt) {
    std::vector<RecordedStep> steps = loopSteps();
    for (std::size_t i = 0; i < steps.size(); ++i)
        steps[i].memory.frames.back().locals.push_back(
            slot("name", "java.lang.String", text(i < 4 ? "Ada" : "Bob", 100 + static_cast<ObjectId>(i))));
    EXPECT_EQ(lastChanged(stepsOf(steps), 6, local(0, "main", "name")), at(8, 3, 12, "main"));
}

TEST(ValueOrigins, theWordsNameTheStepTheLineAndTheMethod) {
    EXPECT_EQ(lastChangedText(at(7, 2, 12, "main")), "Last changed at step 7, line 12 in main");
    EXPECT_EQ(madeAtText(at(3, 0, 5, "add")), "Made at step 3, line 5 in add");
    EXPECT_EQ(lastChangedText(before()), "Last changed before the first recorded step");
    EXPECT_EQ(madeAtText(before()), "Made before the first recorded step");
    // An empty Origin gives no words at all, so a caller can tell from the text that there is
    // nothing to show.
    EXPECT_EQ(lastChangedText(Origin{}), "");
}

}  // namespace
}  // namespace tovin::debug
