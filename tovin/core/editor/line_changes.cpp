#include "line_changes.h"

#include <algorithm>
#include <cmath>

namespace tovin {

bool editStaysInLine(const TextChange& edit, LineExtent line, bool lineCountKept) {
    // The line's break is its last character: what was put in stays before it.
    return lineCountKept && edit.position >= line.start &&
           edit.position + edit.added < line.start + line.length;
}

bool reportStaysInLine(const TextChange& reported, LineExtent line) {
    return reported.position >= line.start &&
           reported.position + std::max(reported.removed, reported.added) <=
               line.start + line.length;
}

double scrollableWidth(double longestLine, double viewWidth) {
    if (viewWidth <= 0 || longestLine <= viewWidth)
        return longestLine;
    const double step = viewWidth / 4;
    return std::ceil((longestLine + viewWidth / 2) / step) * step;
}

}  // namespace tovin
