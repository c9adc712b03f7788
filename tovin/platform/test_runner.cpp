/*
 * Runs JUnit tests in a separate JVM, launched ahead so that a run need not wait for its start.
 * prepare() launches it for a folder; run() writes it a request, or holds the request until the
 * JVM reports ready, and the lines it prints back pass through readLines() and handle() into
 * signals. A timer watches for tests that hang. A test that hangs or ends the JVM gets its result
 * here, and the tests still without one go to a fresh JVM. finishRun() closes a run and sees that
 * a JVM waits for the next.
 */
#include "test_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "java_helper_folder.h"
#include "resident_compiler.h"
#include "supervised_process.h"
#include "test_classes.h"

namespace tovin {
namespace {

// Past a test's own @Timeout JUnit reports the timeout itself once the test returns; a test
// that never returns (a loop that ignores the interrupt) is cut off this much later.
constexpr int kOwnLimitGraceMillis = 1000;
// Starts that end before the runner is up (a Java system too old for it): no more tries.
constexpr int kMostFailedStarts = 2;

// Chosen for memory and start-up, as for our other helpers: class data sharing, the first
// compiler tier only, the serial collector with a small heap that grows as the tests need (up
// to what a student's test may fairly use), no performance-data file.
const QStringList kJvmOptions = {
    "-Xshare:auto",
    "-XX:-UsePerfData",
    "-XX:TieredStopAtLevel=1",
    "-XX:CICompilerCount=1",
    "-XX:+UseSerialGC",
    "-Xms8m",
    "-Xmx256m",
    "-XX:MinHeapFreeRatio=10",
    "-XX:MaxHeapFreeRatio=20",
    "-XX:ReservedCodeCacheSize=32m",
    "-XX:MaxMetaspaceSize=128m",
};

// The probe findJUnitJars is given; isFile() follows symbolic links and is false for a folder.
bool fileExists(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).isFile();
}

}  // namespace

TestRunner::TestRunner(QObject* parent) : QObject(parent) {
    // Registered by name so that signals carrying these types can also cross queued connections.
    qRegisterMetaType<tovin::junit::Planned>("tovin::junit::Planned");
    qRegisterMetaType<tovin::junit::TestResult>("tovin::junit::TestResult");
    qRegisterMetaType<tovin::junit::Problem>("tovin::junit::Problem");
    qRegisterMetaType<tovin::junit::RunCounts>("tovin::junit::RunCounts");
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, &TestRunner::timeLimitReached);
}

TestRunner::~TestRunner() {
    if (process_ == nullptr)
        return;
    // Without this, the end awaited below would reach processEnded, which could launch another JVM
    // for an object being destroyed.
    process_->disconnect(this);
    endProgramTreeNow(*process_, 2000);
}

std::optional<junit::JUnitJars> TestRunner::junitJars() {
    return junit::findJUnitJars(junit::kSystemJarFolder, fileExists);
}

// Empty means no runner at all: unavailableReason, onceLaunch and launch each test for it.
QString TestRunner::classesFolder() {
#ifdef TOVIN_TEST_RUNNER_CLASSES
    const QString built = QStringLiteral(TOVIN_TEST_RUNNER_CLASSES);
#else
    const QString built;
#endif
    // Its lines are written with the resident compiler's class: without it, no runner.
    if (ResidentCompiler::classesFolder().isEmpty())
        return {};
    return javaHelperFolder("testrunner", "tovin/testrunner/Main.class", built);
}

// Empty when tests can run. JUnit is looked for first, so when both are missing the student reads
// how to get JUnit.
QString TestRunner::unavailableReason() {
    if (!junitJars())
        return QString::fromUtf8(junit::kJUnitMissingText.data(),
                                 static_cast<int>(junit::kJUnitMissingText.size()));
    if (classesFolder().isEmpty())
        return QStringLiteral(
            "This Tovin was built without its test runner: build it again with "
            "JUnit installed (sudo apt install junit5).");
    return {};
}

namespace {

// Callers check the jars and classesFolder() first: an empty folder would leave an empty entry in
// the path, which Java reads as the current directory.
QString runnerClassPath(const junit::JUnitJars& jars) {
    // The runner speaks its lines with the resident compiler's class for them.
    return TestRunner::classesFolder() + ":" + ResidentCompiler::classesFolder() + ":" +
           QString::fromStdString(junit::classPathOf(jars.run));
}

}  // namespace

// Only puts the command together and starts nothing. Selectors A and B give the arguments --once,
// the folder, A, B.
std::optional<TestRunner::OnceLaunch> TestRunner::onceLaunch(
    const QString& folder, const std::vector<std::string>& selectors) {
    const auto jars = junitJars();
    if (!jars || classesFolder().isEmpty())
        return std::nullopt;
    OnceLaunch launch{runnerClassPath(*jars), "tovin.testrunner.Main", {"--once", folder}};
    for (const std::string& selector : selectors)
        launch.arguments << QString::fromStdString(selector);
    return launch;
}

void TestRunner::prepare(const QString& jdkFolder, const QString& folder) {
    // Compared and stored in canonical form, so that another spelling of the same folder does not
    // cost the waiting JVM.
    const QString jdk = canonicalHelperPath(jdkFolder);
    const QString where = canonicalHelperPath(folder);
    if (jdk == jdkFolder_ && where == folder_ && process_ != nullptr)
        return;
    if (running_) {
        endProcess();
        finishRun();
    }
    // Needed even after the branch above: with no process left, finishRun() may have launched a
    // JVM for the old folder.
    endProcess();
    jdkFolder_ = jdk;
    folder_ = where;
    failedStarts_ = 0;
    launch();
}

// ready_ goes false when a request is sent and true again at Done, so a JVM on its way up or at
// work does not count as waiting.
bool TestRunner::isWaiting() const {
    return process_ != nullptr && ready_ && !running_;
}

// The id is the supervisor's, as that is the program this QProcess starts; 0 when there is none.
qint64 TestRunner::processId() const {
    return process_ != nullptr ? process_->processId() : 0;
}

// Overwrites process_, so an earlier process must have been let go first. When something it needs
// is missing, it returns with process_ still null.
void TestRunner::launch() {
    ready_ = false;
    const auto jars = junitJars();
    const QString classes = classesFolder();
    const QString java = jdkFolder_ + "/bin/java";
    if (!jars || classes.isEmpty() || !QFileInfo(java).isExecutable() ||
        !QFileInfo(folder_).isDir())
        return;
    process_ = new QProcess(this);
    process_->setWorkingDirectory(folder_);
    // Nor CLASSPATH: the runner's class path is ours, the folder's classes its own loader's.
    process_->setProcessEnvironment(javaHelperEnvironment({"CLASSPATH"}));
    superviseProgram(
        *process_, java,
        kJvmOptions + QStringList{"-cp", runnerClassPath(*jars), "tovin.testrunner.Main", folder_});
    connect(process_, &QProcess::readyReadStandardOutput, this, &TestRunner::readLines);
    // Its error output holds only the JVM's own complaints; read so that the pipe never fills.
    connect(process_, &QProcess::readyReadStandardError, process_,
            [process = process_] { process->readAllStandardError(); });
    connect(process_, &QProcess::finished, this, &TestRunner::processEnded);
    // QProcess sends no finished() after FailedToStart, so that case is passed on by hand; other
    // errors are left to finished().
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            processEnded(-1, QProcess::CrashExit);
    });
    process_->start();
}

void TestRunner::endProcess() {
    ready_ = false;
    if (process_ == nullptr)
        return;
    QProcess* process = process_;
    process_ = nullptr;
    // Only the connections to this object go. The one that drains the error output belongs to the
    // process itself, so the pipe is still emptied while the JVM ends.
    process->disconnect(this);
    // Never waited for: the supervisor ends the JVM with its tree, and the object goes after.
    endProgramTreeAndDelete(process);
}

void TestRunner::run(const std::vector<std::string>& selectors) {
    // A run still going is dropped without a runFinished(); its JVM goes too, so none of its late
    // lines can mix with the new run.
    if (running_) {
        endProcess();
        running_ = false;
    }
    running_ = true;
    selectors_ = selectors;
    planned_.clear();
    plannedAt_.clear();
    finished_.clear();
    problems_.clear();
    counts_ = {};
    clearCurrent();
    if (selectors.empty() || folder_.isEmpty() || !unavailableReason().isEmpty()) {
        // Answered later all the same: no caller is answered inside its own call.
        QTimer::singleShot(0, this, [this] {
            // stop() may have ended this run before the timer fires; running_ is false then, and
            // no second runFinished() is sent.
            if (running_ && planned_.empty())
                finishRun();
        });
        return;
    }
    if (process_ != nullptr && ready_) {
        sendRequest(selectors);
        return;
    }
    // Held until RunnerReady. A JVM already on its way up will take it; one is launched only when
    // there is none, with a fresh count of failed starts.
    waitingRequest_ = selectors;
    if (process_ == nullptr) {
        failedStarts_ = 0;
        launch();
    }
}

void TestRunner::stop() {
    if (!running_)
        return;
    // The process goes first, because finishRun() launches the next JVM only when process_ is
    // null. Tests without a result stay without one.
    endProcess();
    finishRun();
}

void TestRunner::sendRequest(const std::vector<std::string>& selectors) {
    // The JVM takes one request at a time: not ready again until its Done line.
    ready_ = false;
    const std::string line = junit::runRequestLine(selectors);
    process_->write(line.data(), static_cast<qint64>(line.size()));
    // Until the first test starts, the limit watches the class's own set-up.
    limit_.start(defaultLimitMillis_);
}

void TestRunner::readLines() {
    // process_ is tested on each turn, since a receiver of a signal sent by handle() may call
    // stop() or prepare() and take the process away. An unfinished line stays buffered until its
    // end arrives.
    while (process_ != nullptr && process_->canReadLine()) {
        QByteArray line = process_->readLine();
        line.chop(1);
        handle(junit::parseRunnerLine(std::string_view(line.constData(), line.size())));
    }
}

void TestRunner::handle(const junit::RunnerMessage& message) {
    using namespace junit;
    if (std::holds_alternative<RunnerReady>(message)) {
        ready_ = true;
        failedStarts_ = 0;
        if (!waitingRequest_.empty()) {
            // Swapped out, so that waitingRequest_ is already empty when the request is sent and a
            // later RunnerReady cannot send it again.
            std::vector<std::string> request;
            request.swap(waitingRequest_);
            sendRequest(request);
        } else {
            emit runnerReady();
        }
    } else if (const auto* planned = std::get_if<Planned>(&message)) {
        // A fresh JVM given the rest of a run plans those tests again; a known id keeps its place,
        // so testPlanned() goes out once per id in a run.
        if (!running_ || plannedAt_.count(planned->id) != 0)
            return;
        plannedAt_[planned->id] = planned_.size();
        planned_.push_back(*planned);
        emit testPlanned(*planned);
    } else if (const auto* started = std::get_if<Started>(&message)) {
        clearCurrent();
        current_ = started->id;
        currentLimitMillis_ = started->limitMillis > 0 ? started->limitMillis : defaultLimitMillis_;
        // A test with its own limit of 2000 ms is cut off here after 3000, yet currentLimitMillis_
        // stays 2000, the figure the result will name.
        limit_.start(started->limitMillis > 0
                         ? static_cast<int>(started->limitMillis) + kOwnLimitGraceMillis
                         : defaultLimitMillis_);
        emit testStarted(QString::fromStdString(started->id));
    } else if (const auto* finished = std::get_if<Finished>(&message)) {
        TestResult result = finished->result;
        // Output sent while the test ran goes before what comes with its end: "a" and then "b"
        // give "ab". For any other id the kept output is not this test's and is left out.
        if (result.id == current_) {
            result.output = currentOutput_ + result.output;
            result.outputCut = result.outputCut || currentOutputCut_;
            clearCurrent();
        }
        record(std::move(result));
        limit_.start(defaultLimitMillis_);
    } else if (const auto* problem = std::get_if<Problem>(&message)) {
        // emplace keeps the first problem of a class, which failTestsOfFailedClasses() later gives
        // to its tests. One without a class name is only reported.
        if (!problem->className.empty())
            problems_.emplace(problem->className, *problem);
        emit classProblem(*problem);
    } else if (const auto* exiting = std::get_if<Exiting>(&message)) {
        // Kept for processEnded(), which uses it to tell a call to exit from a JVM that died.
        exiting_ = *exiting;
    } else if (const auto* output = std::get_if<OutputSoFar>(&message)) {
        if (output->id == current_) {
            currentOutput_ += output->text;
            currentOutputCut_ = currentOutputCut_ || output->cut;
        }
    } else if (std::holds_alternative<Done>(message)) {
        limit_.stop();
        // Set before finishRun(), so that a run() called from runFinished() can use this JVM at
        // once.
        ready_ = true;
        if (running_) {
            // Comes before finishRun(), so that these errors are in the counts and the summary.
            failTestsOfFailedClasses();
            finishRun();
        }
    } else if (const auto* error = std::get_if<RunnerError>(&message)) {
        emit classProblem(Problem{"", "", error->code + ": " + error->text, ""});
    } else if (const auto* unavailable = std::get_if<RunnerUnavailable>(&message)) {
        emit classProblem(Problem{"", "", unavailable->text, ""});
        // Puts the count at its limit, so that neither processEnded() nor finishRun() launches the
        // same unusable runner again.
        failedStarts_ = kMostFailedStarts;
    }
    // A malformed line is a fault of the runner's; the time limit ends what it left hanging.
}

// Results made in this class carry only an id, so the names are taken from the plan. The first
// result for an id stands; a later one is neither counted nor sent.
void TestRunner::record(junit::TestResult result) {
    if (const auto at = plannedAt_.find(result.id); at != plannedAt_.end()) {
        const junit::Planned& planned = planned_[at->second];
        result.className = planned.className;
        result.method = planned.method;
        result.displayName = planned.displayName;
    }
    if (!finished_.insert(result.id).second)
        return;
    counts_.add(result.status);
    emit testFinished(result);
}

void TestRunner::timeLimitReached() {
    if (!running_)
        return;
    // With no test to blame there is none to leave out of a second try, so the whole run ends
    // here.
    if (current_.empty()) {
        emit classProblem(junit::Problem{
            "", "",
            "The tests stopped answering outside any test (in a @BeforeAll method or a static "
            "initialiser?), so they were ended: " +
                junit::timedOutText(defaultLimitMillis_) + ".",
            ""});
        endProcess();
        finishRun();
        return;
    }
    junit::TestResult result;
    result.id = current_;
    result.status = junit::TestStatus::TimedOut;
    result.millis = currentLimitMillis_;
    result.message = junit::timedOutText(currentLimitMillis_);
    result.output = currentOutput_;
    result.outputCut = currentOutputCut_;
    clearCurrent();
    // Must come before continueWithTheRest(), which picks the tests without a result: unrecorded,
    // the hanging test would be run again.
    record(std::move(result));
    endProcess();
    continueWithTheRest();
}

void TestRunner::processEnded(int exitCode, QProcess::ExitStatus status) {
    if (process_ == nullptr)
        return;
    // The last lines, such as a result or the notice of an exit, may still be unread, and
    // readLines() needs process_ to reach them.
    readLines();
    // Taken after those lines, as RunnerReady may be among them, and before ready_ is cleared.
    const bool wasUp = ready_ || running_;
    QProcess* ended = process_;
    process_ = nullptr;
    ready_ = false;
    ended->disconnect(this);
    ended->deleteLater();
    if (!running_) {
        // The runner waiting ahead went (killed from outside): up again for the next run.
        if (++failedStarts_ < kMostFailedStarts || wasUp)
            launch();
        return;
    }
    if (!current_.empty()) {
        junit::TestResult result;
        result.id = current_;
        result.status = junit::TestStatus::Exited;
        // Both are needed: an exit notice followed by a crash is not reported as a call to exit.
        const bool calledExit = exiting_.has_value() && status == QProcess::NormalExit;
        result.message = junit::exitedText(calledExit, exitCode);
        result.output = currentOutput_;
        result.outputCut = currentOutputCut_;
        if (exiting_) {
            result.output += exiting_->output;
            result.outputCut = result.outputCut || exiting_->outputCut;
        }
        clearCurrent();
        record(std::move(result));
        continueWithTheRest();
        return;
    }
    // No test is planned yet, so repeating the request repeats no result. It is taken from
    // selectors_, because waitingRequest_ is already empty once the request has been sent.
    if (planned_.empty() && ++failedStarts_ < kMostFailedStarts) {
        // It died on its way up: one more try for the same request.
        waitingRequest_ = selectors_;
        launch();
        return;
    }
    emit classProblem(junit::Problem{
        "", "",
        exiting_
            ? "The tests ended the JVM outside any test (System.exit in a @BeforeAll method or a "
              "static initialiser?)."
            : "The test runner ended before the tests were over.",
        ""});
    finishRun();
}

// Also forgets the exit notice, so callers copy what they need into a result first.
void TestRunner::clearCurrent() {
    current_.clear();
    currentOutput_.clear();
    currentOutputCut_ = false;
    exiting_.reset();
}

void TestRunner::failTestsOfFailedClasses() {
    // A class that failed before its tests ran (a @BeforeAll, a static initialiser) leaves them
    // without a result: each is an error with the class's failure, so none goes unsaid.
    for (const junit::Planned& planned : planned_) {
        if (finished_.count(planned.id) != 0)
            continue;
        std::string owner = planned.className;
        auto found = problems_.find(owner);
        // Walks outward through nested classes: for Outer$Inner$Deep it tries Outer$Inner, then
        // Outer, and stops at the first with a problem. With none found, the test stays without a
        // result.
        while (found == problems_.end() && owner.find('$') != std::string::npos) {
            owner = owner.substr(0, owner.rfind('$'));
            found = problems_.find(owner);
        }
        if (found == problems_.end())
            continue;
        junit::TestResult result;
        result.id = planned.id;
        result.status = junit::TestStatus::Error;
        result.exceptionClass = found->second.exceptionClass;
        result.message = found->second.message;
        result.trace = found->second.trace;
        record(std::move(result));
    }
}

// Asks a fresh JVM for the planned tests that have no result, by their ids. With three planned,
// the first passed and the second timed out, only the third is sent.
void TestRunner::continueWithTheRest() {
    std::vector<std::string> rest;
    for (const junit::Planned& planned : planned_)
        if (finished_.count(planned.id) == 0)
            rest.push_back(planned.id);
    if (rest.empty()) {
        finishRun();
        return;
    }
    waitingRequest_ = std::move(rest);
    failedStarts_ = 0;
    launch();
}

void TestRunner::finishRun() {
    // Cleared before the launch and the signal below, so that both find the run over.
    running_ = false;
    limit_.stop();
    clearCurrent();
    waitingRequest_.clear();
    const QString reason = counts_.total() == 0 ? reasonForNoTests() : QString();
    // A runner waits ahead for the next run.
    if (process_ == nullptr && !folder_.isEmpty() && failedStarts_ < kMostFailedStarts)
        launch();
    // Sent last: a receiver may call run() at once, and nothing after it may disturb the new run's
    // state. The JVM launched above then simply takes that request.
    emit runFinished(counts_, QString::fromStdString(junit::runSummaryText(counts_)), reason);
}

// Looks for the cause in the sources: the .java files directly in the folder, by name, without
// subfolders; a file that cannot be opened is passed over.
QString TestRunner::reasonForNoTests() const {
    if (const QString unavailable = unavailableReason(); !unavailable.isEmpty())
        return unavailable;
    std::vector<junit::TestClassFacts> classes;
    if (!folder_.isEmpty()) {
        const QDir folder(folder_);
        for (const QString& name : folder.entryList({"*.java"}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray source = file.readAll();
            for (junit::TestClassFacts& facts :
                 junit::classesOfSource(std::string_view(source.constData(), source.size())))
                classes.push_back(std::move(facts));
        }
    }
    std::vector<std::string> named;
    for (const std::string& selector : selectors_)
        if (!selector.empty() && selector.front() != '[')
            named.push_back(selector);
    return QString::fromStdString(junit::noTestsReason(classes, named));
}

}  // namespace tovin
