#include "work_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovin {
namespace {

TEST(WorkProgress, reportsEachGrowingShareOnceWithinTheCurrentPart) {
    std::vector<int> heard;
    WorkProgress progress([&](int percent) { heard.push_back(percent); });
    progress.step(0);
    progress.step(0);
    progress.step(0, 50, 1, 2);  // half of a stretch to 50: 25
    progress.step(10);           // a share already passed is not told again
    progress.narrowTo(50, 100);
    progress.step(50);            // half of the second part: 75
    progress.step(0, 100, 3, 0);  // a stretch of nothing counts as done
    progress.step(250);
    EXPECT_EQ(heard, (std::vector<int>{0, 25, 75, 100}));
}

TEST(WorkProgress, aStopAskedForEndsTheWorkAtItsNextStep) {
    WorkProgress progress;
    EXPECT_NO_THROW(progress.step(10));
    EXPECT_FALSE(progress.stopRequested());
    progress.requestStop();
    EXPECT_TRUE(progress.stopRequested());
    EXPECT_THROW(progress.step(20), WorkCancelled);
    EXPECT_THROW(progress.step(0, 100, 1, 2), WorkCancelled);
}

}  // namespace
}  // namespace tovin
