#pragma once
// Three stops' memories of the size a student's programs reach, on which the Memory view's
// layout is measured (crossings of arrows and boxes, width, height), tested and pictured: a
// bank's ArrayList of 30 accounts, a 5 x 5 grid of ints beside a short list, and a list of
// 100 nodes halfway through an insert.

#include <string>
#include <utility>
#include <vector>

// Qt's keyword macro `slots` would swallow the field of that name, in the fixtures too.
#pragma push_macro("slots")
#undef slots

#include "memory_fixtures.h"
#include "memory_model.h"

namespace tovin::debug::structures {

using namespace fixtures;

inline std::string indexName(std::size_t k) {
    std::string name(1, '[');
    name += std::to_string(k);
    name += ']';
    return name;
}

/// main of a bank: an ArrayList of 30 accounts, the best of them, and a total.
inline MemorySnapshot bankOf30Accounts() {
    MemorySnapshot memory;
    HeapObject accounts{100, "java.util.ArrayList", HeapObject::Kind::Contents, "", {}, 30, false};
    std::vector<HeapObject> each;
    for (std::size_t k = 0; k < 30; ++k) {
        const auto id = static_cast<ObjectId>(101 + k);
        accounts.slots.push_back(slot(indexName(k), "BankAccount", ref(id)));
        each.push_back(HeapObject{
            id,
            "BankAccount",
            HeapObject::Kind::Object,
            "",
            {slot("owner", "java.lang.String", text("Student " + std::to_string(k + 1), 500 + id)),
             slot("balance", "double", prim(std::to_string(100 + 10 * k) + ".0"))},
            2,
            false});
    }
    memory.frames = {
        FrameBox{"Bank",
                 "main",
                 "Bank.java",
                 21,
                 {slot("accounts", "java.util.ArrayList", ref(100)),
                  slot("best", "BankAccount", ref(129)), slot("total", "double", prim("7350.0"))}}};
    memory.objects.push_back(std::move(accounts));
    for (HeapObject& account : each)
        memory.objects.push_back(std::move(account));
    return memory;
}

/// main with a short list and then an int[5][5] whose cell [r][c] is r * 5 + c.
inline MemorySnapshot gridOf5By5() {
    MemorySnapshot memory;
    memory.frames = {FrameBox{"Grid",
                              "main",
                              "Grid.java",
                              14,
                              {slot("start", "Node", ref(1)), slot("grid", "int[][]", ref(200)),
                               slot("r", "int", prim("4"))}}};
    memory.objects = {node(1, 4, ref(2)), node(2, 8, ref(3)), node(3, 15, null())};
    HeapObject grid{200, "int[][]", HeapObject::Kind::Array, "", {}, 5, false};
    std::vector<HeapObject> rows;
    for (int r = 0; r < 5; ++r) {
        const ObjectId id = 201 + r;
        grid.slots.push_back(slot(indexName(static_cast<std::size_t>(r)), "int[]", ref(id)));
        rows.push_back(intArray(id, {r * 5, r * 5 + 1, r * 5 + 2, r * 5 + 3, r * 5 + 4}));
    }
    memory.objects.push_back(std::move(grid));
    for (HeapObject& row : rows)
        memory.objects.push_back(std::move(row));
    return memory;
}

/// insert(head, 50, 7) of a list of 100 nodes (ids 1 to 100, values 0 to 99) paused with p at
/// node 50 and n a new node 999 whose next is p's next; main holds head.
inline MemorySnapshot listOf100Nodes() {
    MemorySnapshot memory;
    memory.frames = {FrameBox{"Chain",
                              "insert",
                              "Chain.java",
                              9,
                              {slot("head", "Node", ref(1)), slot("at", "int", prim("50")),
                               slot("p", "Node", ref(50)), slot("n", "Node", ref(999))}},
                     FrameBox{"Chain", "main", "Chain.java", 25, {slot("head", "Node", ref(1))}}};
    for (int k = 1; k <= 100; ++k)
        memory.objects.push_back(node(k, k - 1, k < 100 ? ref(k + 1) : null()));
    memory.objects.push_back(node(999, 7, ref(51)));
    return memory;
}

}  // namespace tovin::debug::structures

#pragma pop_macro("slots")
