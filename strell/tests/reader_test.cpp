// The character reader and the line buffer's keyword test.
#include "reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "line_buffer.hpp"

namespace strell {
namespace {

/// Every character read_char returns for input, the end mark once at the end.
std::string all_chars(const std::string& input) {
    MemorySource source(input);
    Reader reader(source);
    std::string chars;
    // c starts as 0 so that the loop runs at least once, and empty input still gives one end mark.
    // The end is known only by its value, so a 0x1a byte in the input ends the text too, while a 0
    // byte does not.
    for (unsigned char c = 0; c != END_MARK;) {
        c = read_char(reader);
        chars += static_cast<char>(c);
    }
    return chars;
}

// A CR is dropped wherever it stands, also without an LF after it, and nothing behind a 0x1a byte
// is returned. Two literals are split so that the b is not read as another hex digit of the
// escape, and the last row gives its lengths because a 0 byte would otherwise end the string.
TEST(ReadChar, readsTheInputAsText) {
    const struct {
        std::string input;
        std::string expected;
    } rows[] = {
        {"", "\x1a"},
        {"ab", "ab\x1a"},
        {"a\r\nb\r\n", "a\nb\n\x1a"},
        {"a\rb\r", "ab\x1a"},
        {"a\r\r\nb", "a\nb\x1a"},
        {"a\x1a"
         "b",
         "a\x1a"},
        {std::string("\xff\x80\x00z", 4), std::string("\xff\x80\x00z\x1a", 5)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(all_chars(row.input), row.expected) << row.input;
    }
}

TEST(ReadChar, crLfSplitAcrossTwoBufferFillsIsStillOneLf) {
    // One byte less than 64 KiB puts the CR at the end of the first 64 KiB and the LF at the start
    // of the next.
    std::string input(64 * 1024 - 1, 'x');
    input += "\r\ny";
    const std::string chars = all_chars(input);
    EXPECT_EQ(chars.substr(chars.size() - 3), "\ny\x1a");
}

// A caller that has already seen the end may read again without harm; the end mark is not a
// one-time signal.
TEST(ReadChar, keepsReturningTheEndMark) {
    const std::string input = "a";
    MemorySource source(input);
    Reader reader(source);
    read_char(reader);
    EXPECT_EQ(read_char(reader), END_MARK);
    EXPECT_EQ(read_char(reader), END_MARK);
}

// 0xFF and the end mark are valid characters in the slot, so whether the slot is taken can't be
// told from a reserved value. A pushed-back end mark is returned once and does not end the input:
// the a after it still comes.
TEST(ReadChar, peekedCharacterComesNextWhateverItsValue) {
    const std::string input =
        "\xff"
        "a";
    MemorySource source(input);
    Reader reader(source);
    EXPECT_EQ(peek(reader), 0xFF);
    EXPECT_EQ(read_char(reader), 0xFF);
    push_back(reader, END_MARK);
    EXPECT_EQ(read_char(reader), END_MARK);
    EXPECT_EQ(read_char(reader), 'a');
}

// A read from the input records the character returned before it, unless that was a blank. So a is
// recorded when the first blank is read. The read from the slot records nothing, so b, the last
// one before it, is never recorded; the read after that records x.
TEST(ReadChar, prevNonblankChangesOnlyOnReadsFromTheInput) {
    const std::string input = "a  b";
    MemorySource source(input);
    Reader reader(source);
    read_char(reader);  // a
    read_char(reader);  // blank
    EXPECT_EQ(reader.prev_nonblank, 'a');
    read_char(reader);  // blank
    read_char(reader);  // b
    EXPECT_EQ(reader.prev_nonblank, 'a');
    push_back(reader, 'x');
    read_char(reader);
    EXPECT_EQ(reader.prev_nonblank, 'a');
    // The character from the slot was the last one returned, so the next read records it.
    read_char(reader);
    EXPECT_EQ(reader.prev_nonblank, 'x');
}

// The lone CR is not returned, but it still counts as a character that was read. It takes the
// place of x, and the blank after it does not replace it.
TEST(ReadChar, loneCrBeforeBlankAndLineEndBecomesPrevNonblank) {
    const std::string input = "x\r \n";
    MemorySource source(input);
    Reader reader(source);
    EXPECT_EQ(read_char(reader), 'x');
    EXPECT_EQ(read_char(reader), ' ');
    EXPECT_EQ(read_char(reader), '\n');
    EXPECT_EQ(reader.prev_nonblank, '\r');
}

// The source gives one byte, then none, and reports a failure from the second call on. read_char
// returns the same end mark as at a normal end, so only read_failed tells a cut-off input from a
// complete one.
TEST(ReadChar, stopsWithAFailureWhenTheSourceFails) {
    class FailingSource final : public ByteSource {
    public:
        std::size_t read(unsigned char* buf, std::size_t) override {
            if (calls_++ == 0) {
                buf[0] = 'a';
                return 1;
            }
            return 0;
        }
        bool failed() const override { return calls_ > 1; }

    private:
        int calls_ = 0;
    } source;
    Reader reader(source);
    EXPECT_EQ(read_char(reader), 'a');
    EXPECT_EQ(read_char(reader), END_MARK);
    EXPECT_TRUE(reader.read_failed);
}

/// Hands out its text a few bytes per read, so that runs meet the end of the bytes read ahead.
class TrickleSource final : public ByteSource {
public:
    TrickleSource(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {}
    std::size_t read(unsigned char* buf, std::size_t cap) override {
        // At the end of the text the last value is 0, so further calls keep returning 0, which
        // means the end as failed stays false.
        const std::size_t n = std::min({cap, step_, text_.size() - pos_});
        std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(pos_), n, buf);
        pos_ += n;
        return n;
    }
    bool failed() const override { return false; }

private:
    std::string text_;
    std::size_t step_;
    std::size_t pos_ = 0;
};

/// What a test can see of the reader after a character was taken.
struct ReaderView {
    unsigned char c;
    unsigned char last_read;
    unsigned char prev_nonblank;
    bool operator==(const ReaderView&) const = default;
};

// expected[i] is the view after i + 1 single reads. A run of several characters shows only the
// state after its last one, so that state is compared with expected[taken - 1]; the characters
// themselves are compared one by one.
TEST(TakeRun, leavesTheReaderAsReadCharOneByOneWould) {
    const std::string inputs[] = {
        "ab  c\td,e*f\n  g",
        "   x  \t y\n",
        "x\r\ny \r z\r\n",
        "\t\t  ",
        "a*b/ c\x1a tail",
        "q  ,, ;\n\n  *\n",
        std::string("\xff \x80\x00z", 6),
    };
    // The last set names no character, yet a run must still break at a CR and before the end mark.
    // The reference holds no CR, and if a run took the end mark, the read that follows would find
    // taken at the end of expected.
    const StopSet sets[] = {stop_at(" \t\n;"), stop_at_all_but(" \t"), stop_at("*\n"), stop_at("")};
    for (const std::string& input : inputs) {
        // One character at a time: the reference.
        std::vector<ReaderView> expected;
        {
            MemorySource source(input);
            Reader r(source);
            for (unsigned char c = 0; c != END_MARK;) {
                c = read_char(r);
                expected.push_back({c, r.last_read, r.prev_nonblank});
            }
        }
        for (const StopSet& stop : sets) {
            // Steps 1 to 3 make the bytes read ahead run out in the middle of words and between CR
            // and LF; 64 is longer than each input, so it arrives in one piece.
            for (const std::size_t step : {1, 2, 3, 64}) {
                TrickleSource source(input, step);
                Reader r(source);
                std::size_t taken = 0;
                for (;;) {
                    const auto run = take_run(r, stop);
                    for (std::size_t i = 0; i < run.size(); ++i) {
                        ASSERT_LT(taken + i, expected.size());
                        EXPECT_EQ(run[i], expected[taken + i].c) << input;
                        EXPECT_FALSE(stop[run[i]]);
                    }
                    taken += run.size();
                    // back needs at least one character, and an empty run has no new state to
                    // compare.
                    if (!run.empty()) {
                        const ReaderView after{run.back(), r.last_read, r.prev_nonblank};
                        EXPECT_EQ(after, expected[taken - 1]) << input << " step " << step;
                    }
                    // A run may be empty, at a stop character or when no bytes are read ahead.
                    // This single read takes the stop character or fetches more input, and without
                    // it the loop could stay in one place forever.
                    const unsigned char c = read_char(r);
                    ASSERT_LT(taken, expected.size());
                    EXPECT_EQ((ReaderView{c, r.last_read, r.prev_nonblank}), expected[taken])
                        << input << " step " << step;
                    ++taken;
                    if (c == END_MARK) {
                        break;
                    }
                }
                EXPECT_EQ(taken, expected.size());
            }
        }
    }
}

// peek leaves a in the slot. A run that started now would begin at b and overtake it, so the
// caller has to read the slot empty first. With a limit of 2 the run ends after bc, and d remains
// for the next read.
TEST(TakeRun, takesNothingWhileACharacterIsPushedBackAndStopsAtTheLimit) {
    const std::string input = "abcdef";
    MemorySource source(input);
    Reader r(source);
    EXPECT_EQ(peek(r), 'a');
    EXPECT_TRUE(take_run(r, stop_at("")).empty());
    EXPECT_EQ(read_char(r), 'a');
    const auto run = take_run(r, stop_at(""), 2);
    EXPECT_EQ(std::string(run.begin(), run.end()), "bc");
    EXPECT_EQ(read_char(r), 'd');
}

// Of the characters tried after a keyword, only a small letter prevents the match: elsewhere and
// iffy fail, but else2, else_part and defaultValue pass. Blanks may come first, a tab may not, and
// the case of the letters counts.
TEST(StartsWithKeyword, matchesWholeWordsAfterLeadingBlanks) {
    const struct {
        std::string content;
        KeywordList list;
        bool expected;
    } rows[] = {
        {"else", {"else"}, true},
        {"else{", {"else"}, true},
        {"elsewhere", {"else"}, false},
        {"else_part", {"else"}, true},
        {"elseX", {"else"}, true},
        {"else2", {"else"}, true},
        {"   else", {"else"}, true},
        {"\telse", {"else"}, false},
        {"Else", {"else"}, false},
        {"defaultValue = 1", {"case", "default"}, true},
        {"case 1", {"case", "default"}, true},
        {"iffy(", {"if"}, false},
        {"if(", {"if"}, true},
        {"for (", {"for"}, true},
        {"", {"else"}, false},
        {"  ", {"else"}, false},
    };
    for (const auto& row : rows) {
        LineBuffer line_buf;
        line_buf.append(row.content);
        EXPECT_EQ(starts_with_keyword(line_buf, row.list), row.expected) << row.content;
    }
}

// leading_blanks stops at the tab, so it gives 3 here although more white space follows. After
// clear the buffer starts afresh, and nothing of the long text may show up before ab.
TEST(LineBuffer, keepsLeadingBlanksAndLongContentInOrder) {
    LineBuffer line_buf;
    const std::string content = "   \t x" + std::string(100'000, 'y') + "z";
    line_buf.append(content);
    EXPECT_EQ(line_buf.size(), content.size());
    EXPECT_EQ(line_buf.leading_blanks(), 3U);
    EXPECT_EQ(line_buf.front(), ' ');
    std::string written;
    StringSink sink(written);
    ASSERT_TRUE(line_buf.write_to(sink));
    EXPECT_EQ(written, content);
    line_buf.clear();
    line_buf.append("ab");
    written.clear();
    line_buf.write_to(sink, 0);
    EXPECT_EQ(written, "ab");
}

// The limit counts the whole content of the buffer, including code that stands before the literal.
// 246 characters pass without any output; the 247th is refused, and the content is printed ahead
// of the message.
TEST(LiteralTooLong, refusesOnlyBeyond246Characters) {
    LineBuffer line_buf;
    std::string console;
    StringSink sink(console);
    line_buf.append(std::string(246, 'a'));
    EXPECT_FALSE(literal_too_long(line_buf, sink));
    EXPECT_EQ(console, "");
    line_buf.append('b');
    EXPECT_TRUE(literal_too_long(line_buf, sink));
    EXPECT_EQ(console, std::string(246, 'a') + "b\n\nString exceeding MAXLEN=256\n");
}

}  // namespace
}  // namespace strell
