/*
 * Checks how the set of breakpoint lines follows edits to a text. Each edit is described by a
 * LineEdit, which holds a position and counts of line breaks but no text; editOf derives it from a
 * sample text, and breakpointsAfterEdit maps the old set to the new one. The last test runs the
 * same rules through BreakpointBook, which keeps one set per file path.
 */
#include "breakpoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

namespace tovin {
namespace {

/// What an editor can tell of replacing removed characters at (line, column) of text with
/// inserted, worked out from the text itself as the editor works it out from its document.
LineEdit editOf(std::string_view text, int line, int column, std::size_t removed,
                std::string_view inserted) {
    std::size_t start = 0;
    for (int l = 1; l < line; ++l)
        start = text.find('\n', start) + 1;
    const std::string_view gone = text.substr(start + column, removed);
    LineEdit edit;
    edit.line = line;
    edit.column = column;
    edit.removedLineBreaks = static_cast<int>(std::count(gone.begin(), gone.end(), '\n'));
    edit.addedLineBreaks = static_cast<int>(std::count(inserted.begin(), inserted.end(), '\n'));
    // True when the text after the removal starts a line of its own. That line is then whole, and
    // its dot can survive the edit.
    edit.removedEndsAtLineStart = !gone.empty() && gone.back() == '\n';
    return edit;
}

// A row holds the dots before, one edit and the dots after. The removed count includes line
// breaks.
struct EditCase {
    const char* what;
    std::set<int> before;
    int line;
    int column;
    std::size_t removed;
    const char* inserted;
    std::set<int> after;
};

// Five lines, each naming its own number, so a row reads as the student's edit.
constexpr std::string_view kFile = "one\ntwo\nthree\nfour\nfive";

// A dot belongs to its line's text from column 0 on. Enter at column 0 pushes it down, while Enter
// further right leaves it. Replacing "two\nthree\n" by three lines moves dot 4 to 4 - 2 + 3 = 5,
// and the dots on 2 and 3 go with their text. Dots that land on one line merge, as the result is a
// set.
TEST(Breakpoints, dotsFollowTheirLinesThroughEdits) {
    const EditCase cases[] = {
        {"typing inside the line", {3}, 3, 2, 0, "x", {3}},
        {"deleting inside the line", {3}, 3, 0, 3, "", {3}},
        {"Enter at the line's very start moves the dot down", {3}, 3, 0, 0, "\n", {4}},
        {"Enter in the middle keeps it", {3}, 3, 2, 0, "\n", {3}},
        {"Enter at the end keeps it", {3}, 3, 5, 0, "\n", {3}},
        {"a line inserted above moves it down", {3}, 2, 0, 0, "new\n", {4}},
        {"lines inserted below change nothing", {3}, 4, 0, 0, "a\nb\n", {3}},
        {"paste of many lines above", {3, 5}, 1, 3, 0, "\na\nb\nc", {6, 8}},
        {"paste of many lines at the start", {3}, 3, 0, 0, "a\nb\nc\n", {6}},
        {"a deleted line above moves it up", {3}, 1, 0, 4, "", {2}},
        {"two deleted lines above", {4, 5}, 1, 0, 8, "", {2, 3}},
        {"the whole line deleted takes its dot", {3}, 3, 0, 6, "", {}},
        {"lines deleted around it take it", {3}, 2, 0, 15, "", {}},
        {"a line deleted below changes nothing", {3}, 4, 0, 5, "", {3}},
        {"deleting the line above leaves the dot's line whole", {2, 3}, 2, 0, 4, "", {2}},
        {"Backspace at the start joins it onto the line above", {3}, 2, 3, 1, "", {2}},
        {"Delete at the end of the line above joins it", {3}, 2, 3, 1, "", {2}},
        {"joining two dotted lines keeps one", {2, 3}, 2, 3, 1, "", {2}},
        {"a selection from a middle to a line start joins the whole line up",
         {3, 4},
         2,
         1,
         9,
         "",
         {2}},
        {"a selection from its start into the next line", {3, 4}, 3, 0, 8, "", {}},
        {"a selection ending in it keeps the upper line's dot", {3, 4}, 3, 2, 5, "", {3}},
        {"whole lines replaced by a paste", {2, 3, 4}, 2, 0, 10, "a\nb\nc\n", {5}},
        {"the last line deleted with the break before it", {4, 5}, 4, 4, 5, "", {4}},
        {"Enter at the end of the last line", {5}, 5, 4, 0, "\n", {5}},
        {"everything deleted", {1, 3, 5}, 1, 0, kFile.size(), "", {}},
    };
    for (const EditCase& c : cases) {
        const LineEdit edit = editOf(kFile, c.line, c.column, c.removed, c.inserted);
        EXPECT_EQ(breakpointsAfterEdit(c.before, edit), c.after) << c.what;
    }
}

TEST(Breakpoints, anEmptyFileAndAnEmptyLineKeepTheirDots) {
    LineEdit typing;  // typing into an empty file: line 1, column 0, no breaks
    EXPECT_EQ(breakpointsAfterEdit({1}, typing), (std::set<int>{1}));
    EXPECT_TRUE(breakpointsAfterEdit({}, editOf("", 1, 0, 0, "a\nb\n")).empty());
    // A blank line under deleted whole lines is itself untouched.
    const std::string_view blank = "a\nb\n\nc";
    EXPECT_EQ(breakpointsAfterEdit({3}, editOf(blank, 1, 0, 4, "")), (std::set<int>{1}));
}

TEST(Breakpoints, undoOfADeletionBringsTheLinesBackButNotTheDot) {
    const LineEdit deletion = editOf(kFile, 2, 0, 10, "");
    const std::set<int> afterDelete = breakpointsAfterEdit({3, 5}, deletion);
    EXPECT_EQ(afterDelete, (std::set<int>{3}));
    const LineEdit undo = editOf("one\nfour\nfive", 2, 0, 0, "two\nthree\n");
    EXPECT_EQ(breakpointsAfterEdit(afterDelete, undo), (std::set<int>{5}));
}

// The result tells whether the line has a dot after the call, so a second toggle of 7 returns
// false.
TEST(Breakpoints, toggleSetsAndClears) {
    std::set<int> lines;
    EXPECT_TRUE(toggleBreakpoint(lines, 7));
    EXPECT_TRUE(toggleBreakpoint(lines, 2));
    EXPECT_FALSE(toggleBreakpoint(lines, 7));
    EXPECT_EQ(lines, (std::set<int>{2}));
}

TEST(Breakpoints, theBookKeepsEachFilesDotsApart) {
    BreakpointBook book;
    EXPECT_TRUE(book.toggle("/s/A.java", 3));
    EXPECT_TRUE(book.toggle("/s/B.java", 3));
    // A break at the very start of the file pushes the dot in A.java from 3 to 4; the equal line
    // number in B.java must not move.
    book.applyEdit("/s/A.java", editOf(kFile, 1, 0, 0, "\n"));
    EXPECT_EQ(book.linesOf("/s/A.java"), (std::set<int>{4}));
    EXPECT_EQ(book.linesOf("/s/B.java"), (std::set<int>{3}));
    EXPECT_TRUE(book.linesOf("/s/C.java").empty());

    // Renaming onto a path that has dots replaces them: B.java ends with {4} from A.java, not with
    // {3, 4}.
    book.renameFile("/s/A.java", "/s/B.java");
    EXPECT_TRUE(book.linesOf("/s/A.java").empty());
    EXPECT_EQ(book.linesOf("/s/B.java"), (std::set<int>{4}));
    EXPECT_FALSE(book.toggle("/s/B.java", 4));
    EXPECT_TRUE(book.linesOf("/s/B.java").empty());
}

}  // namespace
}  // namespace tovin
