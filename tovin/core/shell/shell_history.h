#pragma once
// The inputs a student evaluated in the Java shell, kept for the session and per folder (each
// folder's own, as its classes are), walked with Up and Down as a terminal's history is.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovin::shell {

class ShellHistory {
public:
    /// Keeps an evaluated input as the newest (not a blank one, nor a repeat of the newest);
    /// the walk starts again from the newest.
    void add(std::string_view input);
    /// The next older input; typed is what the input line holds, kept to come back to at the
    /// end of Down. None when there is no older one.
    std::optional<std::string> up(std::string_view typed);
    /// The next newer input, or, past the newest, what was typed before the first Up; none when
    /// the walk has not begun.
    std::optional<std::string> down();
    /// The inputs, oldest first.
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
    /// Where the walk stands: entries_.size() when it has not begun.
    std::size_t position_ = 0;
    std::string draft_;
};

/// One history per folder ("" for the shell without a folder).
class ShellHistories {
public:
    ShellHistory& forFolder(const std::string& folder) { return byFolder_[folder]; }

private:
    std::map<std::string, ShellHistory> byFolder_;
};

}  // namespace tovin::shell
