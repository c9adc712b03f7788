#pragma once
// Puts a stop's memory together from the helper's lines: its returned value, the variables of
// each frame and the objects they reach, each with its identity.

#include <cstddef>
#include <map>
#include <vector>

#include "debug_protocol.h"
#include "memory_model.h"

namespace tovin::debug {

class MemoryReader {
public:
    /// Forgets what was read: a new stop begins.
    void clear();
    /// Takes one line of a stop's memory; false for a message that is none.
    bool take(const Message& message);
    /// The memory read, its frames from the stop's frame lines (innermost first), each with
    /// the variables its locals block sent. Slots before any block, a block of a frame the stop
    /// did not name and a second heading of one object are dropped.
    MemorySnapshot finish(const std::vector<Frame>& frames);

private:
    MemorySnapshot memory_;
    std::map<int, std::vector<Slot>> locals_;
    enum class Into { Nothing, Locals, Object };
    Into into_ = Into::Nothing;
    /// The frame index or the object's place in memory_.objects that slots go into.
    int localsOf_ = 0;
    std::size_t object_ = 0;
};

}  // namespace tovin::debug
