#pragma once
// Finding things in one stop's memory and naming them in short: an object by its identity, a
// slot by its name, a value or an object as a line of text shows it ("int[4] {9, 2, 3, 4}").

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "memory_model.h"

namespace tovin::debug {

/// The object of snapshot with identity id, or nullptr when it was not kept.
const HeapObject* findObject(const MemorySnapshot& snapshot, ObjectId id);
/// The slot called name among slots, or nullptr.
const Slot* findSlot(const std::vector<Slot>& slots, std::string_view name);
/// Where each object of snapshot stands in its list of objects, by identity.
std::unordered_map<ObjectId, std::size_t> objectIndex(const MemorySnapshot& snapshot);

/// The objects the frames of snapshot reach through any slot (strings shown as values too).
std::set<ObjectId> reachableFromFrames(const MemorySnapshot& snapshot);

/// A class name as a student reads it: the package of the Java system's own classes left
/// off ("java.util.ArrayList" gives "ArrayList"), the student's own kept whole.
std::string shortTypeName(std::string_view type);
/// An array's type with its length in the brackets: "int[]" of 4 gives "int[4]".
std::string arrayTypeWithLength(std::string_view type, std::int64_t length);
/// A string's text as Java source writes it, in double quotes with its escapes.
std::string quotedText(std::string_view text);
/// What a value looks like in a cell: "85", "null", "\"abc\"", "?" when not recorded; a
/// reference gives its object's type, not its insides.
std::string cellText(const MemorySnapshot& snapshot, const SlotValue& value);
/// An object in a line: "int[4] {9, 2, 3, 4}", "Node {value: 3, next: Node}",
/// "ArrayList [1, 2]", "LocalDate 2024-01-05"; at most about limit characters.
std::string objectText(const MemorySnapshot& snapshot, const HeapObject& object,
                       std::size_t limit = 60);
/// Two values the student would call the same: strings shown as values by their text, any
/// other by kind, text and identity. A value not recorded is the same as any.
bool sameValue(const SlotValue& a, const SlotValue& b);

}  // namespace tovin::debug
