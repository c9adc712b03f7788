/*
 * Checks the helpers that split text into words and separators, change its case, and cut a
 * selection into pieces. The scanning functions define what a word is, and the expected results of
 * title case and initial capitals follow the same separators. All case changes touch ASCII letters
 * only, so UTF-8 text keeps its other bytes. A numeric choice picks the conversion, and an unknown
 * choice yields no text at all.
 */
#include "kelStrutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovin {
namespace {

TEST(KelStrutilsScanning, separatorsAreExactlyTheListedBytes) {
    const std::string separators = "\t\n\r !\"(),.:;?[]{}";
    // Runs through every byte value, including zero and those above 127, which must count as word
    // characters. So must the apostrophe, hyphen, underscore and slash, as they are not in the
    // list.
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        EXPECT_EQ(isSeparatorChar(ch), separators.find(ch) != std::string::npos) << c;
    }
}

TEST(KelStrutilsScanning, positionsPastTheEndAreNeitherAndScansStopAtTheOtherKind) {
    const std::string text = "  it's (x=y)";
    EXPECT_FALSE(isSeparatorAt(text, text.size()));
    EXPECT_FALSE(isWordCharAt(text, text.size()));
    EXPECT_TRUE(isWordCharAt(text, 4));  // the apostrophe
    // Each scan returns the run of its own kind and moves the position past it, here 0, 2, 6, 8,
    // 11 and 12. When the next character is of the other kind, or the text has ended, it returns
    // an empty string and leaves the position alone, so the two scans must alternate.
    std::size_t position = 0;
    EXPECT_EQ(scanWord(text, position), "");
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(scanSeparators(text, position), "  ");
    EXPECT_EQ(scanWord(text, position), "it's");
    EXPECT_EQ(scanSeparators(text, position), " (");
    EXPECT_EQ(scanWord(text, position), "x=y");
    EXPECT_EQ(scanSeparators(text, position), ")");
    EXPECT_EQ(position, text.size());
    EXPECT_EQ(scanSeparators(text, position), "");
    EXPECT_EQ(position, text.size());
}

struct ConversionCase {
    // The input comes first, then the expected result of each mode in the order of the choice
    // indexes 0 to 5.
    std::string text, sentence, lower, upper, title, initial, toggle;
};

TEST(KelStrutilsConversions, everyModeOnEdgeCases) {
    // Sentence case raises only the very first character of the text, so " Lead" becomes " lead"
    // and a word after a full stop stays small. Title case lowers the rest of each word, while
    // initial capitals leave it alone: WORLD gives World in one and WORLD in the other. A word
    // that starts with a digit, like 2nd, gets no capital.
    const ConversionCase cases[] = {
        {"", "", "", "", "", "", ""},
        {"a", "A", "a", "A", "A", "A", "A"},
        {"Z", "Z", "z", "Z", "Z", "Z", "z"},
        {"7", "7", "7", "7", "7", "7", "7"},
        {"hello WORLD (again)", "Hello world (again)", "hello world (again)", "HELLO WORLD (AGAIN)",
         "Hello World (Again)", "Hello WORLD (Again)", "HELLO world (AGAIN)"},
        {"it's a well-known x=y", "It's a well-known x=y", "it's a well-known x=y",
         "IT'S A WELL-KNOWN X=Y", "It's A Well-known X=y", "It's A Well-known X=y",
         "IT'S A WELL-KNOWN X=Y"},
        {"2nd PLACE", "2nd place", "2nd place", "2ND PLACE", "2nd Place", "2nd PLACE", "2ND place"},
        {"HELLO. WORLD", "Hello. world", "hello. world", "HELLO. WORLD", "Hello. World",
         "HELLO. WORLD", "hello. world"},
        {" Lead", " lead", " lead", " LEAD", " Lead", " Lead", " lEAD"},
        {"(Paren", "(paren", "(paren", "(PAREN", "(Paren", "(Paren", "(pAREN"},
        {"one\r\ntWO\nthree", "One\r\ntwo\nthree", "one\r\ntwo\nthree", "ONE\r\nTWO\nTHREE",
         "One\r\nTwo\nThree", "One\r\nTWO\nThree", "ONE\r\nTwo\nTHREE"},
        {"a_b/c'd", "A_b/c'd", "a_b/c'd", "A_B/C'D", "A_b/c'd", "A_b/c'd", "A_B/C'D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sentenceCase(c.text), c.sentence) << c.text;
        EXPECT_EQ(asciiLowerCase(c.text), c.lower) << c.text;
        EXPECT_EQ(asciiUpperCase(c.text), c.upper) << c.text;
        EXPECT_EQ(titleCase(c.text), c.title) << c.text;
        EXPECT_EQ(initialCaps(c.text), c.initial) << c.text;
        EXPECT_EQ(toggleCase(c.text), c.toggle) << c.text;
        // Toggling twice must restore the text, since each ASCII letter just swaps case.
        EXPECT_EQ(toggleCase(toggleCase(c.text)), c.text);
    }
}

TEST(KelStrutilsConversions, multiByteCharactersPassThroughWhole) {
    const std::string text = "\xc3\xa9t\xc3\xa9 caf\xc3\xa9 \xc3\x89T\xc3\x89";  // été café ÉTÉ
    // The first byte of é starts the word, so the t after it is not treated as an initial and
    // stays small.
    EXPECT_EQ(titleCase(text), "\xc3\xa9t\xc3\xa9 Caf\xc3\xa9 \xc3\x89t\xc3\x89");
    EXPECT_EQ(asciiUpperCase(text), "\xc3\xa9T\xc3\xa9 CAF\xc3\xa9 \xc3\x89T\xc3\x89");
    EXPECT_EQ(toggleCase(text), "\xc3\xa9T\xc3\xa9 CAF\xc3\xa9 \xc3\x89t\xc3\x89");
    EXPECT_EQ(sentenceCase(text), "\xc3\xa9t\xc3\xa9 caf\xc3\xa9 \xc3\x89t\xc3\x89");
    EXPECT_EQ(asciiLower('\xc3'), '\xc3');
    EXPECT_EQ(asciiUpper('\xa9'), '\xa9');
}

TEST(KelStrutilsChoice, radioIndexSelectsTheConversionAndNoneIsUnknown) {
    const std::string text = "hello WORLD";
    const std::string expected[] = {"Hello world", "hello world", "HELLO WORLD",
                                    "Hello World", "Hello WORLD", "HELLO world"};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(convertCase(caseChoiceFromIndex(index), text), expected[index]) << index;
    for (int index : {-1, 6, 99})
        EXPECT_EQ(caseChoiceFromIndex(index), CaseChoice::Unknown) << index;
    // No value is returned, which a caller can tell apart from an empty converted text.
    EXPECT_EQ(convertCase(CaseChoice::Unknown, text), std::nullopt);
}

TEST(KelStrutilsSelection, piecesSkipEveryLineBreakCharacter) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(selectionPiecesToWrite(""), Pieces{});
    EXPECT_EQ(selectionPiecesToWrite("Abc"), Pieces{"Abc"});
    EXPECT_EQ(selectionPiecesToWrite("One\nTwo"), (Pieces{"One", "Two"}));
    // CR and LF each end a piece, so CR LF leaves an empty piece between them, and a final break
    // leaves one after it. Empty text is the exception and gives no pieces at all.
    EXPECT_EQ(selectionPiecesToWrite("One\r\nTwo\n"), (Pieces{"One", "", "Two", ""}));
    EXPECT_EQ(selectionPiecesToWrite("\n"), (Pieces{"", ""}));
}

}  // namespace
}  // namespace tovin
