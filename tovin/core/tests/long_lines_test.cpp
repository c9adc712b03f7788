// Long lines are shown in pieces: the cut, and the way between shown lines and the file's lines.
#include "long_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "same_text.h"

namespace {

using tovin::cutLongLines;
using tovin::testing::sameText;

TEST(LongLines, linesLongerThanTheLimitAreCutIntoPiecesOfTheLimit) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t limit;
        bool cut;
        std::string shown;
        std::vector<int> continuations;
    };
    const Case cases[] = {
        {"empty", "", 4, false, "", {}},
        {"every line within the limit", "abcd\nab\n\nabcd", 4, false, "", {}},
        {"one over", "abcde", 4, true, "abcd\ne", {1}},
        {"twice the limit and one", "abcdefghi", 4, true, "abcd\nefgh\ni", {1, 2}},
        {"exactly twice the limit", "abcdefgh", 4, true, "abcd\nefgh", {1}},
        {"a long line among short ones",
         "ab\nabcdefghij\n\nxy",
         4,
         true,
         "ab\nabcd\nefgh\nij\n\nxy",
         {2, 3}},
        {"two long lines", "abcdef\nabcdef", 4, true, "abcd\nef\nabcd\nef", {1, 3}},
        {"a final line break stays", "abcdef\n", 4, true, "abcd\nef\n", {1}},
        // Five characters in ten bytes: counted as characters, and never cut inside one.
        {"two-byte characters within the limit",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         4,
         false,
         "",
         {}},
        {"two-byte characters over it",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         4,
         true,
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n\xc3\xa9",
         {1}},
        {"a four-byte character at the cut",
         "abc\xf0\x9f\x98\x80"
         "de",
         4,
         true,
         "abc\xf0\x9f\x98\x80\nde",
         {1}},
    };
    for (const Case& c : cases) {
        const auto pieces = cutLongLines(c.text, c.limit);
        ASSERT_EQ(pieces.has_value(), c.cut) << c.what;
        if (!pieces)
            continue;
        EXPECT_EQ(pieces->shown, c.shown) << c.what;
        EXPECT_EQ(pieces->continuations, c.continuations) << c.what;
    }
}

TEST(LongLines, aFiftyMegabyteLineBecomesPiecesOfTheDefaultLimit) {
    std::string line(50'000'000, 'x');
    line[25'000'000] = 'y';
    const auto pieces = cutLongLines("class A {}\n" + line);
    ASSERT_TRUE(pieces.has_value());
    ASSERT_EQ(pieces->continuations.size(), 4999U);
    EXPECT_EQ(pieces->continuations.front(), 2);
    EXPECT_EQ(pieces->continuations.back(), 5000);
    // Taking the breaks between pieces out again gives the text back.
    std::string joined = pieces->shown;
    joined.erase(0, 11);
    std::erase(joined, '\n');
    EXPECT_TRUE(sameText(joined, line));
    EXPECT_EQ(pieces->shown.find('\n', 11), 11 + tovin::kLongLineLimit);
}

TEST(LongLines, shownLinesAndTheFileLinesTheyArePartOf) {
    // File lines: 0 in shown 0; 1 in shown 1, 2, 3; 2 in shown 4; 3 in shown 5, 6.
    const std::vector<int> continuations = {2, 3, 6};
    const int fileLineOfShown[] = {0, 1, 1, 1, 2, 3, 3, 4};
    for (int shown = 0; shown < 8; ++shown)
        EXPECT_EQ(tovin::fileLineOfShownLine(continuations, shown), fileLineOfShown[shown])
            << "shown line " << shown;
    const int firstShownOfFile[] = {0, 1, 4, 5, 7};
    for (int file = 0; file < 5; ++file)
        EXPECT_EQ(tovin::firstShownLineOfFileLine(continuations, file), firstShownOfFile[file])
            << "file line " << file;
    // Without pieces, a shown line is the file's line.
    EXPECT_EQ(tovin::fileLineOfShownLine({}, 41), 41);
    EXPECT_EQ(tovin::firstShownLineOfFileLine({}, 41), 41);
    // A piece at the very top of the text continues nothing above it but line 0.
    EXPECT_EQ(tovin::firstShownLineOfFileLine({1, 2}, 1), 3);
}

}  // namespace
