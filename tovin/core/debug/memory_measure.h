#pragma once
// How well a Memory view layout reads: the arrows that run through a box (any box but the
// cell an arrow starts in and the edge it ends on), and the picture's size. The layout's
// tests hold these at none; the bench prints them for the structures students build.

#include <cstddef>
#include <string>
#include <vector>

#include "memory_layout.h"

namespace tovin::debug {

/// The points an arrow is drawn through, from its start to its head.
std::vector<Point> arrowPoints(const ArrowLayout& arrow);

/// Whether the segment from a to b runs through box's inside (along or onto an edge is not).
bool runsThrough(Point a, Point b, const Box& box);
/// Whether the segment from a to b, starting inside cell of box, runs through box outside cell.
bool runsThroughOutside(Point a, Point b, const Box& box, const Box& cell);

/// One arrow running through one box.
struct Crossing {
    std::size_t arrow = 0;
    /// The box's title ("Node", "main (line 7)"), for a test's message.
    std::string box;
    bool operator==(const Crossing&) const = default;
};

/// Every arrow that passes through the inside of a box: another box, its own box outside its
/// cell, or its target's inside (an arrow ends on its target's edge, coming from outside).
std::vector<Crossing> crossingsOf(const MemoryLayout& layout);

}  // namespace tovin::debug
