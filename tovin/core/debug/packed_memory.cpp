/*
 * Stores a step's memory compactly by sharing what did not change with the step before.
 * boundedMemory cuts a snapshot so that its lengths fit the packed form, pack splits it into small
 * constant pieces and takes over an earlier piece where the content is equal, and unpack builds a
 * full snapshot again. Packing runs from the bottom up, slots before the frames and objects
 * holding them, because parents are compared by the addresses of their children. Reference counts
 * keep a piece alive while a step uses it, and also tell what dropping a step would free.
 */
#include "packed_memory.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "debug_values.h"

namespace tovin::debug {

namespace {

/// Slots per shared piece: a changed cell repacks its piece alone, not the whole array.
constexpr std::size_t kSlotsPerPiece = 16;
/// Objects per shared piece of a step's object list, for the same reason.
constexpr std::size_t kObjectsPerPiece = 16;
/// Names and types are Java identifiers and class names; only a freak one is longer.
constexpr std::size_t kMaxNameChars = 200;
/// Texts longer than this many characters would not fit a packed length of 16 bits.
constexpr std::size_t kMaxPackedChars = std::numeric_limits<std::uint16_t>::max() / 4;
/// Allocation beside a value held by a shared pointer (its control block).
constexpr std::size_t kSharedOverhead = 16;

// A short string lives inside the string object and costs no heap; the capacity of an empty one
// shows that limit. Beyond it the allocation is the capacity and one byte for the closing zero.
std::size_t heapOf(const std::string& text) {
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

/// A slot's type that is the slot's before it in the piece (an array's cells, say) is not
/// written again: its length is this mark.
constexpr std::uint16_t kSameTypeAsBefore = std::numeric_limits<std::uint16_t>::max();

/// One slot, its texts in its piece's text after the texts of the slots before it: name,
/// type, then the value's text (16 bytes a slot beside its texts).
struct PackedSlot {
    ObjectId object = 0;
    // Lengths are in bytes. No offsets are stored, so a slot's texts are found by adding up the
    // lengths before them.
    std::uint16_t nameBytes = 0;
    // A length, or kSameTypeAsBefore, in which case the type adds nothing to the piece's text.
    std::uint16_t typeBytes = 0;
    std::uint16_t valueBytes = 0;
    /// A SlotValue::Kind.
    std::uint8_t kind = 0;
    bool operator==(const PackedSlot&) const = default;
};

// Both members are needed to tell pieces apart: a name "a" with type "bc" and a name "ab" with
// type "c" join to the same text and differ only in their lengths.
struct SlotPiece {
    std::string text;
    std::vector<PackedSlot> slots;
    bool operator==(const SlotPiece&) const = default;
};
using SharedSlots = std::shared_ptr<const SlotPiece>;

// Eight bytes of identity, three lengths of two, one of kind and one of padding. A further length
// would take each slot to 24.
static_assert(sizeof(PackedSlot) == 16);

// Cuts the texts and leaves kind and identity alone. A larger textChars is held to
// kMaxPackedChars: 16383 characters of at most 4 bytes in UTF-8 make 65532 bytes, which fits 16
// bits.
Slot boundedSlot(const Slot& slot, std::size_t textChars) {
    Slot kept = slot;
    kept.name = firstChars(slot.name, kMaxNameChars);
    kept.type = firstChars(slot.type, kMaxNameChars);
    kept.value.text = firstChars(slot.value.text, std::min(textChars, kMaxPackedChars));
    return kept;
}

/// The first slots of a frame or an object, each bounded; whether some were left out.
bool keepSlots(std::vector<Slot>& kept, const std::vector<Slot>& slots,
               const MemoryBounds& bounds) {
    const std::size_t count = std::min(slots.size(), bounds.slotsKept);
    kept.clear();
    kept.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        kept.push_back(boundedSlot(slots[i], bounds.textChars));
    return count < slots.size();
}

}  // namespace

// The line number is not in here: pack keeps it in lines_, so a step to another line of the same
// method with unchanged locals still shares the frame.
struct PackedMemory::FramePiece {
    std::string className;
    std::string method;
    std::string file;
    // Compared by pointer, not content. Equal locals match because packSlots has already handed
    // back the earlier step's pieces.
    std::vector<SharedSlots> locals;
    bool operator==(const FramePiece&) const = default;
};

namespace {

// The slots must be packed against the same earlier object that the whole is then compared with,
// or equal content would sit at other addresses and not match.
struct PackedObject {
    ObjectId id = 0;
    std::int64_t length = 0;
    std::string type;
    std::string summary;
    HeapObject::Kind kind = HeapObject::Kind::Object;
    bool cut = false;
    std::vector<SharedSlots> slots;
    bool operator==(const PackedObject&) const = default;
};
using SharedObject = std::shared_ptr<const PackedObject>;

}  // namespace

// A run of up to 16 objects in list order, so an unchanged run costs a step one shared pointer.
struct PackedMemory::ObjectChunk {
    std::vector<SharedObject> objects;
    bool operator==(const ObjectChunk&) const = default;
};

namespace {

using FramePiece = PackedMemory::FramePiece;
using ObjectChunk = PackedMemory::ObjectChunk;

/// The heap bytes a piece holds itself, beside the pieces it points to.
std::size_t ownBytes(const SlotPiece& piece) {
    return heapOf(piece.text) + piece.slots.capacity() * sizeof(PackedSlot);
}
std::size_t ownBytes(const FramePiece& frame) {
    return heapOf(frame.className) + heapOf(frame.method) + heapOf(frame.file) +
           frame.locals.capacity() * sizeof(SharedSlots);
}
std::size_t ownBytes(const PackedObject& object) {
    return heapOf(object.type) + heapOf(object.summary) +
           object.slots.capacity() * sizeof(SharedSlots);
}
std::size_t ownBytes(const ObjectChunk& chunk) {
    return chunk.objects.capacity() * sizeof(SharedObject);
}

/// The piece shared with before when they are equal, else made anew (counted in newBytes).
template <typename Piece>
std::shared_ptr<const Piece> shareOrMake(Piece&& made, const std::shared_ptr<const Piece>* before,
                                         std::size_t& newBytes) {
    // A match adds nothing to newBytes and leaves made as it was, not moved from; closeChunk has
    // to allow for that.
    if (before != nullptr && *before && **before == made)
        return *before;
    auto piece = std::make_shared<const Piece>(std::move(made));
    // Measured on the stored piece, as made has given its contents away. Pieces below are not
    // included: each was counted when it was made itself.
    newBytes += sizeof(Piece) + kSharedOverhead + ownBytes(*piece);
    return piece;
}

/// slots in pieces, each shared with before's piece at its place when equal.
std::vector<SharedSlots> packSlots(const std::vector<Slot>& slots,
                                   const std::vector<SharedSlots>* before, std::size_t& newBytes) {
    std::vector<SharedSlots> pieces;
    pieces.reserve((slots.size() + kSlotsPerPiece - 1) / kSlotsPerPiece);
    for (std::size_t start = 0; start < slots.size(); start += kSlotsPerPiece) {
        SlotPiece piece;
        const std::size_t end = std::min(slots.size(), start + kSlotsPerPiece);
        piece.slots.reserve(end - start);
        for (std::size_t i = start; i < end; ++i) {
            const Slot& slot = slots[i];
            // A piece's first slot writes its type even if the piece before ended with the same
            // one, so that each piece can be read and shared alone. Twenty int cells make pieces
            // of 16 and 4, each with "int" written once.
            const bool sameType = i > start && slot.type == slots[i - 1].type;
            // The narrowing to 16 bits is not checked here, so the texts must already be within
            // boundedMemory's limits; a wrapped length would displace the texts after it.
            piece.slots.push_back(
                {slot.value.object, static_cast<std::uint16_t>(slot.name.size()),
                 sameType ? kSameTypeAsBefore : static_cast<std::uint16_t>(slot.type.size()),
                 static_cast<std::uint16_t>(slot.value.text.size()),
                 static_cast<std::uint8_t>(slot.value.kind)});
            piece.text += slot.name;
            if (!sameType)
                piece.text += slot.type;
            piece.text += slot.value.text;
        }
        // Appending can leave spare capacity, which would be held as long as the piece is and
        // counted by heapOf.
        piece.text.shrink_to_fit();
        const std::size_t at = pieces.size();
        // Matched by place: a change in slot 18 remakes the second piece alone, while a slot
        // inserted at the front shifts the rest and remakes the pieces after it too.
        const SharedSlots* was =
            before != nullptr && at < before->size() ? &(*before)[at] : nullptr;
        pieces.push_back(shareOrMake(std::move(piece), was, newBytes));
    }
    return pieces;
}

// Must read in the order packSlots wrote: name, type unless marked, value text. Slots are
// appended, so the caller passes an empty list.
void unpackSlots(const std::vector<SharedSlots>& pieces, std::vector<Slot>& slots) {
    for (const SharedSlots& piece : pieces) {
        const std::string_view text = piece->text;
        std::size_t at = 0;
        const auto next = [&](std::size_t bytes) {
            const std::string_view part = text.substr(at, bytes);
            at += bytes;
            return std::string(part);
        };
        for (const PackedSlot& packed : piece->slots) {
            Slot slot;
            slot.name = next(packed.nameBytes);
            // The mark is not used for a piece's first slot, so back() is the slot before in this
            // same piece.
            slot.type = packed.typeBytes == kSameTypeAsBefore ? slots.back().type
                                                               : next(packed.typeBytes);
            slot.value.text = next(packed.valueBytes);
            slot.value.kind = static_cast<SlotValue::Kind>(packed.kind);
            slot.value.object = packed.object;
            slots.push_back(std::move(slot));
        }
    }
}

/// The bytes of piece and of the pieces under it that only it holds, when only its holder
/// (about to be dropped) holds it.
std::size_t freedWith(const SharedSlots& piece) {
    return piece.use_count() == 1 ? sizeof(SlotPiece) + kSharedOverhead + ownBytes(*piece) : 0;
}
template <typename Piece, typename Children>
std::size_t freedWith(const std::shared_ptr<const Piece>& piece, const Children& children) {
    // A piece that something else holds stays, and everything under it with it, so the walk ends
    // here.
    if (piece.use_count() != 1)
        return 0;
    std::size_t bytes = sizeof(Piece) + kSharedOverhead + ownBytes(*piece);
    // A child can be shared even when its parent is not, so each one's own count is asked.
    for (const auto& child : children(*piece))
        bytes += freedWith(child);
    return bytes;
}
std::size_t freedWith(const SharedObject& object) {
    // The lambda must return a reference: a copy of the list would raise the use count of every
    // child and make each look shared.
    return freedWith(
        object, [](const PackedObject& o) -> const auto& { return o.slots; });
}

}  // namespace

// Frames beyond the bound are dropped from the outermost end, objects from the end of the list.
// Slots may still name a dropped object, so a reader has to expect an identity without an object.
MemorySnapshot boundedMemory(const MemorySnapshot& memory, const MemoryBounds& bounds) {
    MemorySnapshot kept;
    const std::size_t frames = std::min(memory.frames.size(), bounds.frames);
    kept.frames.reserve(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const FrameBox& frame = memory.frames[i];
        FrameBox& box = kept.frames.emplace_back();
        box.className = firstChars(frame.className, kMaxNameChars);
        box.method = firstChars(frame.method, kMaxNameChars);
        box.file = firstChars(frame.file, kMaxNameChars);
        box.line = frame.line;
        keepSlots(box.locals, frame.locals, bounds);
    }
    const std::size_t objects = std::min(memory.objects.size(), bounds.objects);
    kept.objects.reserve(objects);
    for (std::size_t i = 0; i < objects; ++i) {
        const HeapObject& object = memory.objects[i];
        HeapObject& box = kept.objects.emplace_back();
        box.id = object.id;
        box.type = firstChars(object.type, kMaxNameChars);
        box.kind = object.kind;
        box.summary = firstChars(object.summary, std::min(bounds.textChars, kMaxPackedChars));
        box.length = object.length;
        // keepSlots has to stand first: the other way round, an object already cut would skip the
        // call and end up with no slots.
        box.cut = keepSlots(box.slots, object.slots, bounds) || object.cut;
    }
    // With 5 left out before and 120 objects under a bound of 100, this gives 25.
    kept.objectsLeftOut =
        memory.objectsLeftOut + static_cast<std::int64_t>(memory.objects.size() - objects);
    if (memory.returned) {
        kept.returned = memory.returned;
        kept.returned->method = firstChars(memory.returned->method, kMaxNameChars);
        kept.returned->value.text =
            firstChars(memory.returned->value.text, std::min(bounds.textChars, kMaxPackedChars));
    }
    return kept;
}

PackedMemory::PackedMemory() = default;
PackedMemory::~PackedMemory() = default;
// Moving hands the piece pointers over without raising their use counts, which
// bytesFreedByDropping reads.
PackedMemory::PackedMemory(PackedMemory&&) noexcept = default;
PackedMemory& PackedMemory::operator=(PackedMemory&&) noexcept = default;

// newBytes is added to, not reset, so the caller sets its start. previous may be null, which makes
// every piece anew; otherwise it must stay unchanged during the call, as pointers into its lists
// are held.
PackedMemory PackedMemory::pack(const MemorySnapshot& memory, const PackedMemory* previous,
                                std::size_t& newBytes) {
    PackedMemory packed;
    packed.frames_.reserve(memory.frames.size());
    packed.lines_.reserve(memory.frames.size());
    const std::size_t count = memory.frames.size();
    const std::size_t before = previous != nullptr ? previous->frames_.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const FrameBox& box = memory.frames[i];
        // Frames are matched from the outermost: a call puts a frame in front of the others.
        const std::size_t fromOutside = count - 1 - i;
        // With 2 frames before and 3 now, frame 2 meets the earlier frame 1, frame 1 the earlier
        // frame 0, and frame 0 is new. Place alone is enough to pair them, since shareOrMake
        // compares the content.
        const std::shared_ptr<const FramePiece>* was =
            fromOutside < before ? &previous->frames_[before - 1 - fromOutside] : nullptr;
        FramePiece frame{
            box.className, box.method, box.file,
            packSlots(box.locals, was != nullptr ? &(*was)->locals : nullptr, newBytes)};
        packed.frames_.push_back(shareOrMake(std::move(frame), was, newBytes));
        packed.lines_.push_back(box.line);
    }

    // Objects are matched by identity, so one that moved in the list still shares its slots and
    // itself.
    std::unordered_map<ObjectId, const SharedObject*> objectsBefore;
    if (previous != nullptr)
        for (const auto& chunk : previous->objects_)
            for (const SharedObject& object : chunk->objects)
                objectsBefore.emplace(object->id, &object);
    ObjectChunk chunk;
    const auto closeChunk = [&] {
        // Chunks are matched by place. An object added in front of 40 shifts them all, so the
        // chunks of 16, 16 and 9 are remade, but they hold pointers to the same objects as before.
        const std::size_t at = packed.objects_.size();
        const bool hadOne = previous != nullptr && at < previous->objects_.size();
        packed.objects_.push_back(
            shareOrMake(std::move(chunk), hadOne ? &previous->objects_[at] : nullptr, newBytes));
        // Needed most when the chunk was shared: it was then not moved from, and its objects would
        // otherwise run on into the next chunk.
        chunk = {};
    };
    for (const HeapObject& object : memory.objects) {
        const auto found = objectsBefore.find(object.id);
        const SharedObject* was = found != objectsBefore.end() ? found->second : nullptr;
        PackedObject made{
            object.id,
            object.length,
            object.type,
            object.summary,
            object.kind,
            object.cut,
            packSlots(object.slots, was != nullptr ? &(*was)->slots : nullptr, newBytes)};
        chunk.objects.push_back(shareOrMake(std::move(made), was, newBytes));
        if (chunk.objects.size() == kObjectsPerPiece)
            closeChunk();
    }
    // Closes the last, partly filled chunk; a list of exactly 32 has none left over.
    if (!chunk.objects.empty())
        closeChunk();
    packed.objects_.shrink_to_fit();
    packed.objectsLeftOut_ = memory.objectsLeftOut;
    if (memory.returned)
        packed.returned_ = std::make_unique<const ReturnedValue>(*memory.returned);
    // The step's own tables are not shared, so they count in full. sizeof does not evaluate
    // frames_[0], so an empty list is no trouble.
    newBytes += packed.frames_.capacity() * sizeof(packed.frames_[0]) +
                packed.lines_.capacity() * sizeof(std::int32_t) +
                packed.objects_.capacity() * sizeof(packed.objects_[0]) +
                (packed.returned_ ? sizeof(ReturnedValue) + heapOf(packed.returned_->method) +
                                        heapOf(packed.returned_->value.text)
                                  : 0);
    return packed;
}

// Copies everything out, so the snapshot can be changed or outlive the pieces. What was cut before
// packing does not come back.
MemorySnapshot PackedMemory::unpack() const {
    MemorySnapshot memory;
    memory.frames.reserve(frames_.size());
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const FramePiece& frame = *frames_[i];
        FrameBox& box = memory.frames.emplace_back();
        box.className = frame.className;
        box.method = frame.method;
        box.file = frame.file;
        box.line = lines_[i];
        unpackSlots(frame.locals, box.locals);
    }
    for (const auto& chunk : objects_) {
        for (const SharedObject& packed : chunk->objects) {
            HeapObject& object = memory.objects.emplace_back();
            object.id = packed->id;
            object.type = packed->type;
            object.kind = packed->kind;
            object.summary = packed->summary;
            object.length = packed->length;
            object.cut = packed->cut;
            unpackSlots(packed->slots, object.slots);
        }
    }
    memory.objectsLeftOut = objectsLeftOut_;
    if (returned_)
        memory.returned = *returned_;
    return memory;
}

// Holds for the present use counts only. If two steps share a frame, dropping the first does not
// free it, but once the first is gone the frame counts for the second.
std::size_t PackedMemory::bytesFreedByDropping() const {
    std::size_t bytes =
        frames_.capacity() * sizeof(frames_[0]) + lines_.capacity() * sizeof(std::int32_t) +
        objects_.capacity() * sizeof(objects_[0]) +
        (returned_
             ? sizeof(ReturnedValue) + heapOf(returned_->method) + heapOf(returned_->value.text)
             : 0);
    for (const auto& frame : frames_)
        bytes += freedWith(
            frame, [](const FramePiece& f) -> const auto& { return f.locals; });
    for (const auto& chunk : objects_)
        bytes += freedWith(
            chunk, [](const ObjectChunk& c) -> const auto& { return c.objects; });
    return bytes;
}

}  // namespace tovin::debug
