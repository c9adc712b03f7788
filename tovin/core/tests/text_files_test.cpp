/*
 * Pins how source files are split into lines, turned into UTF-8 for the editor and written back.
 * Decoding returns the text together with its encoding, and that encoding must be handed to the
 * encoder again, since it decides which bytes are written. decodeForEditor and encodeFromEditor
 * keep each byte, while editorTextFromFile and fileBytesFromEditor also convert line ends. The
 * last test does real file reads and writes in a temporary folder.
 */
#include "text_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "document_rules.h"
#include "temp_folder.h"

namespace tovin {
namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, readLineByLineEndsAtCrOrCrLfKeepsLoneLfAndStopsAtByte26) {
    // A lone LF stays inside its line, so "a\nb\r\n" is one line. Byte 26 ends the reading, but
    // text before it on the same line is kept. The literal with that byte is split in two because
    // a following b would be read as another hex digit.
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
    // A line end closes a line and does not open another: "a\n\n" gives "a" and one empty line,
    // and an empty file gives no lines.
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},       {"a", {"a"}}, {"a\r\nb\nc\rd", {"a", "b", "c", "d"}}, {"a\n\n", {"a", ""}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLinesLoaded(c.bytes), c.lines) << c.bytes;
    // The last line gets its CR LF as well, so joining is not an exact inverse for a file without
    // a final line end.
    EXPECT_EQ(joinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(joinLinesCrLf({}), "");
}

TEST(EditorEncoding, roundTripChangesNoByte) {
    // Bytes that are not valid UTF-8 are read as Latin-1, where any byte stands for one character,
    // so even broken input can be restored exactly.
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
    // Latin-1 has no euro sign, so the whole text is written as UTF-8 although Latin-1 was asked
    // for. The é therefore takes two bytes as well.
    EXPECT_EQ(encodeFromEditor("caf\xc3\xa9 \xe2\x82\xac", TextEncoding::Latin1),
              "caf\xc3\xa9 \xe2\x82\xac");
}

/// text in UTF-16 with its mark, the given end first.
std::string utf16WithMark(std::u16string_view text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    // A character beyond U+FFFF is already two units in the string, so a pair needs no special
    // care; only the bytes within a unit change order.
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

TEST(EditorEncoding, markedFormsComeBackByteForByteAndShowWithoutTheirMark) {
    // The editor sees LF between lines, no final line end and no mark. Saving adds the mark again
    // and puts CR LF after each line, which restores these files exactly.
    const std::u16string java = u"class A {\r\n  // caf\u00e9 \U0001F600\r\n}\r\n";
    const std::string shown = "class A {\n  // caf\xc3\xa9 \xf0\x9f\x98\x80\n}";
    struct Case {
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {utf16WithMark(java, true), TextEncoding::Utf16Le},
        {utf16WithMark(java, false), TextEncoding::Utf16Be},
        {"\xEF\xBB\xBF"
         "class A {\r\n  // caf\xc3\xa9 \xf0\x9f\x98\x80\r\n}\r\n",
         TextEncoding::Utf8WithBom},
    };
    for (const auto& c : cases) {
        const EditorText text = editorTextFromFile(c.bytes);
        EXPECT_EQ(text.encoding, c.encoding);
        EXPECT_EQ(text.utf8, shown);
        EXPECT_EQ(fileBytesFromEditor(text.utf8, text.encoding), c.bytes);
    }
    // Line ends are the only bytes a save changes.
    const EditorText lf = editorTextFromFile(utf16WithMark(u"a\nb", true));
    EXPECT_EQ(fileBytesFromEditor(lf.utf8, lf.encoding), utf16WithMark(u"a\r\nb\r\n", true));
}

TEST(EditorEncoding, bytesThatOnlyLookMarkedKeepTheirLatin1RoundTrip) {
    const std::string samples[] = {
        "\xFF\xFE"
        "a",  // odd count after the mark
        "\xFF\xFE"
        "\x00\xDC",  // lone low surrogate
        "\xFE\xFF"
        "\xD8\x00",  // high surrogate at the end
        "\xEF\xBB\xBF"
        "caf\xe9",                       // UTF-8 mark before Latin-1 text
        std::string("\xFF\xFE\0\0", 4),  // looks like UTF-32: read as UTF-16, still exact
    };
    for (const auto& bytes : samples) {
        const EditorText text = decodeForEditor(bytes);
        EXPECT_EQ(encodeFromEditor(text.utf8, text.encoding), bytes);
    }
    // One byte after the mark cannot form a UTF-16 unit, so the file is taken as Latin-1 and the
    // mark's bytes count as text.
    EXPECT_EQ(decodeForEditor("\xFF\xFE"
                              "a")
                  .encoding,
              TextEncoding::Latin1);
}

TEST(EditorEncoding, decodingTakenBytesGivesWhatDecodingACopyGives) {
    // The UTF-16 samples contain zero bytes, so their length is given; built from a bare literal,
    // the string would end at the first zero.
    const std::string cases[] = {"",
                                 "plain\r\n",
                                 "caf\xc3\xa9",
                                 "caf\xe9",
                                 "\xef\xbb\xbfmarked",
                                 std::string("\xff\xfeh\0i\0", 6),
                                 std::string("\xfe\xff\0h\0i", 6),
                                 "\xff\xfe"};
    for (const std::string& bytes : cases) {
        const EditorText copied = decodeForEditor(bytes);
        const EditorText taken = decodeBytesForEditor(std::string(bytes));
        EXPECT_EQ(taken.utf8, copied.utf8) << bytes;
        EXPECT_EQ(taken.encoding, copied.encoding) << bytes;
    }
}

TEST(FileBytes, writeReplacesContentAndReadGivesItBack) {
    const tovin::testing::TempFolder temp("tovin-text-files");
    const auto dir = temp.path();
    const std::string path = (dir / "A.java").string();
    writeFileBytes(path, "old");
    // The seven bytes include CR LF and a zero, which shows that nothing is translated or cut
    // short. Had the write appended, ten bytes would come back.
    writeFileBytes(path, std::string("new\r\n\0x", 7));
    EXPECT_EQ(readFileBytes(path), std::string("new\r\n\0x", 7));
    EXPECT_EQ(readableFileSize(path), 7u);
    EXPECT_THROW(readableFileSize((dir / "missing").string()), FileError);
    EXPECT_TRUE(fileExists(path));
    EXPECT_FALSE(fileExists((dir / "missing").string()));
    // A folder does not count as an existing file.
    EXPECT_FALSE(fileExists(dir.string()));
    EXPECT_THROW(readFileBytes((dir / "missing").string()), FileError);
    // Writing does not create missing parent folders.
    EXPECT_THROW(writeFileBytes((dir / "no" / "such" / "A.java").string(), "x"), FileError);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tovin
