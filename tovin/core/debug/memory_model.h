#pragma once
// The program's memory at one stop, as the Memory view draws it and as the history keeps it:
// the frames of the call stack with their local variables, and the objects and arrays they
// reach, each known by the identity the Java system gives it, so that two variables holding
// one object are seen to hold the same one, now and in any earlier step.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Qt defines `slots` as a keyword macro, which would swallow the field of that name in a
// window's source that includes this header after Qt's.
#pragma push_macro("slots")
#undef slots

namespace tovin::debug {

/// Identity of an object while it lives (the debug interface's unique id); 0 is no object.
using ObjectId = std::int64_t;

/// What one variable, field or array cell holds.
struct SlotValue {
    enum class Kind {
        Primitive,  ///< text is the Java text of the value ("85", "'a'", "true", "59.0")
        Null,       ///< null
        Reference,  ///< object names a HeapObject of the snapshot (or one left out)
        Text,       ///< a String shown as a value: text is its text, cut short; object its id
        NotRecorded ///< the history did not keep it (beyond a bound)
    };
    Kind kind = Kind::NotRecorded;
    std::string text;
    ObjectId object = 0;
    bool operator==(const SlotValue&) const = default;
};

/// A named place that holds a value: a local variable ("total"), a field ("next",
/// "Class.count" for a static one) or an array cell ("[3]").
struct Slot {
    std::string name;
    /// The declared Java type, as the helper names it ("int", "Node", "int[]").
    std::string type;
    SlotValue value;
    bool operator==(const Slot&) const = default;
};

struct HeapObject {
    enum class Kind {
        Object,     ///< one of the student's classes (or another with fields): slots are fields
        Array,      ///< slots are the cells kept, named "[i]"; length says how many there are
        Contents,   ///< a list or map of the Java system, shown by its elements as slots
        LibraryValue,  ///< another object of the Java system: summary is its toString, cut
        String      ///< a string drawn as an object (a setting): summary is its text
    };
    ObjectId id = 0;
    /// Its class ("Node", "int[]", "java.util.ArrayList").
    std::string type;
    Kind kind = Kind::Object;
    std::string summary;
    std::vector<Slot> slots;
    /// Cells of an array or elements of a list/map; for other kinds the number of fields.
    std::int64_t length = 0;
    /// Slots were left out by a bound (cells of a long array keep the first and the last).
    bool cut = false;
    bool operator==(const HeapObject&) const = default;
};

/// One frame of the call stack, innermost first in a snapshot.
struct FrameBox {
    std::string className;
    std::string method;
    std::string file;
    int line = 0;
    /// Its locals, then "this", then the static fields of its class, as the Variables show them.
    std::vector<Slot> locals;
    bool operator==(const FrameBox&) const = default;
};

/// What a call that just returned gave back: shown until the next step.
struct ReturnedValue {
    std::string method;
    SlotValue value;
    bool operator==(const ReturnedValue&) const = default;
};

struct MemorySnapshot {
    std::vector<FrameBox> frames;
    /// Every object reached from the frames, each once, in the order first reached.
    std::vector<HeapObject> objects;
    /// Objects reached but not kept (the bound on objects per stop).
    std::int64_t objectsLeftOut = 0;
    std::optional<ReturnedValue> returned;
    bool operator==(const MemorySnapshot&) const = default;
};

/// A recorded step as the questions about the past read it.
struct RecordedStep {
    /// The step's number in the session (1 for the first stop).
    std::int64_t ordinal = 0;
    std::string file;
    int line = 0;
    std::string method;
    MemorySnapshot memory;
};

}  // namespace tovin::debug

#pragma pop_macro("slots")
