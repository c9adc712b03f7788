#include "engine_tables.hpp"

namespace strell {
namespace {

/// The row of the tables for a brace depth: after surplus "}" the depth is below 0, and the
/// if state there lives in row 0, so an else lines up with its if as it does at depth 0.
std::size_t row_of(std::int64_t depth) {
    return depth < 0 ? 0 : static_cast<std::size_t>(depth);
}

}  // namespace

Frame& current_frame(Engine& e) {
    const auto index = static_cast<std::size_t>(e.pending_frame);
    if (index >= MAX_FRAMES) {
        e.scratch_frame = Frame{};
        return e.scratch_frame;
    }
    if (index >= e.frames.size()) {
        e.frames.resize(index + 1);
    }
    return e.frames[index];
}

IfSlot if_slot(const Engine& e) {
    if (e.if_count < 0) {
        return {};
    }
    const std::size_t row = row_of(e.brace_depth);
    const auto slot = static_cast<std::size_t>(e.if_count);
    if (row >= e.if_state.size() || slot >= e.if_state[row].size()) {
        return {};
    }
    return e.if_state[row][slot];
}

void store_if_slot(Engine& e, const IfSlot& slot) {
    const std::size_t row = row_of(e.brace_depth);
    if (row >= MAX_BRACE_ROWS) {
        return;
    }
    const auto index = static_cast<std::size_t>(e.if_count);
    if (row >= e.if_state.size()) {
        e.if_state.resize(row + 1);
    }
    std::vector<IfSlot>& slots = e.if_state[row];
    if (index >= slots.size()) {
        if (e.if_slots_used + (index + 1 - slots.size()) > MAX_IF_SLOTS) {
            return;
        }
        e.if_slots_used += index + 1 - slots.size();
        slots.resize(index + 1);
    }
    slots[index] = slot;
}

SavedIf saved_if_at(const Engine& e, std::int64_t depth) {
    const std::size_t row = row_of(depth);
    return row < e.saved_if.size() ? e.saved_if[row] : SavedIf{};
}

void save_if_at(Engine& e, std::int64_t depth, const SavedIf& saved) {
    const std::size_t index = row_of(depth);
    if (index >= MAX_BRACE_ROWS) {
        return;
    }
    if (index >= e.saved_if.size()) {
        e.saved_if.resize(index + 1);
    }
    e.saved_if[index] = saved;
}

}  // namespace strell
