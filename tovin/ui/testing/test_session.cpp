/*
 * Finds, compiles, runs and debugs the tests of the current tab's folder and shows the outcome in
 * the pane and the editors' margins. A request passes folderToTest, which refuses or saves the
 * folder's sources, then compileThen, which stores the next step until compiled is called; that
 * step starts the runner or the debugger. Results come back through showResult, showProblem and
 * runFinished. They share folder_, which must be set before compiling, because stack frames and
 * marks are resolved against it. readFolder keeps the last reading of the sources for later calls.
 */
#include "test_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <map>

#include "accessibility.h"
#include "code_editor.h"
#include "debug_session.h"
#include "dialogs.h"
#include "document_controller.h"
#include "java_commands.h"
#include "paths.h"
#include "test_compiler.h"
#include "test_debugging.h"
#include "test_runner.h"
#include "test_setup.h"
#include "tests_pane.h"
#include "text_files.h"
#include "utf8_qstring.h"

using namespace tovin;
using namespace tovin::junit;

namespace {

constexpr PathFlavour kFlavour = nativeFlavour();

/// A source larger than this is no student's class: it is not read for tests.
constexpr qint64 kLargestSourceRead = 1 << 20;

}  // namespace

// compiler_ is built from host_, since the parameter has been moved from by then, so host_ must be
// declared before compiler_ in the class.
TestSession::TestSession(Host host, TestsPane& pane, QObject* parent)
    : QObject(parent),
      host_(std::move(host)),
      pane_(pane),
      runner_(new TestRunner(this)),
      compiler_(new TestCompiler(host_.java.residentCompiler(), this)),
      remark_(new QTimer(this)) {
    remark_->setSingleShot(true);
    remark_->setInterval(300);
    connect(remark_, &QTimer::timeout, this, &TestSession::markGutters);
    connect(compiler_, &TestCompiler::compiled, this, &TestSession::compiled);
    connect(runner_, &TestRunner::testPlanned, &pane_, &TestsPane::addPlanned);
    connect(runner_, &TestRunner::testFinished, this, &TestSession::showResult);
    connect(runner_, &TestRunner::classProblem, this, &TestSession::showProblem);
    connect(runner_, &TestRunner::runFinished, this, &TestSession::runFinished);
    connect(&pane_, &TestsPane::runOneWanted, this,
            [this](const std::string& selector) { runSelectors({selector}); });
    connect(&pane_, &TestsPane::runFailedWanted, this, &TestSession::runSelectors);
    connect(&pane_, &TestsPane::runAllWanted, this, [this] {
        // folderToTest comes first because it saves the open sources, and readFolder reads the
        // classes from disk.
        const std::string folder = folderToTest();
        if (!folder.empty())
            runSelectors(classesToSelect(readFolder(folder)));
    });
    connect(&pane_, &TestsPane::debugWanted, this, &TestSession::debugTest);
    // A frame's link leads to its line as a message's click does, in the file's own tab.
    connect(&pane_, &TestsPane::placeWanted, this, [this](const SourcePlace& place) {
        guarded(host_.dialogs, [&] {
            if (host_.java.showPlace(place))
                host_.document().editor().setFocus();
        });
    });
}

TestSession::~TestSession() = default;

QString TestSession::unavailableReason() {
    return TestRunner::unavailableReason();
}

// running_ spans the compile and the run after it, so the gap between the compiler's end and the
// runner's start still counts as busy.
bool TestSession::isBusy() const {
    return running_ || compiler_->isCompiling() || runner_->isRunning();
}

QString TestSession::jdkFolder() const {
    return qs(host_.java.toolchainState().javaSystemDir);
}

// An empty result means the request was refused and the user has been told why, so callers just
// return. The refusals come before the saving: a request that is turned down writes no file.
std::string TestSession::folderToTest() {
    if (const QString why = unavailableReason(); !why.isEmpty()) {
        host_.dialogs.message(why.toStdString());
        return {};
    }
    // The paused program's class files and its console belong to the session.
    if (host_.debugger.isActive()) {
        host_.dialogs.message(std::string(kNoTestsWhileDebugging));
        return {};
    }
    DocumentController& document = host_.document();
    if (document.javaFileName.empty() || isUntitledDocument(document.javaFileName)) {
        host_.dialogs.message(std::string(kSaveBeforeTesting));
        return {};
    }
    const std::string folder = folderPart(document.javaFileName, kFlavour);
    // javac reads the sources from disk: the folder's open files are written first, as Compile
    // writes the program's.
    for (DocumentController* open : host_.documents())
        if (open->isModified() && !open->javaFileName.empty() &&
            !isUntitledDocument(open->javaFileName) &&
            folderPart(open->javaFileName, kFlavour) == folder)
            open->saveCurrentFile();
    return folder;
}

// Besides returning the classes, this replaces testFiles_ (bare names), javaFiles_ (full paths),
// folderClasses_ and readFolder_, and tells the class list which files hold tests. Files are taken
// in name order up to kMostFilesRead, and that limit also bounds what compileThen gives the
// compiler.
std::vector<TestClassFacts> TestSession::readFolder(const std::string& folder) {
    std::vector<TestClassFacts> classes;
    testFiles_.clear();
    javaFiles_.clear();
    const QDir dir(QFile::decodeName(QByteArray::fromStdString(folder)));
    const QStringList names =
        dir.entryList({QStringLiteral("*.java")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names.mid(0, kMostFilesRead)) {
        const QString path = dir.filePath(name);
        javaFiles_.push_back(QFile::encodeName(path).toStdString());
        // The path is already in javaFiles_, so a file that is too large or cannot be opened is
        // still compiled; only its classes go unlisted. A file of exactly 1048576 bytes is still
        // read.
        if (QFileInfo(path).size() > kLargestSourceRead)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const std::vector<TestClassFacts> inFile = classesOfSource(file.readAll().toStdString());
        if (std::any_of(inFile.begin(), inFile.end(), isTestClass))
            testFiles_.push_back(QFile::encodeName(name).toStdString());
        classes.insert(classes.end(), inFile.begin(), inFile.end());
    }
    folderClasses_ = classes;
    readFolder_ = folder;
    emit testFilesFound(folder, testFiles_);
    return classes;
}

// Runs as tabs change, so unlike folderToTest it shows no message and saves nothing: without a
// saved file or a usable JUnit it just returns.
void TestSession::prepareForCurrentFolder(bool filesChanged) {
    const std::string& file = host_.document().javaFileName;
    if (file.empty() || isUntitledDocument(file) || !unavailableReason().isEmpty())
        return;
    const std::string folder = folderPart(file, kFlavour);
    // Another tab of the folder read last needs no second reading of its files.
    if (folder == readFolder_ && !filesChanged)
        return;
    readFolder(folder);
    if (!testFiles_.empty() && !jdkFolder().isEmpty())
        runner_->prepare(jdkFolder(), QFile::decodeName(QByteArray::fromStdString(folder)));
}

void TestSession::test() {
    const std::string folder = folderToTest();
    if (folder.empty())
        return;
    const std::vector<TestClassFacts> classes = readFolder(folder);
    // The tab's own classes come from its text and the folder's from disk; the two agree because
    // folderToTest has just saved the tab if it was modified.
    const std::vector<TestClassFacts> own = classesOfSource(host_.document().editorText());
    const std::vector<std::string> selectors = selectorsForTest(own, classes);
    host_.showPane();
    if (selectors.empty()) {
        pane_.startRun({});
        pane_.finishRun({}, qs(noTestsReason(classes, {})));
        announceIn(host_.window, qs(noTestsReason(classes, {})));
        return;
    }
    runSelectors(selectors);
}

// The pane's rerun requests come straight here, so the checks and the saving are done again even
// when test has already done them. The selectors are copied into the next step, which runs after
// this call has returned.
void TestSession::runSelectors(const std::vector<std::string>& selectors) {
    const std::string folder = folderToTest();
    if (folder.empty() || selectors.empty())
        return;
    folder_ = folder;
    host_.showPane();
    compileThen([this, selectors] { startRun(selectors); }, true);
}

// next is held in afterCompile_ until compiled is called, and is dropped if the compile fails. A
// true newRun starts the pane afresh; debugging passes false, which changes only the status text.
void TestSession::compileThen(std::function<void()> next, bool newRun) {
    if (jdkFolder().isEmpty()) {
        host_.dialogs.message(std::string(kNoJavaForTests));
        return;
    }
    if (folderClasses_.empty() || javaFiles_.empty())
        readFolder(folder_);
    afterCompile_ = std::move(next);
    running_ = true;
    if (newRun)
        pane_.startRun(tr("Compiling the tests..."));
    else
        pane_.showStatus(tr("Compiling the tests..."));
    QStringList files;
    for (const std::string& path : javaFiles_)
        files << QFile::decodeName(QByteArray::fromStdString(path));
    compiler_->compile(jdkFolder(), QFile::decodeName(QByteArray::fromStdString(folder_)), files,
                       host_.java.toolchainState().xlintOn);
}

void TestSession::compiled(int exitCode, const QByteArray& errorOutput) {
    // Taken out of the member before it is called, so a next step that compiles again can store
    // its own without losing it here.
    std::function<void()> next = std::move(afterCompile_);
    afterCompile_ = nullptr;
    if (exitCode != 0) {
        running_ = false;
        // The messages go to the list as Compile's do: the same items, hints and marks.
        const QString messages = workFiles_.filePath(QStringLiteral("testerrs.txt"));
        guarded(host_.dialogs, [&] {
            writeFileBytes(QFile::encodeName(messages).toStdString(), errorOutput.toStdString());
            host_.java.loadCompileErrors(QFile::encodeName(messages).toStdString());
        });
        // Below zero, errorOutput itself is the reason shown: -1 gives its text, while 1 gives
        // kTestsDoNotCompile and leaves the details to the message list.
        const QString why = exitCode < 0 ? QString::fromUtf8(errorOutput) : qs(kTestsDoNotCompile);
        pane_.finishRun({}, why);
        announceIn(host_.window, why);
        return;
    }
    host_.messages.clear();
    if (next)
        next();
}

// Readies the pane and folder_ without starting the compiler or the runner, so results that then
// arrive find their frames and marks in this folder.
void TestSession::expectResultsOf(const std::string& folder) {
    folder_ = folder;
    running_ = true;
    pane_.startRun(tr("Running the tests..."));
}

void TestSession::startRun(const std::vector<std::string>& selectors) {
    running_ = true;
    pane_.startRun(tr("Running the tests..."));
    runner_->prepare(jdkFolder(), QFile::decodeName(QByteArray::fromStdString(folder_)));
    runner_->run(selectors);
}

// Searches the trace against folder_, so folder_ has to stay the run's own folder until its last
// result is shown.
std::optional<UserFrame> TestSession::frameOf(const std::string& trace) const {
    return firstUserFrame(trace, folder_, kFlavour,
                          [](const std::string& path) { return fileExists(path); });
}

void TestSession::showResult(const TestResult& result) {
    pane_.showResult(result, frameOf(result.trace));
}

void TestSession::showProblem(const Problem& problem) {
    pane_.showProblem(problem, frameOf(problem.trace));
}

// A nonempty reason is announced in place of the summary. The marks are redrawn after the pane is
// finished because they are made from its results, and runShown goes out last, when both are up to
// date.
void TestSession::runFinished(const RunCounts& counts, const QString& summary,
                              const QString& reason) {
    (void)counts;
    running_ = false;
    pane_.finishRun(summary, reason);
    markGutters();
    announceIn(host_.window,
               reason.isEmpty() ? qs(runFinishedAnnouncement(summary.toStdString())) : reason);
    emit runShown();
}

// Typing restarts the 300 ms timer, so the sources are parsed again only after a pause; with no
// results there is nothing to mark.
void TestSession::textChanged() {
    if (!pane_.results().empty())
        remark_->start();
}

// Joins the pane's results to the editors by class and method, as in "CalcTest#adds". The line
// comes from parsing the editor's present text, so a mark moves with its method. Only open files
// of folder_ are touched.
void TestSession::markGutters() {
    std::map<std::string, const TestResult*> byTest;
    for (const TestResult& result : pane_.results())
        if (!result.method.empty()) {
            // A parameterized test passes only when every one of its runs does.
            const std::string key = result.className + "#" + result.method;
            const auto known = byTest.find(key);
            // A pass never replaces an entry already there: Passed, Failed, Passed for one method
            // leaves Failed, and the method is marked as not passed.
            if (known == byTest.end() || result.status != TestStatus::Passed)
                byTest[key] = &result;
        }
    for (DocumentController* open : host_.documents()) {
        if (open->javaFileName.empty() || folderPart(open->javaFileName, kFlavour) != folder_)
            continue;
        std::map<int, bool> marks;
        std::map<int, std::string> words;
        for (const TestClassFacts& owner : classesOfSource(open->editorText()))
            for (const TestMethodFacts& method : owner.tests) {
                const auto found = byTest.find(owner.name + "#" + method.name);
                if (found == byTest.end())
                    continue;
                const TestResult& result = *found->second;
                // A skipped test neither passed nor failed: it gets no mark.
                if (result.status == TestStatus::Skipped)
                    continue;
                marks[method.line] = result.status == TestStatus::Passed;
                words[method.line] =
                    "test " + method.name + " " + std::string(statusWord(result.status));
            }
        // Called even when the maps are empty, which is how the mark of a renamed or deleted
        // method goes away.
        open->editor().setTestMarks(marks, words);
    }
}

// False leaves the key to ordinary debugging. Once a test is found the answer is true even if
// debugTest then refuses, since the user has been told why and the program must not start instead.
bool TestSession::debugTestAtCaret() {
    DocumentController& document = host_.document();
    if (document.javaFileName.empty() || !unavailableReason().isEmpty())
        return false;
    const int line =
        document.editor().fileLineAndColumnAt(document.editor().textCursor().position()).first + 1;
    const auto test = testMethodAtLine(document.editorText(), line);
    if (!test)
        return false;
    debugTest(*test);
    return true;
}

void TestSession::debugTest(const TestAt& test) {
    const std::string folder = folderToTest();
    if (folder.empty())
        return;
    folder_ = folder;
    // The counts of the run before come back when the session ends.
    const QString before = pane_.counts->text();
    compileThen(
        [this, test, before] {
            // No run of runner_ follows on this path to clear the flag, so it is cleared here;
            // left set, isBusy would stay true.
            running_ = false;
            pane_.showStatus(tr("Debugging %1...").arg(qs(methodSelector(test))));
            const auto launch = TestRunner::onceLaunch(
                QFile::decodeName(QByteArray::fromStdString(folder_)), {methodSelector(test)});
            if (!launch)
                return;
            OnceRun once{QFile::encodeName(launch->classPath).toStdString(),
                         launch->mainClass.toStdString(),
                         {}};
            for (const QString& argument : launch->arguments)
                once.arguments.push_back(QFile::encodeName(argument).toStdString());
            // A copy, so naming another file changes this launch alone. For the nested class
            // CalcTest$Adding the name is cut at the dollar sign and gives CalcTest.java; without
            // one, find returns npos and substr keeps the whole name.
            ToolchainState state = host_.java.toolchainState();
            // The run is planned for the test's own file, whatever tab is current.
            state.javaFileName = pathInFolder(
                folder_, test.className.substr(0, test.className.find('$')) + ".java", kFlavour);
            // state and once are captured by value because the plan is made only when the debugger
            // supplies a port.
            DebugSession::TestProgram program{
                folder_, methodSelector(test),
                [state, once](int port) { return planTestDebugRun(state, once, port); }};
            guarded(host_.dialogs, [&] { host_.debugger.debugTest(program); });
            pane_.showStatus(before);
        },
        false);
}
