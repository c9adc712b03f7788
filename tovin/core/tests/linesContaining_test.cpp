/*
 * Searching a text for the lines that hold, or do not hold, a given string is checked first on
 * lines in memory and then on files. The tests in memory fix what counts as a match and how the
 * listing is written; the file tests add line breaks, the end mark, encoding, progress, stopping
 * and a missing file. Each file test writes its bytes to one path in a temporary folder and then
 * searches that path.
 */
#include "linesContaining.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "text_files.h"
#include "temp_folder.h"

namespace tovin {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Holds the awkward lines on purpose: an empty one, a tab, a trailing space, and "class" in both
// cases.
const Lines kProgram = {"class Demo {",     "",           "    // Class notes",
                        "\tint count = 0;", "  count++ ", "}"};

TEST(LinesContaining, listsMatchingOrOtherLinesVerbatimEachEndedByCrLf) {
    struct Case {
        std::string search;
        bool containing;
        std::string listing;
    } cases[] = {
        {"count", true, "\tint count = 0;\r\n  count++ \r\n"},
        {"count", false, "class Demo {\r\n\r\n    // Class notes\r\n}\r\n"},
        {"class", true, "class Demo {\r\n"},  // case is never folded
        {"Class", true, "    // Class notes\r\n"},
        {"++ ", true, "  count++ \r\n"},  // a trailing space must be in the line
        {" count", true, "\tint count = 0;\r\n  count++ \r\n"},
        {"\tint", true, "\tint count = 0;\r\n"},
        {"absent", true, ""},
        {"class Demo { ", true, ""},  // longer than the line
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesContaining(kProgram, c.search, c.containing), c.listing)
            << '"' << c.search << "\" containing=" << c.containing;
}

// An empty search text is not treated as found everywhere, as std::string::find would treat it.
// Asking for the lines without it therefore lists the whole text.
TEST(LinesContaining, emptySearchTextMatchesNoLineAndEmptyLinesMatchNothing) {
    EXPECT_EQ(linesContaining(kProgram, "", true), "");
    EXPECT_EQ(linesContaining(kProgram, "", false), joinLinesCrLf(kProgram));
    EXPECT_FALSE(lineContains("", ""));
    EXPECT_FALSE(lineContains("", " "));
    EXPECT_EQ(linesContaining({}, "x", true), "");
    EXPECT_EQ(linesContaining({}, "x", false), "");
}

class LinesContainingFile : public ::testing::Test {
protected:
    tovin::testing::TempFolder temp{"tovin-lines"};
    // Built from temp, so it must be declared after it.
    std::string path = temp.at("Lines.java");
};

TEST_F(LinesContainingFile, readsLinesEndedByCrOrCrLfAndStopsAtByte26) {
    // CR LF and a lone CR end a line but a lone LF does not, so "lone\nfeed int" is one line and
    // matches through its second half. What follows byte 26 is not read.
    writeFileBytes(path, "int a;\r\nint b;\rlone\nfeed int\r\n\x1aint after;\r\n");
    EXPECT_EQ(linesContainingInFile(path, "int", true), "int a;\r\nint b;\r\nlone\nfeed int\r\n");
    EXPECT_EQ(linesContainingInFile(path, "int", false), "");
    writeFileBytes(path, "int last");  // no break after the last line
    EXPECT_EQ(linesContainingInFile(path, "last", true), "int last\r\n");
}

TEST_F(LinesContainingFile, anEmptyFileListsNothing) {
    writeFileBytes(path, "");
    EXPECT_EQ(linesContainingInFile(path, "x", true), "");
    // The file has no lines at all; one empty line would have been listed as a line break.
    EXPECT_EQ(linesContainingInFile(path, "", false), "");
}

TEST_F(LinesContainingFile, aLatin1FileIsSearchedAndShownAsTheEditorShowsIt) {
    // The lone byte E9 is not valid UTF-8, so it is read as Latin-1 and becomes the two bytes C3
    // A9 in the listing.
    writeFileBytes(path, "// caf\xe9\r\nint x;\r\n");
    EXPECT_EQ(linesContainingInFile(path, "caf\xc3\xa9", true), "// caf\xc3\xa9\r\n");
}

TEST_F(LinesContainingFile, watchedSearchIsTheSameAndAStopEndsItEarly) {
    std::string text;
    // Long enough for several progress reports, with CR LF and lone CR breaks taking turns.
    for (int i = 0; i < 100000; ++i)
        text += (i % 3 == 0 ? "return x;" : "x++;") + std::string(i % 2 ? "\r\n" : "\r");
    writeFileBytes(path, text);
    for (const bool containing : {true, false}) {
        std::vector<int> heard;
        WorkProgress progress([&](int percent) { heard.push_back(percent); });
        EXPECT_EQ(linesContainingInFile(path, "return", containing, progress),
                  linesContainingInFile(path, "return", containing));
        ASSERT_GT(heard.size(), 3u);
        EXPECT_EQ(heard.back(), 100);
    }
    int last = -1;
    // The callback must stop the very object it is handed to, so it goes through a pointer filled
    // in once that object exists.
    WorkProgress* watched = nullptr;
    WorkProgress stopped([&](int percent) {
        last = percent;
        if (percent >= 40)
            watched->requestStop();
    });
    watched = &stopped;
    EXPECT_THROW(linesContainingInFile(path, "return", true, stopped), WorkCancelled);
    // The search ended on the way, not after a last report of 100.
    EXPECT_LT(last, 100);
}

TEST_F(LinesContainingFile, aMissingFileRaisesFileNotFound) {
    try {
        linesContainingInFile(path + ".missing", "x", true);
        // Leaves the test at once, so the second form below is tried after the first has thrown.
        FAIL() << "a missing file was searched";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
    WorkProgress progress;
    EXPECT_THROW(linesContainingInFile(path + ".missing", "x", true, progress), FileError);
}

}  // namespace
}  // namespace tovin
