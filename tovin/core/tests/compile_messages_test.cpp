/*
 * Pins how the bytes of javac's and java's output become the items of an error list, and how an
 * item leads back to a place in the source. On the compile side the bytes are split into lines,
 * the program's folder is shortened to "..." and a listener hint may be added; ErrorLineIn later
 * reads the line number from such a shortened item, and positionToLine turns a line number into a
 * selection. The run side splits lines without shortening paths and stops at 99 items. Tests that
 * need real files write them into a temporary folder.
 */
#include "compile_messages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "messages.h"
#include "text_files.h"
#include "temp_folder.h"

namespace tovin {
namespace {

using Items = std::vector<std::string>;
// The flavour decides which separator ends the folder part, and thus whether a shortened item
// begins with "...\" or ".../".
constexpr auto kWin = PathFlavour::Windows;
constexpr auto kPosix = PathFlavour::Posix;
// The message is converted to a std::string once, so that it can stand among the expected items.
const std::string kHint(msg::kListenerHint);

struct ItemsCase {
    const char* name;
    const char* javaFileName;
    PathFlavour flavour;
    // A std::string and not a plain C string, because one case has a zero byte in the middle of
    // its data.
    std::string fileBytes;
    Items expected;
};

TEST(LoadCompileErrors, turnsTheMessageFileIntoListItems) {
    // A carriage return ends a read line; lone line feeds inside it are split afterwards. That is
    // why the hint in the LF-only case comes after "1 error": the whole output was one read line.
    // It is also why "a\n\nb\n" keeps its blank item while blank lines between carriage returns
    // are dropped. For D:\Hello.java the folder is "D:\" with its backslash, so both the path and
    // "D:\y" in the same line lose it. The zero-byte case passes the length 14 because the
    // constructor would otherwise stop at that byte.
    const ItemsCase cases[] = {
        {"folder shortened",
         R"(C:\work\Hello.java)",
         kWin,
         "C:\\work\\Hello.java:5: ';' expected\r\n        int x\r\n             ^\r\n1 error\r\n",
         {R"(...\Hello.java:5: ';' expected)", "        int x", "             ^", "1 error"}},
        {"clean compile", R"(C:\work\Hello.java)", kWin, "", {}},
        {"preset line", R"(C:\work\Hello.java)", kWin, "empty\r\n", {"empty"}},
        {"blank lines dropped", R"(C:\work\Hello.java)", kWin, "a\r\n\r\n\rb", {"a", "b"}},
        {"last line without a break", R"(C:\work\Hello.java)", kWin, "a\r\nb", {"a", "b"}},
        {"drive root loses its backslash too",
         R"(D:\Hello.java)",
         kWin,
         "D:\\Hello.java:3: x D:\\y\r\n",
         {"...Hello.java:3: x ...y"}},
        {"symbol symbol once",
         R"(C:\w\A.java)",
         kWin,
         "symbol symbol symbol : class B\r\n",
         {"symbol symbol : class B"}},
        {"nul ends the line's text",
         R"(C:\w\A.java)",
         kWin,
         std::string("abc\0def\r\nghi\r\n", 14),
         {"abc", "ghi"}},
        {"byte 26 ends the file", R"(C:\w\A.java)", kWin, "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
        {"hint follows its line",
         R"(C:\w\A.java)",
         kWin,
         "C:\\w\\A.java:1: A should be declared abstract; it does not define x\r\nnext\r\n",
         {R"(...\A.java:1: A should be declared abstract; it does not define x)", kHint, "next"}},
        {"hint looks at the line before shortening",
         R"(C:\should be declared abstract\A.java)",
         kWin,
         "C:\\should be declared abstract\\A.java:2: x\r\n",
         {R"(...\A.java:2: x)", kHint}},
        {"LF-only output split back; hint after the whole read line",
         "/home/ann/A.java",
         kPosix,
         "/home/ann/A.java:1: error: A should be declared abstract\n  class A\n  ^\n1 error\n",
         {".../A.java:1: error: A should be declared abstract", "  class A", "  ^", "1 error",
          kHint}},
        {"LF-only blank lines inside a read line stay",
         "/home/ann/A.java",
         kPosix,
         "a\n\nb\n",
         {"a", "", "b"}},
        {"posix folder shortened",
         "/home/ann/work/Hello.java",
         kPosix,
         "/home/ann/work/Hello.java:5: error: ';' expected\r\n",
         {".../Hello.java:5: error: ';' expected"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compileErrorItems(c.fileBytes, c.javaFileName, c.flavour), c.expected) << c.name;
}

TEST(LoadCompileErrors, readsTheFileAndFailsBeforeTheListIsClearedWhenItIsMissing) {
    const tovin::testing::TempFolder temp("tovin-compile-messages");
    const auto folder = temp.path();
    const std::string path = (folder / "comperrs.txt").string();
    // The path in the file must lie in the same folder as the Java file passed below, or the item
    // would not be shortened to .../A.java.
    writeFileBytes(path, "/src/A.java:4: error: x\n");
    EXPECT_EQ(LoadCompileErrors(path, "/src/A.java", kPosix), Items{".../A.java:4: error: x"});
    std::filesystem::remove_all(folder);
    // A missing file has to throw instead of giving an empty list, since an empty list is what a
    // clean compile looks like.
    EXPECT_THROW(LoadCompileErrors(path, "/src/A.java", kPosix), FileError);
}

TEST(ShowRunErrors, aMissingFileLeavesTheListAsItWas) {
    const tovin::testing::TempFolder temp("tovin-run-errors");
    const auto folder = temp.path();
    const std::string path = (folder / "runerrs.txt").string();
    // Checked before the file is first written. std::nullopt says that there is nothing to show,
    // which a caller can tell from the empty list that an empty file gives just below.
    EXPECT_EQ(loadRunErrors(path), std::nullopt);
    writeFileBytes(path, "");
    EXPECT_EQ(loadRunErrors(path), Items{});
    writeFileBytes(path, "Exception in thread \"main\"\n\tat A.main(A.java:3)\n");
    // No flavour is passed, so lone line feeds do not split the text and the whole trace stays one
    // item.
    EXPECT_EQ(loadRunErrors(path), Items{"Exception in thread \"main\"\n\tat A.main(A.java:3)\n"});
    std::filesystem::remove_all(folder);
}

TEST(TryHint, matchesTheOldAndTheModernPhraseExactly) {
    struct Case {
        const char* line;
        std::string_view hint;
    };
    // Either phrase is enough anywhere in the line, but its case must match, so "Should" and "Not
    // Abstract" fail. "is not abstract" alone is too little: the words about the method that is
    // not overridden have to follow.
    const Case cases[] = {
        {"A is not abstract and should be declared abstract", msg::kListenerHint},
        {"/w/A.java:3: error: A is not abstract and does not override abstract method "
         "actionPerformed(ActionEvent) in ActionListener",
         msg::kListenerHint},
        {"A Should be declared abstract", ""},
        {"A is Not Abstract and does not override abstract method", ""},
        {"A is not abstract", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tryHint(c.line), c.hint) << c.line;
}

TEST(ErrorLineIn, readsTheWholeNumberBetweenTheFirstTwoColons) {
    struct Case {
        const char* item;
        const char* javaFileName;
        PathFlavour flavour;
        int expected;
    };
    // The part before the first colon must be the shortened or bare name of the program's file,
    // and the part between the first two colons must be digits throughout. So "5a", "-7", an empty
    // number and a missing second colon all give -1, as does 12345678901, which does not fit an
    // int. Zero is returned as 0 and not as -1. With a Windows drive the first colon is the one
    // after the letter, so a full path gives no number.
    const Case cases[] = {
        {R"(...\Hello.java:5: ';' expected)", R"(C:\work\Hello.java)", kWin, 5},
        {R"(...\Hello.java:1: x)", R"(C:\work\Hello.java)", kWin, 1},
        {R"(...\Hello.java:9999: x)", R"(C:\work\Hello.java)", kWin, 9999},
        {R"(...\Hello.java:0: x)", R"(C:\work\Hello.java)", kWin, 0},
        {R"(...\Hello.java:10000: x)", R"(C:\work\Hello.java)", kWin, 10000},
        {".../Big.java:1234567: error: x", "/home/ann/Big.java", kPosix, 1234567},
        {".../Big.java:999999999: error: x", "/home/ann/Big.java", kPosix, 999999999},
        {".../Big.java:12345678901: error: x", "/home/ann/Big.java", kPosix, -1},
        {R"(...\Hello.java:5a: x)", R"(C:\work\Hello.java)", kWin, -1},
        {R"(...\Hello.java:: x)", R"(C:\work\Hello.java)", kWin, -1},
        {R"(...\Hello.java:5)", R"(C:\work\Hello.java)", kWin, -1},
        {R"(...\Other.java:5: x)", R"(C:\work\Hello.java)", kWin, -1},
        {R"(C:\elsewhere\Hello.java:5: x)", R"(C:\work\Hello.java)", kWin, -1},
        {R"(Note: ...\Hello.java:5: x)", R"(C:\work\Hello.java)", kWin, -1},
        {"...Hello.java:3: x", R"(D:\Hello.java)", kWin, 3},
        {"   Hint:  check spelling/capitalisation of listener methods.", R"(C:\w\Hello.java)", kWin,
         -1},
        {".../Hello.java:7: error: x", "/home/ann/Hello.java", kPosix, 7},
        {"Hello.java:7: error: x", "/home/ann/Hello.java", kPosix, 7},
        {".../Hello.java:-7: error: x", "/home/ann/Hello.java", kPosix, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorLineIn(c.item, c.javaFileName, c.flavour), c.expected) << c.item;
}

TEST(PositionToLine, selectsLineNWithBreaksCountedAsTwoCharacters) {
    struct Case {
        std::u16string text;
        int n;
        int start;
        int length;
    };
    const Case cases[] = {
        {u"ab\ncde\n\nf", 1, 0, 2},
        {u"ab\ncde\n\nf", 2, 4, 3},
        {u"ab\ncde\n\nf", 3, 9, 0},
        {u"ab\ncde\n\nf", 4, 11, 1},
        {u"ab\ncde\n\nf", 6, 16, 0},
        {u"", 1, 0, 0},
        {u"", 3, 4, 0},
        {u"ab\n", 2, 4, 0},
        {u"\u00e9\u20ac\nx", 2, 4, 1},
    };
    for (const auto& c : cases) {
        const auto selection = positionToLine(c.text, c.n);
        EXPECT_EQ(selection.start, c.start) << "line " << c.n;
        EXPECT_EQ(selection.length, c.length) << "line " << c.n;
    }
}

TEST(ShowRunErrors, keepsAtMost99LinesAsTheyAre) {
    std::string bytes;
    // 150 lines go well past the limit, and their number shows that the first 99 are kept and not
    // the last.
    for (int i = 1; i <= 150; ++i)
        bytes += "C:\\work\\line " + std::to_string(i) + "\r\n";
    const auto items = runErrorItems(bytes);
    ASSERT_EQ(items.size(), 99u);
    EXPECT_EQ(items.front(), R"(C:\work\line 1)");
    EXPECT_EQ(items.back(), R"(C:\work\line 99)");

    EXPECT_EQ(runErrorItems(""), Items{});
    // Unlike in the compile list, the empty line between two breaks stays as an item, and without
    // a flavour a lone line feed remains inside its item.
    EXPECT_EQ(runErrorItems("a\nb\rc\r\n\r\nd"), (Items{"a\nb", "c", "", "d"}));
}

TEST(ShowRunErrors, aLoneLfEndsALineOfAPosixProgramsErrorOutput) {
    const std::string trace =
        "Exception in thread \"main\" java.lang.Error\n\tat A.main(A.java:3)\n";
    EXPECT_EQ(runErrorItems(trace, PathFlavour::Posix),
              (Items{"Exception in thread \"main\" java.lang.Error", "\tat A.main(A.java:3)"}));
    // All three kinds of break end a line here, CR with LF counts as one break, and byte 26 still
    // ends the input, so "ignored" does not appear.
    EXPECT_EQ(runErrorItems("a\nb\rc\r\n\r\nd\x1aignored", PathFlavour::Posix),
              (Items{"a", "b", "c", "", "d"}));
    EXPECT_EQ(runErrorItems(trace, PathFlavour::Windows), runErrorItems(trace));
    std::string many;
    for (int i = 1; i <= 150; ++i)
        many += "line " + std::to_string(i) + "\n";
    // The limit counts the lines after the split at line feeds, not the read lines before it.
    EXPECT_EQ(runErrorItems(many, PathFlavour::Posix).size(), 99u);
}

}  // namespace
}  // namespace tovin
