/*
 * Walks the regions in a ring until it meets one that can take the focus.
 */
#include "regions.h"

namespace tovin {

Region nextRegion(Region from, const std::set<Region>& shown, bool forward) {
    constexpr int kCount = static_cast<int>(Region::ClassList) + 1;
    int at = static_cast<int>(from);
    for (int step = 0; step < kCount; ++step) {
        // Going back adds kCount - 1 to stay non-negative: Editor gives (0 + 4) % 5 = 4.
        at = (at + (forward ? 1 : kCount - 1)) % kCount;
        const auto region = static_cast<Region>(at);
        if (region == Region::Editor || shown.contains(region))
            return region;
    }
    return Region::Editor;
}

}  // namespace tovin
