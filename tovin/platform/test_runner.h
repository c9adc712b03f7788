#pragma once
// Tovin's test runner: our Java program (tovin/java/src/tovin/testrunner) that drives the JUnit
// Platform Launcher, run with the student's JDK and Debian's JUnit under the supervisor, confined
// as every program is (its own PID namespace; nothing it starts outlives it). One runner waits
// ahead with the launcher loaded, so that a run costs the tests' own time. This class keeps it,
// hands it requests, reads its lines (test_protocol.h), and keeps a run going over the JVM's
// end: a test past its time limit is reported timed out and its JVM killed, a test that ends
// the JVM (System.exit) is reported as such, and in both cases the rest of the run goes on in a
// new runner, the results so far kept.
//
// The window's use: which classes of a folder are test classes, and what "every test class"
// selects, come from junit::classesOfSource, isTestClass and classesToSelect (test_classes.h);
// prepare(jdk, folder) when a folder with test classes is opened or becomes current (not at
// every start), then, after compiling with TestCompiler, run(selectors). A result's expected
// and actual values, its first frame in the student's code and its hint come from
// test_results.h (expectedAndActualOf, firstUserFrame, resultHint). The
// signals come in this order for a run: testPlanned for each test found (possibly again after a
// restart, for tests not planned before), then per test testStarted and testFinished (a skipped
// test has only testFinished), classProblem whenever a class fails outside its tests, and
// runFinished once at the end.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "test_protocol.h"
#include "test_setup.h"

namespace tovin {

class TestRunner : public QObject {
    Q_OBJECT
public:
    /// Tovin's own limit for a test with no @Timeout of its own.
    static constexpr int kDefaultTimeLimitMillis = 5000;

    explicit TestRunner(QObject* parent = nullptr);
    /// Ends the runner with its tree; a run in progress ends without runFinished.
    ~TestRunner() override;

    /// Debian's JUnit jars, found in /usr/share/java; none when JUnit is not installed.
    static std::optional<junit::JUnitJars> junitJars();
    /// The folder with the runner's classes: "testrunner" beside the executable, else the
    /// build's own; empty when neither holds them (Tovin built without JUnit).
    static QString classesFolder();
    /// Why Test cannot run on this machine, one sentence for the student ("JUnit is not
    /// installed: sudo apt install junit5"); empty when it can.
    static QString unavailableReason();

    /// How to run the tests selectors name once as a program of its own, for Debug on a test:
    /// "<jdk>/bin/java -cp classPath mainClass arguments..." in folder, with the debug agent's
    /// options the debugger adds. The tests print to the console as a program does, each test's
    /// end is one line there ("depositTwice() failed: org.opentest4j.AssertionFailedError:
    /// expected: <4> but was: <5>"), and the exit status is 0 when none failed, else 1. The
    /// breakpoints of the test class and of the classes it tests are hit as in any program.
    struct OnceLaunch {
        QString classPath;      // the runner's classes, the resident compiler's and the JUnit jars
        QString mainClass;      // "tovin.testrunner.Main"
        QStringList arguments;  // "--once", folder, then the selectors
    };
    /// None when unavailableReason() is not empty.
    static std::optional<OnceLaunch> onceLaunch(const QString& folder,
                                                const std::vector<std::string>& selectors);

    /// Starts a runner waiting ahead in folder (where the compiled classes are, and the tests'
    /// current folder) with the java of jdkFolder, in the background. A runner already up or
    /// coming up for the same JDK and folder is kept; one for another is ended first. Nothing
    /// when unavailableReason() is not empty.
    void prepare(const QString& jdkFolder, const QString& folder);
    /// True when a runner is up and waiting: a run started now costs only the tests' time.
    bool isWaiting() const;
    /// Runs the tests selectors name in the prepared folder: class names ("AccountTest"),
    /// methods ("AccountTest#depositAdds"), or JUnit unique ids from testPlanned. Starts a runner
    /// when none waits. A run already in progress is stopped first (without runFinished). No
    /// selectors, or no prepare() before: runFinished at once with the reason.
    void run(const std::vector<std::string>& selectors);
    /// True from run() until runFinished.
    bool isRunning() const { return running_; }
    /// Ends the run in progress, if any, with runFinished (the results so far), and the runner
    /// with it; a new runner comes up waiting for the next run.
    void stop();
    /// The limit for tests without their own (default kDefaultTimeLimitMillis).
    void setDefaultTimeLimit(int millis) { defaultLimitMillis_ = millis; }
    /// The runner's process id (its supervisor's), 0 when none runs.
    qint64 processId() const;

signals:
    /// A runner is up and waiting.
    void runnerReady();
    /// A test the run found, before it runs: its JUnit unique id, class, method and display name.
    void testPlanned(const tovin::junit::Planned& test);
    /// The test with that unique id started.
    void testStarted(const QString& id);
    /// A test's result, with its class, method and display name filled in. A test cut off by
    /// its time limit comes as TimedOut with message "timed out after 5 s"; one that ended the
    /// JVM as Exited with "called System.exit(3)" (or "ended the JVM without finishing"); both
    /// keep what the test printed before (up to a quarter second before, for a timed-out one).
    void testFinished(const tovin::junit::TestResult& result);
    /// A class failed outside its tests (a @BeforeAll, a static initialiser, a class that does
    /// not load), or the runner could not go on: className may be empty. The tests of such a
    /// class that did not run come as testFinished with status Error and the class's failure.
    void classProblem(const tovin::junit::Problem& problem);
    /// The run is over. summary is runSummaryText of counts ("4 of 5 passed, 1 failed");
    /// noTestsReason is, when no test ran at all, the one sentence that says why (from the
    /// folder's sources: no test class, a static test method, ...), else empty.
    void runFinished(const tovin::junit::RunCounts& counts, const QString& summary,
                     const QString& noTestsReason);

private:
    void launch();
    void endProcess();
    void readLines();
    void handle(const junit::RunnerMessage& message);
    void processEnded(int exitCode, QProcess::ExitStatus status);
    void timeLimitReached();
    void sendRequest(const std::vector<std::string>& selectors);
    void record(junit::TestResult result);
    void clearCurrent();
    void failTestsOfFailedClasses();
    void continueWithTheRest();
    void finishRun();
    QString reasonForNoTests() const;

    QString jdkFolder_;
    QString folder_;
    QProcess* process_ = nullptr;              // the runner (its supervisor), if any
    bool ready_ = false;                       // process_ said ready and has no request in hand
    std::vector<std::string> waitingRequest_;  // to send once process_ is ready
    int failedStarts_ = 0;  // starts in a row that ended before the runner was up

    // The run in progress.
    bool running_ = false;
    std::vector<std::string> selectors_;              // as run() was given them
    std::vector<junit::Planned> planned_;             // in the order found
    std::map<std::string, std::size_t> plannedAt_;    // unique id to its index in planned_
    std::set<std::string> finished_;                  // unique ids with a result
    std::map<std::string, junit::Problem> problems_;  // by class: failures outside its tests
    junit::RunCounts counts_;
    std::string current_;          // the unique id of the test running now
    long currentLimitMillis_ = 0;  // its limit as reported to the student
    std::string currentOutput_;    // what it wrote so far, as the runner sent it while it ran
    bool currentOutputCut_ = false;
    std::optional<junit::Exiting> exiting_;  // the runner said the JVM shuts down mid-test
    QTimer limit_;
    int defaultLimitMillis_ = kDefaultTimeLimitMillis;
};

}  // namespace tovin
