#pragma once
// Test: the tests of the current tab's class, or of every test class of its folder, compiled as
// Compile compiles (the messages, hints and marks in the list), then run by the test runner
// waiting ahead, their results shown in the Tests pane, said to a screen reader at the end and
// marked in the gutter of each test method. A test can also be debugged alone. It reaches the
// window only through its Host.

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "test_classes.h"
#include "test_pane_rules.h"
#include "test_protocol.h"

class DebugSession;
class DocumentController;
class JavaCommands;
class QListWidget;
class QWidget;
class TestsPane;

namespace tovin {
class Dialogs;
class TestCompiler;
class TestRunner;
}  // namespace tovin

class TestSession : public QObject {
    Q_OBJECT
public:
    struct Host {
        /// The current tab's document.
        std::function<DocumentController&()> document;
        /// Every open tab's document: the tests' files are saved and marked there.
        std::function<std::vector<DocumentController*>()> documents;
        /// The Java system, the Xlint switch, the resident compiler and the message list.
        JavaCommands& java;
        QListWidget& messages;
        tovin::Dialogs& dialogs;
        /// Where the end of a run is announced.
        QWidget& window;
        /// Shows the file at path in its tab, opening it when needed; false when it cannot.
        std::function<bool(const std::string& path)> showFile;
        /// Brings the Tests pane's tab forward.
        std::function<void()> showPane;
        /// Runs one test under the debugger.
        DebugSession& debugger;
    };

    /// The most Java files of a folder read for its test classes; a larger folder is read up to
    /// here.
    static constexpr int kMostFilesRead = 500;

    TestSession(Host host, TestsPane& pane, QObject* parent);
    ~TestSession() override;

    /// Why Test cannot run on this machine, one sentence; empty when it can.
    static QString unavailableReason();

    /// Test (Ctrl+T): the current tab's tests when it is a test class, else the folder's.
    void test();
    /// Compiles the folder, then runs selectors; the pane shows why when nothing can run.
    void runSelectors(const std::vector<std::string>& selectors);
    /// Compiles the folder, then runs test under the debugger.
    void debugTest(const tovin::junit::TestAt& test);
    /// F5 on a test class's tab with the caret in a test method: debugs that test and returns
    /// true; false anywhere else.
    bool debugTestAtCaret();
    /// The current tab's folder has test classes: a runner waits ahead there. The folder read
    /// last is read again only when its files changed (filesChanged).
    void prepareForCurrentFolder(bool filesChanged);
    /// The runner's answers from now on are of a run in folder (Test says so itself; a test of
    /// the pane that plays the runner's part says it here).
    void expectResultsOf(const std::string& folder);
    /// Marks each test method of the open tabs of the last run's folder passed or not; a tab
    /// opened after the run gets its marks when it is shown.
    void markGutters();
    /// A tab's text changed: its marks go to its test methods as they are now, after a pause.
    void textChanged();
    /// The test classes (file names, "AccountTest.java") of the last folder read.
    const std::vector<std::string>& testFiles() const { return testFiles_; }

    tovin::TestRunner& runner() { return *runner_; }
    TestsPane& pane() { return pane_; }
    /// True from Test until the run's results are all shown.
    bool isBusy() const;

signals:
    /// A run has ended and its results are shown.
    void runShown();
    /// The folder read last has these test classes (file names).
    void testFilesFound(const std::string& folder, const std::vector<std::string>& files);

private:
    /// The current tab's folder, its open files saved, or empty after saying why there is none
    /// (no JUnit, a debug session running, no file).
    std::string folderToTest();
    /// Reads the folder's sources: their classes' facts, and which files hold test classes.
    std::vector<tovin::junit::TestClassFacts> readFolder(const std::string& folder);
    /// Compiles the folder, then next; a new run empties the pane first, a debugged test keeps
    /// the results shown.
    void compileThen(std::function<void()> next, bool newRun);
    void compiled(int exitCode, const QByteArray& errorOutput);
    void startRun(const std::vector<std::string>& selectors);
    void showResult(const tovin::junit::TestResult& result);
    void showProblem(const tovin::junit::Problem& problem);
    void runFinished(const tovin::junit::RunCounts& counts, const QString& summary,
                     const QString& reason);
    std::optional<tovin::junit::UserFrame> frameOf(const std::string& trace) const;
    QString jdkFolder() const;

    Host host_;
    TestsPane& pane_;
    tovin::TestRunner* runner_ = nullptr;
    tovin::TestCompiler* compiler_ = nullptr;
    /// Where a failed compile's messages are written for the list to read them, as Compile's.
    QTemporaryDir workFiles_;
    /// The folder being tested, and what comes after its compile.
    std::string folder_;
    std::function<void()> afterCompile_;
    bool running_ = false;
    /// Runs markGutters once typing pauses.
    QTimer* remark_ = nullptr;
    /// The folder's classes as last read.
    std::vector<tovin::junit::TestClassFacts> folderClasses_;
    std::vector<std::string> testFiles_;
    /// The folder testFiles_ and folderClasses_ were read from.
    std::string readFolder_;
    std::vector<std::string> javaFiles_;
};
