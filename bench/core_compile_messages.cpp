// How fast the compiler's message file becomes the message list, for the line ends of both
// systems' compilers: CR LF (read line by line) and LF only (one long read line split back).

#include <benchmark/benchmark.h>

#include <string>

#include "compile_messages.h"

namespace {

constexpr int kLines = 10000;
constexpr const char* kSource = "/home/student/work/Hello.java";

// A javac-style message file of kLines lines: errors with their source line, caret and
// symbol lines, and now and then a class that should be declared abstract.
std::string messageFile(const char* lineEnd) {
    std::string file;
    int line = 0;
    for (int group = 0; line < kLines; ++group) {
        const std::string number = std::to_string(group % 9000 + 1);
        const char* lines[] = {
            group % 7 == 0 ? "/home/student/work/Hello.java:%: error: Hello is not abstract "
                             "and does not override actionPerformed; should be declared abstract"
                           : "/home/student/work/Hello.java:%: error: cannot find symbol",
            "        total = totl + count;",
            "                ^",
            "  symbol symbol:   variable totl",
            "  location: class Hello",
        };
        for (const char* text : lines) {
            if (line++ == kLines)
                break;
            std::string item(text);
            if (const auto at = item.find('%'); at != std::string::npos)
                item.replace(at, 1, number);
            file += item;
            file += lineEnd;
        }
    }
    return file;
}

void runLoad(benchmark::State& state, const char* lineEnd) {
    const std::string file = messageFile(lineEnd);
    for (auto _ : state) {
        auto items = tovin::compileErrorItems(file, kSource, tovin::PathFlavour::Posix);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(kLines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(file.size()) * state.iterations());
}

void LoadCompileErrorsCrLf(benchmark::State& state) {
    runLoad(state, "\r\n");
}
void LoadCompileErrorsLfOnly(benchmark::State& state) {
    runLoad(state, "\n");
}

}  // namespace

BENCHMARK(LoadCompileErrorsCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadCompileErrorsLfOnly)->Unit(benchmark::kMillisecond);
