// What a program printing one character without end (System.out.print("x") in a loop) costs
// the IDE, run through the main window's Compile and Run with the JDK 17: the IDE's own CPU
// (all its threads, from getrusage, as a share of one core) over a few seconds while the
// console shows the flood, and the time from asking the console window to close until the
// program's process is gone. On a display with a window manager (the script
// bench/console_under_window_manager.sh runs it under Xvfb and openbox) the close is Alt+F4
// sent with xdotool and goes through the window manager, as a student's click on the close
// button does; on the offscreen platform the window is closed directly.
// Usage: bench_ui_console_flood [seconds of flood, default 5]
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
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


using tovin::console_test::processesWithArgument;
using tovin::console_test::visibleConsole;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A process is gone once it is no more than a zombie, or not there at all.
bool isGone(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype nameEnd = text.lastIndexOf(')');
    return nameEnd < 0 || text.mid(nameEnd + 2, 1) == "Z";
}

bool hasWindowManager() {
    if (QGuiApplication::platformName() != "xcb")
        return false;
    QProcess xprop;
    xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    return xprop.waitForFinished(5000) && xprop.readAll().contains("window id");
}

struct Figures {
    double cpuPercent = -1;
    qint64 closeToGoneMs = -1;
    qint64 closeToCloseEventMs = -1;  // how long the close took to reach the window
};

// Notes when the console's close event arrives, whichever way it was sent.
class CloseWatch : public QObject {
public:
    CloseWatch(const QElapsedTimer& sinceClose, qint64& arrivedMs)
        : sinceClose_(sinceClose), arrivedMs_(arrivedMs) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && sinceClose_.isValid() && arrivedMs_ < 0)
            arrivedMs_ = sinceClose_.elapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& sinceClose_;
    qint64& arrivedMs_;
};

// Closes the console as a student does: through the window manager when there is one.
void closeConsole(QWidget& console, bool viaWindowManager) {
    if (!viaWindowManager) {
        console.close();
        return;
    }
    const QString window = QString::number(console.winId());
    // TOVIN_BENCH_CLOSE=windowclose destroys the window instead, as some tools do.
    if (qgetenv("TOVIN_BENCH_CLOSE") == "windowclose") {
        QProcess::startDetached("xdotool", {"windowclose", window});
        return;
    }
    // The window was made active while the flood settled, so only the key goes now.
    QProcess::startDetached("xdotool", {"key", "--clearmodifiers", "alt+F4"});
}

Figures runFlood(TMainForm& form, const std::string& folder, int seconds, bool viaWm) {
    Figures figures;
    if (!bench::compileInMainWindow(form, folder, "Flood",
                                    "public class Flood {\r\n"
                                    "    public static void main(String[] a) {\r\n"
                                    "        while (true) System.out.print(\"x\");\r\n"
                                    "    }\r\n}\r\n"))
        return figures;
    QElapsedTimer clock;
    QElapsedTimer sinceClose;
    double cpuAtStart = 0;
    qint64 program = 0;
    CloseWatch closeWatch(sinceClose, figures.closeToCloseEventMs);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        QWidget* console = visibleConsole();
        if (!clock.isValid() && console != nullptr && tovin::console_test::consoleShows("xxxx")) {
            // One second to settle: the JVM's start is not the flood.
            clock.start();
            if (viaWm)
                QProcess::startDetached("xdotool", {"windowactivate", "--sync",
                                                    QString::number(console->winId())});
        } else if (clock.isValid() && cpuAtStart == 0 && clock.elapsed() >= 1000) {
            cpuAtStart = cpuSeconds();
            clock.restart();
            const auto found = processesWithArgument("Flood");
            program = found.empty() ? 0 : found.front();
        } else if (cpuAtStart > 0 && !sinceClose.isValid() && clock.elapsed() >= seconds * 1000 &&
                   console != nullptr) {
            figures.cpuPercent = 100.0 * (cpuSeconds() - cpuAtStart) / (clock.elapsed() / 1000.0);
            console->installEventFilter(&closeWatch);
            sinceClose.start();
            closeConsole(*console, viaWm);
        } else if (sinceClose.isValid() && figures.closeToGoneMs < 0 && program > 0 &&
                   isGone(program)) {
            figures.closeToGoneMs = sinceClose.elapsed();
        }
    });
    tick.start(5);
    form.RunButton->click();
    // The run is over once the console has closed; the program may still be going.
    while (figures.closeToGoneMs < 0 && program > 0 && sinceClose.isValid() &&
           sinceClose.elapsed() < 10000) {
        QApplication::processEvents();
        if (isGone(program))
            figures.closeToGoneMs = sinceClose.elapsed();
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bench::JdkStartFolder start;
    if (!start.ok())
        return 0;
    const std::string& folder = start.path();
    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.show();
    const bool viaWm = hasWindowManager();
    const Figures f = runFlood(form, folder, seconds, viaWm);
    std::printf("platform %s, close %s\n", qPrintable(QGuiApplication::platformName()),
                viaWm ? "with Alt+F4 through the window manager" : "by the window's close()");
    std::printf("%-55s %10.1f   goal < 30\n", "IDE's CPU while the console shows the flood, % of a core",
                f.cpuPercent);
    std::printf("%-55s %10lld   goal < 200\n", "close asked to program's process gone, ms",
                static_cast<long long>(f.closeToGoneMs));
    std::printf("%-55s %10lld   (part of the above)\n", "close asked to the window's close event, ms",
                static_cast<long long>(f.closeToCloseEventMs));
    form.document().setModified(false);
    return 0;
}
