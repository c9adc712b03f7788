/*
 * Checks that matchBracket finds the bracket beside a caret and the offset of its partner, while
 * brackets in strings, character literals and comments don't count.
 */
#include "brackets.h"

#include <gtest/gtest.h>

#include <string>

namespace tovin {
namespace {

// The bracket may stand just before or just after the caret: in "f(a)" both 2 and 1 find the one
// at 1. In "{ ( }" the unclosed parenthesis doesn't stop the braces from pairing. A partner of -1
// means unmatched; a bracket of -1 means no result.
TEST(BracketMatching, findsThePartnerSkippingStringsAndComments) {
    struct Case {
        std::u16string_view text;
        int caret;
        int bracket;
        int partner;
    } cases[] = {
        {u"f(a)", 2, 1, 3},
        {u"f(a)", 4, 3, 1},
        {u"f(a)", 1, 1, 3},
        {u"{\n  x[1];\n}", 1, 0, 10},
        {u"{\n  x[1];\n}", 11, 10, 0},
        {u"{\n  x[1];\n}", 5, 5, 7},
        {u"f(\")\", ')', /* ) */ // )\n a)", 2, 1, 27},
        {u"((a)(b))", 0, 0, 7},
        {u"{ ( }", 1, 0, 4},
        {u"f(a", 2, 1, -1},
        {u"a)", 2, 1, -1},
        {u"s = \"(\";", 6, -1, 0},
        {u"x + y", 2, -1, 0},
        {u"", 0, -1, 0},
    };
    for (const auto& c : cases) {
        const auto match = matchBracket(c.text, c.caret);
        const std::string shown(c.text.begin(), c.text.end());
        if (c.bracket < 0) {
            EXPECT_FALSE(match.has_value()) << shown << " @" << c.caret;
            continue;
        }
        ASSERT_TRUE(match.has_value()) << shown << " @" << c.caret;
        EXPECT_EQ(match->bracket, c.bracket) << shown << " @" << c.caret;
        EXPECT_EQ(match->partner, c.partner) << shown << " @" << c.caret;
    }
}

TEST(BracketMatching, textThatStartsInsideACommentSkipsItsBrackets) {
    // The text opens inside a comment that ends at offset 4, so the pair at 6 and 8 counts and the
    // bracket at 1 doesn't.
    const auto match = matchBracket(u" ( */ (x)", 6, JavaLineState::BlockComment);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->bracket, 6);
    EXPECT_EQ(match->partner, 8);
    EXPECT_TRUE(match->opens);
    EXPECT_FALSE(matchBracket(u" ( */ (x)", 2, JavaLineState::BlockComment).has_value());
}

}  // namespace
}  // namespace tovin
