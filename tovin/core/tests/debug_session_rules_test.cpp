// The session's rules: the breakpoint commands that follow the dots, and where a dot goes
// when its line has no code.
#include <gtest/gtest.h>

#include "debug_session_rules.h"

namespace tovin::debug {
namespace {

// The result holds the lines to place, then the lines to clear; a line in both inputs is in
// neither. A dot moved from 5 to 7 gives 7 to place and 5 to clear, while one moved onto an
// existing 7 gives just the 5 to clear.
TEST(DebugSessionRules, theHelperIsToldOnlyWhatChangedAmongTheDots) {
    struct Case {
        const char* what;
        std::set<int> told;
        std::vector<int> shown;
        BreakpointChanges expected;
    } cases[] = {
        {"nothing either side", {}, {}, {}},
        {"the first dots of a session", {}, {4, 9}, {{4, 9}, {}}},
        {"a dot added while paused", {4, 9}, {4, 7, 9}, {{7}, {}}},
        {"a dot removed while paused", {4, 7, 9}, {4, 9}, {{}, {7}}},
        {"a dot moved to the next line with code", {5}, {7}, {{7}, {5}}},
        {"a dot moved onto one already there", {5, 7}, {7}, {{}, {5}}},
        {"every dot removed", {2, 3}, {}, {{}, {2, 3}}},
        {"unchanged", {2, 3}, {2, 3}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(breakpointChanges(c.told, c.shown), c.expected) << c.what;
}

// An actual line of 0 means that no code follows. A move is reported for the file passed in when
// the asked line is above 0 and differs from the actual one, so 5 to 7 in Other.java gives
// nothing.
TEST(DebugSessionRules, aBreakpointWithoutCodeMovesOnOrIsSaidNeverToBeReached) {
    struct Case {
        const char* what;
        const char* file;
        int asked;
        int actual;
        const char* note;  // nullptr: the dot stays without a note
    } cases[] = {
        {"on its own line", "Hello.java", 5, 5, nullptr},
        {"another file's", "Other.java", 5, 7, nullptr},
        {"a blank line", "Hello.java", 5, 7,
         "Line 5 has no code, so its breakpoint moved to line 7, the next line with code."},
        {"after the last code", "Hello.java", 40, 0,
         "Line 40 has no code, and no code comes after it: its breakpoint is never reached."},
        {"a line that is no line", "Hello.java", 0, 3, nullptr},
    };
    for (const Case& c : cases) {
        const auto move = dotMoveFor({c.file, c.asked, c.actual}, "Hello.java");
        // Once this holds, a move comes with a non-null note, so the comparison below doesn't
        // build its text from nullptr.
        ASSERT_EQ(move.has_value(), c.note != nullptr) << c.what;
        if (move) {
            EXPECT_EQ(*move, (DotMove{c.asked, c.actual, c.note})) << c.what;
        }
    }
}

}  // namespace
}  // namespace tovin::debug
