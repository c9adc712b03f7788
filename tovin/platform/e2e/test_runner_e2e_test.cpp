// The test runner on the real JDK 17 and Debian's JUnit: a folder with Account and its tests
// (passing, failing, erroring, skipped, timing out, printing, System.exit, JUnit 4 beside
// JUnit 5) compiled as Compile does and run through the runner waiting ahead; the results, the
// first frame of the student's code, the run going on past a killed JVM, and no process of the
// runner left once it has gone.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "debugged_program.h"
#include "resident_compiler.h"
#include "test_compiler.h"
#include "test_runner.h"

namespace tovin {
namespace {

const QString kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";

const char* const kAccount = R"(public class Account {
    private int balance;

    public void deposit(int amount) {
        if (amount < 0)
            throw new IllegalArgumentException("negative amount");
        balance += amount;
    }

    public int getBalance() {
        return balance;
    }
}
)";

// Line numbers matter: the failing assertion is on line 22.
const char* const kAccountTest = R"(import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Disabled;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.Timeout;

class AccountTest {
    @Test
    void depositAdds() {
        Account account = new Account();
        account.deposit(4);
        assertEquals(4, account.getBalance());
    }

    @Test
    void depositTwice() {
        Account account = new Account();
        account.deposit(4);
        account.deposit(1);
        int balance = account.getBalance();
        assertEquals(4, balance);
    }

    @Test
    void negativeDeposit() {
        new Account().deposit(-1);
    }

    @Disabled("not written yet")
    @Test
    void later() {
    }

    @Test
    void printing() {
        System.out.println("balance is " + new Account().getBalance());
    }

    @Test
    void loopsForever() {
        System.out.println("looping");
        while (true) {
        }
    }

    @Test
    void exits() {
        System.out.println("leaving");
        System.exit(3);
    }

    @Test
    void zLast() {
        assertEquals(0, new Account().getBalance());
    }

    @Test
    @Timeout(value = 200, unit = TimeUnit.MILLISECONDS)
    void sleepsTooLong() throws InterruptedException {
        Thread.sleep(20000);
    }

    @Test
    void floods() throws InterruptedException {
        for (int i = 0; i < 800; i++) {
            System.out.println("line " + i + " " + "x".repeat(1000));
            Thread.sleep(1);
        }
    }

    @Test
    void readsInput() throws java.io.IOException {
        assertEquals(-1, System.in.read());
    }
}
)";

// Written for JUnit 4, which needs the class and its test method to be public. The comparison
// fails on purpose, giving "Hello, Ada" as expected and "Hello, Bob" as actual.
const char* const kJUnit4Test = R"(import static org.junit.Assert.assertEquals;

import org.junit.Test;

public class NamesTest {
    @Test
    public void greets() {
        assertEquals("Hello, Ada", "Hello, " + "Bob");
    }
}
)";

// Replaces a file of the same name, which the test of a fix between runs relies on. The file is
// closed on return, so a compile may follow at once. A failed ASSERT leaves only this function,
// and the caller goes on.
void write(const QDir& folder, const QString& name, const char* text) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The processes whose command line names folder: the runner's JVM and its supervisor get the
// folder as an argument, and the folder's name is this test's own.
int processesNaming(const QString& folder) {
    int count = 0;
    const QByteArray name = folder.toUtf8();
    QDirIterator proc("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
    while (proc.hasNext()) {
        const QString entry = proc.next();
        bool isPid = false;
        // Only directories named by a number are processes. Entries such as "self" or "net" fail
        // the conversion and are passed over.
        QFileInfo(entry).fileName().toInt(&isPid);
        if (!isPid)
            continue;
        QFile cmdline(entry + "/cmdline");
        // A process that ends between the listing and this open cannot be read and is not counted.
        // The arguments are separated by NUL bytes, which does not disturb a search for a path
        // within one of them.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(name))
            ++count;
    }
    return count;
}

// What one run reported, filled in by collect as signals arrive. Results are keyed by method name
// alone, so two classes in one run must not share a method name, or the later result replaces the
// earlier. Tests poll finished to learn that the summary, counts and reason are there.
struct RunSeen {
    std::map<std::string, junit::TestResult> results;  // by method
    std::vector<junit::Problem> problems;
    junit::RunCounts counts;
    QString summary;
    QString reason;
    bool finished = false;
};

// The lambdas keep a reference to run and are not disconnected, so run must stay alive while the
// runner can still signal. A second RunSeen on the same runner does not detach the first: both
// receive the next run. Check the first one's values before starting another run.
void collect(TestRunner& runner, RunSeen& run) {
    QObject::connect(&runner, &TestRunner::testFinished, [&run](const junit::TestResult& result) {
        run.results[result.method] = result;
    });
    QObject::connect(&runner, &TestRunner::classProblem,
                     [&run](const junit::Problem& problem) { run.problems.push_back(problem); });
    QObject::connect(
        &runner, &TestRunner::runFinished,
        [&run](const junit::RunCounts& counts, const QString& summary, const QString& reason) {
            run.counts = counts;
            run.summary = summary;
            run.reason = reason;
            run.finished = true;
        });
}

// Compiles every .java file directly in the folder and waits for the answer. With no resident
// compiler given, the work goes to a javac process. A caller that expects compile errors passes
// the exit status it wants and a place for the messages.
void compileFolder(const QDir& folder, int expectedExit = 0, QByteArray* errors = nullptr) {
    TestCompiler compiler(nullptr);
    QSignalSpy done(&compiler, &TestCompiler::compiled);
    QStringList files;
    for (const QString& name : folder.entryList({"*.java"}, QDir::Files))
        files << folder.filePath(name);
    compiler.compile(kJdk, folder.path(), files, false);
    // The spy's wait sees only signals that come after it starts, so an answer already given
    // during compile is looked for first.
    ASSERT_TRUE(done.count() > 0 || done.wait(60000)) << "javac did not answer";
    EXPECT_EQ(done.at(0).at(0).toInt(), expectedExit)
        << done.at(0).at(1).toByteArray().toStdString();
    if (errors != nullptr)
        *errors = done.at(0).at(1).toByteArray();
}

class TestRunnerEndToEnd : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so where the runner is
    // unavailable these tests are reported as skipped with its reason.
    void SetUp() override {
        if (!TestRunner::unavailableReason().isEmpty())
            GTEST_SKIP() << TestRunner::unavailableReason().toStdString();
        ASSERT_TRUE(temporary.isValid());
        folder = QDir(temporary.path());
    }
    /// Compiles the folder, runs selectors on a runner of its own and waits for the run's end.
    RunSeen compileAndRun(const std::vector<std::string>& selectors) {
        // The run is asked for right after prepare, without waiting for the runner to be ready, so
        // this path also covers a run requested early. A function that returns a value cannot use
        // ASSERT, so after a timeout the caller gets whatever had arrived and its own checks fail.
        compileFolder(folder);
        TestRunner runner;
        RunSeen run;
        collect(runner, run);
        runner.prepare(kJdk, folder.path());
        runner.run(selectors);
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.finished; }, 60000)) << "the run never ended";
        return run;
    }

    QTemporaryDir temporary;
    QDir folder;
};

TEST_F(TestRunnerEndToEnd, aClassOfEveryKindOfTestGivesEachItsResultAndTheRunGoesOn) {
    write(folder, "Account.java", kAccount);
    write(folder, "AccountTest.java", kAccountTest);
    write(folder, "NamesTest.java", kJUnit4Test);
    compileFolder(folder);
    {
        // The runner lives in this inner block so that its destructor has run before the count of
        // processes at the end of the test.
        TestRunner runner;
        // Long enough for floods, which sleeps at least 800 times 1 ms, and short enough to end
        // loopsForever soon. The message "timed out after 1.5 s" checked below comes from this
        // value, so change them together.
        runner.setDefaultTimeLimit(1500);
        // The spy has to exist before prepare, or a quick ready signal would be missed.
        QSignalSpy ready(&runner, &TestRunner::runnerReady);
        runner.prepare(kJdk, folder.path());
        ASSERT_TRUE(ready.wait(60000)) << "the runner never came up";
        EXPECT_TRUE(runner.isWaiting());

        RunSeen run;
        collect(runner, run);
        runner.run({"AccountTest", "NamesTest"});
        EXPECT_TRUE(runner.isRunning());
        // The time allowed is generous because tests that hang or leave the JVM cost the run a
        // process, and it has to carry on with the rest.
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.finished; }, 120000));
        EXPECT_TRUE(run.problems.empty()) << run.problems.front().message;

        using junit::TestStatus;
        const std::map<std::string, TestStatus> expected = {
            {"depositAdds", TestStatus::Passed},    {"depositTwice", TestStatus::Failed},
            {"negativeDeposit", TestStatus::Error}, {"later", TestStatus::Skipped},
            {"printing", TestStatus::Passed},       {"loopsForever", TestStatus::TimedOut},
            {"exits", TestStatus::Exited},          {"zLast", TestStatus::Passed},
            {"greets", TestStatus::Failed},         {"sleepsTooLong", TestStatus::TimedOut},
            {"floods", TestStatus::Passed},         {"readsInput", TestStatus::Passed}};
        for (const auto& [method, status] : expected) {
            // The count is asserted before the lookup because operator[] would add an empty result
            // for a missing method. That also keeps the size compared after the loop honest, so an
            // unexpected extra test shows up there.
            ASSERT_EQ(run.results.count(method), 1u) << method << " has no result";
            EXPECT_EQ(run.results[method].status, status) << method;
        }
        EXPECT_EQ(run.results.size(), expected.size());
        // Twelve tests are expected and the skipped one is left out of the total: 5 passed, 2
        // failed, 1 error, 2 timed out and 1 exit make 11.
        EXPECT_EQ(run.summary.toStdString(),
                  "5 of 11 passed, 2 failed, 1 error, 2 timed out, 1 ended the JVM, 1 skipped");
        EXPECT_TRUE(run.reason.isEmpty());

        // The test deposits 4 and then 1 and asserts 4, so the expected value is "4" and the
        // actual one "5".
        const junit::TestResult& failed = run.results["depositTwice"];
        EXPECT_EQ(failed.className, "AccountTest");
        EXPECT_EQ(expectedAndActualOf(failed), (junit::ExpectedActual{"4", "5", ""}));
        // The trace starts in JUnit's own assertion code. The callback tells whether a path is a
        // file on disk, and the first frame with a source in this folder is the test's own line.
        const auto frame =
            junit::firstUserFrame(failed.trace, folder.path().toStdString(), PathFlavour::Posix,
                                  [](const std::string& path) {
                                      return QFileInfo(QString::fromStdString(path)).isFile();
                                  });
        ASSERT_TRUE(frame) << failed.trace;
        EXPECT_EQ(frame->place,
                  (SourcePlace{folder.filePath("AccountTest.java").toStdString(), 22}));
        EXPECT_EQ(frame->method, "depositTwice");

        const junit::TestResult& error = run.results["negativeDeposit"];
        EXPECT_EQ(error.exceptionClass, "java.lang.IllegalArgumentException");
        EXPECT_EQ(error.message, "negative amount");
        EXPECT_EQ(run.results["later"].message, "not written yet");
        EXPECT_EQ(run.results["printing"].output, "balance is 0\n");
        EXPECT_EQ(run.results["loopsForever"].message, "timed out after 1.5 s");
        // The line printed before the endless loop must survive although the test never returned.
        EXPECT_EQ(run.results["loopsForever"].output, "looping\n");
        EXPECT_EQ(run.results["exits"].message, "called System.exit(3)");
        // JUnit ends a test past its own @Timeout when the test lets it; the runner says so.
        EXPECT_EQ(run.results["sleepsTooLong"].message,
                  "sleepsTooLong() timed out after 200 milliseconds");
        // The test prints 800 lines of about 1010 bytes, some 800 KB in all, so the output must be
        // marked as cut and stay within 64 KB.
        const junit::TestResult& flood = run.results["floods"];
        EXPECT_TRUE(flood.outputCut);
        EXPECT_LE(flood.output.size(), 64u * 1024u);
        // Sent in parts while it ran, and bounded all the same.
        EXPECT_GE(flood.output.size(), 60u * 1024u);
        // The first line is still there, so the cut drops the end of the output and keeps its
        // beginning.
        EXPECT_EQ(flood.output.substr(0, 9), "line 0 xx");
        EXPECT_EQ(run.results["exits"].output, "leaving\n");
        EXPECT_EQ(junit::expectedAndActualOf(run.results["greets"]),
                  (junit::ExpectedActual{"Hello, Ada", "Hello, Bob", ""}));

        // A runner waits ahead again, and the killed ones are gone: the one waiting is the
        // only process left naming the folder (its supervisor, its init and its JVM).
        ASSERT_TRUE(QTest::qWaitFor([&] { return runner.isWaiting(); }, 60000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return processesNaming(folder.path()) <= 3; }, 10000))
            << processesNaming(folder.path()) << " processes name the folder";

        // One method on its own, on the runner that waited.
        RunSeen again;
        // The earlier run is still connected and receives these results as well, which does no
        // harm since its checks are done.
        collect(runner, again);
        // A selector is a class name for all of its tests, or class#method for a single one.
        runner.run({"AccountTest#depositAdds"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return again.finished; }, 60000));
        EXPECT_EQ(again.summary.toStdString(), "1 of 1 passed");
    }
    // Polled, since processes may take a moment to disappear after the runner is destroyed. The
    // temporary folder still exists here, so its name stays valid for the search.
    EXPECT_TRUE(QTest::qWaitFor([&] { return processesNaming(folder.path()) == 0; }, 10000))
        << "the runner outlived its owner";
}

// The runner that waits ahead loads the folder's classes afresh for each run: a fix compiled
// since the last run is what the next run tests.
TEST_F(TestRunnerEndToEnd, aFixCompiledBetweenRunsIsWhatTheNextRunTests) {
    // The deposit subtracts on purpose: depositAdds puts in 4, reads -4 and fails until the fixed
    // class is compiled.
    write(folder, "Account.java",
          "public class Account {\n    private int balance;\n"
          "    public void deposit(int amount) { balance -= amount; }\n"
          "    public int getBalance() { return balance; }\n}\n");
    write(folder, "AccountTest.java", kAccountTest);
    compileFolder(folder);
    TestRunner runner;
    runner.prepare(kJdk, folder.path());
    RunSeen before;
    collect(runner, before);
    runner.run({"AccountTest#depositAdds"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return before.finished; }, 60000));
    EXPECT_EQ(before.results["depositAdds"].status, junit::TestStatus::Failed);
    // The process id is taken only once a runner waits again, so it is the id of the runner that
    // will take the second run, whichever process did the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner.isWaiting(); }, 60000));
    const qint64 waiting = runner.processId();

    write(folder, "Account.java", kAccount);
    // Compiled while that runner is already up, so a pass below means it read the new class file.
    compileFolder(folder);
    RunSeen after;
    collect(runner, after);
    runner.run({"AccountTest#depositAdds"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return after.finished; }, 60000));
    EXPECT_EQ(after.results["depositAdds"].status, junit::TestStatus::Passed);
    // The same id after the run rules out that a freshly started JVM picked up the fix.
    EXPECT_EQ(runner.processId(), waiting) << "the run did not use the runner that waited";
}

// Debug on a test runs it once as a program: its lines on the console, its status the result.
TEST_F(TestRunnerEndToEnd, oneRunAsAProgramSaysEachTestsEndOnItsOutput) {
    write(folder, "Account.java", kAccount);
    write(folder, "AccountTest.java", kAccountTest);
    compileFolder(folder);
    // Gives the class path, main class and arguments to start java with, so the test needs no
    // TestRunner object and reads the results from plain output.
    const auto launch =
        TestRunner::onceLaunch(folder.path(), {"AccountTest#depositTwice", "AccountTest#printing"});
    ASSERT_TRUE(launch);
    QProcess java;
    java.setWorkingDirectory(folder.path());
    java.start(kJdk + "/bin/java",
               QStringList{"-cp", launch->classPath, launch->mainClass} + launch->arguments);
    ASSERT_TRUE(java.waitForFinished(60000));
    const QString output = QString::fromUtf8(java.readAllStandardOutput());
    EXPECT_TRUE(
        output.contains("depositTwice() failed: org.opentest4j.AssertionFailedError: "
                        "expected: <4> but was: <5>"))
        << output.toStdString();
    // The test's own printing comes directly before the line that tells its end.
    EXPECT_TRUE(output.contains("balance is 0\nprinting() passed")) << output.toStdString();
    // One failed test is enough for status 1, even though the other passed.
    EXPECT_EQ(java.exitCode(), 1);
}

// Debug on the erroring test: the run as a program under the debug helper stops at the
// breakpoint in the code under test, with the test's frame below it.
TEST_F(TestRunnerEndToEnd, aTestRunOnceUnderTheDebuggerStopsAtABreakpointInTheCodeUnderTest) {
    write(folder, "Account.java", kAccount);
    write(folder, "AccountTest.java", kAccountTest);
    compileFolder(folder);
    const auto launch = TestRunner::onceLaunch(folder.path(), {"AccountTest#negativeDeposit"});
    ASSERT_TRUE(launch);
    testing::DebugRun run(kJdk);
    ASSERT_TRUE(run.begin(folder.path(), launch->mainClass, {{"Account.java", 6}}, false,
                          launch->arguments, launch->classPath));
    const auto stop = run.nextStop();
    ASSERT_TRUE(stop) << run.errorText.toStdString();
    EXPECT_EQ(stop->stopped.reason, "breakpoint");
    EXPECT_EQ(stop->stopped.file, "Account.java");
    EXPECT_EQ(stop->stopped.line, 6);
    // Asserted because the second frame is read next. The top frame is in deposit, and the one
    // below it must be the test method that called it.
    ASSERT_GE(stop->frames.size(), 2u);
    EXPECT_EQ(stop->frames[1].className, "AccountTest");
    EXPECT_EQ(stop->frames[1].method, "negativeDeposit");
    run.helper.send(debug::plainCommand("continue"));
    // No stop is expected: once continued, the exception thrown on that line must not halt the
    // program again. The message reads next only when the check fails, which is when it holds a
    // stop.
    const auto next = run.nextStop(5000);
    EXPECT_FALSE(next) << "stopped again: " << next->stopped.reason << " at " << next->stopped.file
                       << ":" << next->stopped.line;
    EXPECT_TRUE(run.programEnds());
    // The test ended in an error, and the program's exit status says so under the debugger as
    // well.
    EXPECT_EQ(run.program.exitCode(), 1);
}

// When @BeforeAll throws, JUnit runs neither a nor b. The runner reports the class once as a
// problem and still gives both methods a result, so they do not silently vanish from the summary.
TEST_F(TestRunnerEndToEnd, theTestsOfAClassWhoseSetUpFailedAreErrorsWithItsFailure) {
    write(folder, "SetUpTest.java",
          "import org.junit.jupiter.api.*;\nclass SetUpTest {\n    @BeforeAll\n    static void "
          "open() {\n        throw new IllegalStateException(\"no database\");\n    }\n"
          "    @Test\n    void a() {}\n    @Test\n    void b() {}\n}\n");
    // Not const, because looking up a method with operator[] needs a map that can be changed.
    RunSeen run = compileAndRun({"SetUpTest"});
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_EQ(run.problems[0].className, "SetUpTest");
    EXPECT_EQ(run.summary.toStdString(), "0 of 2 passed, 2 errors");
    for (const char* method : {"a", "b"}) {
        EXPECT_EQ(run.results[method].status, junit::TestStatus::Error) << method;
        EXPECT_EQ(run.results[method].message, "no database") << method;
    }
}

// JUnit 5 does not run a static @Test method, so this run ends with a total of zero. The reason
// must then name the method and the remedy, where a run with results leaves it empty.
TEST_F(TestRunnerEndToEnd, aRunThatFindsNoTestSaysWhy) {
    write(folder, "Account.java", kAccount);
    write(folder, "StaticTest.java",
          "import org.junit.jupiter.api.Test;\nclass StaticTest {\n    @Test\n    static void "
          "adds() {}\n}\n");
    const RunSeen run = compileAndRun({"StaticTest"});
    EXPECT_EQ(run.counts.total(), 0);
    EXPECT_EQ(
        run.reason.toStdString(),
        "adds is static: JUnit 5 runs only test methods that are not static, so remove static.");
}

TEST_F(TestRunnerEndToEnd, aTestClassThatDoesNotCompileGivesCompilesMessages) {
    write(folder, "Account.java", kAccount);
    write(folder, "AccountTest.java",
          "import org.junit.jupiter.api.Test;\nclass AccountTest {\n    @Test\n    void a() { int "
          "x = "
          "\"no\"; }\n}\n");
    QByteArray errors;
    compileFolder(folder, 1, &errors);
    EXPECT_TRUE(errors.contains("AccountTest.java:4: error: incompatible types"))
        << errors.toStdString();
}

TEST_F(TestRunnerEndToEnd, testClassesCompileThroughTheResidentCompilerWithJUnitOnTheClassPath) {
    write(folder, "Account.java", kAccount);
    write(folder, "NamesTest.java", kJUnit4Test);
    ResidentCompiler resident;
    QSignalSpy up(&resident, &ResidentCompiler::ready);
    resident.start(kJdk, folder.path());
    ASSERT_TRUE(up.wait(60000)) << "the resident compiler did not come up";
    // Watches the resident itself, while the spy on TestCompiler sees only the final result. A
    // compile done by the javac process would satisfy that one too, so both are needed.
    QSignalSpy handedOver(&resident, &ResidentCompiler::compiled);
    TestCompiler compiler(&resident);
    QSignalSpy done(&compiler, &TestCompiler::compiled);
    compiler.compile(kJdk, folder.path(),
                     {folder.filePath("Account.java"), folder.filePath("NamesTest.java")}, true);
    ASSERT_TRUE(done.wait(60000));
    // NamesTest imports org.junit, so status 0 also shows that JUnit was on the class path the
    // resident was given.
    EXPECT_EQ(done.at(0).at(0).toInt(), 0) << done.at(0).at(1).toByteArray().toStdString();
    ASSERT_EQ(handedOver.count(), 1) << "the compile did not go through the resident compiler";
    EXPECT_TRUE(handedOver.at(0).at(1).toBool()) << "the resident compiler did not serve it";
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("NamesTest.class")));
}

// Debian's jars name the jars they need in their manifests; a processor reached that way still
// leaves the compile to the process, which runs it.
TEST(ResidentCompilerManifests, aProcessorReachedThroughAJarsManifestIsLeftToTheProcess) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir folder(work.path());
    ASSERT_TRUE(folder.mkpath("proc/META-INF/services"));
    // A service file in a jar is how javac discovers annotation processors. It names a class that
    // exists nowhere, since the declaration alone must be enough for the resident to decline.
    write(QDir(folder.filePath("proc/META-INF/services")), "javax.annotation.processing.Processor",
          "student.Missing\n");
    // Class-Path entries are resolved relative to the jar that holds them, so both jars are made
    // in the same folder. The line must end with a newline, or the jar tool would drop it.
    write(folder, "manifest.txt", "Class-Path: proc.jar\n");
    write(folder, "Hello.java", "public class Hello {}\n");
    // Runs the JDK's jar tool in the folder, so the relative names in its arguments work, and
    // tells whether it finished with status 0.
    const auto jar = [&](const QStringList& arguments) {
        QProcess tool;
        tool.setWorkingDirectory(folder.path());
        tool.start(kJdk + "/bin/jar", arguments);
        return tool.waitForFinished(60000) && tool.exitCode() == 0;
    };
    // The -C option makes the contents of proc the root of the jar, which puts META-INF at the top
    // where services are looked up.
    ASSERT_TRUE(jar({"cf", "proc.jar", "-C", "proc", "."}));
    // The first manifest.txt is merged into the jar's manifest and the second is merely packed as
    // an entry, so that the jar has some content.
    ASSERT_TRUE(jar({"cfm", "lead.jar", "manifest.txt", "manifest.txt"}));

    ResidentCompiler resident;
    QSignalSpy up(&resident, &ResidentCompiler::ready);
    resident.start(kJdk, folder.path());
    ASSERT_TRUE(up.wait(60000));
    QSignalSpy answers(&resident, &ResidentCompiler::compiled);
    // Only lead.jar is named. The processor can be found only by following its manifest to
    // proc.jar.
    const quint64 id = resident.compile({"-classpath", folder.filePath("lead.jar").toStdString(),
                                         folder.filePath("Hello.java").toStdString()});
    ASSERT_TRUE(answers.wait(60000));
    EXPECT_EQ(answers.at(0).at(0).toULongLong(), id);
    // Hello.java would compile without trouble, so the refusal is due to the class path and not to
    // the source.
    EXPECT_FALSE(answers.at(0).at(1).toBool())
        << "the resident compiler served a processor's compile";
}

}  // namespace
}  // namespace tovin
