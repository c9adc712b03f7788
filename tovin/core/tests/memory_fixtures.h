#pragma once
// Small stops' memories for the tests of the Memory view's rules, written as a student's
// program would leave them.

#include <string>
#include <vector>

#include "memory_model.h"

namespace tovin::debug::fixtures {

inline SlotValue prim(std::string text) {
    return SlotValue{SlotValue::Kind::Primitive, std::move(text), 0};
}
inline SlotValue ref(ObjectId id) {
    return SlotValue{SlotValue::Kind::Reference, "", id};
}
inline SlotValue null() {
    return SlotValue{SlotValue::Kind::Null, "", 0};
}
inline SlotValue text(std::string shown, ObjectId id = 0) {
    return SlotValue{SlotValue::Kind::Text, std::move(shown), id};
}
inline Slot slot(std::string name, std::string type, SlotValue value) {
    return Slot{std::move(name), std::move(type), std::move(value)};
}
/// An int array with its cells "[0]", "[1]", ...
inline HeapObject intArray(ObjectId id, const std::vector<int>& cells) {
    HeapObject array{id, "int[]", HeapObject::Kind::Array, "", {},
                     static_cast<std::int64_t>(cells.size()), false};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string name(1, '[');
        name += std::to_string(i);
        name += ']';
        array.slots.push_back(slot(std::move(name), "int", prim(std::to_string(cells[i]))));
    }
    return array;
}
/// A list node of the student's: value and next.
inline HeapObject node(ObjectId id, int value, SlotValue next) {
    return HeapObject{id,
                      "Node",
                      HeapObject::Kind::Object,
                      "",
                      {slot("value", "int", prim(std::to_string(value))),
                       slot("next", "Node", std::move(next))},
                      2,
                      false};
}
/// A node of a binary tree of the student's, with the fields given.
inline HeapObject treeNode(ObjectId id, std::vector<Slot> fields) {
    const auto count = static_cast<std::int64_t>(fields.size());
    return HeapObject{id, "Tree", HeapObject::Kind::Object, "", std::move(fields), count, false};
}
inline FrameBox frame(std::string method, int line, std::vector<Slot> locals) {
    return FrameBox{"Main", std::move(method), "Main.java", line, std::move(locals)};
}
inline RecordedStep step(std::int64_t ordinal, int line, MemorySnapshot memory) {
    const std::string method = memory.frames.empty() ? "" : memory.frames.front().method;
    return RecordedStep{ordinal, "Main.java", line, method, std::move(memory)};
}

}  // namespace tovin::debug::fixtures
