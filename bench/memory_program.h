#pragma once
// A program's memory over many steps for the Memory view's benchmarks: main with a counter,
// a list of nodes being built, an array filled cell by cell and a few strings; at step s the
// list has grown to its full length and one node's value and one cell change per step.

#include <string>
#include <vector>

#include "memory_model.h"

// Qt's keyword macro `slots` would swallow the field of that name.
#pragma push_macro("slots")
#undef slots

namespace bench {

using namespace tovin::debug;

inline std::string cellName(int k) {
    std::string name(1, '[');
    name += std::to_string(k);
    name += ']';
    return name;
}

/// The memory at step of a program with nodes list nodes, an array of 100 ints and, each
/// node holding a name, strings shown as values: nodes + 1 objects in all.
inline MemorySnapshot programAt(int step, int nodes) {
    const auto prim = [](long long n) {
        return SlotValue{SlotValue::Kind::Primitive, std::to_string(n), 0};
    };
    const auto ref = [](ObjectId id) { return SlotValue{SlotValue::Kind::Reference, "", id}; };
    MemorySnapshot memory;
    memory.frames = {FrameBox{"Roster", "add", "Roster.java", 30 + step % 4,
                              {Slot{"k", "int", prim(step % nodes)}}},
                     FrameBox{"Roster", "main", "Roster.java", 12,
                              {Slot{"i", "int", prim(step)}, Slot{"head", "Node", ref(1000)},
                               Slot{"marks", "int[]", ref(2)},
                               Slot{"title", "java.lang.String",
                                    SlotValue{SlotValue::Kind::Text, "Roster of the year", 3}}}}};
    HeapObject marks{2, "int[]", HeapObject::Kind::Array, "", {}, 100, false};
    for (int k = 0; k < 100; ++k)
        marks.slots.push_back(Slot{cellName(k), "int", prim(k == step % 100 ? step : k)});
    memory.objects.push_back(marks);
    for (int n = 0; n < nodes; ++n) {
        const ObjectId id = 1000 + n;
        const bool last = n + 1 == nodes;
        memory.objects.push_back(HeapObject{
            id,
            "Node",
            HeapObject::Kind::Object,
            "",
            {Slot{"value", "int", prim(n == step % nodes ? step : n)},
             Slot{"name", "java.lang.String",
                  SlotValue{SlotValue::Kind::Text, "student " + std::to_string(n), 5000 + n}},
             Slot{"next", "Node",
                  last ? SlotValue{SlotValue::Kind::Null, "", 0} : ref(id + 1)}},
            3,
            false});
    }
    return memory;
}

}  // namespace bench

#pragma pop_macro("slots")
