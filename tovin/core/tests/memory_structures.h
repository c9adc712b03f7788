#pragma once
// Three stops' memories of the size a student's programs reach, on which the Memory view's
// layout is measured (crossings of arrows and boxes, width, height), tested and pictured: a
// bank's ArrayList of 30 accounts, a 5 x 5 grid of ints beside a short list, and a list of
// 100 nodes halfway through an insert.

#include <string>
#include <utility>
#include <vector>

#include "memory_model.h"

// Qt's keyword macro `slots` would swallow the field of that name.
#pragma push_macro("slots")
#undef slots

namespace tovin::debug::structures {

inline SlotValue primitive(std::string text) {
    return SlotValue{SlotValue::Kind::Primitive, std::move(text), 0};
}
inline SlotValue reference(ObjectId id) {
    return SlotValue{SlotValue::Kind::Reference, "", id};
}
inline SlotValue nothing() {
    return SlotValue{SlotValue::Kind::Null, "", 0};
}
inline std::string indexName(std::size_t k) {
    std::string name(1, '[');
    name += std::to_string(k);
    name += ']';
    return name;
}
inline HeapObject listNode(ObjectId id, int value, SlotValue next) {
    return HeapObject{id,
                      "Node",
                      HeapObject::Kind::Object,
                      "",
                      {Slot{"value", "int", primitive(std::to_string(value))},
                       Slot{"next", "Node", std::move(next)}},
                      2,
                      false};
}

/// main of a bank: an ArrayList of 30 accounts, the best of them, and a total.
inline MemorySnapshot bankOf30Accounts() {
    MemorySnapshot memory;
    HeapObject accounts{100, "java.util.ArrayList", HeapObject::Kind::Contents, "", {}, 30, false};
    std::vector<HeapObject> each;
    for (std::size_t k = 0; k < 30; ++k) {
        const auto id = static_cast<ObjectId>(101 + k);
        accounts.slots.push_back(Slot{indexName(k), "BankAccount", reference(id)});
        each.push_back(HeapObject{
            id,
            "BankAccount",
            HeapObject::Kind::Object,
            "",
            {Slot{"owner", "java.lang.String",
                  SlotValue{SlotValue::Kind::Text, "Student " + std::to_string(k + 1), 500 + id}},
             Slot{"balance", "double", primitive(std::to_string(100 + 10 * k) + ".0")}},
            2,
            false});
    }
    memory.frames = {FrameBox{"Bank",
                              "main",
                              "Bank.java",
                              21,
                              {Slot{"accounts", "java.util.ArrayList", reference(100)},
                               Slot{"best", "BankAccount", reference(129)},
                               Slot{"total", "double", primitive("7350.0")}}}};
    memory.objects.push_back(std::move(accounts));
    for (HeapObject& account : each)
        memory.objects.push_back(std::move(account));
    return memory;
}

/// main with a short list and then an int[5][5] whose cell [r][c] is r * 5 + c.
inline MemorySnapshot gridOf5By5() {
    MemorySnapshot memory;
    memory.frames = {
        FrameBox{"Grid",
                 "main",
                 "Grid.java",
                 14,
                 {Slot{"start", "Node", reference(1)}, Slot{"grid", "int[][]", reference(200)},
                  Slot{"r", "int", primitive("4")}}}};
    memory.objects = {listNode(1, 4, reference(2)), listNode(2, 8, reference(3)),
                      listNode(3, 15, nothing())};
    HeapObject grid{200, "int[][]", HeapObject::Kind::Array, "", {}, 5, false};
    std::vector<HeapObject> rows;
    for (std::size_t r = 0; r < 5; ++r) {
        const auto id = static_cast<ObjectId>(201 + r);
        grid.slots.push_back(Slot{indexName(r), "int[]", reference(id)});
        HeapObject row{id, "int[]", HeapObject::Kind::Array, "", {}, 5, false};
        for (std::size_t c = 0; c < 5; ++c)
            row.slots.push_back(Slot{indexName(c), "int", primitive(std::to_string(r * 5 + c))});
        rows.push_back(std::move(row));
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
    memory.frames = {
        FrameBox{"Chain",
                 "insert",
                 "Chain.java",
                 9,
                 {Slot{"head", "Node", reference(1)}, Slot{"at", "int", primitive("50")},
                  Slot{"p", "Node", reference(50)}, Slot{"n", "Node", reference(999)}}},
        FrameBox{"Chain", "main", "Chain.java", 25, {Slot{"head", "Node", reference(1)}}}};
    for (int k = 1; k <= 100; ++k)
        memory.objects.push_back(listNode(k, k - 1, k < 100 ? reference(k + 1) : nothing()));
    memory.objects.push_back(listNode(999, 7, reference(51)));
    return memory;
}

/// The three, by the name the figures are printed under.
inline std::vector<std::pair<std::string, MemorySnapshot>> measuredStructures() {
    return {{"ArrayList of 30 accounts", bankOf30Accounts()},
            {"int[5][5] grid", gridOf5By5()},
            {"100-node linked list", listOf100Nodes()}};
}

}  // namespace tovin::debug::structures

#pragma pop_macro("slots")
