// Access to the engine's tables by index, with the bounds of state.hpp.
#pragma once

#include "state.hpp"

namespace strell {

/// The current frame of one-statement indents (a scratch frame beyond the bound).
Frame& current_frame(Engine& e);

/// The if state slot of row brace_depth (row 0 below depth 0), slot if_count; the zero slot
/// outside the table.
IfSlot if_slot(const Engine& e);

/// Stores slot at row brace_depth, slot if_count; dropped outside the bounds.
void store_if_slot(Engine& e, const IfSlot& slot);

/// The if state saved at depth; the zero entry outside the table.
SavedIf saved_if_at(const Engine& e, std::int64_t depth);

/// Saves the if state at depth; dropped outside the bounds.
void save_if_at(Engine& e, std::int64_t depth, const SavedIf& saved);

}  // namespace strell
