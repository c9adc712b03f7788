/*
 * Checks the comparison of a program's output with an expected file that may be far larger than
 * what is worth keeping in memory. The file is read in bounded pieces and compared to its end,
 * while just a leading part is kept in shown and a note tells how much that is. ExpectedFiles
 * gives each test its own folder, and sparse files make the large sizes cheap. The limit on the
 * kept part is tested once by bytes and once by lines.
 */
#include "expected_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "file_kind.h"
#include "text_files.h"

namespace tovin {
namespace {

namespace fs = std::filesystem;

// A fresh folder for the expected files of one test.
class ExpectedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tovin-expected-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so pattern must be a writable
        // string and is copied to folder_ afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    /// A file of start and then NUL bytes up to size, as a hole the disk does not hold.
    std::string sparseFile(const std::string& name, const std::string& start, off_t size) {
        const std::string path = at(name);
        writeFileBytes(path, start);
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path;
    }

    fs::path folder_;
};

TEST_F(ExpectedFiles, aFileIsReadInPiecesNoneLongerThanAsked) {
    // The size is 17 bytes past a multiple of both piece sizes, so the total also proves that a
    // short last piece is delivered.
    const off_t size = 10 * 1024 * 1024 + 17;
    const std::string path = sparseFile("big.out", "x\n", size);
    for (const std::size_t pieceBytes : {std::size_t(1) << 12, std::size_t(1) << 16}) {
        std::size_t longest = 0;
        std::uintmax_t total = 0;
        readPlainFilePieces(path, "expected output file", pieceBytes, [&](std::string_view piece) {
            longest = std::max(longest, piece.size());
            total += piece.size();
        });
        EXPECT_LE(longest, pieceBytes);
        EXPECT_EQ(total, std::uintmax_t(size));
    }
}

TEST_F(ExpectedFiles, aHugeExpectedFileIsComparedWholeButOnlyItsStartIsKept) {
    // The program's two lines, then one line of 256 MB of NULs that it did not print.
    const off_t size = off_t(1) << 28;
    const std::string path = sparseFile("huge.out", "Numbers: 2 3\nSum: 5\n", size);
    const ExpectedOutput expected =
        compareWithExpectedFile("Numbers: 2 3\nSum: 5\n", path, "expected output file");
    EXPECT_FALSE(expected.comparison.matches);
    EXPECT_EQ(expected.comparison.firstDifference, 3);
    EXPECT_EQ(expected.comparison.differingLines, std::vector<int>{3});
    EXPECT_EQ(expected.fileBytes, std::uintmax_t(size));
    ASSERT_EQ(expected.shown.size(), kExpectedShownBytes);
    EXPECT_EQ(expected.shown.substr(0, 20), "Numbers: 2 3\nSum: 5\n");
    EXPECT_EQ(expectedShownNote(expected),
              "The expected output is shown up to line 3 (8,388,608 of its 268,435,456 bytes).");
}

TEST_F(ExpectedFiles, theStartKeptEndsSomeLinesPastWhatTheProgramPrinted) {
    std::string lines;
    for (int i = 1; i <= 5000; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    writeFileBytes(at("many.out"), lines);
    const ExpectedOutput expected =
        compareWithExpectedFile("line 1\nline 2\nline 3\n", at("many.out"), "expected output file");
    EXPECT_EQ(expected.comparison.firstDifference, 4);
    EXPECT_EQ(lineCount(expected.shown), 3 + kExpectedLinesPastOutput);
    EXPECT_TRUE(expected.shown.ends_with("line 1003\r\n"));
    ASSERT_EQ(expected.comparison.differingLines.size(), kExpectedLinesPastOutput);
    EXPECT_EQ(expected.comparison.differingLines.back(), 1003);
    EXPECT_EQ(expectedShownNote(expected),
              "The expected output is shown up to line 1,003 (9,926 of its 53,893 bytes).");
}

TEST_F(ExpectedFiles, aSmallFileIsKeptWholeWithNoNote) {
    for (const std::string bytes : {"", "Sum: 5", "Sum: 5\r\n", "a\n\n\n"}) {
        writeFileBytes(at("small.out"), bytes);
        const ExpectedOutput expected = compareWithExpectedFile("Sum: 5\n", at("small.out"), "x");
        EXPECT_EQ(expected.shown, bytes);
        EXPECT_EQ(expectedShownNote(expected), "");
    }
}

TEST_F(ExpectedFiles, aNamedPipeIsNamedAndNotWaitedOn) {
    // Opening a pipe for reading normally blocks until a writer appears, and there is none here.
    // The kind of file must be found out first, or this test would hang rather than fail.
    ASSERT_EQ(::mkfifo(at("pipe.out").c_str(), 0600), 0);
    try {
        compareWithExpectedFile("x\n", at("pipe.out"), "expected output file");
        ADD_FAILURE() << "a named pipe was read";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The expected output file " + at("pipe.out") + " is a named pipe, not a file.");
    }
}

// The result is the offset just past the last break counted, with CR LF as one break: "a\r\nb\r\n"
// with 1 line gives 3. When the text has fewer lines than asked for, it is the text's length, as
// in "a\nb" with 5 giving 3.
TEST(ExpectedOutputLines, theEndOfTheFirstLinesCountsEveryKindOfLineBreak) {
    struct Case {
        std::string text;
        std::size_t lines;
        std::size_t end;
    };
    const Case cases[] = {
        {"", 0, 0},           {"", 3, 0},          {"a\nb\n", 0, 0},     {"a\nb\n", 1, 2},
        {"a\r\nb\r\n", 1, 3}, {"a\rb\r", 1, 2},    {"a\nb", 2, 3},       {"a\nb", 5, 3},
        {"\n\n\n", 2, 2},     {"\r\n\r\n", 1, 2},  {"a\r", 1, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(endOfFirstLines(c.text, c.lines), c.end) << c.text << " " << c.lines;
}

}  // namespace
}  // namespace tovin
