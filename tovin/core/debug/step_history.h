#pragma once
// Every stop of a debugging session, kept so that the student can go back to an earlier step
// and see it as it was. Memory is bounded: the number of steps, and the depth, length and
// breadth of the values kept with each.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "debug_protocol.h"
#include "debug_values.h"
#include "memory_model.h"
#include "packed_memory.h"

namespace tovin::debug {

/// What a stop showed: where it stopped, the call stack, the variables of frame 0.
struct StopSnapshot {
    /// "breakpoint", "step", "main" or "exception", as the helper says.
    std::string reason;
    std::string file;
    int line = 0;
    std::string className;
    std::string method;
    /// Innermost first.
    std::vector<Frame> frames;
    ValueTree values;
    /// Every frame's variables and the objects they reach.
    MemorySnapshot memory;
    bool operator==(const StopSnapshot&) const = default;
};

/// A kept step: its stop as kept, and its number in the session.
struct StepRecord {
    /// 1 for the session's first stop; goes on counting when old steps are dropped.
    std::int64_t ordinal = 0;
    StopSnapshot stop;
    /// Outer frames of a very deep stack that were not kept.
    std::size_t framesLeftOut = 0;
};

/// How much of each stop the history keeps.
struct HistoryBounds {
    std::size_t maxSteps = 10'000;
    /// Levels of variables kept: the frame's own and the levels under them.
    int levels = 3;
    /// Characters of a value's text kept (names and types keep 200).
    std::size_t textChars = 200;
    /// Fields or elements kept under one variable; the count says how many there were.
    std::size_t childrenPerNode = 100;
    /// Innermost frames kept of a stop's call stack.
    std::size_t frames = 100;
    /// How much of each stop's memory is kept (its frames bounded by frames above too).
    MemoryBounds memory;
};

/// values as the history keeps them: lower levels, later children and long texts left out; a
/// cut string keeps its full length as its child count, so it still says how long it was.
/// Object ids (ref) are not kept.
ValueTree boundedForHistory(const ValueTree& values, const HistoryBounds& bounds);

class StepHistory {
public:
    explicit StepHistory(HistoryBounds bounds = {});

    /// Keeps stop as the newest step, dropping the oldest beyond the bound; its ordinal.
    std::int64_t add(const StopSnapshot& stop);
    /// Steps kept.
    std::size_t size() const { return steps_.size(); }
    /// The step at index, 0 being the oldest kept; index must be below size().
    StepRecord at(std::size_t index) const;
    /// The newest step; the history must not be empty.
    StepRecord latest() const { return at(steps_.size() - 1); }
    /// The step at index as the questions about the past read it: where it was and its memory,
    /// without the variables (quicker than at when only the memory is wanted).
    RecordedStep recordedAt(std::size_t index) const;
    /// The ordinal of the step at index, without unpacking it.
    std::int64_t ordinalAt(std::size_t index) const { return steps_.at(index).ordinal; }
    /// Bytes the kept steps take, counting each shared value once.
    std::size_t approximateBytes() const { return bytes_; }

private:
    /// One variable line, its texts in the packed variable's text. The object id is not kept:
    /// it means nothing once the program has moved on, and leaving it out saves a third.
    struct PackedVar {
        /// Java's counts and lengths fit 32 bits.
        std::int32_t children = 0;
        /// Where its name starts in text; type, kind and value follow.
        std::uint32_t textAt = 0;
        std::uint16_t nameBytes = 0;
        std::uint16_t typeBytes = 0;
        std::uint16_t kindBytes = 0;
        std::uint16_t valueBytes = 0;
        std::uint8_t depth = 0;
        bool operator==(const PackedVar&) const = default;
    };
    struct PackedVariable {
        std::string text;
        /// Parents before children, as the helper sends them.
        std::vector<PackedVar> vars;
        bool operator==(const PackedVariable&) const = default;
    };
    using SharedVariable = std::shared_ptr<const PackedVariable>;
    struct StoredStep {
        std::int64_t ordinal = 0;
        StopSnapshot where;  // without its values, which are packed beside it
        std::size_t framesLeftOut = 0;
        std::vector<SharedVariable> variables;
        /// Its memory with object identities, sharing unchanged pieces with the step before.
        PackedMemory memory;
    };

    /// One top-level variable and everything kept under it, packed; unchanged from the step
    /// before, it is shared with that step.
    /// taken: the variables this step already holds, which are not shared twice.
    SharedVariable packVariable(const ValueNode& root, const StoredStep* previous,
                                const std::vector<SharedVariable>& taken);
    static std::size_t bytesOf(const StoredStep& step);
    static std::size_t bytesOf(const PackedVariable& variable);

    HistoryBounds bounds_;
    /// Oldest first; add() appends and drops from the front.
    std::deque<StoredStep> steps_;
    /// The ordinal the next add() gives.
    std::int64_t nextOrdinal_ = 1;
    /// Running total of approximateBytes(), kept by add() as steps come and go.
    std::size_t bytes_ = 0;
};

}  // namespace tovin::debug
