/*
 * Cuts each stop down to the bounds, packs it and shares whatever equals the step before. On the
 * way in, add() has boundedForHistory trim the value tree, packVariable flatten each root into one
 * text with a list of small entries, and PackedMemory take the memory. On the way out, at() slices
 * the text apart again and rebuilds the tree from the stored depths. bytes_ is a running total
 * changed by packVariable, PackedMemory::pack and add(), so a variable's bytes must measure the
 * same when it is made and when it is dropped.
 */
#include "step_history.h"

#include <algorithm>
#include <limits>

namespace tovin::debug {

namespace {

/// Texts longer than this many characters would not fit a packed length of 16 bits.
constexpr std::size_t kMaxPackedChars = std::numeric_limits<std::uint16_t>::max() / 4;
/// The largest count a packed variable holds; Java's lengths never reach it.
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();
/// Names and types are Java identifiers and class names; only a freak one is longer.
constexpr std::size_t kMaxNameChars = 200;
/// The protocol's kinds are short words; an unknown long one is not kept whole.
constexpr std::size_t kMaxKindChars = 16;
/// Allocation beside a value held by a shared pointer (its control block).
constexpr std::size_t kSharedOverhead = 16;

/// Heap bytes of text beyond the string object itself (short texts live inside it).
std::size_t heapOf(const std::string& text) {
    // A string with no more capacity than an empty one holds its characters inside the object,
    // which its owner's sizeof already counts. A larger one has its own block, with one byte more
    // for the terminator.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

/// node and the levels under it as the history keeps them; level 0 is the frame's own.
ValueNode boundedNode(const ValueNode& node, int level, const HistoryBounds& bounds) {
    // Whatever textChars asks for, a value stays within 16383 characters; at four bytes each that
    // is 65532 bytes, which still fits the 16-bit valueBytes.
    const std::size_t chars = std::min(bounds.textChars, kMaxPackedChars);
    ValueNode kept{node.var, {}};
    VarLine& var = kept.var;
    var.ref = 0;
    var.name = firstChars(var.name, kMaxNameChars);
    var.type = firstChars(var.type, kMaxNameChars);
    var.kind = firstChars(var.kind, kMaxKindChars);
    var.value = firstChars(node.var.value, chars);
    // A string cut here says its full length as the helper's cut strings do.
    if (var.kind == "string" && var.value.size() < node.var.value.size())
        var.children = std::max<std::int64_t>(
            var.children, static_cast<std::int64_t>(javaLength(node.var.value)));
    // Makes the narrowing to 32 bits in packVariable lossless, and turns a negative count into 0.
    var.children = std::clamp<std::int64_t>(var.children, 0, kMaxCount);
    if (node.children.empty())
        return kept;
    // The count is raised before anything is cut: with 250 children and a bound of 100, 100 are
    // kept and the count still says at least 250. A node on the last kept level (level 2 when
    // levels is 3) loses all its children but keeps its count.
    var.children =
        std::max<std::int64_t>(var.children, static_cast<std::int64_t>(node.children.size()));
    if (level + 1 >= bounds.levels)
        return kept;
    const std::size_t count = std::min(node.children.size(), bounds.childrenPerNode);
    for (std::size_t i = 0; i < count; ++i)
        kept.children.push_back(boundedNode(node.children[i], level + 1, bounds));
    return kept;
}

}  // namespace

ValueTree boundedForHistory(const ValueTree& values, const HistoryBounds& bounds) {
    ValueTree kept;
    kept.droppedLines = values.droppedLines;
    kept.roots.reserve(values.roots.size());
    for (const ValueNode& root : values.roots)
        kept.roots.push_back(boundedNode(root, 0, bounds));
    return kept;
}

StepHistory::StepHistory(HistoryBounds bounds) : bounds_(bounds) {
    // A level is stored in the 8 bits of depth, hence 255 at most. At least one step must be kept
    // because add() reads steps_.back() after dropping old ones.
    bounds_.levels = std::clamp(bounds_.levels, 1, 255);
    bounds_.maxSteps = std::max<std::size_t>(bounds_.maxSteps, 1);
}

std::int64_t StepHistory::add(const StopSnapshot& stop) {
    StoredStep step;
    step.ordinal = nextOrdinal_++;
    step.where =
        StopSnapshot{stop.reason, stop.file, stop.line, stop.className, stop.method, {}, {}, {}};
    const std::size_t frames = std::min(stop.frames.size(), bounds_.frames);
    step.where.frames.assign(stop.frames.begin(), stop.frames.begin() + static_cast<long>(frames));
    step.framesLeftOut = stop.frames.size() - frames;
    // The packed variables have no place for this count, so it stays in where and at() puts it
    // back on the rebuilt tree.
    step.where.values.droppedLines = stop.values.droppedLines;

    const ValueTree kept = boundedForHistory(stop.values, bounds_);
    const StoredStep* previous = steps_.empty() ? nullptr : &steps_.back();
    step.variables.reserve(kept.roots.size());
    for (const ValueNode& root : kept.roots)
        step.variables.push_back(packVariable(root, previous, step.variables));
    MemoryBounds memoryBounds = bounds_.memory;
    memoryBounds.frames = std::min(memoryBounds.frames, bounds_.frames);
    step.memory = PackedMemory::pack(boundedMemory(stop.memory, memoryBounds),
                                     previous != nullptr ? &previous->memory : nullptr, bytes_);
    // Adds only the step's own storage; the calls above have already added the pieces they made
    // new.
    bytes_ += bytesOf(step);
    steps_.push_back(std::move(step));

    while (steps_.size() > bounds_.maxSteps) {
        // The accounting has to come before pop_front, while the use counts still include this
        // step and the reference is valid.
        const StoredStep& oldest = steps_.front();
        bytes_ -= bytesOf(oldest) + oldest.memory.bytesFreedByDropping();
        // A variable no later step shares goes with the oldest step.
        for (const SharedVariable& variable : oldest.variables)
            if (variable.use_count() == 1)
                bytes_ -= bytesOf(*variable);
        steps_.pop_front();
    }
    return steps_.back().ordinal;
}

StepHistory::SharedVariable StepHistory::packVariable(const ValueNode& root,
                                                      const StoredStep* previous,
                                                      const std::vector<SharedVariable>& taken) {
    PackedVariable packed;
    // Depth by level in the kept tree: the helper's depths may be repaired ones.
    const auto pack = [&](const auto& self, const ValueNode& node, int level) -> void {
        PackedVar var;
        var.children = static_cast<std::int32_t>(node.var.children);
        var.textAt = static_cast<std::uint32_t>(packed.text.size());
        var.nameBytes = static_cast<std::uint16_t>(node.var.name.size());
        var.typeBytes = static_cast<std::uint16_t>(node.var.type.size());
        var.kindBytes = static_cast<std::uint16_t>(node.var.kind.size());
        var.valueBytes = static_cast<std::uint16_t>(node.var.value.size());
        var.depth = static_cast<std::uint8_t>(level);
        // at() reads the four texts back in this same order, finding each by the lengths before
        // it. Name "s", type "String", kind "string" and value "abc" at textAt 0 start at 0, 1, 7
        // and 13, and the next entry's textAt is 16.
        packed.text += node.var.name;
        packed.text += node.var.type;
        packed.text += node.var.kind;
        packed.text += node.var.value;
        packed.vars.push_back(var);
        for (const ValueNode& child : node.children)
            self(self, child, level + 1);
    };
    pack(pack, root, 0);
    if (previous != nullptr) {
        for (const SharedVariable& before : previous->variables) {
            // This compares pointers, while the test below compares contents. If one step held the
            // same piece twice, its use count would not fall to 1 when only that step is left, and
            // add() would never subtract its bytes. Of two equal variables, the second therefore
            // takes another equal piece or is made new.
            const bool alreadyTaken = std::find(taken.begin(), taken.end(), before) != taken.end();
            if (*before == packed && !alreadyTaken)
                return before;
        }
    }
    // Only a piece that will be kept is trimmed, since bytesOf counts capacity and later steps may
    // go on sharing it.
    packed.text.shrink_to_fit();
    packed.vars.shrink_to_fit();
    auto made = std::make_shared<const PackedVariable>(std::move(packed));
    bytes_ += bytesOf(*made);
    return made;
}

StepRecord StepHistory::at(std::size_t index) const {
    const StoredStep& step = steps_.at(index);
    StepRecord record{step.ordinal, step.where, step.framesLeftOut};
    std::vector<VarLine> lines;
    for (const SharedVariable& variable : step.variables) {
        const std::string_view text = variable->text;
        for (const PackedVar& var : variable->vars) {
            // A cursor that next() moves forward, so the four calls below must keep their order.
            std::size_t at = var.textAt;
            const auto next = [&](std::size_t bytes) {
                const std::string_view piece = text.substr(at, bytes);
                at += bytes;
                return std::string(piece);
            };
            VarLine line;
            line.depth = var.depth;
            line.name = next(var.nameBytes);
            line.type = next(var.typeBytes);
            line.kind = next(var.kindBytes);
            line.value = next(var.valueBytes);
            line.children = var.children;
            lines.push_back(std::move(line));
        }
    }
    // The lines of all variables go in as one flat list; a depth of 0 marks where the next
    // top-level variable begins.
    record.stop.values = buildValueTree(lines);
    record.stop.values.droppedLines = step.where.values.droppedLines;
    record.stop.memory = step.memory.unpack();
    return record;
}

RecordedStep StepHistory::recordedAt(std::size_t index) const {
    const StoredStep& step = steps_.at(index);
    return {step.ordinal, step.where.file, step.where.line, step.where.method,
            step.memory.unpack()};
}

// Leaves out the shared variables and memory pieces, which are counted apart; of the variables
// only the pointers count here.
std::size_t StepHistory::bytesOf(const StoredStep& step) {
    const StopSnapshot& where = step.where;
    std::size_t bytes = sizeof(StoredStep) + heapOf(where.reason) + heapOf(where.file) +
                        heapOf(where.className) + heapOf(where.method) +
                        where.frames.capacity() * sizeof(Frame) +
                        step.variables.capacity() * sizeof(SharedVariable);
    for (const Frame& frame : where.frames)
        bytes += heapOf(frame.className) + heapOf(frame.method) + heapOf(frame.file);
    return bytes;
}

std::size_t StepHistory::bytesOf(const PackedVariable& variable) {
    return sizeof(PackedVariable) + kSharedOverhead + heapOf(variable.text) +
           variable.vars.capacity() * sizeof(PackedVar);
}

}  // namespace tovin::debug
