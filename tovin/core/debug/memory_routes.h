#pragma once
// The way an arrow of the Memory view takes from a reference's cell to its object's box: lines
// across and down only, along the free lanes between the rows of boxes and the channels
// beside them, so that no arrow runs through a box it does not start or end in. An arrow
// leaves a cell of a column of cells by the box's right edge and a cell of a row (an array's)
// by its bottom edge, and always comes into its target's left edge beside the title.

#include <cstddef>
#include <vector>

#include "memory_layout.h"

namespace tovin::debug {

/// What the ways go round, and the lanes they may follow.
struct RouteMap {
    /// Every box drawn: frames, objects, the summary.
    std::vector<Box> boxes;
    /// Heights of the free lanes across, between rows of boxes (and above and below them).
    std::vector<int> lanesAcross;
    /// Places of the free channels down: between the frames and the objects, and right of all.
    std::vector<int> lanesDown;
    int lineHeight = 18;
    int charWidth = 7;
};

/// The points of the way from the middle of cell (in box from, whose cells lie in a row when
/// inARow) to the left edge of box to; nth tells arrows leaving one box apart, so that theirs
/// do not lie on one another. The first point is the cell's middle, the last on to's edge.
std::vector<Point> routeArrow(const Box& from, const CellLayout& cell, bool inARow, const Box& to,
                              std::size_t nth, const RouteMap& map);

}  // namespace tovin::debug
