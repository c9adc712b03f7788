/*
 * Moves bytes between callers and stdio files or memory; a read may come up short, but a short
 * write counts as failure.
 */
#include "io.hpp"

#include <algorithm>
#include <cstring>

namespace strell {

std::size_t FileSource::read(unsigned char* buf, std::size_t cap) {
    return std::fread(buf, 1, cap, file_);
}

bool FileSink::write(const unsigned char* data, std::size_t n) {
    return std::fwrite(data, 1, n, file_) == n;
}

std::size_t MemorySource::read(unsigned char* buf, std::size_t cap) {
    // With 10 bytes of data, pos_ 8 and cap 4, n is 2; the next call gives 0.
    const std::size_t n = std::min(cap, data_.size() - pos_);
    if (n > 0) {
        std::memcpy(buf, data_.data() + pos_, n);
    }
    pos_ += n;
    return n;
}

bool write_text(ByteSink& sink, std::string_view text) {
    return sink.write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

}  // namespace strell
