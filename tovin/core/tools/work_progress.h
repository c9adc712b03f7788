#pragma once
// Long work on a large file (the cross-reference, Lines Containing) tells how far it is and can
// be stopped from another thread. The work calls step() as it goes; whoever started it asks it
// to stop with requestStop() and learns the share done through the report.

#include <atomic>
#include <cstddef>
#include <functional>
#include <stdexcept>

namespace tovin {

/// Thrown out of the work by step() once a stop was asked for; nothing of the result is kept.
class WorkCancelled : public std::runtime_error {
public:
    WorkCancelled() : std::runtime_error("cancelled") {}
};

class WorkProgress {
public:
    /// Told the share done, 0 to 100, each time it grows; called on the working thread.
    using Report = std::function<void(int percent)>;

    WorkProgress() = default;
    explicit WorkProgress(Report report) : report(std::move(report)) {}

    /// Asks the work to stop at its next step; safe from any thread.
    void requestStop() noexcept { stop.store(true, std::memory_order_relaxed); }
    bool stopRequested() const noexcept { return stop.load(std::memory_order_relaxed); }

    /// The work has reached percent; throws WorkCancelled when a stop was asked for.
    void step(int percent);

    /// done of total units of a stretch that runs from the share from to the share to.
    void step(int from, int to, std::size_t done, std::size_t total);

    /// Makes the steps that follow, 0 to 100, fill only the share from..to of the whole: for
    /// work done in parts, each part counting its own way.
    void narrowTo(int from, int to) {
        partFrom = from;
        partTo = to;
    }

private:
    Report report;
    /// The share of the whole the steps of the current part run through; see narrowTo.
    int partFrom = 0;
    int partTo = 100;
    /// Set by requestStop from any thread, read by the work at each step.
    std::atomic<bool> stop{false};
    /// The share reported last, so that the report hears each share once.
    int reported = -1;
};

}  // namespace tovin
