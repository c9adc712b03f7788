#pragma once
// Breakpoint lines of the files a student has open, kept on the lines they belong to while the
// text is edited. Lines are numbered from 1.

#include <map>
#include <set>
#include <string>

namespace tovin {

/// One edit of an editor's text, in what the editor can tell after a change (a Qt text
/// document's contentsChange gives position, charsRemoved and charsAdded):
/// - line, column: where the edit starts (line from 1, column from 0); the same before and
///   after the edit, since the text before it is untouched;
/// - addedLineBreaks: line breaks in the inserted text (counted in the new document);
/// - removedLineBreaks: line breaks in the removed text; equal to addedLineBreaks minus the
///   growth in the document's line count, so the editor only needs to keep the old count;
/// - removedEndsAtLineStart: the removed text ended with a line break, so the line after it is
///   whole (the editor reads the removed text's last character from its copy of the old text).
struct LineEdit {
    int line = 1;
    int column = 0;
    int removedLineBreaks = 0;
    int addedLineBreaks = 0;
    bool removedEndsAtLineStart = false;
};

/// The breakpoint lines after edit. Lines above the edit stay; lines below move with their
/// text. An edit inside one line keeps its dot, except that line breaks inserted at its start
/// (Enter at column 0) move the dot down with the text. An edit that removes line breaks keeps
/// the first line's dot when it starts after column 0, drops the dots of the lines it removes
/// whole or whose start it removes, and moves the last line's dot with it when that line is
/// left whole; when both dots land on one joined line, one dot stays.
std::set<int> breakpointsAfterEdit(const std::set<int>& lines, const LineEdit& edit);

/// Sets the dot on line when it has none, else clears it; true when the line now has one.
bool toggleBreakpoint(std::set<int>& lines, int line);

/// The breakpoints of every file of one session, by the file's path; it lives until Tovin
/// closes, so a file opened again finds its dots where they were left.
class BreakpointBook {
public:
    /// Toggles line of path's set; true when the line now has a dot.
    bool toggle(const std::string& path, int line);
    /// The dots of path, empty for a file never marked.
    std::set<int> linesOf(const std::string& path) const;
    /// Moves the dots of path through one edit of its text.
    void applyEdit(const std::string& path, const LineEdit& edit);
    /// The dots of from now belong to to (Save As); to's old dots are replaced.
    void renameFile(const std::string& from, const std::string& to);

private:
    /// Dot lines by file path; a file whose last dot goes is dropped from the map.
    std::map<std::string, std::set<int>> linesByPath_;
};

}  // namespace tovin
