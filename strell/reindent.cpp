#include "reindent.hpp"

#include <memory>

#include "state.hpp"

namespace strell {

ReindentResult reindent(ByteSource& input, ByteSink& output, ByteSink& console,
                        const Options& options) {
    // The buffers are large; they live on the heap, not on the stack.
    auto state = std::make_unique<State>(input, output, console, options);
    ReindentResult result;
    result.end = run_engine(*state);
    const bool flushed = state->output.flush();
    result.read_failed = state->reader.read_failed;
    result.write_failed = !flushed || state->line_buf.spill_failed();
    return result;
}

}  // namespace strell
