/*
 * Finds where a step of whole lines ends, so that a text can be handled a few lines at a time.
 */
#include "load_steps.h"

#include <cstring>

namespace tovin {

std::size_t endOfLoadStep(std::string_view text, std::size_t from, std::size_t maxLines) {
    std::size_t at = from;
    for (std::size_t line = 0; line < maxLines && at < text.size(); ++line) {
        const void* lineFeed = std::memchr(text.data() + at, '\n', text.size() - at);
        if (lineFeed == nullptr)
            return text.size();
        // One past the line feed: "a\nb\nc" from 0 with maxLines 2 goes 0, 2, 4.
        at = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - text.data()) + 1;
    }
    return at;
}

}  // namespace tovin
