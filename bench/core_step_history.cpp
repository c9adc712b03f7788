// The debugger's step history: the time to keep one more stop when the history is full (the
// oldest dropped), and the memory a full history of 10,000 stops takes by its own estimate,
// each stop with its variables and its memory (frames and objects with identities).
// Goals: one add under 1 ms; a full history of a loop's steps under 60 MB, and under 100 MB
// when every value changes at every step (the variables alone took 63 MB there before the
// memory was kept beside them).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "step_history.h"

namespace {

using tovin::debug::Frame;
using tovin::debug::HeapObject;
using tovin::debug::Slot;
using tovin::debug::SlotValue;
using tovin::debug::StepHistory;
using tovin::debug::StopSnapshot;
using tovin::debug::VarLine;

VarLine var(int depth, std::string name, std::string type, std::string kind, std::string value,
            std::int64_t children = 0) {
    return VarLine{depth, std::move(name), std::move(type), std::move(kind), std::move(value),
                   0,     children};
}

/// before, number and after as one text.
std::string joined(std::string before, int number, const char* after) {
    before += std::to_string(number);
    before += after;
    return before;
}

/// A student's loop at step: 18 locals (ints, doubles, a char, strings, a null), an object
/// with two fields and an int array of 100. When everyChanges is false, a step changes the
/// counter, a running sum and one element, as a loop does; when true, every value changes.
StopSnapshot realisticStop(int step, bool everyChanges) {
    StopSnapshot stop{"step", "Stats.java", 20 + step % 5, "Stats", "main", {}, {}, {}};
    stop.frames = {Frame{0, "Stats", "main", "Stats.java", 20 + step % 5}};
    const int shift = everyChanges ? step : 0;
    std::vector<VarLine> lines = {var(0, "i", "int", "prim", std::to_string(step)),
                                  var(0, "sum", "long", "prim", std::to_string(step * 7L))};
    for (int k = 0; k < 10; ++k)
        lines.push_back(var(0, joined("n", k, ""), "int", "prim", std::to_string(k + shift)));
    lines.push_back(var(0, "mean", "double", "prim", std::to_string(2.5 + shift)));
    lines.push_back(
        var(0, "grade", "char", "prim", everyChanges ? std::string(1, 'A' + step % 5) : "B"));
    lines.push_back(
        var(0, "name", "java.lang.String", "string", joined("Ada Lovelace ", shift, "")));
    lines.push_back(
        var(0, "line", "java.lang.String", "string", joined(std::string(80, 'x'), shift, "")));
    lines.push_back(var(0, "next", "java.lang.String", "null", ""));
    lines.push_back(var(0, "found", "boolean", "prim", step % 2 == 0 ? "true" : "false"));
    lines.push_back(var(0, "p", "Point", "object", "", 2));
    lines.push_back(var(1, "x", "int", "prim", std::to_string(shift)));
    lines.push_back(var(1, "y", "int", "prim", "4"));
    lines.push_back(var(0, "marks", "int[]", "array", "", 100));
    for (int k = 0; k < 100; ++k) {
        const bool changed = everyChanges || k == step % 100;
        lines.push_back(
            var(1, joined("[", k, "]"), "int", "prim", std::to_string(changed ? step + k : k)));
    }
    stop.values = tovin::debug::buildValueTree(lines);

    // The same as the helper's memory sends it: the locals of two frames (main's caller holds
    // the array too), the point and the array with its first 40 and last 10 cells.
    const auto prim = [](std::string text) {
        return SlotValue{SlotValue::Kind::Primitive, std::move(text), 0};
    };
    const auto ref = [](tovin::debug::ObjectId id) {
        return SlotValue{SlotValue::Kind::Reference, "", id};
    };
    std::vector<Slot> locals;
    for (std::size_t k = 0; k + 3 < lines.size() && lines[k].depth == 0; ++k) {
        const VarLine& line = lines[k];
        if (line.kind == "prim")
            locals.push_back({line.name, line.type, prim(line.value)});
        else if (line.kind == "string")
            locals.push_back({line.name, line.type,
                              {SlotValue::Kind::Text, line.value, 1000 + shift}});
        else if (line.kind == "null")
            locals.push_back({line.name, line.type, {SlotValue::Kind::Null, "", 0}});
    }
    locals.push_back({"p", "Point", ref(7)});
    locals.push_back({"marks", "int[]", ref(8)});
    stop.memory.frames = {{"Stats", "main", "Stats.java", 20 + step % 5, locals},
                          {"Runner", "run", "Runner.java", 12, {{"marks", "int[]", ref(8)}}}};
    HeapObject point{7, "Point", HeapObject::Kind::Object, "",
                     {{"x", "int", prim(std::to_string(shift))}, {"y", "int", prim("4")}},
                     2, false};
    HeapObject marks{8, "int[]", HeapObject::Kind::Array, "", {}, 100, true};
    for (int k = 0; k < 100; ++k) {
        if (k >= 40 && k < 90)
            continue;
        const bool changed = everyChanges || k == step % 100;
        marks.slots.push_back(
            {joined("[", k, "]"), "int", prim(std::to_string(changed ? step + k : k))});
    }
    stop.memory.objects = {point, marks};
    return stop;
}

void addToFullHistory(benchmark::State& state, bool everyChanges, const char* goal) {
    std::vector<StopSnapshot> stops;
    for (int s = 0; s < 100; ++s)
        stops.push_back(realisticStop(s, everyChanges));
    StepHistory history;
    for (int s = 0; s < 10'000; ++s)
        history.add(stops[static_cast<std::size_t>(s) % stops.size()]);
    std::size_t next = 0;
    for (auto _ : state) {
        history.add(stops[next]);
        next = (next + 1) % stops.size();
    }
    state.counters["full_history_MB"] = static_cast<double>(history.approximateBytes()) / 1e6;
    state.counters["bytes_per_step"] =
        static_cast<double>(history.approximateBytes()) / static_cast<double>(history.size());
    state.SetLabel(goal);
}

void BM_AddStepLoopChangesAFewValues(benchmark::State& state) {
    addToFullHistory(state, false, "goal: add < 1 ms, full history < 60 MB");
}
void BM_AddStepEveryValueChanges(benchmark::State& state) {
    addToFullHistory(state, true, "goal: add < 1 ms, full history < 100 MB");
}

BENCHMARK(BM_AddStepLoopChangesAFewValues)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddStepEveryValueChanges)->Unit(benchmark::kMicrosecond);

}  // namespace
