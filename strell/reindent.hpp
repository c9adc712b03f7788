// Re-indenting one stream into another: the engine with its reader and writer.
#pragma once

#include "engine.hpp"
#include "io.hpp"
#include "output.hpp"

namespace strell {

struct ReindentResult {
    EngineEnd end = EngineEnd::end_mark;
    bool read_failed = false;   // the input stopped on a read error, not at its end
    bool write_failed = false;  // some output (or the spill file of a long line) was lost
};

/// Re-indents input into output (messages to console); output holds everything written
/// when this returns, also after a literal beyond the limit.
ReindentResult reindent(ByteSource& input, ByteSink& output, ByteSink& console,
                        const Options& options);

}  // namespace strell
