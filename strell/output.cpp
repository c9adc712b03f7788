/*
 * Gathers output in a fixed buffer that goes to the sink when it is full or flushed. Text between
 * LFs is copied in blocks, while each LF goes through put to gain its CR. The last bytes need a
 * final flush.
 */
#include "output.hpp"

#include <algorithm>
#include <cstring>

namespace strell {

bool Output::write(const unsigned char* data, std::size_t n) {
    const unsigned char* const end = data + n;
    while (data < end) {
        const void* lf = std::memchr(data, '\n', static_cast<std::size_t>(end - data));
        const unsigned char* stop = lf != nullptr ? static_cast<const unsigned char*>(lf) : end;
        while (data < stop) {
            // Making room first keeps chunk above zero, so the loop always advances.
            if (used_ == buf_.size()) {
                flush();
            }
            const std::size_t chunk =
                std::min(static_cast<std::size_t>(stop - data), buf_.size() - used_);
            std::memcpy(buf_.data() + used_, data, chunk);
            used_ += chunk;
            data += chunk;
        }
        if (stop < end) {
            put('\n');
            ++data;
        }
    }
    return !failed_;
}

void Output::put_repeated(unsigned char c, std::size_t n) {
    while (n > 0) {
        if (used_ == buf_.size()) {
            flush();
        }
        const std::size_t chunk = std::min(n, buf_.size() - used_);
        std::memset(buf_.data() + used_, c, chunk);
        used_ += chunk;
        n -= chunk;
    }
}

bool Output::flush() {
    if (used_ > 0 && !failed_) {
        failed_ = !sink_.write(buf_.data(), used_);
    }
    // Emptied even after a failure, since the writers rely on finding room after a flush.
    used_ = 0;
    return !failed_;
}

}  // namespace strell
