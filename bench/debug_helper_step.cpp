// The debug helper on the real JDK 17, without any window: how long one Step Over takes from
// the command written to the stop's "end" read (the helper's share of a step the student sees,
// which also has the panes to fill), what a stop's memory of 200 reachable objects adds to
// that beside a loop that reaches none, and how long the start of a debug session takes to its
// first stop (the helper's JVM and the debug interface, the program's JVM with the agent,
// the connection) beside a plain java run of the same class to its first output line.
// Usage: bench_debug_helper_step [steps]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "debugged_program.h"

namespace {

using tovin::testing::DebugRun;
using tovin::testing::kJdk17;

const QByteArray kLoop = R"(public class Loop {
    public static void main(String[] args) {
        System.out.println("start");
        long total = 0;
        for (int i = 0; i < 1000000; i++) {
            total += i; // @body
        }
        System.out.println(total);
    }
}
)";

// The same loop with a tree of 255 nodes in reach: the stop's memory keeps 200 of them.
const QByteArray kWide = R"(public class Wide {
    static class Tree { Tree left, right; int value; }
    static Tree grown(int levels, int value) {
        Tree tree = new Tree();
        tree.value = value;
        if (levels > 1) {
            tree.left = grown(levels - 1, 2 * value);
            tree.right = grown(levels - 1, 2 * value + 1);
        }
        return tree;
    }
    public static void main(String[] args) {
        Tree tree = grown(8, 1);
        long total = 0;
        for (int i = 0; i < 1000000; i++) {
            total += i; // @body
        }
        System.out.println(total + tree.value);
    }
}
)";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile90(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() * 9 / 10];
}

double millis(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

/// Step Over times in ms of the loop of program (named name), from "over" written to the
/// stop's end read; objects gets the number of objects the last stop's memory kept.
std::vector<double> stepTimes(const QString& folder, const QString& name, const QByteArray& program,
                              int steps, std::size_t& objects) {
    DebugRun run;
    const int body = tovin::testing::lineWith(program, "@body");
    std::vector<double> times;
    if (!run.begin(folder, name, {{(name + ".java").toStdString(), body}}, false) ||
        !run.nextStop())
        return times;
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer timer;
        timer.start();
        run.helper.send(tovin::debug::plainCommand("over"));
        const auto stop = run.nextStop();
        if (!stop)
            return {};
        times.push_back(millis(timer));
        objects = stop->memory.objects.size();
    }
    run.helper.send(tovin::debug::plainCommand("stop"));
    run.waitFor<tovin::debug::Ended>();
    return times;
}

struct StartTimes {
    double ready = 0;        // helper started -> "ready" (its JVM; no debug interface yet)
    double listening = 0;    // -> "listening" (the debug interface loaded)
    double firstStop = 0;    // -> the stop at main's first line, whole
    double fromProgram = 0;  // program started (helper listening already) -> that stop
};

StartTimes debugStart(const QString& folder) {
    StartTimes times;
    DebugRun run;
    QElapsedTimer timer;
    timer.start();
    if (!run.helper.start(kJdk17) || !run.waitFor<tovin::debug::Ready>())
        return {};
    times.ready = millis(timer);
    const auto listening = run.waitFor<tovin::debug::Listening>();
    if (!listening)
        return {};
    times.listening = millis(timer);
    run.port = listening->port;
    QElapsedTimer program;
    program.start();
    if (!run.startProgram(folder, "Loop"))
        return {};
    run.helper.send(tovin::debug::expectCommand(static_cast<long>(run.program.processId())));
    run.helper.send(tovin::debug::startCommand("Loop", true));
    if (!run.nextStop())
        return {};
    times.firstStop = millis(timer);
    times.fromProgram = millis(program);
    run.helper.send(tovin::debug::plainCommand("stop"));
    run.waitFor<tovin::debug::Ended>();
    return times;
}

double plainRunToFirstLine(const QString& folder) {
    QProcess java;
    QElapsedTimer timer;
    timer.start();
    java.start(kJdk17 + "/bin/java", {"-classpath", folder, "Loop"});
    while (!java.canReadLine() && java.waitForReadyRead(30000)) {
    }
    const double elapsed = millis(timer);
    java.waitForFinished(30000);
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100;
    QTemporaryDir folder;
    const QString failure =
        tovin::testing::compileJava(folder.path(), {{"Loop.java", kLoop}, {"Wide.java", kWide}});
    if (!folder.isValid() || !failure.isEmpty()) {
        std::fprintf(stderr, "cannot compile the loop program: %s\n", qPrintable(failure));
        return 1;
    }
    std::size_t bareObjects = 0;
    std::size_t wideObjects = 0;
    const std::vector<double> times = stepTimes(folder.path(), "Loop", kLoop, steps, bareObjects);
    const std::vector<double> wide = stepTimes(folder.path(), "Wide", kWide, steps, wideObjects);
    if (times.empty() || wide.empty()) {
        std::fprintf(stderr, "the debug session failed\n");
        return 1;
    }
    std::printf("Step Over, command to the stop's end (%d steps, loop program, helper only)\n",
                steps);
    std::printf(
        "  median %7.2f ms   90th percentile %7.2f ms   goal: < 30 ms (whole UI path "
        "well under 100 ms)\n",
        median(times), percentile90(times));
    std::printf("Step Over with a stop's memory of %zu objects (the loop's stop keeps %zu)\n",
                wideObjects, bareObjects);
    std::printf(
        "  median %7.2f ms   90th percentile %7.2f ms   added by the memory %6.2f ms   "
        "goal: < 20 ms added\n",
        median(wide), percentile90(wide), median(wide) - median(times));

    std::vector<double> ready, listening, firstStop, fromProgram, plain;
    for (int run = 0; run < 5; ++run) {
        const StartTimes start = debugStart(folder.path());
        ready.push_back(start.ready);
        listening.push_back(start.listening);
        firstStop.push_back(start.firstStop);
        fromProgram.push_back(start.fromProgram);
        plain.push_back(plainRunToFirstLine(folder.path()));
    }
    std::printf("Start of a debug session (median of 5)\n");
    std::printf("  helper's JVM up (ready)            %7.1f ms\n", median(ready));
    std::printf("  debug interface loaded (listening) %7.1f ms\n", median(listening));
    std::printf("  first stop at main, whole          %7.1f ms\n", median(firstStop));
    std::printf("  plain java run to its first line   %7.1f ms\n", median(plain));
    std::printf("  first stop / plain run             %7.2f     goal: < 1.5\n",
                median(firstStop) / median(plain));
    std::printf("  program start to first stop, helper started before   %7.1f ms (%.2f x plain)\n",
                median(fromProgram), median(fromProgram) / median(plain));
    return 0;
}
