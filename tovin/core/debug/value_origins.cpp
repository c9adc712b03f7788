#include "value_origins.h"

#include "memory_lookup.h"

namespace tovin::debug {

StepList stepsOf(const std::vector<RecordedStep>& steps) {
    return StepList{steps.size(), [&steps](std::size_t i) -> const RecordedStep& { return steps[i]; }};
}

const SlotValue* valueAt(const RecordedStep& step, const ValuePlace& place) {
    const std::vector<FrameBox>& frames = step.memory.frames;
    if (place.kind == ValuePlace::Kind::Local) {
        if (place.frameFromBottom >= frames.size())
            return nullptr;
        const FrameBox& frame = frames[frames.size() - 1 - place.frameFromBottom];
        if (frame.method != place.method)
            return nullptr;
        const Slot* slot = findSlot(frame.locals, place.name);
        return slot ? &slot->value : nullptr;
    }
    const HeapObject* object = findObject(step.memory, place.object);
    if (object == nullptr)
        return nullptr;
    const Slot* slot = findSlot(object->slots, place.name);
    return slot ? &slot->value : nullptr;
}

namespace {

/// The origin at the step at index: its line did it. A local is written by its own frame, so
/// when that step stopped in a method the frame called, the frame's own line (the call) is
/// the one that went on to write it after the return.
Origin atStep(const StepList& steps, std::size_t index, const ValuePlace* local = nullptr) {
    const RecordedStep& step = steps.at(index);
    Origin origin{Origin::Kind::AtStep, step.ordinal, index, step.file, step.line, step.method};
    if (local == nullptr)
        return origin;
    const std::vector<FrameBox>& frames = step.memory.frames;
    if (local->frameFromBottom < frames.size()) {
        const FrameBox& own = frames[frames.size() - 1 - local->frameFromBottom];
        if (own.method == local->method) {
            origin.file = own.file;
            origin.line = own.line;
            origin.method = own.method;
        }
    }
    return origin;
}

Origin notRecordedUntil(const StepList& steps, std::size_t index) {
    Origin origin;
    origin.kind = Origin::Kind::NotRecordedUntil;
    origin.ordinal = steps.at(index).ordinal;
    origin.index = index;
    return origin;
}

/// Walks back from index while same(step) holds; the step before the first that holds did it.
template <typename Same, typename Unknown>
Origin walkBack(const StepList& steps, std::size_t index, Same same, Unknown unknown,
                const ValuePlace* local = nullptr) {
    std::size_t first = index;
    while (first > 0) {
        const RecordedStep& before = steps.at(first - 1);
        if (unknown(before))
            return notRecordedUntil(steps, first);
        if (!same(before))
            return atStep(steps, first - 1, local);
        --first;
    }
    Origin origin;
    origin.kind = Origin::Kind::BeforeRecorded;
    return origin;
}

/// A string shown as a value is the same by its text, whichever String object holds it.
bool sameForOrigin(const SlotValue& a, const SlotValue& b) {
    if (a.kind == SlotValue::Kind::Text && b.kind == SlotValue::Kind::Text)
        return a.text == b.text;
    return a == b;
}

}  // namespace

Origin lastChanged(const StepList& steps, std::size_t index, const ValuePlace& place) {
    if (index >= steps.count)
        return {};
    const SlotValue* now = valueAt(steps.at(index), place);
    if (now == nullptr || now->kind == SlotValue::Kind::NotRecorded)
        return {};
    const SlotValue value = *now;
    return walkBack(
        steps, index,
        [&](const RecordedStep& step) {
            const SlotValue* then = valueAt(step, place);
            return then != nullptr && sameForOrigin(*then, value);
        },
        [&](const RecordedStep& step) {
            const SlotValue* then = valueAt(step, place);
            return then != nullptr && then->kind == SlotValue::Kind::NotRecorded;
        },
        place.kind == ValuePlace::Kind::Local ? &place : nullptr);
}

Origin madeAt(const StepList& steps, std::size_t index, ObjectId id) {
    if (index >= steps.count || findObject(steps.at(index).memory, id) == nullptr)
        return {};
    // An object reached but beyond the bound on objects is not known either way.
    return walkBack(
        steps, index,
        [id](const RecordedStep& step) { return findObject(step.memory, id) != nullptr; },
        [id](const RecordedStep& step) {
            return findObject(step.memory, id) == nullptr && step.memory.objectsLeftOut > 0;
        });
}

namespace {

std::string originText(const char* what, const Origin& origin) {
    std::string text = what;
    switch (origin.kind) {
    case Origin::Kind::AtStep:
        text += " at step " + std::to_string(origin.ordinal) + ", line " +
                std::to_string(origin.line) + " in " + origin.method;
        break;
    case Origin::Kind::BeforeRecorded: text += " before the first recorded step"; break;
    case Origin::Kind::NotRecordedUntil:
        text += " before step " + std::to_string(origin.ordinal) +
                " (earlier steps did not keep it)";
        break;
    case Origin::Kind::NotThere: return {};
    }
    return text;
}

}  // namespace

std::string lastChangedText(const Origin& origin) {
    return originText("Last changed", origin);
}

std::string madeAtText(const Origin& origin) {
    return originText("Made", origin);
}

}  // namespace tovin::debug
