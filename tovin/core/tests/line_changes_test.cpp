#include "line_changes.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

// The text after each change is "int a;\nint bc;\n}" unless a case says otherwise: its second
// line starts at 7 and is 8 long with its break.
constexpr LineExtent kSecondLine{7, 8};

TEST(LineChanges, anEditStaysInItsLineOnlyWhileNoLineBreakComesOrGoes) {
    struct Case {
        const char* what;
        TextChange edit;
        bool lineCountKept;
        bool staysInLine;
    } cases[] = {
        {"a letter typed in the line", {12, 0, 1}, true, true},
        {"a letter typed at its start", {7, 0, 1}, true, true},
        {"a letter typed at its end, before the break", {13, 0, 1}, true, true},
        {"a letter taken away (Backspace)", {12, 1, 0}, true, true},
        {"a word replaced by a longer one", {11, 2, 3}, true, true},
        {"nothing put in at the break's place", {14, 1, 0}, true, true},
        {"a line break typed", {12, 0, 1}, false, false},
        {"two lines joined", {13, 1, 0}, false, false},
        // A selection over a line break replaced by text that ends with one: the count is
        // kept, but the line below lost its start.
        {"a break put in where another went", {11, 3, 4}, true, false},
        {"an edit that starts on the line above", {5, 0, 1}, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editStaysInLine(c.edit, kSecondLine, c.lineCountKept), c.staysInLine) << c.what;
}

TEST(LineChanges, aReportedChangeStaysInTheLineItCovers) {
    struct Case {
        const char* what;
        TextChange reported;
        bool staysInLine;
    } cases[] = {
        {"a letter typed", {12, 0, 1}, true},
        // New colours alone: the whole line, break included, taken away and put back.
        {"the line's colours", {7, 8, 8}, true},
        // A letter typed and the line's colours with it: the text merges the two into the
        // line's start with overlapping counts.
        {"a letter and the line's colours", {7, 7, 8}, true},
        {"the colours of the line and the next", {7, 10, 10}, false},
        {"a change that starts above the line", {6, 0, 1}, false},
        {"everything replaced", {0, 16, 16}, false},
        {"an empty report at the line's start", {7, 0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reportStaysInLine(c.reported, kSecondLine), c.staysInLine) << c.what;
}

TEST(LineChanges, theViewScrollsHalfAViewPastTheLongestLineOnceItIsWiderThanTheView) {
    struct Case {
        const char* what;
        double longestLine;
        double viewWidth;
        double scrollable;
    } cases[] = {
        {"every line fits", 300, 800, 300},
        {"the longest line just fits", 800, 800, 800},
        {"a pixel wider than the view", 801, 800, 1400},
        {"half a view past its end, up to the next quarter", 1000, 800, 1400},
        {"on a quarter step", 1200, 800, 1600},
        {"a pixel past it", 1201, 800, 1800},
        {"no view yet", 1000, 0, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(scrollableWidth(c.longestLine, c.viewWidth), c.scrollable) << c.what;
        if (c.longestLine > c.viewWidth && c.viewWidth > 0) {
            EXPECT_GE(scrollableWidth(c.longestLine, c.viewWidth), c.longestLine + c.viewWidth / 2)
                << c.what;
        }
    }
}

}  // namespace
}  // namespace tovin
