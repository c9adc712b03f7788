// What checking a program that prints about 4 MB costs, against an expected file of 4 MB of
// binary noise (every line differs) and against one of 500 MB (the program's lines and then
// 496 MB of lines more), each twice, with the Output Check window closed in between as a
// student would. Each check has two phases, timed and measured apart:
//   check run     the Java program runs with its input (JDK 17), the expected file is read and
//                 the two are compared; the program's own run time is not the window's doing.
//   window shown  the window takes the result and shows it, until it has been painted.
// Memory: the peak resident memory a phase adds. VmHWM in /proc/self/status is the process's
// high-water mark, so a later phase that stays under an earlier peak would show nothing; the
// mark is reset before each phase (writing 5 to /proc/self/clear_refs) where the kernel
// allows it, and a phase's figure is VmHWM after it minus VmRSS before it.
// Usage: bench_ui_output_check
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "checked_run.h"
#include "expected_output.h"
#include "file_kind.h"
#include "output_check.h"
#include "output_check_window.h"
#include "java_bench_support.h"
#include "scripted_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

constexpr double kGoalSeconds = 1.0;
constexpr double kGoalMegabytes = 60.0;
// What reading and comparing may add, whatever the expected file's size.
constexpr double kCheckGoalMegabytes = 100.0;

// A field of /proc/self/status in MB, or -1.
double statusMegabytes(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').front().toDouble() /
                   1024.0;
    }
    return -1;
}

// Resets the high-water mark to the present resident size; false where the kernel refuses.
bool resetPeak() {
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
}

struct Phase {
    double seconds = 0;
    double addedMegabytes = 0;
};

template <typename Work>
Phase measure(Work work) {
    resetPeak();
    const double before = statusMegabytes("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    work();
    Phase phase;
    phase.seconds = double(clock.nsecsElapsed()) / 1e9;
    phase.addedMegabytes = statusMegabytes("VmHWM:") - before;
    return phase;
}

void report(const char* check, const char* phase, const Phase& figures, bool timeHeld,
            double goalMegabytes) {
    std::printf("%-14s %-13s %9.3f s (goal < %.0f s%s) %9.1f MB added (goal < %.0f MB%s)\n",
                check, phase, figures.seconds, kGoalSeconds,
                timeHeld && figures.seconds >= kGoalSeconds ? ", MISSED" : "",
                figures.addedMegabytes, goalMegabytes,
                figures.addedMegabytes >= goalMegabytes ? ", MISSED" : "");
    std::fflush(stdout);
}

// The expected output of Flood (330,000 lines) and then lines more up to about megabytes MB,
// written a megabyte at a time so that the benchmark holds none of it.
void writeLongExpected(const std::string& path, std::size_t megabytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::string block;
    std::size_t written = 0;
    for (int i = 1; written < megabytes * 1'000'000; ++i) {
        block += "line " + std::to_string(i) + '\n';
        if (block.size() >= 1'000'000) {
            written += std::fwrite(block.data(), 1, block.size(), out);
            block.clear();
        }
    }
    std::fclose(out);
}

// Reads the expected file and compares, as the checker does.
void judge(CaseResult& result, std::size_t outputCap) {
    tovin::ExpectedOutput expected = tovin::compareWithExpectedFile(
        result.run.output, result.files.expected, "expected output file");
    result.expectedNote = tovin::expectedShownNote(expected);
    result.expectedText = std::move(expected.shown);
    result.comparison = std::move(expected.comparison);
    result.verdict = tovin::checkVerdict(result.run, result.comparison, 10, outputCap);
}

bool compileFlood(TMainForm& form, const std::string& folder) {
    // About 3.9 MB of short lines, under the 4 MB cap, printed at once.
    return bench::compileInMainWindow(
        form, folder, "Flood",
        "public class Flood {\r\n"
        "    public static void main(String[] a) {\r\n"
        "        StringBuilder b = new StringBuilder();\r\n"
        "        for (int i = 1; i <= 330000; i++) b.append(\"line \").append(i).append('\\n');\r\n"
        "        System.out.print(b);\r\n"
        "        System.out.flush();\r\n"
        "    }\r\n"
        "}\r\n");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::JdkStartFolder start;
    if (!start.ok())
        return 0;
    const std::string& folder = start.path();
    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    if (!compileFlood(form, folder)) {
        std::printf("Flood.java did not compile\n");
        return 0;
    }
    std::mt19937 noise(7);
    std::string binary(4 * 1024 * 1024, '\0');
    for (char& byte : binary)
        byte = static_cast<char>(noise() & 0xFF);
    tovin::writeFileBytes(folder + "/expected.bin", binary);
    binary = {};
    tovin::writeFileBytes(folder + "/empty.in", "");
    writeLongExpected(folder + "/expected-500MB.out", 500);

    tovin::CheckedRunRequest run;
    run.program = bench::kJdk + "bin/java";
    run.arguments = {"-classpath", folder, "Flood"};
    run.folder = folder;
    run.inputFile = folder + "/empty.in";
    std::printf("peak reset before each phase: %s\n\n",
                resetPeak() ? "yes" : "no (figures may read low)");
    OutputCheckWindow window(nullptr);
    for (const char* expectedName : {"expected.bin", "expected-500MB.out"}) {
        std::printf("against %s:\n", expectedName);
        for (const char* check : {"first", "repeat"}) {
            CaseResult result;
            const Phase ran = measure([&] {
                result.files = {run.inputFile, folder + "/" + expectedName};
                result.run = tovin::runChecked(run);
                judge(result, run.outputCapBytes);
            });
            report(check, "check run", ran, false, kCheckGoalMegabytes);
            const std::size_t printed = result.run.output.size();
            const std::size_t differing = result.comparison->differingLines.size();
            const Phase shown = measure([&] {
                std::vector<CaseResult> results;
                results.push_back(std::move(result));
                window.showResults(std::move(results));
                window.show();
                if (!QTest::qWaitForWindowExposed(&window))
                    std::printf("the window was not shown\n");
                window.repaint();
                QApplication::processEvents();
            });
            report(check, "window shown", shown, true, kGoalMegabytes);
            std::printf("               (%zu bytes printed, %zu differing lines listed, verdict "
                        "\"%s\")\n",
                        printed, differing,
                        window.findChild<QWidget*>("checkVerdict")
                            ->property("text")
                            .toString()
                            .toUtf8()
                            .constData());
            window.close();
            QApplication::processEvents();
        }
    }
    form.document().setModified(false);
    return 0;
}
