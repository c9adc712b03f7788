/*
 * Keeps sets of breakpoint lines in step with edits. BreakpointBook holds one set per path and
 * hands each edit to breakpointsAfterEdit, which keeps, shifts or drops every line by where it
 * lies relative to the edit. Paths without dots are not stored.
 */
#include "breakpoints.h"

namespace tovin {

namespace {

/// Where the dot of old line ends up, or 0 when it goes; line lies within the edited lines.
int touchedLineAfterEdit(int line, const LineEdit& edit) {
    const int first = edit.line;
    const int last = edit.line + edit.removedLineBreaks;
    if (edit.removedLineBreaks == 0)
        return edit.column == 0 ? first + edit.addedLineBreaks : first;
    if (line == first)
        return edit.column > 0 ? first : 0;
    if (line == last && edit.removedEndsAtLineStart)
        return first + edit.addedLineBreaks;
    return 0;
}

}  // namespace

std::set<int> breakpointsAfterEdit(const std::set<int>& lines, const LineEdit& edit) {
    const int lastTouched = edit.line + edit.removedLineBreaks;
    const int shift = edit.addedLineBreaks - edit.removedLineBreaks;
    std::set<int> moved;
    // A set holds one dot a line, so two dots meeting on a joined line become one.
    for (int line : lines) {
        if (line < edit.line)
            moved.insert(line);
        else if (line > lastTouched)
            moved.insert(line + shift);
        else if (const int to = touchedLineAfterEdit(line, edit); to > 0)
            moved.insert(to);
    }
    return moved;
}

bool toggleBreakpoint(std::set<int>& lines, int line) {
    if (lines.erase(line) > 0)
        return false;
    lines.insert(line);
    return true;
}

bool BreakpointBook::toggle(const std::string& path, int line) {
    std::set<int>& lines = linesByPath_[path];
    const bool set = toggleBreakpoint(lines, line);
    // The lookup above creates an entry for a new path, but toggling then fills it; only clearing
    // the last dot leaves it empty.
    if (lines.empty())
        linesByPath_.erase(path);
    return set;
}

std::set<int> BreakpointBook::linesOf(const std::string& path) const {
    const auto it = linesByPath_.find(path);
    return it == linesByPath_.end() ? std::set<int>{} : it->second;
}

void BreakpointBook::applyEdit(const std::string& path, const LineEdit& edit) {
    const auto it = linesByPath_.find(path);
    if (it == linesByPath_.end())
        return;
    it->second = breakpointsAfterEdit(it->second, edit);
    if (it->second.empty())
        linesByPath_.erase(it);
}

void BreakpointBook::renameFile(const std::string& from, const std::string& to) {
    if (from == to)
        return;
    // Copied before the erase. When from has no dots, those of to are still dropped.
    std::set<int> lines = linesOf(from);
    linesByPath_.erase(from);
    linesByPath_.erase(to);
    if (!lines.empty())
        linesByPath_[to] = std::move(lines);
}

}  // namespace tovin
