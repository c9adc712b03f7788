#pragma once
// One debugging session: the helper started, the program run in the console as Run runs it but
// under the debugger, the helper's stops shown in the editor and the debug pane, and the
// student's steps sent back. It reaches the window only through its Host.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "debug_protocol.h"
#include "debug_stop_reader.h"
#include "debug_values.h"
#include "step_history.h"
#include "toolchain.h"
#include "value_origins.h"

class CodeEditor;
class DebugPane;
class DocumentController;
class JavaCommands;
class MessageHints;
class QEventLoop;
class QListWidget;
class QMainWindow;
class QTimer;

namespace tovin {
class DebugHelper;
class Dialogs;
}  // namespace tovin

class DebugSession : public QObject {
    Q_OBJECT
public:
    struct Host {
        /// The current file: its name, kind and text.
        std::function<DocumentController&()> document;
        /// The message list and its hints, where an uncaught exception is listed.
        QListWidget& messages;
        MessageHints& hints;
        /// The Java system, the run rule and the run's error file.
        JavaCommands& java;
        tovin::Dialogs& dialogs;
        /// The window that holds the pane and waits for the program.
        QMainWindow& window;
        /// The current tab's editor.
        std::function<CodeEditor&()> editor;
        /// Every open tab's document: the dots of all the program's files reach the helper.
        std::function<std::vector<DocumentController*>()> documents;
        /// Shows the file at path in its tab, opening it when needed; false when it cannot.
        std::function<bool(const std::string& path)> showFile;
    };

    DebugSession(Host host, QObject* parent);
    ~DebugSession() override;

    /// Debug (F5): starts a session, or continues one that is stopped. Returns when the program
    /// has ended, as Run does.
    void debug();
    /// A test to debug in place of a program's main: its folder, where the session first stops
    /// when no breakpoint is set ("AccountTest#testDeposit", the test's first line), and the run.
    struct TestProgram {
        std::string folder;
        std::string stopAt;
        std::function<tovin::Checked<tovin::RunPlan>(int port)> plan;
    };
    /// Debugs test as Debug debugs a program, the test's class compiled already. Returns when
    /// it has ended.
    void debugTest(const TestProgram& test);
    /// Asked first when Debug would start a session: true when it started one itself (the test
    /// the caret is in).
    void setDebugChooser(std::function<bool()> chooser) { chooser_ = std::move(chooser); }
    void resume();
    void stepOver();
    void stepInto();
    void stepOut();
    /// Ends the program and the session.
    void stop();
    /// Follows the dots of a tab's editor: those of the tab a session runs in reach the helper
    /// as they are set or cleared.
    void watchEditor(CodeEditor& editor);

    bool isActive() const { return active_; }
    /// True, after saying why, while the session runs: the paused program's class files and
    /// its console belong to the session.
    bool refuses(std::string_view why);
    /// Stopped at the latest step, so that the program can be moved on.
    bool isStopped() const { return stopped_; }
    DebugPane& pane() { return *pane_; }
    /// The session's helper process, 0 when none runs (for tests that make it die).
    qint64 helperProcessId() const;
    /// The port the helper started ahead listens on, 0 when none does yet (for tests).
    int sparePort() const { return spare_ ? sparePort_ : 0; }
    const tovin::debug::StepHistory& history() const { return history_; }
    /// The memory of the step on screen (the latest stop's, or the step looked back at as it
    /// was recorded); empty while the program runs or no session is.
    const tovin::debug::MemorySnapshot& shownMemory() const { return shownMemory_; }

signals:
    /// A session started or ended, the program stopped or went on.
    void stateChanged();
    /// A stop has been shown in full: the stop line, the variables and the call stack.
    void stopShown();
    /// The memory of the step now on screen: at each stop (latest true) and each step looked
    /// back at (latest false while an earlier one is shown). Only the latest's objects are
    /// still there in the paused program.
    void memoryShown(const tovin::debug::MemorySnapshot& memory, bool latest);
    /// The program runs on or the session ended: no memory is on screen.
    void memoryCleared();

private:
    /// The current tab's document.
    DocumentController& document() const;
    /// The open tabs of the session program's folder.
    std::vector<DocumentController*> sessionDocuments() const;
    /// The open tab of a file of the session's folder, by its name ("Dog.java"), or nullptr.
    DocumentController* documentOf(const std::string& fileName) const;
    std::string pathInSession(const std::string& fileName) const;
    /// Makes editor read-only for the session, to be made writable again at its end.
    void freeze(CodeEditor& editor);
    /// Shades line of a file of the program in its tab, opening the file when it is not open
    /// yet; false for a file that is not the student's.
    bool showLineOf(const std::string& fileName, int line);
    void clearStopLine();
    bool startHelper();
    /// Starts a helper ahead for the next Debug, when none waits for this Java system: its JVM
    /// and the debug interface are then loaded before the student presses Debug.
    void prepareSpare();
    /// The helper started ahead, when it still runs for this Java system (it may not listen yet).
    std::unique_ptr<tovin::DebugHelper> takeSpare(const QString& jdk);
    void runProgram(int port);
    void finish();
    void send(std::string_view word);
    /// Tells the helper the breakpoints set or cleared since it was last told.
    void syncBreakpoints();
    /// Moves the dot of a breakpoint the helper placed on a later line, with a note.
    void placeDot(const tovin::debug::BreakpointPlaced& placed);
    /// The program has ended (or was ended): the session waits for its console to close.
    void programEnded();
    /// Brings the program's console forward when it still runs after a step or Continue.
    void raiseConsoleIfRunning();
    /// Brings every shown console of the window forward; false when none shows.
    bool raiseConsole();
    /// The pane's status line, with the session's lasting note under it.
    void showStatus(std::string_view text);
    void onMessage(const tovin::debug::Message& message);
    void onHelperEnded();
    /// Shows a whole stop: the stop line, its variables with the last step's changes, the call
    /// stack, the status and the step counter; an uncaught exception also in the message list.
    void showStop(const tovin::debug::StopRead& read);
    void showStep(std::size_t index);
    /// Shows memory as the step on screen's: its returned value above the variables, and the
    /// memory to whoever draws it.
    /// Shows memory as the step at index of the history (the latest or one looked back at),
    /// what changed seen against before, the step before it (nullptr at the first).
    void showMemory(const tovin::debug::MemorySnapshot& memory, std::size_t index,
                    const tovin::debug::MemorySnapshot* before);
    /// The history's steps as "where did this come from" reads them.
    tovin::debug::StepList recordedSteps() const;
    void clearMemory();
    void chooseFrame(int index);
    /// Asks the paused program for the insides of object ref, opened by the student.
    void fetchInsides(std::int64_t ref);
    void showException(const tovin::debug::StopSnapshot& stop,
                       const tovin::debug::ExceptionThrown& exception);

    Host host_;
    std::function<bool()> chooser_;
    /// The test the session debugs instead of the program's main, set by debugTest alone.
    std::optional<TestProgram> test_;
    /// The folder of the program the running session debugs; empty between sessions.
    std::string sessionFolder_;
    /// The editor that shows the stop line now.
    QPointer<CodeEditor> stopEditor_;
    /// The editors the session made read-only.
    std::vector<QPointer<CodeEditor>> frozen_;
    DebugPane* pane_ = nullptr;
    std::unique_ptr<tovin::DebugHelper> helper_;
    /// A helper started ahead, listening on sparePort_ with sparePort_ > 0, for spareJdk_.
    std::unique_ptr<tovin::DebugHelper> spare_;
    int sparePort_ = 0;
    QString spareJdk_;
    bool active_ = false;
    bool stopped_ = false;
    /// Stop ended the session on purpose: the helper's end is no surprise.
    bool stopping_ = false;
    /// The helper said the program ended: its own end that follows is the normal one.
    bool programEnded_ = false;
    /// The session's console waits for a key at the program's end (a console program's does).
    bool consolePausesAtEnd_ = false;
    /// A stranger's connection was turned away this session; the pane says so under its status.
    bool strangerTurnedAway_ = false;
    /// The breakpoint lines the helper was told of this session, by file name (by
    /// syncBreakpoints alone).
    std::map<std::string, std::set<int>> toldBreakpoints_;
    /// The notes on breakpoints this session, shown above the text, and the note that was
    /// there before the session (put back at its end).
    std::map<CodeEditor*, QStringList> breakpointNotes_;
    std::map<CodeEditor*, QString> noteBefore_;
    /// Started by a step or Continue; when it fires with the program still running, the
    /// console comes forward.
    QTimer* consoleForward_ = nullptr;

    // Waiting for the helper to listen.
    QEventLoop* waitingForPort_ = nullptr;
    int port_ = 0;
    std::string startErrorCode_;
    std::string startErrorText_;

    /// Puts the stops and a frame's variables together from the helper's messages.
    tovin::debug::StopReader reader_;

    tovin::debug::StepHistory history_;
    /// The latest stop's frames and frame-0 variables in full, for what the next step changes.
    tovin::debug::FrameIdentity lastFrame_;
    tovin::debug::ValueTree lastValues_;
    std::vector<tovin::debug::Frame> latestFrames_;
    /// The latest stop's memory in full, and the memory of the step on screen.
    tovin::debug::MemorySnapshot latestMemory_;
    tovin::debug::MemorySnapshot shownMemory_;
    /// The latest stop's status line, shown again when the student returns from looking back.
    std::string latestStatus_;
    /// The row of latestFrames_ whose variables the pane shows.
    int chosenFrame_ = 0;
    /// The pane shows the latest stop (not an earlier step looked back at), whose objects the
    /// paused program still holds.
    bool showingLatest_ = false;
};
