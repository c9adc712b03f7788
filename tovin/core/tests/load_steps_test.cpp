/*
 * Checks how a long text is cut into steps for loading, and when a text is large enough to need
 * them. A step is bounded by a number of lines and optionally by bytes, but ends after a line
 * break or at the end of the text. Feeding each end back as the next start must therefore give the
 * whole text again.
 */
#include "load_steps.h"

#include <gtest/gtest.h>

#include <string>

namespace tovin {
namespace {

TEST(LoadSteps, stepsEndOnWholeLinesAndJoinUpToTheText) {
    struct Case {
        std::string_view text;
        std::size_t from;
        std::size_t lines;
        std::size_t end;
    } cases[] = {
        {"a\nb\nc", 0, 1, 2}, {"a\nb\nc", 0, 2, 4}, {"a\nb\nc", 0, 3, 5}, {"a\nb\nc", 2, 1, 4},
        {"a\nb\n", 0, 2, 4},  {"a\nb\n", 4, 5, 4},  {"", 0, 3, 0},        {"\n\n\n", 0, 2, 2},
        {"abc", 0, 1, 3},     {"a\nb\nc", 0, 0, 0},
    };
    // Ends are offsets just past a break: one line of "a\nb\nc" from 0 ends at 2, and three end at
    // 5, the text's size. Zero lines return the start.
    for (const auto& c : cases)
        EXPECT_EQ(endOfLoadStep(c.text, c.from, c.lines), c.end)
            << std::string(c.text) << " from " << c.from << " lines " << c.lines;

    // A step of long lines ends at the first line end from maxBytes on.
    struct BytesCase {
        std::string_view text;
        std::size_t from;
        std::size_t maxBytes;
        std::size_t end;
    } byBytes[] = {
        {"abcdef\nghijkl\nmn", 0, 3, 7},  {"abcdef\nghijkl\nmn", 0, 7, 7},
        {"abcdef\nghijkl\nmn", 0, 8, 14}, {"abcdef\nghijkl\nmn", 7, 1, 14},
        {"abcdef\nghijkl\nmn", 7, 8, 16}, {"abcdef", 0, 2, 6},
        {"a\nb\nc\n", 0, 1, 2},
    };
    // The limit of 100 lines is out of reach, so bytes decide. With 7 bytes the first break,
    // ending at 7, is enough; with 8 the step runs on to 14.
    for (const auto& c : byBytes)
        EXPECT_EQ(endOfLoadStep(c.text, c.from, 100, c.maxBytes), c.end)
            << std::string(c.text) << " from " << c.from << " bytes " << c.maxBytes;

    std::string text;
    for (int line = 0; line < 1000; ++line)
        text += "line " + std::to_string(line) + (line % 7 == 0 ? "\n\n" : "\n");
    text += "last, without a break";
    std::string joined;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = endOfLoadStep(text, at, 64, 300);
        // Each step must move forward, or this loop would not end.
        ASSERT_GT(end, at);
        joined.append(text, at, end - at);
        at = end;
    }
    EXPECT_EQ(joined, text);
}

TEST(LoadSteps, aTextGoesInStepsWhenItIsLargeOrHasVeryManyLines) {
    // The size limit is inclusive, but the line limit must be exceeded.
    const std::string manyBreaks(kLoadInStepsFromLines, '\n');
    struct Case {
        const char* what;
        std::string text;
        bool inSteps;
    } cases[] = {
        {"empty", "", false},
        {"small", "class A {}\n", false},
        {"just under the size", std::string(kLoadInStepsFrom - 1, 'x'), false},
        {"the size on one line", std::string(kLoadInStepsFrom, 'x'), true},
        // As many breaks as the limit make one line more than it.
        {"as many lines as the limit", manyBreaks.substr(1) + "x", false},
        {"one line more, all empty", manyBreaks, true},
        {"one line more, the last with text", manyBreaks + "x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadsInSteps(c.text), c.inSteps) << c.what;
}

}  // namespace
}  // namespace tovin
