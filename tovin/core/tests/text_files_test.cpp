#include "text_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tovin {
namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, readLineByLineEndsAtCrOrCrLfKeepsLoneLfAndStopsAtByte26) {
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb\r\n", {"a\nb"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\x1a"
         "b\r\n",
         {"a"}},
        {"ab\x1a", {"ab"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLinesReadByLine(c.bytes), c.lines) << c.bytes;
}

TEST(TextLines, loadedWholeEndsAtCrLfCrOrLf) {
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},       {"a", {"a"}}, {"a\r\nb\nc\rd", {"a", "b", "c", "d"}}, {"a\n\n", {"a", ""}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLinesLoaded(c.bytes), c.lines) << c.bytes;
    EXPECT_EQ(joinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(joinLinesCrLf({}), "");
}

TEST(EditorEncoding, roundTripChangesNoByte) {
    const std::string samples[] = {
        "plain ascii",
        "caf\xc3\xa9 \xe2\x82\xac",  // valid UTF-8
        "caf\xe9 na\xefve",          // Latin-1
        "\xc3\x28 broken \xff",      // invalid UTF-8
        "\xed\xa0\x80 surrogate",    // encoded surrogate is not UTF-8
        "\xc0\xaf overlong",
        "cut short \xe2\x82",
    };
    for (const auto& bytes : samples) {
        const EditorText text = decodeForEditor(bytes);
        EXPECT_TRUE(isValidUtf8(text.utf8)) << bytes;
        EXPECT_EQ(encodeFromEditor(text.utf8, text.encoding), bytes) << bytes;
    }
    EXPECT_EQ(decodeForEditor("caf\xe9").encoding, TextEncoding::Latin1);
    EXPECT_EQ(decodeForEditor("caf\xc3\xa9").encoding, TextEncoding::Utf8);
}

TEST(EditorEncoding, latin1TextWithATypedEuroSignIsSavedWithoutLoss) {
    EXPECT_EQ(encodeFromEditor("caf\xc3\xa9 \xe2\x82\xac", TextEncoding::Latin1),
              "caf\xc3\xa9 \xe2\x82\xac");
}

TEST(FileBytes, writeReplacesContentAndReadGivesItBack) {
    const auto dir = std::filesystem::temp_directory_path() / "tovin_text_files_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "A.java").string();
    writeFileBytes(path, "old");
    writeFileBytes(path, std::string("new\r\n\0x", 7));
    EXPECT_EQ(readFileBytes(path), std::string("new\r\n\0x", 7));
    EXPECT_TRUE(fileExists(path));
    EXPECT_FALSE(fileExists((dir / "missing").string()));
    EXPECT_FALSE(fileExists(dir.string()));
    EXPECT_THROW(readFileBytes((dir / "missing").string()), FileError);
    EXPECT_THROW(writeFileBytes((dir / "no" / "such" / "A.java").string(), "x"), FileError);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tovin
