/*
 * Feeds compiler-style output to errorMarksFrom and checks the marks that come back for one source
 * file. Each mark carries a line number, a warning flag and the joined message text, and the marks
 * come in rising line order whatever the order of the input.
 */
#include "error_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovin {
namespace {

TEST(ErrorMarks, oneMarkPerNamedLineInLineOrder) {
    const std::vector<std::string> items = {
        ".../Hello.java:7: error: ';' expected",
        "        int x = 1",
        "                 ^",
        ".../Hello.java:3: warning: [removal] Applet in java.applet has been deprecated",
        ".../Hello.java:7: error: cannot find symbol",
        ".../Other.java:2: error: class, interface or enum expected",
        ".../Hello.java:0: error: line zero",
        ".../Hello.java:12345: error: five digits",
        ".../Hello.java:9: warning: [unchecked] unchecked call",
        "   Hint:  check spelling/capitalisation of listener methods.",
        "2 errors",
    };
    const auto marks = errorMarksFrom(items, "/home/s/Hello.java", PathFlavour::Posix);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].line, 3);
    EXPECT_TRUE(marks[0].warning);
    EXPECT_EQ(marks[1].line, 7);
    EXPECT_FALSE(marks[1].warning);
    EXPECT_EQ(marks[1].message,
              ".../Hello.java:7: error: ';' expected\n.../Hello.java:7: error: cannot find symbol");
    EXPECT_EQ(marks[2].line, 9);
    EXPECT_TRUE(marks[2].warning);
    // A large file's line numbers are read whole.
    EXPECT_EQ(marks[3].line, 12345);
    EXPECT_FALSE(marks[3].warning);
}

TEST(ErrorMarks, theWindowsFlavourNamesTheSameLines) {
    // A message with neither "error:" nor "warning:" after the line number still makes a mark, and
    // it counts as an error.
    const auto marks = errorMarksFrom({"...\\Hello.java:5: ';' expected", "empty"},
                                      "C:\\work\\Hello.java", PathFlavour::Windows);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].line, 5);
    EXPECT_FALSE(marks[0].warning);
}

TEST(ErrorMarks, noMessagesNoMarks) {
    EXPECT_TRUE(errorMarksFrom({}, "/a/Hello.java", PathFlavour::Posix).empty());
}

}  // namespace
}  // namespace tovin
