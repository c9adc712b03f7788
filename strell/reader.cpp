/*
 * Loads the next block over the used-up one and remembers the end, so the source is not read
 * again.
 */
#include "reader.hpp"

namespace strell {

bool refill(Reader& r) {
    if (r.input_ended) {
        return false;
    }
    r.pos = 0;
    r.len = r.source.read(r.raw.data(), r.raw.size());
    if (r.len == 0) {
        r.input_ended = true;
        r.read_failed = r.source.failed();
        return false;
    }
    return true;
}

}  // namespace strell
