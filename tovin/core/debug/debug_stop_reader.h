#pragma once
// Puts the helper's messages together into what the debug pane shows: a whole stop (stopped,
// its frames, the variables of its frame, its memory, end) with the uncaught exception that came before
// it, the variables of a frame the student asked for, or the insides of an object the student
// opened, up to their end.

#include <optional>
#include <variant>
#include <vector>

#include "debug_memory_reader.h"
#include "debug_protocol.h"
#include "debug_values.h"
#include "step_history.h"

namespace tovin::debug {

/// A whole stop, and the uncaught exception the helper named just before it (if any).
struct StopRead {
    StopSnapshot stop;
    std::optional<ExceptionThrown> exception;
};

/// The variables of a frame asked for with a frame command.
struct FrameVariablesRead {
    ValueTree values;
};

/// The insides of an object asked for with an open command: its children, from depth 0.
struct ObjectRead {
    std::int64_t ref = 0;
    ValueTree values;
};

/// Nothing yet, a whole stop, a frame's variables, or an object's insides.
using ReadResult = std::variant<std::monostate, StopRead, FrameVariablesRead, ObjectRead>;

class StopReader {
public:
    /// The next vars block answers a frame command rather than belonging to a stop.
    void expectFrameVariables();
    /// Takes one message; what it completes, or nothing. Messages of no stop (ready,
    /// listening, connected, ended, errors other than bad-frame) pass through unread.
    ReadResult take(const Message& message);

private:
    enum class Reading { Nothing, Stop, FrameVariables, Object };
    Reading reading_ = Reading::Nothing;
    /// What was read before an object's insides came in, taken up again at their end: the
    /// answer to an open may come before the answer to a frame command sent earlier.
    Reading beforeObject_ = Reading::Nothing;
    std::int64_t objectRef_ = 0;
    StopSnapshot pending_;
    std::vector<VarLine> lines_;
    MemoryReader memory_;
    std::optional<ExceptionThrown> exception_;
};

/// The frame a stop was made in, as changedByLastStep compares them.
FrameIdentity frameIdentityOf(const StopSnapshot& stop);

/// The row of the call stack the stop names (its file and line); the innermost frame, 0,
/// when none matches.
int namedFrameRow(const StopSnapshot& stop);

}  // namespace tovin::debug
