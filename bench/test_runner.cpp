// What the test runner waiting ahead saves, on JDK 17 and Debian's JUnit, in one run: a class of
// 20 tests from the run's start to its last result, against JUnit's console launcher on the same
// compiled classes; ten classes of five tests; a test past its time limit to the runner ready
// again; and the waiting runner's memory.
// Usage: bench_test_runner [repetitions]
#include "test_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "compile_batches.h"
#include "test_compiler.h"

namespace {

using namespace tovin;

constexpr char kConsoleLauncher[] = "/usr/share/java/junit-platform-console-standalone.jar";

// Takes its values by copy, so the sort leaves the caller's vector in run order; main relies on
// that when it reads front() as the first run. The list must not be empty. With an even count the
// upper of the two middle values is returned: of 4 values, index 2.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Replaces a file of the same name. One that cannot be opened is skipped without a message.
void writeFile(const QDir& folder, const QString& name, const QByteArray& text) {
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// A class under test and a test class of `tests` small tests of it, as a course hands out.
void writeTestClass(const QDir& folder, const QString& name, int tests) {
    QByteArray text =
        "import static org.junit.jupiter.api.Assertions.assertEquals;\n"
        "import org.junit.jupiter.api.Test;\n\nclass " +
        name.toUtf8() + " {\n";
    // Test i deposits i into a new Account and expects a balance of i, so the tests pass in
    // whatever order they run and share no state.
    for (int i = 0; i < tests; ++i)
        text += "    @Test\n    void deposit" + QByteArray::number(i) +
                "() {\n        Account account = new Account();\n        account.deposit(" +
                QByteArray::number(i) + ");\n        assertEquals(" + QByteArray::number(i) +
                ", account.getBalance());\n    }\n\n";
    writeFile(folder, name + ".java", text + "}\n");
}

// Compiles every .java file in the folder in one request, so the sources must all be written
// before this is called.
bool compileAll(const QDir& folder) {
    TestCompiler compiler(nullptr);
    // The spy has to be connected before compile() is called, or an early signal would be lost.
    QSignalSpy done(&compiler, &TestCompiler::compiled);
    QStringList files;
    for (const QString& name : folder.entryList({"*.java"}, QDir::Files))
        files << folder.filePath(name);
    compiler.compile(tovin::testing::kJdk17Folder, folder.path(), files, false);
    // The signal's arguments are read only after wait() has succeeded, as at(0) needs a recorded
    // signal. The first argument is 0 on success; the second holds the text printed on failure.
    if (!done.wait(120000) || done.at(0).at(0).toInt() != 0) {
        std::printf("the tests did not compile: %s\n",
                    done.isEmpty() ? "no answer" : done.at(0).at(1).toByteArray().constData());
        return false;
    }
    return true;
}

// Milliseconds from run() to runFinished; negative when the run did not finish.
double timedRun(TestRunner& runner, const std::vector<std::string>& selectors, int expectedTests) {
    QSignalSpy finished(&runner, &TestRunner::runFinished);
    QElapsedTimer clock;
    clock.start();
    runner.run(selectors);
    if (!finished.wait(60000))
        return -1;
    // The clock is read before the counts are unpacked, so the check below adds nothing to the
    // time.
    const double millis = clock.nsecsElapsed() / 1e6;
    const auto counts = finished.at(0).at(0).value<junit::RunCounts>();
    // A wrong number of results is only reported; the time still goes into the figures.
    if (counts.total() != expectedTests)
        std::printf("  a run gave %d results instead of %d\n", counts.total(), expectedTests);
    return millis;
}

// qWaitFor keeps the event loop turning while it polls, so the runner's process events are still
// handled. Gives false after 60 seconds.
bool waitUntilWaiting(TestRunner& runner) {
    return QTest::qWaitFor([&] { return runner.isWaiting(); }, 60000);
}

// Each call starts a new JVM, so its startup and the launcher's loading are part of the time,
// which ends when the process has exited.
double consoleLauncherRun(const QDir& folder, const QString& className) {
    QProcess java;
    java.setWorkingDirectory(folder.path());
    QElapsedTimer clock;
    clock.start();
    java.start(tovin::testing::kJdk17Folder + "/bin/java",
               {"-jar", kConsoleLauncher, "-cp", folder.path(), "--select-class", className,
                "--disable-banner", "--details=none"});
    if (!java.waitForFinished(60000))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

// A ratio below 1 means ours is faster: 70 ms against 350 ms prints 0.200x. The goal is printed,
// not enforced.
void printRatio(const char* what, double ours, double theirs, double goal) {
    std::printf("%-48s %8.1f ms vs %8.1f ms = %.3fx (goal <= %.2fx)\n", what, ours, theirs,
                ours / theirs, goal);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0 in atoi and is then raised to 3, so the medians always
    // have values.
    const int repetitions = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    if (!TestRunner::unavailableReason().isEmpty()) {
        std::printf("%s\n", qPrintable(TestRunner::unavailableReason()));
        return 0;
    }
    if (!QFileInfo::exists(tovin::testing::kJdk17Folder + "/bin/java")) {
        std::printf("JDK 17 not found at %s\n", qPrintable(tovin::testing::kJdk17Folder));
        return 0;
    }
    // Declared before the runner, so it is destroyed after it and the class folder outlives the
    // runner.
    QTemporaryDir work;
    const QDir folder(work.path());
    writeFile(folder, "Account.java",
              "public class Account {\n    private int balance;\n"
              "    public void deposit(int amount) { balance += amount; }\n"
              "    public int getBalance() { return balance; }\n}\n");
    writeTestClass(folder, "TwentyTest", 20);
    std::vector<std::string> tenClasses;
    // Five0Test to Five9Test with 5 tests each give the 50 results that the timed runs expect.
    for (int i = 0; i < 10; ++i) {
        writeTestClass(folder, QString("Five%1Test").arg(i), 5);
        tenClasses.push_back(QString("Five%1Test").arg(i).toStdString());
    }
    // This test never ends by itself, so it is run only once the short time limit is set.
    writeFile(
        folder, "LoopTest.java",
        "import org.junit.jupiter.api.Test;\nclass LoopTest {\n    @Test\n    void loops() {\n"
        "        while (true) {\n        }\n    }\n}\n");
    if (!compileAll(folder))
        return 0;

    TestRunner runner;
    QElapsedTimer clock;
    clock.start();
    runner.prepare(tovin::testing::kJdk17Folder, folder.path());
    if (!waitUntilWaiting(runner)) {
        std::printf("the test runner did not come up\n");
        return 0;
    }
    std::printf(
        "runner ready %.0f ms after prepare() (in the background, before Test is pressed)\n",
        clock.nsecsElapsed() / 1e6);
    std::printf("%-48s %s\n", "waiting runner's RSS, fresh",
                tovin::testing::jvmRssText(tovin::testing::javaProcessUnder(runner.processId()), 60)
                    .c_str());

    std::vector<double> ours;
    std::vector<double> ten;
    // The first pass meets a runner that has run nothing yet; its times are later printed
    // separately through front().
    for (int i = 0; i < repetitions; ++i) {
        ours.push_back(timedRun(runner, {"TwentyTest"}, 20));
        ten.push_back(timedRun(runner, tenClasses, 50));
    }
    std::vector<double> console;
    // With the default 11 repetitions this makes 11 / 2 = 5 launches, and never fewer than 3.
    for (int i = 0; i < std::max(3, repetitions / 2); ++i)
        console.push_back(consoleLauncherRun(folder, "TwentyTest"));

    std::printf("%d runs each, medians:\n", repetitions);
    printRatio("one class of 20 tests: runner ahead vs console", median(ours), median(console),
               0.35);
    printRatio("the same, the first run of a fresh runner", ours.front(), median(console), 0.35);
    std::printf("%-48s %8.1f ms (goal < 300 ms; first run %.1f ms)\n",
                "10 classes of 5 tests, runner ahead", median(ten), ten.front());
    std::printf("%-48s %s\n", "waiting runner's RSS after those runs",
                tovin::testing::jvmRssText(tovin::testing::javaProcessUnder(runner.processId()), 60)
                    .c_str());

    constexpr int kLimitMillis = 1000;
    // Set only after the timed comparisons, so they ran without this short limit.
    runner.setDefaultTimeLimit(kLimitMillis);
    std::vector<double> pastLimit;
    for (int i = 0; i < 3; ++i) {
        if (!waitUntilWaiting(runner))
            break;
        QElapsedTimer since;
        since.start();
        runner.run({"LoopTest"});
        // Both conditions are needed: the end of the run alone would not show that the runner can
        // take another one.
        if (!QTest::qWaitFor([&] { return !runner.isRunning() && runner.isWaiting(); }, 60000))
            break;
        // Only the time beyond the limit counts: 1450 ms elapsed is recorded as 450.
        pastLimit.push_back(since.nsecsElapsed() / 1e6 - kLimitMillis);
    }
    // The loop may have stopped before its first result, and median() cannot take an empty list.
    if (!pastLimit.empty())
        std::printf("%-48s %8.1f ms past the %d ms limit (goal < 1000 ms)\n",
                    "a timed-out test to the runner ready again", median(pastLimit), kLimitMillis);
    return 0;
}
