#pragma once
// A watch: a Java expression the student types ("a[i] + 1", "p.next.value", "n % 2 == 0"),
// read and worked out over one frame of one stop's memory as Java would, without
// running anything in the program.

#include <cstddef>
#include <string>
#include <string_view>

#include "memory_model.h"

namespace tovin::debug {

struct WatchResult {
    /// Worked out: text and type hold the value; otherwise error says why, in plain words.
    bool ok = false;
    /// The value as Java prints it ("7", "2.5", "true", "'a'", "\"abc\""), or an object's
    /// line ("int[4] {9, 2, 3, 4}").
    std::string text;
    /// Its Java type ("int", "double", "boolean", "Node", "int[]").
    std::string type;
    std::string error;
    bool operator==(const WatchResult&) const = default;
};

/// The value of expression in frame (the row of the call stack, 0 the innermost) of memory:
/// names of that frame's locals, of its this object's fields and of static fields, fields
/// (p.next), array cells with any index (a[i + 1]), .length, arithmetic, comparison and
/// logical operators, casts to primitive types and literals. Method calls and assignments are
/// refused: watching never changes the program. An expression nested more deeply than a
/// bound is refused too, with a plain message. Messages are plain text, without marks.
WatchResult evaluateWatch(std::string_view expression, const MemorySnapshot& memory,
                          std::size_t frame = 0);

/// The Java text of a place in the Variables tree, from the top row down to it ("p", "next",
/// "[3]" gives "p.next[3]"): what "Watch" puts in the list. Empty for a place no watch
/// reaches (a map's entry, named by its key).
std::string watchTextOfPath(const std::vector<std::string>& names);

}  // namespace tovin::debug
