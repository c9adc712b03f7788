/*
 * Parses small RTF texts and checks the Document that results. A document holds paragraphs, and a
 * paragraph holds runs of text that share one character format. The text cases flatten paragraphs
 * to plain strings, while the format tests read single runs by index.
 */
#include "rtf_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tovin::rtf;

namespace {

// Gives one string for each paragraph, so an empty paragraph shows up as "" and is not lost in
// joined text.
std::vector<std::string> paragraphTexts(const Document& document) {
    std::vector<std::string> texts;
    for (const Paragraph& paragraph : document.paragraphs)
        texts.push_back(paragraph.plainText());
    return texts;
}

struct TextCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    std::string rtf;
    std::vector<std::string> paragraphs;
};

class RtfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfText, givesTheParagraphsOfTheDocument) {
    EXPECT_EQ(paragraphTexts(parse(GetParam().rtf)), GetParam().paragraphs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfText,
    ::testing::Values(
        TextCase{"paragraphs", R"({\rtf1 One\par Two\par})", {"One", "Two"}},
        TextCase{"lastParagraphWithoutPar", R"({\rtf1 One\par Two})", {"One", "Two"}},
        TextCase{"emptyParagraphsKept", R"({\rtf1 A\par\par B\par})", {"A", "", "B"}},
        TextCase{"lineBreaksInTheFileAreNotText", "{\\rtf1 Hel\r\nlo\\par}", {"Hello"}},
        TextCase{"escapedBackslashAndBraces", R"({\rtf1 a\\b \{c\}\par})", {"a\\b {c}"}},
        TextCase{"delimitingSpaceIsEaten", R"({\rtf1 \b bold\b0  plain\par})", {"bold plain"}},
        TextCase{"hexEscapeIsWindows1252",
                 R"({\rtf1 caf\'e9 \'80\'96\par})",
                 {"caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x93"}},
        TextCase{"unicodeEscapeSkipsItsFallback",
                 R"({\rtf1 \u8364?x\uc2\u233\'65\'65y\par})",
                 {"\xE2\x82\xAC"
                  "x\xC3\xA9y"}},
        TextCase{"negativeUnicodeAndSurrogatePairs",
                 R"({\rtf1 \u-3972?\u-10179?\u-8704?\par})",
                 {"\xEF\x81\xBC\xF0\x9F\x98\x80"}},
        TextCase{"tablesAndIgnorableGroupsAreNotText",
                 R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;})"
                 R"({\*\generator Writer;}{\info{\title T}}Text\par})",
                 {"Text"}},
        TextCase{"namedCharacters",
                 R"({\rtf1 \bullet\tab a\line b\emdash\ldblquote q\rdblquote\par})",
                 {"\xE2\x80\xA2\ta\nb\xE2\x80\x94\xE2\x80\x9Cq\xE2\x80\x9D"}},
        TextCase{"unknownControlWordsAreSkipped", R"({\rtf1\widowctrl\lang2057 Hi\par})", {"Hi"}},
        TextCase{"textAfterTheOuterGroupIsIgnored", R"({\rtf1 In\par}Out\par)", {"In"}},
        TextCase{"missingClosingBraceEndsTheText", R"({\rtf1 A\par{\b B)", {"A", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An inner group starts with the format around it, so c is bold and italic as well as underlined.
// Closing both groups brings d back to the default format.
TEST(RtfFormat, groupsRestoreTheFormatOfTheirOuterGroup) {
    const Document document = parse(R"({\rtf1 a{\b\i b{\ul c}}d\par})");
    ASSERT_EQ(document.paragraphs.size(), 1u);
    const auto& runs = document.paragraphs[0].runs;
    // The checks below index the runs, so a wrong count has to stop the test.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FALSE(runs[0].format.bold);
    EXPECT_TRUE(runs[1].format.bold && runs[1].format.italic && !runs[1].format.underline);
    EXPECT_TRUE(runs[2].format.bold && runs[2].format.underline);
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_EQ(runs[3].format, CharFormat{});
}

TEST(RtfFormat, sizesColoursAndFixedPitchFontsComeFromTheTables) {
    // The empty entry before the first semicolon is colour 0, so \cf1 is red, the empty \cf2 means
    // no colour of its own and \cf3 is navy. Font 1 is fixed pitch by \fmodern; font 2 has no
    // family word, which leaves only its name to tell.
    const Document document = parse(
        R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1\fmodern Courier New;}{\f2 DejaVu Sans Mono;}})"
        R"({\colortbl;\red255\green0\blue0;;\red0\green0\blue128;})"
        R"(\fs32\cf1 red{\cf3 navy}{\cf2 auto}{\f1 fixed} {\f2 mono}\plain plain\par})");
    const auto& runs = document.paragraphs.at(0).runs;
    // The blank between the fixed and mono groups is a run of its own, in the outer font.
    ASSERT_EQ(runs.size(), 7u);
    // \fs counts half points, so 32 is 16 point.
    EXPECT_EQ(runs[0].format.halfPoints, 32);
    EXPECT_EQ(runs[0].format.colour, (Colour{255, 0, 0}));
    EXPECT_EQ(runs[1].format.colour, (Colour{0, 0, 128}));
    EXPECT_FALSE(runs[2].format.colour.has_value());
    EXPECT_TRUE(runs[3].format.fixedPitch);
    EXPECT_FALSE(runs[4].format.fixedPitch);
    EXPECT_TRUE(runs[5].format.fixedPitch);
    EXPECT_EQ(runs[6].text, "plain");
    // \plain clears the size and colour set before it, though no group has closed.
    EXPECT_EQ(runs[6].format, CharFormat{});
}

// The layout is taken at \par, so Title is centred because its \par stands inside the group with
// \qc. \pard resets the layout, which is why Body has no indent left over from Item.
TEST(RtfFormat, aParagraphTakesTheLayoutInForceWhenItEnds) {
    const Document document =
        parse(R"({\rtf1{\pard\qc Title\par}\pard\li720\fi-360 Item\par\pard Body\par})");
    ASSERT_EQ(document.paragraphs.size(), 3u);
    EXPECT_EQ(document.paragraphs[0].alignment, Alignment::Centre);
    EXPECT_EQ(document.paragraphs[1].alignment, Alignment::Left);
    EXPECT_EQ(document.paragraphs[1].leftIndentTwips, 720);
    EXPECT_EQ(document.paragraphs[1].firstLineIndentTwips, -360);
    EXPECT_EQ(document.paragraphs[2].leftIndentTwips, 0);
}

TEST(RtfRecognition, onlyTextsStartingWithTheRtfGroupAreRtf) {
    EXPECT_TRUE(looksLikeRtf("{\\rtf1\\ansi x}"));
    EXPECT_FALSE(looksLikeRtf("Plain help text"));
    // Even one blank before the brace is enough to make it plain text.
    EXPECT_FALSE(looksLikeRtf(" {\\rtf1}"));
    EXPECT_FALSE(looksLikeRtf(""));
}

TEST(RtfRobustness, truncatedEscapesAndDeepNestingDoNotFail) {
    // An escape cut off by the end of the text adds nothing, and the text before it is kept.
    EXPECT_EQ(paragraphTexts(parse("{\\rtf1 a\\'4")), std::vector<std::string>{"a"});
    EXPECT_EQ(paragraphTexts(parse("{\\rtf1 a\\")), std::vector<std::string>{"a"});
    std::string deep = "{\\rtf1 ";
    // Ten thousand open groups must neither exhaust the parser nor produce paragraphs of their
    // own.
    deep += std::string(10000, '{') + "x" + std::string(10000, '}');
    EXPECT_EQ(paragraphTexts(parse(deep)), std::vector<std::string>{"x"});
}

}  // namespace
