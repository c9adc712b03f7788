#include "load_steps.h"

#include <cstring>

namespace tovin {

bool loadsInSteps(std::string_view text) {
    if (text.size() >= kLoadInStepsFrom)
        return true;
    if (text.empty())
        return false;
    // More lines than the limit means at least as many breaks as the limit (the line after the
    // last break counts, empty or not). The count stops there.
    std::size_t breaks = 0;
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); breaks < kLoadInStepsFromLines; ++at, ++breaks) {
        at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (at == nullptr)
            return false;
    }
    return true;
}

std::size_t endOfLoadStep(std::string_view text, std::size_t from, std::size_t maxLines,
                          std::size_t maxBytes) {
    std::size_t at = from;
    for (std::size_t line = 0; line < maxLines && at < text.size() && at - from < maxBytes;
         ++line) {
        const void* lineFeed = std::memchr(text.data() + at, '\n', text.size() - at);
        if (lineFeed == nullptr)
            return text.size();
        at = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - text.data()) + 1;
    }
    return at;
}

}  // namespace tovin
