// What the resident compiler saves: Compile's docomp.bat run by our interpreter with the
// resident compiler beside the same batch run by the interpreter starting the javac process,
// in one run on JDK 17, as ratios, with the helper's memory at rest and after 1,000 compiles,
// and a minute later, when a fresh helper has taken the grown one's place.
// Usage: bench_resident_compile [compiles for the memory figure]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "compile_batches.h"

namespace {

using namespace tovin;
using namespace tovin::testing;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QByteArray smallProgram(const QString& name) {
    return "public class " + name.toUtf8() +
           " {\n    public static void main(String[] args) {\n"
           "        for (int i = 0; i < 3; i++)\n            System.out.println(\"Hello \" + i);\n"
           "    }\n}\n";
}

// About 1,000 lines: fields, methods with loops, conditions and strings.
QByteArray largeProgram() {
    QByteArray text = "import java.util.*;\npublic class Large {\n";
    for (int i = 0; i < 90; ++i) {
        text +=
            "    private int field" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
        text += "    public List<String> method" + QByteArray::number(i) + "(int n) {\n";
        text += "        List<String> out = new ArrayList<>();\n";
        text += "        for (int k = 0; k < n; k++) {\n";
        text += "            if (k % 3 == 0) out.add(\"fizz\" + k + field" + QByteArray::number(i) +
                ");\n";
        text += "            else out.add(String.valueOf(k * " + QByteArray::number(i) + "));\n";
        text += "        }\n        Map<String, Integer> m = new HashMap<>();\n";
        text += "        for (String s : out) m.merge(s, 1, Integer::sum);\n";
        text += "        return out;\n    }\n";
    }
    return text + "}\n";
}

QString writeSource(const QString& folder, const QString& name, const QByteArray& text) {
    QDir().mkpath(folder);
    const QString path = folder + "/" + name + ".java";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// Milliseconds of one Compile's batch run, through resident when given.
double timedCompile(const ToolchainState& state, ResidentCompiler* resident) {
    QElapsedTimer clock;
    clock.start();
    const auto result = runCompileBatch(state, resident);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!result || result->exitCode != 0)
        std::printf("  a compile failed: %s\n", result ? result->errors.c_str() : "no result");
    return ms;
}

void printRatio(const char* what, double resident, double process, double goal) {
    std::printf("%-52s %8.1f ms vs %8.1f ms = %.3fx (goal <= %.2fx)\n", what, resident, process,
                resident / process, goal);
}

std::string helperRss(const ResidentCompiler& resident) {
    return jvmRssText(residentJvmOf(resident), 50);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int memoryCompiles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    if (!QFileInfo::exists(kJdk17Folder + "/bin/javac")) {
        std::printf("JDK 17 not found at %s\n", qPrintable(kJdk17Folder));
        return 0;
    }
    QTemporaryDir work;
    const QString folder = work.filePath("src");
    const ToolchainState small =
        compileState(writeSource(folder, "Hello", smallProgram("Hello")), work.path(), false);
    const ToolchainState large =
        compileState(writeSource(folder, "Large", largeProgram()), work.path(), false);

    // The first compile after the start: the helper just up, its compiler not warmed.
    ResidentCompiler resident;
    QElapsedTimer startClock;
    startClock.start();
    if (!residentUp(resident, work.path())) {
        std::printf("the resident compiler did not come up\n");
        return 1;
    }
    const double upMs = startClock.nsecsElapsed() / 1e6;
    const double firstResident = timedCompile(small, &resident);
    const double firstProcess = timedCompile(small, nullptr);
    std::printf(
        "helper's ready line %.0f ms after its start (in the background; Compile never "
        "waits for it)\n",
        upMs);
    printRatio("first compile after start, small file", firstResident, firstProcess, 1.0);
    QTest::qWait(3000);
    std::printf("%-46s %s\n", "helper RSS at rest after the first compile",
                helperRss(resident).c_str());

    for (const auto& [what, state, goal] :
         {std::tuple{"small file, median of 20", small, 0.15},
          std::tuple{"1,000-line file, median of 20", large, 0.3}}) {
        std::vector<double> byResident, byProcess;
        for (int i = 0; i < 20; ++i) {
            byResident.push_back(timedCompile(state, &resident));
            byProcess.push_back(timedCompile(state, nullptr));
        }
        printRatio(what, median(byResident), median(byProcess), goal);
    }

    // A batch compile: 30 files, each by its own docomp.bat as Compile A Batch runs them.
    std::vector<ToolchainState> batch;
    for (int i = 0; i < 30; ++i) {
        const QString name = "Batch" + QString::number(i);
        batch.push_back(compileState(writeSource(work.filePath("batch"), name, smallProgram(name)),
                                     work.path(), false));
    }
    double batchResident = 0, batchProcess = 0;
    for (const auto& state : batch)
        batchResident += timedCompile(state, &resident);
    for (const auto& state : batch)
        batchProcess += timedCompile(state, nullptr);
    printRatio("batch compile of 30 files, total", batchResident, batchProcess, 0.2);

    QElapsedTimer manyClock;
    manyClock.start();
    for (int i = 0; i < memoryCompiles; ++i)
        runCompileBatch(i % 10 == 0 ? large : small, &resident);
    const double manyMs = manyClock.nsecsElapsed() / 1e6;
    std::printf("%d compiles (every tenth the 1,000-line file) in %.1f s\n", memoryCompiles,
                manyMs / 1000);
    std::printf("%-46s %s\n", "helper RSS right after them", helperRss(resident).c_str());
    QTest::qWait(3000);
    std::printf("%-46s %s\n", "helper RSS at rest after them", helperRss(resident).c_str());
    // A minute with nothing asked: the grown helper is replaced by a fresh one.
    const qint64 grown = resident.processId();
    const bool renewed =
        QTest::qWaitFor([&] { return resident.processId() != grown && resident.isReady(); }, 90000);
    QTest::qWait(3000);
    std::printf("%-46s %s%s\n", "helper RSS a minute after them", helperRss(resident).c_str(),
                renewed ? " (a fresh helper)" : " (not renewed)");
    const double renewedFirst = timedCompile(small, &resident);
    const double processAgain = timedCompile(small, nullptr);
    printRatio("first compile after that, small file", renewedFirst, processAgain, 1.0);
    return 0;
}
