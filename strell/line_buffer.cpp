/*
 * Keeps a line in three parts: a count of leading blanks, the bytes in held_, and an overflow in a
 * temporary file that is created on first need. write_to sends them in that order and rewinds the
 * file for reuse. Trouble with the file is remembered in spill_failed_ and reported by write_to,
 * not by spill.
 */
#include "line_buffer.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace strell {

LineBuffer::~LineBuffer() {
    if (spill_file_ != nullptr) {
        std::fclose(spill_file_);
    }
}

void LineBuffer::spill(unsigned char c) {
    if (spill_file_ == nullptr && !spill_failed_) {
        spill_file_ = std::tmpfile();
        spill_failed_ = spill_file_ == nullptr;
    }
    // The file is reused for every long line: a new line starts writing at its beginning.
    if (spilled_ == 0 && !spill_failed_) {
        spill_failed_ = std::fseek(spill_file_, 0, SEEK_SET) != 0;
    }
    if (!spill_failed_ && std::fputc(c, spill_file_) == EOF) {
        spill_failed_ = true;
    }
    // Counted even when the byte was lost, so that write_to sees an overflow and returns false
    // instead of passing off a shortened line as whole.
    ++spilled_;
}

bool LineBuffer::write_to(ByteSink& sink, std::size_t skip) {
    static constexpr std::array<unsigned char, 64> blanks = [] {
        std::array<unsigned char, 64> a{};
        a.fill(' ');
        return a;
    }();
    // skip must not exceed lead_blanks_, or the unsigned difference wraps. With 150 blanks and
    // skip 10, the writes are 64, 64 and 12.
    for (std::size_t left = lead_blanks_ - skip; left > 0;) {
        const std::size_t n = std::min(left, blanks.size());
        if (!sink.write(blanks.data(), n)) {
            return false;
        }
        left -= n;
    }
    if (stored_ > 0 && !sink.write(held_.data(), stored_)) {
        return false;
    }
    if (spilled_ == 0) {
        return true;
    }
    // A stream needs a flush or seek between writing and reading; the flush also brings out
    // delayed write errors.
    if (spill_failed_ || std::fflush(spill_file_) != 0 ||
        std::fseek(spill_file_, 0, SEEK_SET) != 0) {
        spill_failed_ = true;
        return false;
    }
    std::array<unsigned char, 4096> chunk{};
    for (std::size_t left = spilled_; left > 0;) {
        const std::size_t n =
            std::fread(chunk.data(), 1, std::min(left, chunk.size()), spill_file_);
        if (n == 0) {
            spill_failed_ = true;
            return false;
        }
        if (!sink.write(chunk.data(), n)) {
            return false;
        }
        left -= n;
    }
    // The next spill starts over at the file's beginning.
    return std::fseek(spill_file_, 0, SEEK_SET) == 0;
}

namespace {

/// Passes bytes on up to the first zero byte, as a C string would end there.
class UpToZeroSink final : public ByteSink {
public:
    explicit UpToZeroSink(ByteSink& sink) : sink_(sink) {}
    bool write(const unsigned char* data, std::size_t n) override {
        // Dropped bytes count as written, so write_to carries on to its final rewind.
        if (ended_) {
            return true;
        }
        const void* zero = std::memchr(data, 0, n);
        if (zero != nullptr) {
            ended_ = true;
            n = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - data);
        }
        return sink_.write(data, n);
    }

private:
    ByteSink& sink_;
    bool ended_ = false;
};

}  // namespace

bool literal_too_long(LineBuffer& line_buf, ByteSink& console) {
    if (line_buf.size() <= LITERAL_LIMIT) {
        return false;
    }
    UpToZeroSink text(console);
    line_buf.write_to(text);
    write_text(console, "\n\n");
    write_text(console, "String exceeding MAXLEN=" + std::to_string(MAXLEN) + "\n");
    return true;
}

}  // namespace strell
