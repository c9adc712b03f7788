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
    for (const auto& c : cases)
        EXPECT_EQ(endOfLoadStep(c.text, c.from, c.lines), c.end)
            << std::string(c.text) << " from " << c.from << " lines " << c.lines;

    std::string text;
    for (int line = 0; line < 1000; ++line)
        text += "line " + std::to_string(line) + (line % 7 == 0 ? "\n\n" : "\n");
    text += "last, without a break";
    std::string joined;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = endOfLoadStep(text, at, 64);
        ASSERT_GT(end, at);
        joined.append(text, at, end - at);
        at = end;
    }
    EXPECT_EQ(joined, text);
}

}  // namespace
}  // namespace tovin
