/*
 * Scales each step to the current part and reports growth only.
 */
#include "work_progress.h"

#include <algorithm>

namespace tovin {

void WorkProgress::step(int percent) {
    if (stopRequested())
        throw WorkCancelled();
    // In a part narrowed to 40..60, a step of 50 gives 40 + 50 * 20 / 100 = 50.
    percent = partFrom + std::clamp(percent, 0, 100) * (partTo - partFrom) / 100;
    if (percent <= reported)
        return;
    reported = percent;
    if (report)
        report(percent);
}

void WorkProgress::step(int from, int to, std::size_t done, std::size_t total) {
    const double share = total == 0 ? 1.0 : static_cast<double>(std::min(done, total)) / total;
    step(from + static_cast<int>(share * (to - from)));
}

}  // namespace tovin
