#include "memory_routes.h"

#include <algorithm>
#include <cstdlib>

#include "memory_measure.h"

namespace tovin::debug {

namespace {

/// Whether the way runs through a box other than where it may: its first stretch leaves the
/// cell it starts in (inside from), its last comes to the edge of to.
bool blocked(const std::vector<Point>& way, const Box& from, const Box& cell, const Box& to,
             const RouteMap& map) {
    for (std::size_t s = 0; s + 1 < way.size(); ++s) {
        const Point a = way[s], b = way[s + 1];
        for (const Box& box : map.boxes) {
            if (box == from && s == 0) {
                if (runsThroughOutside(a, b, box, cell))
                    return true;
                continue;
            }
            if (runsThrough(a, b, box))
                return true;
        }
        // Its way may come to the target's edge, never into it.
        if (!(s == 0 && to == from) && runsThrough(a, b, to))
            return true;
    }
    return false;
}

/// The way's length, across and down.
long long lengthOf(const std::vector<Point>& way) {
    long long length = 0;
    for (std::size_t s = 0; s + 1 < way.size(); ++s)
        length += std::abs(way[s + 1].x - way[s].x) + std::abs(way[s + 1].y - way[s].y);
    return length;
}

/// The way without repeated points and without middle points of a straight stretch.
std::vector<Point> tidy(std::vector<Point> way) {
    std::vector<Point> out;
    for (const Point& p : way) {
        if (!out.empty() && out.back() == p)
            continue;
        if (out.size() >= 2) {
            const Point a = out[out.size() - 2], b = out.back();
            if ((a.x == b.x && b.x == p.x) || (a.y == b.y && b.y == p.y)) {
                out.back() = p;
                continue;
            }
        }
        out.push_back(p);
    }
    return out;
}

/// The lanes of lanes nearest to y, up to count of them.
std::vector<int> nearest(const std::vector<int>& lanes, int y, std::size_t count) {
    std::vector<int> sorted = lanes;
    std::sort(sorted.begin(), sorted.end(),
              [y](int a, int b) { return std::abs(a - y) < std::abs(b - y); });
    if (sorted.size() > count)
        sorted.resize(count);
    return sorted;
}

}  // namespace

std::vector<Point> routeArrow(const Box& from, const CellLayout& cell, bool inARow, const Box& to,
                              std::size_t nth, const RouteMap& map) {
    const Point start = cell.value.centre();
    // Arrows leaving one box stand a few pixels apart where they run side by side.
    const int spread = static_cast<int>(nth % 10) * 3;
    const Point exit = inARow ? Point{start.x, from.bottom() + map.lineHeight / 4 + spread}
                              : Point{from.right() + map.charWidth + spread, start.y};
    const Point end{to.x, to.y + map.lineHeight / 2};
    const Point before{to.x - map.charWidth - spread / 3, end.y};

    std::vector<std::vector<Point>> ways;
    // Straight on, or with one bend down then across, or across then down.
    ways.push_back({start, exit, {exit.x, end.y}, end});
    ways.push_back({start, exit, {before.x, exit.y}, before, end});
    // Along one lane across, between rows.
    for (int lane : nearest(map.lanesAcross, (exit.y + end.y) / 2, 6))
        ways.push_back({start, exit, {exit.x, lane}, {before.x, lane}, before, end});
    // Along a lane by the start, down a channel, along a lane by the target.
    for (int near : nearest(map.lanesAcross, exit.y, 2))
        for (int far : nearest(map.lanesAcross, to.y, 2))
            for (int down : map.lanesDown)
                ways.push_back({start,
                                exit,
                                {exit.x, near},
                                {down + spread, near},
                                {down + spread, far},
                                {before.x, far},
                                before,
                                end});
    for (std::vector<Point>& way : ways)
        way = tidy(std::move(way));
    std::stable_sort(ways.begin(), ways.end(),
                     [](const auto& a, const auto& b) { return lengthOf(a) < lengthOf(b); });
    for (const std::vector<Point>& way : ways)
        if (!blocked(way, from, cell.value, to, map))
            return way;
    // No free way (boxes drawn over one another): the longest, round the outside.
    return ways.back();
}

}  // namespace tovin::debug
