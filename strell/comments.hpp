// Line and block comments: read from the input, written line by line.
#pragma once

#include "state.hpp"

namespace strell {

/// After "//" was appended: reads to the line end (consumed, not appended) or the end mark,
/// writes the comment and sets at_line_start. The caller writes the line end.
void line_comment(State& s);

/// After "/*" was appended: reads to the closing "*/" writing every line, and returns with
/// at_line_start as it was. At the end mark the unfinished last line stays in line_buf.
void block_comment(State& s);

/// Writes line_buf as one line of a block comment, its star one column right of the "/".
void flush_block_line(State& s);

}  // namespace strell
