// The comparison the tests use for large texts: it must find every difference and say where,
// in a message that stays a few lines long however large the texts are.
#include "same_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tovin::testing::sameText;

TEST(SameText, findsTheFirstDifferenceAndKeepsTheMessageShort) {
    const std::string large(5'000'000, 'a');
    struct Case {
        const char* what;
        std::string actual;
        std::string expected;
        std::string where;  // expected in the message; empty when the texts are equal
    };
    std::string changedLate = large;
    changedLate[3'000'000] = '\n';
    std::string changedFirst = large;
    changedFirst[0] = 'b';
    const Case cases[] = {
        {"equal", large, large, ""},
        {"both empty", "", "", ""},
        {"one byte changed", changedLate, large, "first difference at byte 3000000"},
        {"one shorter", large.substr(0, 4'999'999), large, "first difference at byte 4999999"},
        {"empty against large", "", large, "first difference at byte 0"},
        {"changed at the start", changedFirst, large, "first difference at byte 0"},
    };
    for (const Case& c : cases) {
        const ::testing::AssertionResult result = sameText(c.actual, c.expected);
        EXPECT_EQ(static_cast<bool>(result), c.where.empty()) << c.what;
        const std::string message = result.message();
        EXPECT_LT(message.size(), 400U) << c.what;
        EXPECT_NE(message.find(c.where), std::string::npos) << c.what << ": " << message;
    }
    const std::string message = sameText(changedLate, large).message();
    EXPECT_NE(message.find("actual:   5000000 bytes"), std::string::npos) << message;
    EXPECT_NE(message.find("\"aaaaaaaa\\x0aaaa"), std::string::npos) << message;
}

}  // namespace
