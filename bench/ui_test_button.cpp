// Test pressed in the main window to the results shown in the Tests pane, on the real JDK 17 and
// Debian's JUnit: one class of 20 tests, the runner waiting ahead, the folder compiled through
// the resident compiler each time as Test does; median of the runs, beside JUnit's console
// launcher run on the same compiled classes (a JVM started for the one run, as a student's
// terminal would).
// Usage: bench_ui_test_button [runs]
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "java_bench_support.h"
#include "scripted_dialogs.h"
#include "test_runner.h"
#include "test_session.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

const QString kConsoleLauncher = "/usr/share/java/junit-platform-console-standalone.jar";

/// A test class of 20 tests that all pass.
std::string twentyTests() {
    std::string text =
        "import static org.junit.jupiter.api.Assertions.assertEquals;\n"
        "import org.junit.jupiter.api.Test;\n"
        "class SumTest {\n";
    for (int test = 0; test < 20; ++test)
        text += "    @Test void adds" + std::to_string(test) + "() { assertEquals(" +
                std::to_string(test + 1) + ", new Sum().of(" + std::to_string(test) + ", 1)); }\n";
    return text + "}\n";
}

double middleOf(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const bench::JdkStartFolder folder;
    if (!folder.ok())
        return 0;
    if (!TestSession::unavailableReason().isEmpty()) {
        std::printf("%s\n", qPrintable(TestSession::unavailableReason()));
        return 0;
    }
    const std::string& start = folder.path();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(start + "/config"));
    tovin::writeFileBytes(start + "/Sum.java",
                          "class Sum {\n    int of(int a, int b) { return a + b; }\n}\n");
    tovin::writeFileBytes(start + "/SumTest.java", twentyTests());

    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    dialogs.files.push_back(start + "/SumTest.java");
    form.OpenMenuItem->trigger();
    TestSession& session = *form.testRoom.session;
    if (!QTest::qWaitFor([&] { return session.runner().isWaiting(); }, 60000)) {
        std::printf("the runner did not come up\n");
        return 1;
    }
    bool shown = false;
    QObject::connect(&session, &TestSession::runShown, [&shown] { shown = true; });
    std::vector<double> times;
    for (int run = 0; run < runs + 1; ++run) {
        shown = false;
        QElapsedTimer clock;
        clock.start();
        form.testRoom.TestItem->trigger();
        if (!QTest::qWaitFor([&] { return shown; }, 60000)) {
            std::printf("a run did not end\n");
            return 1;
        }
        // The first run warms the resident compiler and the runner's class loading.
        if (run > 0)
            times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::vector<double> launcher;
    for (int run = 0; run < 3; ++run) {
        QProcess java;
        java.setWorkingDirectory(QString::fromStdString(start));
        QElapsedTimer clock;
        clock.start();
        java.start(QString::fromStdString(bench::kJdk) + "bin/java",
                   {"-jar", kConsoleLauncher, "-cp", QString::fromStdString(start),
                    "--select-class", "SumTest", "--disable-banner", "--details=none"});
        if (!java.waitForFinished(60000))
            return 1;
        launcher.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double ours = middleOf(times);
    const double theirs = middleOf(launcher);
    std::printf(
        "Test pressed to 20 results shown (compile included): %.1f ms median of %d; "
        "console launcher %.1f ms = %.3fx (goal <= 0.35x)\n",
        ours, runs, theirs, ours / theirs);
    form.document().setModified(false);
    return 0;
}
