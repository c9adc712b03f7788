#pragma once
// "Where did this come from?": the recorded step whose line last changed a variable, a field
// or an array cell, and the one whose line made an object, read from the recorded steps alone.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "memory_model.h"

namespace tovin::debug {

/// The recorded steps, oldest first, as the questions read them: how many there are and the
/// one at an index (the history keeps them its own way; a test keeps a vector).
struct StepList {
    std::size_t count = 0;
    std::function<const RecordedStep&(std::size_t)> at;
};
/// The steps of a vector, which must outlive the list.
StepList stepsOf(const std::vector<RecordedStep>& steps);

/// A place that holds a value, known across steps: a local by its frame's position from the
/// bottom of the stack (0 for main's frame) and the frame's method, a field or an array cell
/// by its object's identity and its name ("next", "[3]").
struct ValuePlace {
    enum class Kind { Local, Member };
    Kind kind = Kind::Local;
    std::size_t frameFromBottom = 0;
    std::string method;
    ObjectId object = 0;
    std::string name;
};

/// The answer to "where did this come from".
struct Origin {
    enum class Kind {
        AtStep,           ///< the line of step `ordinal` (file, line, method) did it
        BeforeRecorded,   ///< it was so at the first recorded step already
        NotRecordedUntil, ///< the history did not keep it before step `ordinal`
        NotThere          ///< the place holds no value at the step asked about
    };
    Kind kind = Kind::NotThere;
    std::int64_t ordinal = 0;
    /// The index of that step in the list, where a look back goes.
    std::size_t index = 0;
    std::string file;
    int line = 0;
    std::string method;
    bool operator==(const Origin&) const = default;
};

/// The value place holds at step (nullptr when the frame, object or slot is not there).
const SlotValue* valueAt(const RecordedStep& step, const ValuePlace& place);

/// The step whose line last changed place, as seen at step index: the step before the first
/// of the latest run of steps in which it held its present value. Writing a value again with
/// the same value is no change.
Origin lastChanged(const StepList& steps, std::size_t index, const ValuePlace& place);
/// The step whose line made object id, as seen at step index: the step before the first of
/// the latest run of steps in which it was there.
Origin madeAt(const StepList& steps, std::size_t index, ObjectId id);

/// The words a student reads for an origin: "Last changed at step 7, line 12 in main",
/// "Made at step 3, line 5 in add", "... before the first recorded step".
std::string lastChangedText(const Origin& origin);
std::string madeAtText(const Origin& origin);

}  // namespace tovin::debug
