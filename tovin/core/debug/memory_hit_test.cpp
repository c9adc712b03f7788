// What lies under a point of the Memory view's layout: a cell, a box's title, an arrow.
#include <algorithm>
#include <optional>

#include "memory_layout.h"

namespace tovin::debug {

namespace {

/// How far p lies from the segment from a to b, squared.
long long distanceSquared(Point p, Point a, Point b) {
    const long long dx = b.x - a.x, dy = b.y - a.y;
    const long long length = dx * dx + dy * dy;
    long long t = length == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy);
    t = std::clamp(t, 0LL, length);
    const double along = length == 0 ? 0 : static_cast<double>(t) / static_cast<double>(length);
    const double x = a.x + along * dx - p.x, y = a.y + along * dy - p.y;
    return static_cast<long long>(x * x + y * y);
}

}  // namespace

LayoutHit hitTest(const MemoryLayout& layout, Point p) {
    LayoutHit hit;
    const auto inCells = [&](const std::vector<CellLayout>& cells) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i].label.contains(p) || cells[i].value.contains(p))
                return i;
        return std::nullopt;
    };
    for (std::size_t f = 0; f < layout.frames.size(); ++f)
        if (layout.frames[f].box.contains(p)) {
            if (const auto c = inCells(layout.frames[f].cells))
                return LayoutHit{LayoutHit::Kind::FrameCell, f, 0, *c, 0};
            return hit;
        }
    for (std::size_t o = 0; o < layout.objects.size(); ++o)
        if (layout.objects[o].box.contains(p)) {
            if (const auto c = inCells(layout.objects[o].cells))
                return LayoutHit{LayoutHit::Kind::ObjectCell, 0, o, *c, 0};
            return LayoutHit{LayoutHit::Kind::ObjectTitle, 0, o, 0, 0};
        }
    if (layout.summary && layout.summary->box.contains(p))
        return LayoutHit{LayoutHit::Kind::Summary, 0, 0, 0, 0};
    // An arrow is a thin line: a click within a few pixels of it counts.
    constexpr long long kNear = 5 * 5;
    for (std::size_t a = 0; a < layout.arrows.size(); ++a) {
        const ArrowLayout& arrow = layout.arrows[a];
        const std::vector<Point> straight = {arrow.from, arrow.to};
        const std::vector<Point>& points = arrow.path.size() >= 2 ? arrow.path : straight;
        for (std::size_t s = 0; s + 1 < points.size(); ++s)
            if (distanceSquared(p, points[s], points[s + 1]) <= kNear)
                return LayoutHit{LayoutHit::Kind::Arrow, 0, 0, 0, a};
    }
    return hit;
}

}  // namespace tovin::debug
