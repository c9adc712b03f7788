/*
 * Answers questions about one recorded memory snapshot: where an object or slot is, what the stack
 * frames can reach, and how types and values read as short text. The functions keep no state
 * between calls and take the snapshot as const, so the order of calls is free. Text is built in
 * layers: a whole object's line is made of its slots' texts, which look up the objects they refer
 * to and shorten their type names. Returned pointers point into the caller's vectors and last only
 * as long as those stay unchanged.
 */
#include "memory_lookup.h"

#include <algorithm>

#include "debug_values.h"

namespace tovin::debug {

// Scans the objects from the front on every call; for many lookups in one snapshot, objectIndex
// costs a single pass. Id 0 stands for no object.
const HeapObject* findObject(const MemorySnapshot& snapshot, ObjectId id) {
    if (id == 0)
        return nullptr;
    const auto found = std::find_if(snapshot.objects.begin(), snapshot.objects.end(),
                                    [id](const HeapObject& object) { return object.id == id; });
    return found == snapshot.objects.end() ? nullptr : &*found;
}

const Slot* findSlot(const std::vector<Slot>& slots, std::string_view name) {
    const auto found = std::find_if(slots.begin(), slots.end(),
                                    [name](const Slot& slot) { return slot.name == name; });
    return found == slots.end() ? nullptr : &*found;
}

// Maps ids to positions, not pointers. emplace keeps the first of two equal ids, so the result
// agrees with findObject's.
std::unordered_map<ObjectId, std::size_t> objectIndex(const MemorySnapshot& snapshot) {
    std::unordered_map<ObjectId, std::size_t> index;
    index.reserve(snapshot.objects.size());
    for (std::size_t i = 0; i < snapshot.objects.size(); ++i)
        index.emplace(snapshot.objects[i].id, i);
    return index;
}

std::string shortTypeName(std::string_view type) {
    // The student's own classes by the names they wrote: a nested class's "Chain$Node" is
    // "Node", as the Variables show it.
    if (!type.starts_with("java.") && !type.starts_with("javax."))
        return simpleTypeName(type);
    // The brackets of an array type stay: "java.lang.String[]" gives "String[]".
    const std::size_t bracket = std::min(type.find('['), type.size());
    // Only the part before the bracket is searched. In "java.lang.String[]" the bracket is at 16
    // and the last dot at 9, so the text from 10 on is kept.
    const std::size_t dot = type.substr(0, bracket).rfind('.');
    return std::string(type.substr(dot + 1));
}

// Walks the object graph with an explicit stack, so a long linked list cannot exhaust the call
// stack. An id is pushed only when its insertion into reached succeeds, which visits shared
// objects once and ends cycles. Text slots count too when they carry an object id.
std::set<ObjectId> reachableFromFrames(const MemorySnapshot& snapshot) {
    const std::unordered_map<ObjectId, std::size_t> index = objectIndex(snapshot);
    std::set<ObjectId> reached;
    std::vector<ObjectId> todo;
    const auto follow = [&](const std::vector<Slot>& slots) {
        for (const Slot& slot : slots)
            if ((slot.value.kind == SlotValue::Kind::Reference ||
                 slot.value.kind == SlotValue::Kind::Text) &&
                slot.value.object != 0 && reached.insert(slot.value.object).second)
                todo.push_back(slot.value.object);
    };
    for (const FrameBox& frame : snapshot.frames)
        follow(frame.locals);
    while (!todo.empty()) {
        const auto found = index.find(todo.back());
        todo.pop_back();
        // An id without an object in the snapshot stays in the result; it just leads no further.
        if (found != index.end())
            follow(snapshot.objects[found->second].slots);
    }
    return reached;
}

std::string arrayTypeWithLength(std::string_view type, std::int64_t length) {
    std::string shown = shortTypeName(type);
    const std::size_t open = shown.find("[]");
    if (open == std::string::npos)
        return shown;
    // The length goes into the first pair of brackets, the outermost dimension: "int[][]" of
    // length 3 gives "int[3][]".
    return shown.substr(0, open + 1) + std::to_string(length) + shown.substr(open + 1);
}

std::string quotedText(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\t': quoted += "\\t"; break;
        case '\r': quoted += "\\r"; break;
        default: quoted += c;
        }
    }
    return quoted + '"';
}

// A reference shows only its object's type, never that object's slots, so objects that refer to
// each other cannot cause endless recursion.
std::string cellText(const MemorySnapshot& snapshot, const SlotValue& value) {
    switch (value.kind) {
    case SlotValue::Kind::Primitive: return value.text;
    case SlotValue::Kind::Null: return "null";
    case SlotValue::Kind::Text: return quotedText(value.text);
    case SlotValue::Kind::NotRecorded: return "?";
    case SlotValue::Kind::Reference: {
        const HeapObject* object = findObject(snapshot, value.object);
        if (object == nullptr)
            return "(not kept)";
        if (object->kind == HeapObject::Kind::Array)
            return arrayTypeWithLength(object->type, object->length);
        return shortTypeName(object->type);
    }
    }
    return {};
}

namespace {

/// text cut to limit characters, an ellipsis at the cut.
std::string cut(std::string text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    // Back to the start of a UTF-8 character, so that no character is cut in half.
    std::size_t end = limit;
    // The limit counts bytes. With "cafés" and limit 4, byte 4 is the second half of "é", so end
    // steps back to 3 and the result is "caf…". The ellipsis comes on top of the limit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text + "\u2026";
}

}  // namespace

std::string objectText(const MemorySnapshot& snapshot, const HeapObject& object,
                       std::size_t limit) {
    std::string text;
    const auto slotList = [&](const char* open, const char* close, bool names) {
        text += open;
        for (std::size_t i = 0; i < object.slots.size(); ++i) {
            if (i > 0)
                text += ", ";
            if (names)
                text += object.slots[i].name + ": ";
            text += cellText(snapshot, object.slots[i].value);
            // Stops early on a huge object. What is appended after this lies past the limit, so
            // the final cut removes it and puts its own ellipsis there.
            if (text.size() > limit)
                break;
        }
        // Marks slots that were left out of the recording: an array of length 5 with two slots
        // ends in ", …}", one with none reads "{…}".
        if (object.cut || static_cast<std::int64_t>(object.slots.size()) < object.length)
            text += object.slots.empty() ? "\u2026" : ", \u2026";
        text += close;
    };
    switch (object.kind) {
    case HeapObject::Kind::Array:
        text = arrayTypeWithLength(object.type, object.length) + " ";
        slotList("{", "}", false);
        break;
    case HeapObject::Kind::Contents: {
        text = shortTypeName(object.type) + " ";
        // The first slot's name decides the form: "[0]" gives a list in square brackets without
        // names, any other name gives "key: value" pairs in braces. Empty contents take the square
        // brackets.
        const bool map = !object.slots.empty() && !object.slots.front().name.starts_with("[");
        slotList(map ? "{" : "[", map ? "}" : "]", map);
        break;
    }
    case HeapObject::Kind::Object:
        text = shortTypeName(object.type) + " ";
        slotList("{", "}", true);
        break;
    case HeapObject::Kind::LibraryValue:
        text = shortTypeName(object.type) + " " + object.summary;
        break;
    case HeapObject::Kind::String: text = "String " + quotedText(object.summary); break;
    }
    return cut(std::move(text), limit);
}

// Tells whether a value counts as unchanged. A value that was not recorded matches everything, so
// missing data is not reported as a change; the relation is therefore not transitive and cannot
// serve for grouping or sorting.
bool sameValue(const SlotValue& a, const SlotValue& b) {
    if (a.kind == SlotValue::Kind::NotRecorded || b.kind == SlotValue::Kind::NotRecorded)
        return true;
    // Texts compare by characters alone, so a different String object with the same content counts
    // as the same.
    if (a.kind == SlotValue::Kind::Text && b.kind == SlotValue::Kind::Text)
        return a.text == b.text;
    return a == b;
}

}  // namespace tovin::debug
