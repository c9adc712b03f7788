// The writer of indented lines: indentation, line_buf segments, tokens and line ends, with
// every LF reaching the file as CR LF through a fixed buffer.
#pragma once

#include <array>
#include <cstddef>

#include "io.hpp"

namespace strell {

/// Output settings fixed at start-up.
struct Options {
    int indent_width = 4;   // columns per level, 1 to 8
    bool use_tabs = false;  // indentation as tabs of 8 columns followed by blanks
};

/// Buffered writer that turns every LF into CR LF; remembers the first failure.
class Output final : public ByteSink {
public:
    explicit Output(ByteSink& sink) : sink_(sink) {}

    /// Writes one byte (an LF as CR LF).
    void put(unsigned char c) {
        if (c == '\n') {
            put_raw('\r');
        }
        put_raw(c);
    }
    /// Writes n bytes, each LF as CR LF; false once a write has failed.
    bool write(const unsigned char* data, std::size_t n) override;
    /// Writes n copies of c (no LF).
    void put_repeated(unsigned char c, std::size_t n);
    /// Hands everything buffered to the sink; false once a write has failed.
    bool flush();
    bool failed() const { return failed_; }

private:
    void put_raw(unsigned char c) {
        if (used_ == buf_.size()) {
            flush();
        }
        buf_[used_++] = c;
    }

    ByteSink& sink_;
    // Bytes not yet handed to the sink; CR LF already expanded.
    std::array<unsigned char, 64 * 1024> buf_{};
    std::size_t used_ = 0;
    // Set by the first failed write; later bytes are dropped.
    bool failed_ = false;
};

}  // namespace strell
