/*
 * Checks how console output is kept bounded and made ready to show. boundPendingOutput trims
 * waiting bytes by lines and by line length, takeShowableOutput moves what can be shown out of
 * them, and boundConsoleLine limits a line of UTF-16 text. Both trimming functions keep the newest
 * part of a long line and must change nothing when applied to their own result.
 */
#include "console_output.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

const std::string kMark(kConsoleCutMark);

TEST(ConsolePendingOutput, keepsTheLastLinesAndTheNewestPartOfLongLines) {
    struct Case {
        const char* name;
        std::string pending;
        std::size_t maxLines;
        std::size_t maxLineBytes;
        std::string kept;
        bool firstLineCut;
    };
    const std::string euro = "\xE2\x82\xAC";
    // When lines are dropped, the LF before the first kept one stays, so "a\nb\nc\n" with two
    // lines becomes "\nb\nc\n". A cut in the very first line is reported by the return value,
    // while later cuts get the mark. In the last case the final three bytes are two continuation
    // bytes and "x"; the broken character goes and only "x" is left.
    const Case cases[] = {
        {"within limits", "a\nb\nc", 5, 10, "a\nb\nc", false},
        {"empty", "", 3, 10, "", false},
        {"last lines; a final LF ends the last one", "a\nb\nc\n", 2, 10, "\nb\nc\n", false},
        {"last lines, the last open", "a\nb\nc", 2, 10, "\nb\nc", false},
        {"only line breaks", "\n\n\n", 1, 10, "\n\n", false},
        {"an endless first line is cut unmarked", "0123456789", 5, 4, "6789", true},
        {"a later long line is cut and marked", "ab\n0123456789abcdef\nc", 5, 4,
         "ab\n" + kMark + "cdef\nc", false},
        {"the open last line too", "ab\n0123456789abcdef", 5, 4, "ab\n" + kMark + "cdef",
         false},
        {"a line just within mark and limit stays whole", "ab\n0123456789", 5, 4,
         "ab\n0123456789", false},
        {"after dropped lines the first kept line is marked", "x\n0123456789ab\nc", 2, 4,
         "\n" + kMark + "89ab\nc", false},
        {"a character is never split", "ab\n" + euro + euro + euro + euro + "x", 5, 3,
         "ab\n" + kMark + "x", false},
    };
    for (const auto& c : cases) {
        std::string pending = c.pending;
        EXPECT_EQ(boundPendingOutput(pending, c.maxLines, c.maxLineBytes), c.firstLineCut)
            << c.name;
        EXPECT_EQ(pending, c.kept) << c.name;
        // Bounding again changes nothing, so bounding at every arrival costs no text.
        std::string again = pending;
        boundPendingOutput(again, c.maxLines, c.maxLineBytes);
        EXPECT_EQ(again, pending) << c.name;
    }
}

TEST(ConsolePendingOutput, staysBoundedHoweverMuchArrives) {
    std::string pending;
    for (int i = 0; i < 1000; ++i) {
        // No line break arrives, so this is one open line and the limit of 4096 bytes alone must
        // hold it.
        pending += std::string(1000, 'x');
        boundPendingOutput(pending, 100, 4096);
        EXPECT_LE(pending.size(), 4096u);
    }
    for (int i = 0; i < 1000; ++i) {
        pending += "a line of output\n";
        boundPendingOutput(pending, 100, 4096);
    }
    // Each line has 16 characters and an LF, 17 bytes. A hundred of them make 1700, and the
    // allowance of one more line covers the LF kept in front.
    EXPECT_LE(pending.size(), 101 * 17u);
}

TEST(ConsoleShowableOutput, turnsLineEndsIntoLfAndHoldsBackHalves) {
    struct Case {
        const char* name;
        std::string pending;
        bool final;
        std::string shown;
        std::string left;
    };
    // A CR at the end waits because an LF may follow; shown at once, the pair could become two
    // breaks. Unfinished UTF-8 waits likewise, but bytes that can never form a character are
    // passed on, or they would block the output.
    const Case cases[] = {
        {"plain", "ab\ncd", false, "ab\ncd", ""},
        {"CR LF and lone CR", "a\r\nb\rc", false, "a\nb\nc", ""},
        {"a CR at the end waits for its LF", "a\r", false, "a", "\r"},
        {"unless the output has ended", "a\r", true, "a\n", ""},
        {"half a character waits", "a\xE2\x82", false, "a", "\xE2\x82"},
        {"a whole one does not", "a\xE2\x82\xAC", false, "a\xE2\x82\xAC", ""},
        {"bytes that are no UTF-8 are shown", "a\xFF\x80", false, "a\xFF\x80", ""},
        {"empty", "", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string pending = c.pending;
        EXPECT_EQ(takeShowableOutput(pending, c.final), c.shown) << c.name;
        // What was shown has to leave pending, or it would appear again with the next arrival.
        EXPECT_EQ(pending, c.left) << c.name;
    }
}

TEST(ConsoleLine, aLineGrownTooLongKeepsItsNewestPartBehindTheMark) {
    const std::u16string mark(kConsoleCutMark.begin(), kConsoleCutMark.end());
    EXPECT_EQ(boundConsoleLine(u"0123456789", 10), u"0123456789");
    EXPECT_EQ(boundConsoleLine(u"0123456789abcdef", 4), mark + u"cdef");
    // Already bounded: unchanged, so a line is cut once however often it is checked.
    EXPECT_EQ(boundConsoleLine(mark + u"6789", 4), mark + u"6789");
    // This character is a surrogate pair of two units. A limit of 2 keeps it whole; a limit of 1
    // would keep its second half, so only the mark remains.
    EXPECT_EQ(boundConsoleLine(u"0123456789\U0001F600", 2), mark + u"\U0001F600");
    EXPECT_EQ(boundConsoleLine(u"0123456789\U0001F600", 1), mark) << "half a pair is dropped";
}

}  // namespace
}  // namespace tovin
