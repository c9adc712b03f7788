/*
 * Pins the exact wording memoryText gives a MemorySnapshot. The tests build frames and objects by
 * hand from the fixtures; where changes matter, they edit a copy and pass the original as the step
 * before, or nullptr when there is none. Fixture ids such as 10 or 20 never show in the expected
 * text, which numbers objects from 1.
 */
#include "memory_text.h"

#include <gtest/gtest.h>

#include "memory_fixtures.h"

namespace tovin::debug {
namespace {

using namespace fixtures;

TEST(MemoryText, saysWhatEachVariableHoldsAndWhichShareAnObject) {
    MemorySnapshot memory;
    // The first frame is the one reported as where the program is. Both frames refer to id 10, so
    // sharing is tested within main and across frames.
    memory.frames = {frame("sum", 4, {slot("k", "int", prim("2")), slot("xs", "int[]", ref(10))}),
                     frame("main", 12,
                           {slot("a", "int[]", ref(10)), slot("n", "int", prim("4")),
                            slot("b", "int[]", ref(10)), slot("p", "Node", ref(20)),
                            slot("name", "java.lang.String", text("Ada")), slot("q", "Node", null())})};
    // Node 21 is held by no variable, only by node 20's next, so its referrer must read "object
    // 2's next".
    memory.objects = {intArray(10, {9, 2, 3, 4}), node(20, 3, ref(21)), node(21, 5, null())};
    // b joins a's sentence although n stands between them, but xs, in another frame, keeps its
    // own. Among the referrers, only main's variables carry their frame's name.
    EXPECT_EQ(memoryText(memory, nullptr),
              "In sum, line 4 (where the program is):\n"
              "  k is 2\n"
              "  xs refers to an int[4] {9, 2, 3, 4} (object 1)\n"
              "In main, line 12:\n"
              "  a and b refer to the same int[4] {9, 2, 3, 4} (object 1)\n"
              "  n is 4\n"
              "  p refers to a Node {value: 3, next: object 3} (object 2)\n"
              "  name is \"Ada\"\n"
              "  q is null\n"
              "Objects:\n"
              "  1. int[4] {9, 2, 3, 4}, referred to by xs, a of main and b of main\n"
              "  2. Node {value: 3, next: object 3}, referred to by p of main\n"
              "  3. Node {value: 5, next: null}, referred to by object 2's next\n");
}

TEST(MemoryText, theJavaShellsVariablesStandInAFrameWithoutALine) {
    MemorySnapshot memory;
    memory.frames = {frame("Java Shell", 0, {slot("n", "int", prim("4"))})};
    EXPECT_EQ(memoryText(memory, nullptr).substr(0, 24), "In Java Shell:\n  n is 4\n");
}

TEST(MemoryText, marksWhatChangedSinceTheStepBefore) {
    MemorySnapshot before;
    before.frames = {frame("main", 5, {slot("i", "int", prim("1")), slot("n", "int", prim("7")),
                                       slot("a", "int[]", ref(10))})};
    before.objects = {intArray(10, {1, 2})};
    MemorySnapshot now = before;
    now.frames[0].locals[0].value = prim("2");
    now.objects[0].slots[1].value = prim("2");  // written again with the same value
    // Element [0] goes from 1 to 5, so object 1 lists [0] alone; a still holds the same reference
    // and stays unmarked.
    now.objects[0].slots[0].value = prim("5");
    // An object absent before is "(new)", while the variable added for it counts as "(changed)".
    now.objects.push_back(node(20, 1, null()));
    now.frames[0].locals.push_back(slot("p", "Node", ref(20)));
    EXPECT_EQ(memoryText(now, &before),
              "In main, line 5 (where the program is):\n"
              "  i is 2 (changed)\n"
              "  n is 7\n"
              "  a refers to an int[2] {5, 2} (object 1)\n"
              "  p refers to a Node {value: 1, next: null} (object 2) (changed)\n"
              "Objects:\n"
              "  1. int[2] {5, 2}, referred to by a (changed: [0])\n"
              "  2. Node {value: 1, next: null}, referred to by p (new)\n");
}

TEST(MemoryText, namesWhatTheStepMadeUnreachable) {
    MemorySnapshot before;
    before.frames = {frame("insert", 6, {slot("head", "Node", ref(20))})};
    before.objects = {node(20, 1, ref(21)), node(21, 2, ref(22)), node(22, 3, null())};
    MemorySnapshot now = before;
    // Relinking 20 to 23 drops 21 and 22. Having no number now, 22 appears in 21's next as plain
    // "Node".
    now.objects = {node(20, 1, ref(23)), node(23, 9, null())};
    const std::string text = memoryText(now, &before);
    EXPECT_NE(text.find("No longer reachable (since the step before):\n"
                        "  Node {value: 2, next: Node}\n"
                        "  Node {value: 3, next: null}\n"),
              std::string::npos)
        << text;
    // Compared with itself, a snapshot has lost nothing, so the section must be absent, not empty.
    EXPECT_EQ(memoryText(now, &now).find("No longer reachable"), std::string::npos);
}

}  // namespace
}  // namespace tovin::debug
