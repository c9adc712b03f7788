// The debugger through the main window on the real JDK 17: the time from Step Over to the new
// line shaded with the variables filled in; F5 to the first stop shown with a JVM waiting ahead
// (the resident compiler's, which becomes the helper); and a cold start (the helper's JVM starting when F5 is pressed) beside the JDK's own
// jdb reaching the same stop in the same run. Run's time to first output is printed for
// scale only: any debugger that speaks the JDK's wire protocol pays for the connection.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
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

/// The JDK's jdb started on mainClass of folder to the stop at main's first line, in ms;
/// 0 when it did not get there.
double jdbToFirstStop(const std::string& folder, const char* mainClass) {
    QProcess jdb;
    jdb.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    jdb.start(QString::fromStdString(bench::kJdk + "bin/jdb"),
              {"-classpath", QString::fromStdString(folder), mainClass});
    if (!jdb.waitForStarted(30000))
        return 0;
    jdb.write(QByteArray("stop in ") + mainClass + ".main\nrun\n");
    QByteArray seen;
    while (!seen.contains("Breakpoint hit") && jdb.waitForReadyRead(30000))
        seen += jdb.readAll();
    const double ms = seen.contains("Breakpoint hit") ? double(clock.nsecsElapsed()) / 1e6 : 0;
    jdb.write("quit\n");
    if (!jdb.waitForFinished(10000))
        jdb.kill();
    jdb.waitForFinished(10000);
    return ms;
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
        // A student reads the last stop or the code before pressing Debug again; by then a JVM
        // waits ahead: the resident compiler's, which becomes the helper.
        QTest::qWait(1500);
        clock.start();
        form.debugControls.DebugButton->click();
        QObject::disconnect(connection);
    }

    // Cold: Debug pressed the moment the last session ended, while the helper started for the
    // next one is still starting its JVM; jdb in turn, started from nothing.
    std::vector<double> coldMs, jdbMs;
    for (int k = 0; k < starts; ++k)
        if (const double ms = jdbToFirstStop(folder.path(), "Counter"); ms > 0)
            jdbMs.push_back(ms);
    // The first press finds a helper that jdb's runs gave time to start, so it is not counted;
    // each later one comes the moment the session before ended.
    for (int k = 0; k <= starts; ++k) {
        QElapsedTimer clock;
        auto connection = QObject::connect(&form.debugger(), &DebugSession::stopShown, [&, k] {
            if (k > 0)
                coldMs.push_back(double(clock.nsecsElapsed()) / 1e6);
            QTimer::singleShot(0, [&] { form.debugger().stop(); });
        });
        clock.start();
        form.debugControls.DebugButton->click();
        QObject::disconnect(connection);
    }
    QTest::qWait(1500);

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
    const double cold = median(coldMs), jdb = median(jdbMs);
    std::printf(
        "Step Over to the new line shaded and Variables filled, median of %zu: %7.1f ms "
        "(goal < 100)\n",
        stepMs.size(), step);
    std::printf("F5 to the stop shown, the resident compiler's JVM waiting ahead becoming the "
                "helper, median of %zu: %7.1f ms (goal < 100)\n",
                debugMs.size(), debug);
    std::printf("Cold F5 to the stop shown (helper's JVM starting), median of %zu: %7.1f ms\n",
                coldMs.size(), cold);
    std::printf("jdb started to the same stop, same run, median of %zu:           %7.1f ms\n",
                jdbMs.size(), jdb);
    std::printf("  ratio cold F5 / jdb: %.2f (goal <= 1.0)\n", jdb > 0 ? cold / jdb : 0.0);
    std::printf("Run to the program's first output (for scale, no goal), median of %zu: %7.1f ms\n",
                runMs.size(), run);
    return 0;
}
