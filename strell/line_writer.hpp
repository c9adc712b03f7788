// Writing line_buf, indentation, tokens and line ends to the output.
#pragma once

#include <string_view>

#include "state.hpp"

namespace strell {

/// Writes the indentation of indent_level plus extra levels; a negative level becomes 0 first.
void write_indent(State& s, int extra);

/// Writes line_buf as code text (indented first at a line start, one level more for a
/// continuation line) and empties it; an empty buffer at a line start uses up the line start.
void flush_line(State& s);

/// Writes line_buf as a line comment: indented at a line start, never as a continuation.
void flush_comment_line(State& s);

/// Writes a token directly, with no indentation of its own.
inline void write_token(State& s, std::string_view token) {
    s.output.write(reinterpret_cast<const unsigned char*>(token.data()), token.size());
}

/// Writes a line end (CR LF in the file).
inline void write_line_end(State& s) {
    s.output.put('\n');
}

}  // namespace strell
