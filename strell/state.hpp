// The whole state of one run: reader, line buffer, engine counters and tables, and output.
#pragma once

#include <cstdint>
#include <vector>

#include "io.hpp"
#include "line_buffer.hpp"
#include "output.hpp"
#include "reader.hpp"

namespace strell {

/// What an if remembers of the moment it began, to give it back at its else.
struct IfSlot {
    std::int64_t level = 0;  // indent_level when the if began
    std::int64_t count = 0;  // pending_count of the frame then current
    bool owned = false;      // pending_owned of that frame
};

/// One frame of one-statement indents.
struct Frame {
    std::int64_t pending_count = 0;  // one-statement indents now added into indent_level
    bool pending_owned = false;      // a block opened under them; they end with that block
    std::int64_t pending_depth = 0;  // brace_depth just inside the block that opened the frame
};

/// What "{" saves of the if state of its depth and "}" gives back.
struct SavedIf {
    std::int64_t saved_if_count = 0;
    bool saved_if_open = false;
};

/// Counters and tables of the indentation engine. The tables grow with the nesting up to
/// fixed bounds; beyond them a read gives the zero entry and a write is dropped. A brace
/// depth below 0 (after surplus "}") uses the row of depth 0.
struct Engine {
    std::int64_t indent_level = 0;   // current level; may fall below 0 until the next indent
    std::int64_t paren_depth = 0;    // parentheses opened and not yet closed
    std::int64_t brace_depth = 0;    // braces opened and not yet closed
    unsigned char last_code_ch = 0;  // last ordinary character appended; commas never count
    bool ternary_pending = false;    // a "?" was seen; the next ":" belongs to it
    std::int64_t pending_frame = 0;  // index of the current frame in frames
    std::vector<Frame> frames;       // frames of one-statement indents, by pending_frame
    Frame scratch_frame;             // stands in for a frame beyond the bound
    std::int64_t if_count = 0;       // ifs open at the current brace depth
    bool if_open = false;            // an if or else has begun and no ";" has ended it
    std::vector<std::vector<IfSlot>> if_state;  // by brace depth, then by if_count
    std::size_t if_slots_used = 0;              // slots held in if_state, all rows together
    std::vector<SavedIf> saved_if;              // by brace depth
};

/// Bounds of the engine's tables; far beyond any real program's nesting.
inline constexpr std::size_t MAX_FRAMES = 4096;
inline constexpr std::size_t MAX_BRACE_ROWS = 4096;
inline constexpr std::size_t MAX_IF_SLOTS = 16384;

struct State {
    State(ByteSource& input, ByteSink& output_sink, ByteSink& console, const Options& options)
        : reader(input), output(output_sink), options(options), console(console) {}

    Reader reader;
    LineBuffer line_buf;
    Output output;
    Engine engine;
    const Options options;
    // Nothing has been written on the current output line yet; the next flush indents first.
    bool at_line_start = true;
    // The next indented flush_line writes one level more.
    bool continuation = false;
    // Where messages go (standard output in the program).
    ByteSink& console;
};

}  // namespace strell
