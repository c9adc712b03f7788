/*
 * Files each line under the block heading that came before it: a locals or heap line sets into_,
 * and the slot lines after it go there. finish() then joins the locals to the frames by frame
 * index, which is why it needs the complete frame list.
 */
#include "debug_memory_reader.h"

#include <algorithm>
#include <utility>

namespace tovin::debug {

void MemoryReader::clear() {
    *this = MemoryReader();
}

bool MemoryReader::take(const Message& message) {
    if (const auto* returned = std::get_if<ReturnedLine>(&message)) {
        memory_.returned = returned->returned;
    } else if (const auto* start = std::get_if<MemoryStart>(&message)) {
        memory_.objectsLeftOut = start->leftOut;
        into_ = Into::Nothing;
    } else if (const auto* locals = std::get_if<LocalsOf>(&message)) {
        into_ = Into::Locals;
        localsOf_ = locals->frame;
        // A repeated block for one frame replaces the earlier one instead of adding to it.
        locals_[localsOf_].clear();
    } else if (const auto* heap = std::get_if<HeapLine>(&message)) {
        const bool seen = std::ranges::any_of(
            memory_.objects, [&](const HeapObject& o) { return o.id == heap->object.id; });
        // Into::Nothing also keeps a repeated object's slots out of the block that was open before
        // it.
        into_ = seen ? Into::Nothing : Into::Object;
        if (!seen) {
            // A position and not a pointer, since a later push_back may move the objects.
            object_ = memory_.objects.size();
            memory_.objects.push_back(heap->object);
            memory_.objects.back().slots.clear();
        }
    } else if (const auto* slot = std::get_if<SlotLine>(&message)) {
        if (into_ == Into::Locals)
            locals_[localsOf_].push_back(slot->slot);
        else if (into_ == Into::Object)
            memory_.objects[object_].slots.push_back(slot->slot);
    } else {
        return false;
    }
    return true;
}

MemorySnapshot MemoryReader::finish(const std::vector<Frame>& frames) {
    MemorySnapshot memory = std::move(memory_);
    memory.frames.reserve(frames.size());
    for (const Frame& frame : frames) {
        FrameBox box{frame.className, frame.method, frame.file, frame.line, {}};
        if (const auto found = locals_.find(frame.index); found != locals_.end())
            box.locals = std::move(found->second);
        memory.frames.push_back(std::move(box));
    }
    // memory_ has been moved from; the reset gives it a known state again.
    clear();
    return memory;
}

}  // namespace tovin::debug
