// What a runaway program costs the IDE: three floods of output (one character without end, a
// 1,000-character string without end, lines without end), each run through the main window's
// Compile and Run with the JDK 17 for a while and then stopped by closing its console. For
// each: the longest stall of the main window's event loop while the flood runs, the time from
// closing the console to the program's end, and the IDE's largest resident memory.
// Usage: bench_ui_runaway_programs [seconds per flood, default 10]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tovin/platform/tests/console_probes.h"
#include "java_bench_support.h"
#include "scripted_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

using tovin::console_test::residentMegabytes;
using tovin::console_test::visibleConsole;

struct Flood {
    const char* name;
    const char* loop;
};

struct Figures {
    qint64 longestStallMs = 0;
    qint64 closeToEndMs = -1;
    double mostMemoryMb = 0;
};

Figures runFlood(TMainForm& form, const std::string& folder, const Flood& flood, int seconds) {
    Figures figures;
    if (!bench::compileInMainWindow(form, folder, "Flood",
                                    std::string("public class Flood {\r\n"
                                                "    public static void main(String[] a) {\r\n"
                                                "        ") +
                                        flood.loop + "\r\n    }\r\n}\r\n"))
        return figures;
    QElapsedTimer sinceTick;
    QElapsedTimer running;
    QElapsedTimer sinceClose;
    bool flooding = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (flooding)
            figures.longestStallMs = std::max(figures.longestStallMs, sinceTick.elapsed());
        sinceTick.restart();
        figures.mostMemoryMb = std::max(figures.mostMemoryMb, residentMegabytes());
        QWidget* console = visibleConsole();
        if (!flooding && console != nullptr && !running.isValid()) {
            flooding = true;
            running.start();
        }
        if (flooding && running.elapsed() >= seconds * 1000 && console != nullptr) {
            flooding = false;
            sinceClose.start();
            console->close();
        }
    });
    sinceTick.start();
    tick.start(5);
    form.RunButton->click();
    figures.closeToEndMs = sinceClose.isValid() ? sinceClose.elapsed() : -1;
    tick.stop();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const bench::JdkStartFolder start;
    if (!start.ok())
        return 0;
    const std::string& folder = start.path();
    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);

    const Flood floods[] = {
        {"print one character without end", "while (true) System.out.print(\"x\");"},
        {"print a 1,000-character string without end",
         "String s = \"y\".repeat(1000); while (true) System.out.print(s);"},
        {"println without end", "long i = 0; while (true) System.out.println(\"line \" + i++);"},
    };
    std::printf("Each flood runs %d s in the console, then the console is closed.\n", seconds);
    std::printf("Goals: stall < 50 ms, close < 200 ms, memory < 150 MB.\n\n");
    std::printf("%-45s %12s %12s %12s\n", "flood", "stall ms", "close ms", "memory MB");
    for (const Flood& flood : floods) {
        const Figures f = runFlood(form, folder, flood, seconds);
        std::printf("%-45s %12lld %12lld %12.1f\n", flood.name,
                    static_cast<long long>(f.longestStallMs),
                    static_cast<long long>(f.closeToEndMs), f.mostMemoryMb);
        std::fflush(stdout);
    }
    form.document().setModified(false);
    return 0;
}
