/*
 * Pins down the cross-reference listing to the byte, from the key that orders the words, through
 * the block of words with their line numbers, to the full listing with the numbered program. The
 * later tests read the program from a file in a temporary folder that the CrossRefFile fixture
 * owns. The last two pass a WorkProgress along, one to watch the percentages and one to stop the
 * work from inside its callback.
 */
#include "CrossRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "text_files.h"
#include "temp_folder.h"

namespace tovin {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(CrossRefCollation, underscoreBeforeDigitsBeforeLettersCaseIgnoredPrefixFirst) {
    const std::vector<std::string> ascending = {"_",     "_tmp",    "0",   "10",   "9",   "a",
                                                "a_",    "a1",      "A1b", "ab",   "ABC", "b",
                                                "Count", "counter", "z9",  "Zebra"};
    // Comparing neighbours is enough, since the order of the keys is transitive. The list has '_'
    // before digits before letters also inside words: "a_", "a1", "A1b", "ab".
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i)
        EXPECT_LT(crossRefCollationKey(ascending[i]), crossRefCollationKey(ascending[i + 1]))
            << ascending[i] << " before " << ascending[i + 1];
    // Equal keys, not just neighbouring ones: words that differ only in case share one entry in
    // the block.
    EXPECT_EQ(crossRefCollationKey("Count"), crossRefCollationKey("count"));
    EXPECT_EQ(crossRefCollationKey("ABC_9"), crossRefCollationKey("abc_9"));
}

TEST(CrossRef, entriesInOrderWithEveryOccurrenceAndTheFirstSpelling) {
    EXPECT_EQ(CrossRef("int count = 0;\r\ncount++; Count--;\r\n "),
              "0    1 \r\n"
              "count    1 , 2, 2\r\n"
              "int    1 \r\n");
    EXPECT_EQ(CrossRef("x\r\nb\r\nx\r\nx x\r\nX"), "b    2 \r\nx    1 , 3, 4, 4, 5\r\n");
    EXPECT_EQ(CrossRef("Zed zed ZED"), "Zed    1 , 1, 1\r\n");
}

TEST(CrossRef, wordsAreRunsOfAsciiLettersDigitsAndUnderscores) {
    struct Case {
        std::string text, block;
    } cases[] = {
        {"", ""},
        {" ;{}\r\n\r\n", ""},
        {"total_2", "total_2    1 \r\n"},
        {"a.b", "a    1 \r\nb    1 \r\n"},
        {"a$b", "a    1 \r\nb    1 \r\n"},
        {"caf\xc3\xa9 caf", "caf    1 , 1\r\n"},
        {"3.14 0x1F", "0x1F    1 \r\n14    1 \r\n3    1 \r\n"},
        {"_tmp 10 9 ab a1 a",
         "_tmp    1 \r\n10    1 \r\n9    1 \r\na    1 \r\na1    1 \r\n"
         "ab    1 \r\n"},
        {"last", "last    1 \r\n"},  // a word at the very end, with no break after it
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrossRef(c.text), c.block) << c.text;
}

TEST(CrossRef, onlyCarriageReturnsCountLines) {
    EXPECT_EQ(CrossRef("a\nb\rc\r\nd"), "a    1 \r\nb    1 \r\nc    2 \r\nd    3 \r\n");
}

TEST(CrossRefListing, anEmptyFileGivesHeadingGapBannerAndNoNumberedLines) {
    // The block of words is empty here, so the empty line under the heading and the two before the
    // banner meet and make three.
    EXPECT_EQ(crossReferenceListing("C:\\work\\Empty.java", {}),
              "Cross-reference of: C:\\work\\Empty.java, with numbered code...\r\n"
              "\r\n"
              "\r\n"
              "\r\n"
              "****  Program Code    ****\r\n"
              "\r\n");
}

TEST(CrossRefListing, wordsThenTheNumberedProgramByteForByte) {
    EXPECT_EQ(
        crossReferenceListing("/home/ann/Count.java", {"int count = 0;", "count++; Count--;"}),
        "Cross-reference of: /home/ann/Count.java, with numbered code...\r\n"
        "\r\n"
        "0    1 \r\n"
        "count    1 , 2, 2\r\n"
        "int    1 \r\n"
        "\r\n"
        "\r\n"
        "****  Program Code    ****\r\n"
        "\r\n"
        "1  int count = 0;\r\n"
        "2  count++; Count--;\r\n");
}

TEST(CrossRefListing, lineNumbersAgreeAcrossEmptyLinesAndGrowWithoutPadding) {
    Lines lines(12, "");
    lines[2] = " ;; ";
    lines[8] = "nine";
    lines[9] = "\tten";
    lines[11] = "nine";
    const std::string listing = crossReferenceListing("F.java", lines);
    // The leading CR LF ties each match to the start of a line; without it "9  nine" could match
    // in the middle of one.
    EXPECT_NE(listing.find("\r\nnine    9 , 12\r\nten    10 \r\n"), std::string::npos);
    EXPECT_NE(listing.find("\r\n3   ;; \r\n"), std::string::npos);
    EXPECT_NE(listing.find("\r\n9  nine\r\n10  \tten\r\n11  \r\n12  nine\r\n"), std::string::npos);
}

TEST(CrossRefListing, itsBlockIsTheCrossReferenceOfTheLinesJoinedByCrLf) {
    const Lines lines = {"package demo;",
                         "",
                         "/* Count: 3.14 caf\xc3\xa9 */",
                         "class Count { int count_2 = 0x1F; }",
                         "\t\"a$b\" // count",
                         "",
                         "COUNT"};
    const std::string heading = "Cross-reference of: D.java, with numbered code...\r\n\r\n";
    // The added blank makes neither a word nor a line, so this is the block of the lines
    // themselves.
    const std::string block = CrossRef(joinLinesCrLf(lines) + " ");
    const std::string listing = crossReferenceListing("D.java", lines);
    // The 4 characters after the block are the two CR LF pairs that stand before the banner.
    EXPECT_EQ(listing.substr(0, heading.size() + block.size() + 4), heading + block + "\r\n\r\n");
    EXPECT_NE(block.find("\r\nCount    3 , 4, 5, 7\r\ncount_2    4 \r\n"), std::string::npos);
}

class CrossRefFile : public ::testing::Test {
protected:
    tovin::testing::TempFolder temp{"tovin-xref"};
    std::string path = temp.at("Xref.java");
};

TEST_F(CrossRefFile, loadsLinesEndedByCrLfCrOrLfUpToAZeroByte) {
    // The length 14 is needed: without it the string would be cut at the zero byte and the test
    // would not cover what follows it.
    writeFileBytes(path, std::string("a\r\nb\nc\rd\r\n\0e\r\n", 14));
    EXPECT_EQ(readCrossRefLines(path), (Lines{"a", "b", "c", "d"}));
    const std::string listing = crossReferenceListingOfFile(path);
    EXPECT_EQ(listing.substr(0, listing.find("\r\n")),
              "Cross-reference of: " + path + ", with numbered code...");
    EXPECT_NE(listing.find("\r\nd    4 \r\n\r\n\r\n"), std::string::npos);
    EXPECT_EQ(listing.find("\r\ne    "), std::string::npos);  // nothing after the zero byte
    // "4  d" and its CR LF are 6 characters, and they end the listing.
    EXPECT_EQ(listing.substr(listing.size() - 6), "4  d\r\n");
}

TEST_F(CrossRefFile, aMissingFileRaisesTheFileError) {
    EXPECT_THROW(crossReferenceListingOfFile(path + ".missing"), FileError);
    WorkProgress progress;
    EXPECT_THROW(crossReferenceListingOfFile(path + ".missing", progress), FileError);
}

/// A program of many lines, so that the work takes many steps.
std::string manyLines(int count) {
    // The literal is in two pieces because a hex escape takes every hex digit after it and would
    // swallow the c of "class".
    std::string text = "\xef\xbb\xbf" "class Big {\r\n";
    for (int i = 0; i < count; ++i)
        text += "    int f" + std::to_string(i % 977) + " = g(" + std::to_string(i) + ");\n";
    return text + "}";
}

TEST_F(CrossRefFile, watchedListingIsTheSameWithItsProgressRunningUpTo100) {
    writeFileBytes(path, manyLines(60000));
    std::vector<int> heard;
    WorkProgress progress([&](int percent) { heard.push_back(percent); });
    EXPECT_EQ(crossReferenceListingOfFile(path, progress), crossReferenceListingOfFile(path));
    ASSERT_GT(heard.size(), 5u);
    EXPECT_EQ(heard.front(), 0);
    EXPECT_EQ(heard.back(), 100);
    // Sorted allows a percentage to be reported twice, but not to fall back.
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
}

TEST_F(CrossRefFile, aStopEndsTheListingEarlyWithNothingReturned) {
    writeFileBytes(path, manyLines(60000));
    for (const int stopAt : {0, 20, 60, 90}) {
        SCOPED_TRACE(stopAt);
        int last = -1;
        // The callback needs the object that is being built from it, so it goes through a pointer
        // that must be set before the listing starts.
        WorkProgress* watched = nullptr;
        WorkProgress progress([&](int percent) {
            last = percent;
            if (percent >= stopAt)
                watched->requestStop();
        });
        watched = &progress;
        // The stop points run from the very first report, at 0, to late in the work; each must end
        // in WorkCancelled with 100 never reported.
        EXPECT_THROW(crossReferenceListingOfFile(path, progress), WorkCancelled);
        EXPECT_LT(last, 100);
    }
}

}  // namespace
}  // namespace tovin
