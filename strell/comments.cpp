/*
 * Copies comments from the reader to the output through s.line_buf, one line at a time. Line
 * comments go out through flush_comment_line; block comments go through flush_block_line, which
 * indents each line and lines up its star. The two block functions share s.at_line_start:
 * block_comment sets it to request an indent, the flush clears it, and block_comment puts the
 * caller's value back on each way out.
 */
#include "comments.hpp"

#include "line_writer.hpp"

namespace strell {
namespace {

// The characters of a comment line that are only appended, taken in one step.
constexpr StopSet LINE_COMMENT_STOPS = stop_at("\n");
constexpr StopSet BLOCK_COMMENT_STOPS = stop_at("*\n");

}  // namespace

void line_comment(State& s) {
    for (;;) {
        s.line_buf.append(take_run(s.reader, LINE_COMMENT_STOPS));
        const unsigned char c = read_char(s.reader);
        // The newline is not appended here, unlike in block_comment, where it is part of the
        // buffered line.
        if (c == '\n' || c == END_MARK) {
            break;
        }
        s.line_buf.append(c);
    }
    flush_comment_line(s);
    s.at_line_start = true;
}

void block_comment(State& s) {
    const bool was_at_line_start = s.at_line_start;
    for (;;) {
        const auto plain = take_run(s.reader, BLOCK_COMMENT_STOPS);
        if (!plain.empty()) {
            // As after each of these characters one by one.
            s.line_buf.append(plain);
            s.at_line_start = true;
        }
        unsigned char c = read_char(s.reader);
        if (c == END_MARK) {
            break;
        }
        s.line_buf.append(c);
        if (c == '*') {
            do {
                c = read_char(s.reader);
                if (c == END_MARK) {
                    // At the end mark the unfinished line stays in line_buf, unflushed.
                    s.at_line_start = was_at_line_start;
                    return;
                }
                s.line_buf.append(c);
            } while (c == '*');
            if (c == '/') {
                s.at_line_start = true;
                flush_block_line(s);
                s.at_line_start = was_at_line_start;
                return;
            }
        }
        s.at_line_start = true;
        if (c == '\n') {
            flush_block_line(s);
        }
    }
    s.at_line_start = was_at_line_start;
}

void flush_block_line(State& s) {
    // Returning early keeps at_line_start set, so no indent is written for nothing.
    if (s.line_buf.empty()) {
        return;
    }
    if (s.at_line_start) {
        write_indent(s, 0);
        s.at_line_start = false;
    }
    const std::size_t blanks = s.line_buf.leading_blanks();
    const std::string_view rest = s.line_buf.after_blanks();
    if (rest.starts_with("/*")) {
        s.line_buf.write_to(s.output, blanks);
    } else if (rest.starts_with("*")) {
        // Covers "*/" as well: the star moves one column right of the opening "/".
        write_token(s, " ");
        s.line_buf.write_to(s.output, blanks);
    } else {
        // The line's own blanks are kept after the added star, so "  text" becomes " *   text" and
        // layout inside the comment survives.
        write_token(s, " * ");
        s.line_buf.write_to(s.output);
    }
    s.line_buf.clear();
}

}  // namespace strell
