/*
 * Moves a position through the stored inputs: add sets it one past the newest, up steps it back
 * and down forward, and returning to the end hands back the unsent draft.
 */
#include "shell_history.h"

#include <algorithm>

namespace tovin::shell {

void ShellHistory::add(std::string_view input) {
    const bool blank = std::all_of(input.begin(), input.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    });
    if (!blank && (entries_.empty() || entries_.back() != input))
        entries_.emplace_back(input);
    position_ = entries_.size();
    draft_.clear();
}

std::optional<std::string> ShellHistory::up(std::string_view typed) {
    if (position_ > entries_.size())
        position_ = entries_.size();
    if (position_ == 0)
        return std::nullopt;
    // Only the step off the end stores the draft, so recalled entries don't overwrite it.
    if (position_ == entries_.size())
        draft_ = typed;
    return entries_[--position_];
}

std::optional<std::string> ShellHistory::down() {
    if (position_ >= entries_.size())
        return std::nullopt;
    ++position_;
    return position_ == entries_.size() ? draft_ : entries_[position_];
}

}  // namespace tovin::shell
