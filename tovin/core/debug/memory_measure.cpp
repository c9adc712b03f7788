#include "memory_measure.h"

#include <algorithm>
#include <optional>

namespace tovin::debug {

namespace {

/// The part of the segment a to b inside box (its edges left out), as fractions along it.
std::optional<std::pair<double, double>> insidePart(Point a, Point b, const Box& box) {
    // The inside without its edges: a line along an edge or ending on it does not cross.
    const double left = box.x + 1, right = box.right() - 1, top = box.y + 1,
                 bottom = box.bottom() - 1;
    if (left >= right || top >= bottom)
        return std::nullopt;
    double from = 0, to = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // Liang and Barsky's clipping: each edge narrows the part of the segment within it.
    const auto clip = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        return from <= to;
    };
    if (!clip(-dx, a.x - left) || !clip(dx, right - a.x) || !clip(-dy, a.y - top) ||
        !clip(dy, bottom - a.y))
        return std::nullopt;
    if (to - from <= 0)
        return std::nullopt;
    return std::make_pair(from, to);
}

bool within(double x, double y, const Box& box) {
    return x >= box.x - 1 && x <= box.right() + 1 && y >= box.y - 1 && y <= box.bottom() + 1;
}

}  // namespace

bool runsThrough(Point a, Point b, const Box& box) {
    return insidePart(a, b, box).has_value();
}

bool runsThroughOutside(Point a, Point b, const Box& box, const Box& cell) {
    const auto part = insidePart(a, b, box);
    if (!part)
        return false;
    const auto at = [&](double t) {
        return std::make_pair(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
    };
    const auto [x0, y0] = at(part->first);
    const auto [x1, y1] = at(part->second);
    return !within(x0, y0, cell) || !within(x1, y1, cell);
}

std::vector<Point> arrowPoints(const ArrowLayout& arrow) {
    if (arrow.path.size() >= 2)
        return arrow.path;
    return {arrow.from, arrow.to};
}

std::vector<Crossing> crossingsOf(const MemoryLayout& layout) {
    struct Drawn {
        const Box* box;
        const std::string* title;
        ObjectId id;        // 0 for a frame or the summary
        std::size_t frame;  // a frame's index, or npos
        bool summary;
    };
    constexpr std::size_t kNoFrame = static_cast<std::size_t>(-1);
    static const std::string kSummaryTitle = "More objects";
    std::vector<Drawn> boxes;
    for (std::size_t f = 0; f < layout.frames.size(); ++f)
        boxes.push_back({&layout.frames[f].box, &layout.frames[f].title, 0, f, false});
    for (const ObjectLayout& object : layout.objects)
        boxes.push_back({&object.box, &object.title, object.id, kNoFrame, false});
    if (layout.summary)
        boxes.push_back({&layout.summary->box, &kSummaryTitle, 0, kNoFrame, true});

    std::vector<Crossing> found;
    for (std::size_t a = 0; a < layout.arrows.size(); ++a) {
        const ArrowLayout& arrow = layout.arrows[a];
        const std::vector<Point> points = arrowPoints(arrow);
        // The cell the arrow starts in, which its first stretch may run through to leave it.
        const CellLayout* own = nullptr;
        if (arrow.fromObject == 0 && arrow.fromFrame < layout.frames.size())
            own = &layout.frames[arrow.fromFrame].cells.at(arrow.cell);
        for (const ObjectLayout& object : layout.objects)
            if (arrow.fromObject != 0 && object.id == arrow.fromObject)
                own = &object.cells.at(arrow.cell);
        for (const Drawn& drawn : boxes) {
            const bool isSource = arrow.fromObject == 0 ? drawn.frame == arrow.fromFrame
                                                        : drawn.id == arrow.fromObject;
            bool crosses = false;
            for (std::size_t s = 0; s + 1 < points.size() && !crosses; ++s) {
                // Leaving its own cell is no crossing; running through the box elsewhere is.
                crosses = isSource && s == 0 && own != nullptr
                              ? runsThroughOutside(points[s], points[s + 1], *drawn.box, own->value)
                              : runsThrough(points[s], points[s + 1], *drawn.box);
            }
            if (crosses)
                found.push_back(Crossing{a, *drawn.title});
        }
    }
    return found;
}

}  // namespace tovin::debug
