/*
 * Checks how typed text becomes a font size in points. parseFontSize accepts whole numbers from 1
 * to 1638, and otherwise clears valid and gives a message quoting the text.
 */
#include "font_size.h"

#include <gtest/gtest.h>

#include <string>

namespace tovin {
namespace {

TEST(FontSizeBox, acceptsAnyWholeNumberFromOneListedOrNot) {
    struct Case {
        std::string text;
        int points;
    } cases[] = {
        {"14", 14}, {"8", 8},     {"72", 72}, {"1", 1},
        {"13", 13}, {" 20 ", 20}, {"+9", 9},  {"1638", 1638},
    };
    // Blanks around the number and a leading plus sign are allowed, and an accepted size leaves
    // the message empty.
    for (const auto& c : cases) {
        const FontSizeInput input = parseFontSize(c.text);
        EXPECT_TRUE(input.valid) << c.text;
        EXPECT_EQ(input.points, c.points) << c.text;
        EXPECT_EQ(input.message, "") << c.text;
    }
}

TEST(FontSizeBox, refusesAnythingElseQuotingTheTextAsTyped) {
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"0", "Invalid Font size: 0."},
        {"-3", "Invalid Font size: -3."},
        {"abc", "Invalid Font size: abc."},
        {"", "Invalid Font size: ."},
        {"12pt", "Invalid Font size: 12pt."},
        {"1.5", "Invalid Font size: 1.5."},
        {"99999999999", "Invalid Font size: 99999999999."},
        {"1639", "Invalid Font size: 1639."},
    };
    // The range is tested at both edges, with 0 and 1639, and 99999999999 does not fit a 32-bit
    // int, so it must be refused rather than wrapped.
    for (const auto& c : cases) {
        const FontSizeInput input = parseFontSize(c.text);
        EXPECT_FALSE(input.valid) << c.text;
        EXPECT_EQ(input.message, c.message);
    }
    // Unreadable text gives -1, but a negative number comes back as itself, so fontSizeValue alone
    // does not enforce the range.
    EXPECT_EQ(fontSizeValue("abc"), -1);
    EXPECT_EQ(fontSizeValue("-3"), -3);
}

TEST(FontSizeBox, showsASizeAsItsDecimalNumber) {
    EXPECT_EQ(fontSizeText(12), "12");
    EXPECT_EQ(fontSizeText(72), "72");
}

}  // namespace
}  // namespace tovin
