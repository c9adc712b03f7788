// The indentation engine: one pass over the characters, re-indenting by braces, statements,
// if/else, labels, continuation lines and preprocessor lines.
#pragma once

#include "state.hpp"

namespace strell {

/// How the engine's main loop ended.
enum class EngineEnd {
    end_mark,          // the input ended; everything was written
    literal_too_long,  // a literal outgrew the line buffer; the message has been printed
    output_failed,     // the output could not be written; the run was cut short
};

/// Runs the main loop until the end mark, a literal beyond the limit, or a failed write.
/// Text still in line_buf at the end mark is written, with no line end added.
EngineEnd run_engine(State& s);

/// True when the input line ends after the token just handled, apart from blanks, tabs and
/// comments (which are appended or written); the line end is then consumed.
bool rest_of_line_empty(State& s);

}  // namespace strell
