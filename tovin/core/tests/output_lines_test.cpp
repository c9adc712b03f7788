/*
 * Checks how program output is split into lines and how one line is turned into displayable text.
 * Each split case runs through lineSpans with lineAt and through outputLines, which have to agree.
 * Each display case runs through readableLine and readableWidth with the same limit, so the text
 * and the width stay in step.
 */
#include "output_lines.h"

#include <gtest/gtest.h>

#include "output_check.h"

namespace tovin {
namespace {

TEST(OutputLines, spansSplitAtEveryLineEndWithoutAnEmptyLastLine) {
    const struct {
        const char* name;
        // The NUL case passes an explicit length, since a string built from a bare literal would
        // end at the first NUL.
        std::string output;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"no final line break", "a\nb", {"a", "b"}},
        {"final line break", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"empty lines", "\n\n", {"", ""}},
        {"NUL inside a line", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shown;
        // Spans only mark places in the text, so lineAt needs the same output they were made from.
        for (const LineSpan span : lineSpans(c.output))
            shown.emplace_back(lineAt(c.output, span));
        EXPECT_EQ(shown, c.lines) << c.name;
        EXPECT_EQ(outputLines(c.output), c.lines) << c.name;
    }
}

// Tabs pad to the next multiple of 8: "ab" gets 6 blanks, then "c" gets 7, which makes 16. Each
// invalid byte takes four characters, so the three-byte surrogate is 12 wide.
TEST(OutputLines, aReadableLineShowsEveryByteAndDisturbsNothing) {
    const struct {
        const char* name;
        // Some literals are split after a hex escape because a following letter such as b would be
        // read as another hex digit.
        std::string line;
        std::string shown;
        std::size_t width;  // in characters, for the view's width
    } cases[] = {
        {"plain text", "Sum: 5", "Sum: 5", 6},
        {"UTF-8 letters stay",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         7},
        {"tab to the next column of 8", "ab\tc\t", "ab      c       ", 16},
        {"NUL and ESC as pictures", std::string("\0[\x1b", 3), "\xE2\x90\x80[\xE2\x90\x9B", 3},
        {"DEL as its picture", "\x7f", "\xE2\x90\xA1", 1},
        {"a byte that is no UTF-8",
         "a\xFF"
         "b",
         "a\\xFFb", 6},
        {"a cut sequence at the end", "a\xE2\x82", "a\\xE2\\x82", 9},
        {"an overlong form", "\xC0\xAF", "\\xC0\\xAF", 8},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80", 12},
        {"a writing-direction override",
         "a\xE2\x80\xAE"
         "b",
         "a\\u202Eb", 8},
        {"a line separator",
         "a\xE2\x80\xA8"
         "b",
         "a\\u2028b", 8},
        {"a C1 control", "\xC2\x85", "\\u0085", 6},
        {"a byte-order mark", "\xEF\xBB\xBFx", "\\uFEFFx", 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readableLine(c.line, 100), c.shown) << c.name;
        EXPECT_EQ(readableWidth(c.line, 100), c.width) << c.name;
    }
}

TEST(OutputLines, aLongLineIsCutAndSaysHowMuchIsLeft) {
    const std::string longLine(4 * 1024 * 1024, 'x');
    const std::string shown = readableLine(longLine, 10);
    // 4 * 1024 * 1024 is 4194304 bytes, less the 10 shown.
    EXPECT_EQ(shown, "xxxxxxxxxx ... (4194294 more bytes)");
    EXPECT_EQ(readableWidth(longLine, 10), shown.size());
    // A cut never falls inside a character.
    EXPECT_EQ(readableLine("\xC3\xBC\xC3\xBC\xC3\xBC", 2), "\xC3\xBC\xC3\xBC ... (2 more bytes)");
    // The limit counts characters but the remainder counts bytes: two of three letters use 4 of 6
    // bytes.
    EXPECT_EQ(readableWidth("\xC3\xBC\xC3\xBC\xC3\xBC", 2),
              2u + std::string(" ... (2 more bytes)").size());
    EXPECT_EQ(readableLine("abc", 3), "abc");
}

}  // namespace
}  // namespace tovin
