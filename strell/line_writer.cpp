/*
 * Turns the collected segment into output, with indentation only before the first segment of a
 * line. at_line_start carries this between calls: the flush that uses it clears it, so later
 * segments follow on directly.
 */
#include "line_writer.hpp"

namespace strell {

void write_indent(State& s, int extra) {
    if (s.engine.indent_level < 0) {
        s.engine.indent_level = 0;
    }
    // With indent_level 2, extra 1 and a width of 4 this gives 12 columns: one tab and four
    // blanks, or twelve blanks.
    const std::int64_t columns = (s.engine.indent_level + extra) * s.options.indent_width;
    if (s.options.use_tabs) {
        s.output.put_repeated('\t', static_cast<std::size_t>(columns / 8));
        s.output.put_repeated(' ', static_cast<std::size_t>(columns % 8));
    } else {
        s.output.put_repeated(' ', static_cast<std::size_t>(columns));
    }
}

void flush_line(State& s) {
    if (!s.line_buf.empty()) {
        if (s.at_line_start) {
            const bool continued =
                s.engine.indent_level > 0 && s.line_buf.front() != '{' && s.continuation;
            write_indent(s, continued ? 1 : 0);
            s.at_line_start = false;
            s.continuation = false;
        }
        s.line_buf.write_to(s.output);
        s.line_buf.clear();
    } else if (s.at_line_start) {
        s.at_line_start = false;
        s.continuation = false;
    }
}

void flush_comment_line(State& s) {
    if (s.line_buf.empty()) {
        return;
    }
    if (s.at_line_start) {
        write_indent(s, 0);
        // Unlike in flush_line, continuation keeps its value here.
        s.at_line_start = false;
    }
    s.line_buf.write_to(s.output);
    s.line_buf.clear();
}

}  // namespace strell
