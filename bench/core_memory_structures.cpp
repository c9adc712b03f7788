// The Memory view's layout on the structures students build: a bank's ArrayList of 30
// accounts, an int[5][5] grid beside a short list, and a list of 100 nodes in an insert. For
// each the counters say how many times an arrow runs through a box (goal 0) and the picture's
// width and height in pixels at 7 x 18 pixels a character; the time is the layout's.

#include <benchmark/benchmark.h>

#include "memory_layout.h"
#include "memory_measure.h"
#include "memory_structures.h"

namespace {

using namespace tovin::debug;

void layoutOf(benchmark::State& state, const MemorySnapshot& memory) {
    MemoryLayout layout;
    for (auto _ : state) {
        layout = layoutMemory(memory, nullptr, nullptr, {});
        benchmark::DoNotOptimize(layout);
    }
    state.counters["crossings"] = static_cast<double>(crossingsOf(layout).size());
    state.counters["width"] = layout.width;
    state.counters["height"] = layout.height;
    state.counters["boxes"] = static_cast<double>(layout.objects.size());
    state.SetLabel("goal: 0 crossings, within a screen or two");
}

void arrayListOf30Accounts(benchmark::State& state) {
    layoutOf(state, structures::bankOf30Accounts());
}
BENCHMARK(arrayListOf30Accounts)->Unit(benchmark::kMicrosecond);

void gridOf5By5(benchmark::State& state) {
    layoutOf(state, structures::gridOf5By5());
}
BENCHMARK(gridOf5By5)->Unit(benchmark::kMicrosecond);

void linkedListOf100Nodes(benchmark::State& state) {
    layoutOf(state, structures::listOf100Nodes());
}
BENCHMARK(linkedListOf100Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
