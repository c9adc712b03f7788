// Indentation and the flushes of the writer.
#include <gtest/gtest.h>

#include <string>

#include "line_writer.hpp"

namespace strell {
namespace {

/// A state over memory whose output is collected in text.
struct Harness {
    // Members are initialised in the order of their declaration, whatever the initialiser list
    // says. state is built from source, sink and console and therefore has to stay the last
    // member, with each string ahead of the object that uses it.
    explicit Harness(Options options = {}) : state(source, sink, console, options) {}
    // Output may still be held in state.output, so text is complete only after this flush.
    // Comparing text directly could miss the end.
    std::string flushed() {
        state.output.flush();
        return text;
    }
    std::string input;
    MemorySource source{input};
    std::string text;
    StringSink sink{text};
    std::string messages;
    StringSink console{messages};
    State state;
};

// The indent is width times level columns. With tabs on, each full 8 columns become a tab and the
// rest stays blanks, whatever the width: 4 * 5 = 20 columns give two tabs and 4 blanks, 3 * 3 = 9
// give one tab and 1 blank, and 2 * 3 = 6 give blanks only.
TEST(WriteIndent, writesLevelTimesWidthAsBlanksOrTabs) {
    const struct {
        int width;
        bool tabs;
        int level;
        std::string expected;
    } rows[] = {
        {4, false, 3, std::string(12, ' ')},
        {4, true, 3, "\t    "},
        {8, true, 2, "\t\t"},
        {3, true, 3, "\t "},
        {2, true, 3, "      "},
        {4, true, 5, "\t\t    "},
        {7, false, 0, ""},
        {1, true, 0, ""},
    };
    for (const auto& row : rows) {
        Harness h({row.width, row.tabs});
        h.state.engine.indent_level = row.level;
        write_indent(h.state, 0);
        EXPECT_EQ(h.flushed(), row.expected) << row.width << ' ' << row.tabs << ' ' << row.level;
    }
}

// With the default width of 4, level 2 as a continuation gives (2 + 1) * 4 = 12 blanks, but a line
// starting with a brace gets no extra level and stays at 8. At level 0 a continuation adds
// nothing, and a negative level is written without indent and set back to 0. In the last row the
// LF inside the buffer goes out as CR LF, and the text after it is not indented.
TEST(FlushLine, indentsAtLineStartWithOneMoreLevelForContinuations) {
    const struct {
        int level;
        bool continuation;
        std::string content;
        std::string expected;
        int level_after;
    } rows[] = {
        {2, true, "x = y;", std::string(12, ' ') + "x = y;", 2},
        {2, true, "{", std::string(8, ' ') + "{", 2},
        {2, false, "x;", std::string(8, ' ') + "x;", 2},
        {0, true, "x;", "x;", 0},
        {-1, false, "x;", "x;", 0},
        {1, false, "#a\nb", "    #a\r\nb", 1},
    };
    for (const auto& row : rows) {
        Harness h;
        h.state.engine.indent_level = row.level;
        h.state.continuation = row.continuation;
        h.state.line_buf.append(row.content);
        flush_line(h.state);
        EXPECT_EQ(h.flushed(), row.expected) << row.content;
        // A flush uses up the continuation and the line start, so the next flush of the same line
        // adds no indent.
        EXPECT_FALSE(h.state.continuation);
        EXPECT_FALSE(h.state.at_line_start);
        EXPECT_TRUE(h.state.line_buf.empty());
        EXPECT_EQ(h.state.engine.indent_level, row.level_after);
    }
}

TEST(FlushLine, onlyTheFirstFlushOfALineIndents) {
    Harness h;
    h.state.engine.indent_level = 1;
    h.state.line_buf.append("a ");
    flush_line(h.state);
    h.state.line_buf.append("b");
    flush_line(h.state);
    EXPECT_EQ(h.flushed(), "    a b");
}

// Even a flush with nothing to write clears at_line_start, so the x that follows comes out without
// its 8 blanks. Callers must not flush an empty buffer if the line's text is still to be indented.
TEST(FlushLine, emptyBufferAtLineStartUsesUpTheLineStart) {
    Harness h;
    h.state.engine.indent_level = 2;
    h.state.continuation = true;
    flush_line(h.state);
    EXPECT_FALSE(h.state.at_line_start);
    EXPECT_FALSE(h.state.continuation);
    h.state.line_buf.append("x");
    flush_line(h.state);
    EXPECT_EQ(h.flushed(), "x");
}

// Level 1 gives 4 blanks here, where flush_line would give 8. The continuation flag stays set, so
// it still applies to the code that follows the comment.
TEST(FlushCommentLine, neverIndentsAsAContinuation) {
    Harness h;
    h.state.engine.indent_level = 1;
    h.state.continuation = true;
    h.state.line_buf.append("// c");
    flush_comment_line(h.state);
    EXPECT_EQ(h.flushed(), "    // c");
    EXPECT_TRUE(h.state.continuation);
}

TEST(Output, failedWriteIsRememberedAndReported) {
    class FullSink final : public ByteSink {
    public:
        bool write(const unsigned char*, std::size_t) override { return false; }
    } full;
    Output output(full);
    // The result of the write shows up in flush, and failed keeps it for a caller that asks later.
    output.put('x');
    EXPECT_FALSE(output.flush());
    EXPECT_TRUE(output.failed());
}

}  // namespace
}  // namespace strell
