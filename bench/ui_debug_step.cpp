// The debugger through the main window on the real JDK 17: the time from Step Over to the new
// line shaded with the variables filled in, and the time from Debug to the first stop beside
// the time from Run to the program's first output.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "console_window.h"
#include "debug_session.h"
#include "java_bench_support.h"
#include "scripted_dialogs.h"

namespace {

const std::string kCounter =
    "public class Counter {\r\n"
    "    public static void main(String[] args) {\r\n"
    "        System.out.println(\"start\");\r\n"
    "        long total = 0;\r\n"
    "        for (int i = 0; i < 1000; i++) {\r\n"
    "            total += i;\r\n"
    "        }\r\n"
    "        System.out.println(total);\r\n"
    "    }\r\n"
    "}\r\n";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

tovin::ConsoleWindow* visibleConsole() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* console = qobject_cast<tovin::ConsoleWindow*>(widget);
            console && console->isVisible())
            return console;
    return nullptr;
}

/// Calls whenShown (once) when the console shows text, and answers its pause.
void watchConsole(const QString& text, std::function<void()> whenShown) {
    auto* poll = new QTimer;
    poll->setInterval(1);
    auto seen = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [poll, text, whenShown, seen] {
        tovin::ConsoleWindow* console = visibleConsole();
        if (console == nullptr)
            return;
        if (!*seen && console->text().contains(text)) {
            *seen = true;
            whenShown();
        }
        if (console->text().contains("Press any key")) {
            poll->stop();
            poll->deleteLater();
            QTest::keyClick(console, Qt::Key_Space);
        }
    });
    poll->start();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::JdkStartFolder folder;
    if (!folder.ok())
        return 0;
    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    if (!bench::compileInMainWindow(form, folder.path(), "Counter", kCounter))
        return 1;
    const int starts = 5;
    std::vector<double> runMs, debugMs;
    for (int k = 0; k < starts; ++k) {
        QElapsedTimer clock;
        clock.start();
        watchConsole("start", [&] { runMs.push_back(double(clock.nsecsElapsed()) / 1e6); });
        form.RunButton->click();
    }
    for (int k = 0; k < starts; ++k) {
        QElapsedTimer clock;
        auto connection = QObject::connect(&form.debugger(), &DebugSession::stopShown, [&] {
            debugMs.push_back(double(clock.nsecsElapsed()) / 1e6);
            QTimer::singleShot(0, [&] { form.debugger().stop(); });
        });
        // A student reads the last stop or the code before pressing Debug again; by then the
        // helper started ahead (after the compile, or after the last session) listens.
        QTest::qWait(1500);
        clock.start();
        form.debugControls.DebugButton->click();
        QObject::disconnect(connection);
    }

    // 100 Step Overs in the loop, each timed from the action to the stop shown in full.
    const int steps = 100;
    std::vector<double> stepMs;
    QElapsedTimer stepClock;
    auto connection = QObject::connect(&form.debugger(), &DebugSession::stopShown, [&] {
        if (stepClock.isValid())
            stepMs.push_back(double(stepClock.nsecsElapsed()) / 1e6);
        QTimer::singleShot(0, [&] {
            if (stepMs.size() >= std::size_t(steps)) {
                form.debugger().stop();
                return;
            }
            stepClock.start();
            form.debugControls.StepOverItem->trigger();
        });
    });
    form.debugControls.DebugButton->click();
    QObject::disconnect(connection);

    const double run = median(runMs), debug = median(debugMs), step = median(stepMs);
    std::printf(
        "Step Over to the new line shaded and Variables filled, median of %zu: %7.1f ms "
        "(goal < 100)\n",
        stepMs.size(), step);
    std::printf("Run to the program's first output, median of %zu:                 %7.1f ms\n",
                runMs.size(), run);
    std::printf("Debug to the first stop (helper started ahead), median of %zu:     %7.1f ms\n",
                debugMs.size(), debug);
    std::printf("  ratio Debug / Run: %.2f (goal < 1.5)\n", run > 0 ? debug / run : 0.0);
    return 0;
}
