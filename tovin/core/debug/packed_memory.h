#pragma once
// A stop's memory as the step history keeps it: bounded, packed into small pieces, and sharing
// every piece that did not change with the step before (a loop's step changes a counter and a
// cell, not the hundred objects around them), so that ten thousand steps stay small.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "memory_model.h"

namespace tovin::debug {

/// How much of each stop's memory the history keeps.
struct MemoryBounds {
    /// Objects kept, in the order first reached; the rest count as left out.
    std::size_t objects = 200;
    /// Slots kept of one frame's variables or of one object (the object is then cut).
    std::size_t slotsKept = 100;
    /// Characters of a value's text or an object's summary (names and types keep 200).
    std::size_t textChars = 200;
    /// Innermost frames kept.
    std::size_t frames = 100;
};

/// memory as the history keeps it: later frames, objects and slots and long texts left out.
MemorySnapshot boundedMemory(const MemorySnapshot& memory, const MemoryBounds& bounds);

class PackedMemory {
public:
    PackedMemory();
    ~PackedMemory();
    PackedMemory(PackedMemory&&) noexcept;
    PackedMemory& operator=(PackedMemory&&) noexcept;

    /// memory (bounded already) packed; pieces equal to those of previous are shared with it.
    /// newBytes grows by the bytes of the pieces made new.
    static PackedMemory pack(const MemorySnapshot& memory, const PackedMemory* previous,
                             std::size_t& newBytes);
    MemorySnapshot unpack() const;
    /// The bytes that go when this is dropped: its own and those of the pieces no other
    /// packed memory shares.
    std::size_t bytesFreedByDropping() const;

    struct FramePiece;
    struct ObjectChunk;

private:
    std::vector<std::shared_ptr<const FramePiece>> frames_;
    /// Each frame's line, beside the frame's shared piece since it changes at every step.
    std::vector<std::int32_t> lines_;
    std::vector<std::shared_ptr<const ObjectChunk>> objects_;
    std::int64_t objectsLeftOut_ = 0;
    /// Rare: most stops have none, so it takes a pointer's room.
    std::unique_ptr<const ReturnedValue> returned_;
};

}  // namespace tovin::debug
