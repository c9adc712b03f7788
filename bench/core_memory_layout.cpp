// The Memory view's layout of one stop: a list of 199 nodes and an array of 100 cells (200
// objects, the most drawn whole: the list's fold opened), laid out afresh and laid out keeping
// the places of the step before, as the look-back slider does. Goal: well under 20 ms each.

#include <benchmark/benchmark.h>

#include "memory_layout.h"
#include "memory_program.h"

namespace {

using namespace tovin::debug;

/// The list of nodes drawn whole, as when the student opened its fold.
LayoutOptions opened() {
    LayoutOptions options;
    options.openedArrays = {1000};
    return options;
}

void freshLayoutOf200Objects(benchmark::State& state) {
    const MemorySnapshot now = bench::programAt(7, 199);
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutMemory(now, nullptr, nullptr, opened()));
    state.SetLabel("goal: well under 20 ms");
}
BENCHMARK(freshLayoutOf200Objects)->Unit(benchmark::kMillisecond);

void nextStepLayoutOf200Objects(benchmark::State& state) {
    const MemorySnapshot before = bench::programAt(7, 199);
    const MemorySnapshot now = bench::programAt(8, 199);
    const MemoryLayout previous = layoutMemory(before, nullptr, nullptr, opened());
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutMemory(now, &before, &previous, opened()));
    state.SetLabel("goal: well under 20 ms");
}
BENCHMARK(nextStepLayoutOf200Objects)->Unit(benchmark::kMillisecond);

}  // namespace
