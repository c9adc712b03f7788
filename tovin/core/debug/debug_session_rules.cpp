/*
 * Works out breakpoint differences and dot moves from the arguments alone; nothing is kept between
 * calls.
 */
#include "debug_session_rules.h"

#include <algorithm>
#include <iterator>

namespace tovin::debug {

BreakpointChanges breakpointChanges(const std::set<int>& told, const std::vector<int>& shown) {
    // set_difference needs sorted input, which a set gives, and a line shown twice counts once.
    // With told {3, 7} and shown {9, 7, 9}, toSet is {9} and toClear is {3}.
    const std::set<int> now(shown.begin(), shown.end());
    BreakpointChanges changes;
    std::set_difference(now.begin(), now.end(), told.begin(), told.end(),
                        std::back_inserter(changes.toSet));
    std::set_difference(told.begin(), told.end(), now.begin(), now.end(),
                        std::back_inserter(changes.toClear));
    return changes;
}

std::optional<DotMove> dotMoveFor(const BreakpointPlaced& placed, std::string_view sourceName) {
    if (placed.file != sourceName || placed.asked == placed.actual || placed.asked <= 0 ||
        placed.actual < 0)
        return std::nullopt;
    const std::string asked = std::to_string(placed.asked);
    if (placed.actual == 0)
        return DotMove{placed.asked, 0,
                       "Line " + asked +
                           " has no code, and no code comes after it: its breakpoint is "
                           "never reached."};
    return DotMove{placed.asked, placed.actual,
                   "Line " + asked + " has no code, so its breakpoint moved to line " +
                       std::to_string(placed.actual) + ", the next line with code."};
}

}  // namespace tovin::debug
