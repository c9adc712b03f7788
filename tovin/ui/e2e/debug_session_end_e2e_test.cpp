// A debug session through the real window with JDK 17, from its end to its refusals: Stop,
// a program that ends by itself, Debug and Compile and Run refused, the console coming
// forward, a helper that dies, the resident compiler's JVM taken over, a stranger's
// connection, and the compiles around a session.
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSlider>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <csignal>
#include <functional>
#include <map>

#include "../tests/tree_rows.h"
#include "accessibility.h"
#include "code_editor.h"
#include "debug_e2e_fixture.h"
#include "debug_e2e_programs.h"
#include "debug_pane.h"
#include "debug_session.h"
#include "debug_session_rules.h"
#include "debug_texts.h"
#include "java_commands.h"
#include "message_hints.h"
#include "messages.h"
#include "process_tree.h"
#include "reader_support.h"
#include "resident_compiler.h"
#include "toolchain_fixture.h"
#include "user_preferences.h"

using tovin::ConsoleWindow;
using tovin::console_test::whenConsoleShows;

namespace {

// Sessions are driven through the window's own buttons and menu items, and the outcome is read
// from the pane, the dialogs shown, the files written and the process list. Where debugWith is
// used, its callback runs at the stop, records what holds only during the pause, and then lets the
// program go on or ends the session; the expectations on those records follow once debugWith is
// back. Flags start at the value that fails, where a callback that never ran could otherwise pass
// unnoticed. The tests that look for processes read /proc or command lines, so they count on
// Linux.
TEST_F(DebugEndToEnd, stopEndsTheProgramAndLeavesNoJavaRunning) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    form->EditWin->toggleBreakpoint(kSumLine);
    std::vector<QString> atStop;
    const auto seen = debugWith({[&] {
        atStop = processesWith("jdwp");
        form->debugControls.StopDebuggingItem->trigger();
    }});
    ASSERT_EQ(seen.size(), 1u);
    // A process counts only if its command line names both this test's start folder and jdwp, so
    // JVMs being debugged elsewhere on the machine cannot keep the wait below going.
    const auto ours = [&] {
        std::vector<QString> found;
        for (const QString& line : processesWith(QString::fromStdString(startDir)))
            if (line.contains("jdwp"))
                found.push_back(line);
        return found;
    };
    bool sawIt = false;
    for (const QString& line : atStop)
        sawIt = sawIt || line.contains(QString::fromStdString(startDir));
    EXPECT_TRUE(sawIt) << "the debugged program was not found while stopped";
    QElapsedTimer clock;
    clock.start();
    // The program's process may outlive the Stop command by a moment, so its end is polled every
    // 50 ms for up to 10 seconds. qWait keeps the window's events running meanwhile.
    while (!ours().empty() && clock.elapsed() < 10000)
        QTest::qWait(50);
    EXPECT_TRUE(ours().empty()) << ours().front().toStdString();
    expectSessionOver();
}

TEST_F(DebugEndToEnd, debugRefusesBeforeACleanCompileAndForApplets) {
    startConfigured();
    write("Loop.java", kLoop);
    open("Loop.java");
    // A console that should never have opened is closed the moment it shows, so a broken
    // refusal fails here rather than waiting in the console's pause.
    bool consoleOpened = false;
    QTimer consoleWatch;
    QObject::connect(&consoleWatch, &QTimer::timeout, [&] {
        for (ConsoleWindow* console : form->findChildren<ConsoleWindow*>()) {
            if (console->isVisible()) {
                consoleOpened = true;
                console->close();
            }
        }
    });
    consoleWatch.start(20);
    form->debugControls.DebugButton->click();
    EXPECT_FALSE(consoleOpened);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string(tovin::msg::kMustCompile)});
    EXPECT_FALSE(form->debugger().isActive());
    EXPECT_TRUE(pane().isHidden());
    compile();
    ASSERT_TRUE(listItems().empty());
    // The source has just compiled without messages, so the missing compile can no longer be the
    // reason for a refusal. Only the applet flag is changed, and the box from the first click is
    // cleared so that the list holds the second answer alone.
    form->document().isApplet = true;
    dialogs.clearShown();
    form->debugControls.DebugButton->click();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Applets cannot be debugged. Debug works for applications with a main method."});
}

TEST_F(DebugEndToEnd, aProgramThatEndsNormallyIsNoFailureOfTheDebugger) {
    struct Case {
        const char* what;
        const char* name;
        const std::string* source;
        bool closeConsole;  // at the first stop, rather than Continue
    } cases[] = {{"a Continue to the end", "Loop", &kLoop, false},
                 {"System.exit(3)", "Quit", &kQuit, false},
                 {"the console closed while paused", "Loop", &kLoop, true}};
    startConfigured();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(compileProgram(c.name, *c.source));
        std::string statusAtRunDone = "(no run done box)";
        // The status is copied at the moment the box appears, since the pane may show something
        // else by the time debugWith returns.
        dialogs.onShown = [&](const tovin::ShownBox& box) {
            if (box.text == "run done")
                statusAtRunDone = pane().status->text().toStdString();
        };
        const auto seen = debugWith({[&] {
            if (!c.closeConsole) {
                form->debugControls.ContinueItem->trigger();
                return;
            }
            for (ConsoleWindow* console : form->findChildren<ConsoleWindow*>())
                console->close();
        }});
        // The handler holds a reference to statusAtRunDone, which lives for one pass of the loop.
        // Left in place, it would write to a dead string when a later box is shown.
        dialogs.onShown = nullptr;
        ASSERT_EQ(seen.size(), 1u);
        for (const std::string& text : dialogs.texts())
            EXPECT_NE(text, tovin::debug::kHelperEndedEarly);
        if (!c.closeConsole) {
            // Only the first line is compared, because the status may carry a second one, as when
            // the console waits for a key. With no line break, find gives npos and substr keeps
            // the whole text.
            EXPECT_EQ(statusAtRunDone.substr(0, statusAtRunDone.find('\n')),
                      tovin::debug::kProgramEnded);
        }
        expectSessionOver();
    }
}

TEST_F(DebugEndToEnd, compileAndRunAreRefusedWhileDebugging) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    const QString classFile = QString::fromStdString(path("Loop.class"));
    const QDateTime compiledAt = QFileInfo(classFile).lastModified();
    std::vector<std::string> refusals;
    int consoles = 0;
    const auto seen = debugWith({[&] {
        // The boxes shown up to now are dropped, and the new ones are copied before Continue,
        // because the end of the run shows boxes of its own. The list then holds just the two
        // refusals, in click order: Compile, then Run.
        dialogs.clearShown();
        form->CompileButton->click();
        form->RunButton->click();
        refusals = dialogs.texts();
        for (ConsoleWindow* console : form->findChildren<ConsoleWindow*>())
            consoles += console->isVisible() ? 1 : 0;
        form->debugControls.ContinueItem->trigger();
    }});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(refusals,
              (std::vector<std::string>{std::string(tovin::debug::kNoCompileWhileDebugging),
                                        std::string(tovin::debug::kNoRunWhileDebugging)}));
    EXPECT_EQ(consoles, 1) << "Run opened a second console";
    // An unchanged time on the class file shows that the click on Compile did not reach javac,
    // beyond the refusal being shown.
    EXPECT_EQ(QFileInfo(classFile).lastModified(), compiledAt);
    expectSessionOver();
}

TEST_F(DebugEndToEnd, theConsoleComesForwardWhenTheProgramRunsOnAfterContinue) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Ask", kAsk));
    // This starts as true and turns false only when the main window has really become the active
    // one. Without that the later check would prove nothing, as the console might have been in
    // front all along.
    bool consoleAtStop = true;
    bool consoleForward = false;
    const auto seen = debugWith({[&] {
        // The student is back in the main window, as after a stop.
        form->show();
        form->activateWindow();
        consoleAtStop = !becomes([this] { return QApplication::activeWindow() == form.get(); });
        form->debugControls.ContinueItem->trigger();
        // The program now waits for a line typed in the console.
        consoleForward = becomes(
            [] { return qobject_cast<ConsoleWindow*>(QApplication::activeWindow()) != nullptr; });
        // Nothing types the line the program is waiting for, so the session has to be ended from
        // here.
        form->debugger().stop();
    }});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(consoleAtStop);
    EXPECT_TRUE(consoleForward);
    expectSessionOver();
}

TEST_F(DebugEndToEnd, atTheEndTheWaitingConsoleComesForwardAndThePaneSaysWhereItIs) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    bool consoleInFront = false;
    std::string status;
    std::string said;  // the window's status line
    const auto connection = QObject::connect(&form->debugger(), &DebugSession::stopShown, [this] {
        // The zero timer puts Continue off until the stopShown signal has been delivered and
        // control is back in the event loop, so the session is not resumed from inside its own
        // report of the stop.
        QTimer::singleShot(0, [this] {
            // The student is back in the main window, as after a stop, and lets the program end.
            form->show();
            form->activateWindow();
            form->debugControls.ContinueItem->trigger();
        });
    });
    // This is set up before the click on Debug because the expectations right after that click
    // read what the callback stored. The key press at its end is what lets the console, and with
    // it the session, finish.
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        const std::string ended = std::string(tovin::debug::kProgramEnded) + "\n" +
                                  std::string(tovin::debug::kConsoleWaitsForKey);
        // The result of the wait is not used: the status is read either way and compared after the
        // session, so a failure prints the text that was really there.
        becomes([&] { return pane().status->text().toStdString() == ended; });
        status = pane().status->text().toStdString();
        said = form->readerSupport->announcer().lastSaid().toStdString();
        consoleInFront = becomes([&] { return QApplication::activeWindow() == &console; });
        EXPECT_TRUE(form->debugger().isActive()) << "the session ends only with the console";
        QTest::keyClick(&console, Qt::Key_Space);
    });
    form->debugControls.DebugButton->click();
    QObject::disconnect(connection);
    EXPECT_EQ(status, std::string(tovin::debug::kProgramEnded) + "\n" +
                          std::string(tovin::debug::kConsoleWaitsForKey));
    EXPECT_TRUE(consoleInFront) << "the console waiting for its key stays behind the window";
    EXPECT_EQ(said, std::string(tovin::debug::kProgramEnded) + " " +
                        std::string(tovin::debug::kConsoleWaitsForKey));
    expectSessionOver();
}

TEST_F(DebugEndToEnd, aHelperThatDiesDisablesTheStepsAtOnceAndSaysSoOnce) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    form->EditWin->toggleBreakpoint(kSumLine);
    bool stepsOff = false;
    bool menuOff = false;
    const auto seen = debugWith({[&] {
        const qint64 helper = form->debugger().helperProcessId();
        ASSERT_GT(helper, 0);
        ::kill(static_cast<pid_t>(helper), SIGKILL);
        // SIGKILL leaves the helper no chance to announce its end, so the window has to notice the
        // loss itself, and the button is polled until it does. The menu item and Step Over are
        // then read without another wait: they must go off together with Continue.
        stepsOff = becomes([this] { return !pane().continueButton->isEnabled(); });
        menuOff =
            !form->debugControls.ContinueItem->isEnabled() && !pane().stepOverButton->isEnabled();
        form->debugger().stop();
    }});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(stepsOff) << "Continue stayed on after the helper died";
    EXPECT_TRUE(menuOff);
    const std::vector<std::string> texts = dialogs.texts();
    // The callback also calls stop() after the helper has died, so the session has two occasions
    // to report its end. Exactly one message may come of them.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(tovin::debug::kHelperEndedEarly)),
              1);
    expectSessionOver();
}

// The JVMs among this process's descendants, but for one making the helpers' class-data
// archive (once per user and Java system, whenever the first helper is up).
std::vector<qint64> javaProcessesInTree() {
    std::vector<qint64> found;
    for (const qint64 pid : tovin::processTreeOf(QCoreApplication::applicationPid())) {
        QFile file(QString("/proc/%1/cmdline").arg(pid));
        const QByteArray cmdline = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // The exe link gives the real program, so a shell whose arguments merely mention java is
        // not counted, nor is javac. A process that ends during the scan has no readable link,
        // gives an empty target and is left out.
        if (QFileInfo(QString("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith("/java") &&
            !cmdline.contains("DumpLoadedClassList") && !cmdline.contains("Xshare:dump"))
            found.push_back(pid);
    }
    return found;
}

// One JVM waits for Debug, not two: after a clean compile no spare helper starts; Debug takes
// the resident compiler's JVM as its helper, no new resident compiler runs while the session
// does (only the helper and the student's program), and one is up after it.
TEST_F(DebugEndToEnd, debugTakesTheResidentCompilersJvmAndANewOneComesUpAfterTheSession) {
    startConfigured();
    tovin::ResidentCompiler& resident = *form->java().residentCompiler();
    ASSERT_TRUE(becomes([&] { return resident.isReady(); }));
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    const qint64 residentJvm = resident.processId();
    ASSERT_NE(residentJvm, 0);
    // That something does not start cannot be polled for, so the test allows a fixed time in which
    // a spare helper could have appeared.
    QTest::qWait(300);
    EXPECT_EQ(form->debugger().sparePort(), 0) << "a second JVM waits beside the resident one";
    form->EditWin->toggleBreakpoint(kSumLine);
    qint64 helperJvm = 0;
    std::size_t jvmsWhilePaused = 0;
    bool residentRanWhilePaused = true;
    const auto seen = debugWith({[&] {
        helperJvm = form->debugger().helperProcessId();
        // Longer than a resident compiler once took to come back beside the session.
        QTest::qWait(2500);
        jvmsWhilePaused = javaProcessesInTree().size();
        // Both conditions are needed: a process id of 0 alone would also fit a resident compiler
        // that was merely stopped, while isLent says that its JVM was handed over.
        residentRanWhilePaused = resident.processId() != 0 || !resident.isLent();
        form->debugControls.ContinueItem->trigger();
    }});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].stopLine, kSumLine);
    EXPECT_EQ(helperJvm, residentJvm) << "the session started a JVM of its own";
    EXPECT_EQ(jvmsWhilePaused, 2u) << "the helper and the program should be the only JVMs";
    EXPECT_FALSE(residentRanWhilePaused) << "a resident compiler ran during the session";
    expectSessionOver();
    EXPECT_TRUE(eventually([&] { return resident.isReady(); })) << "no resident compiler after";
    EXPECT_NE(resident.processId(), residentJvm);
    EXPECT_FALSE(resident.isLent());
    EXPECT_EQ(javaProcessesInTree().size(), 1u) << "only the resident compiler after the session";
    EXPECT_EQ(form->debugger().sparePort(), 0);
}

TEST_F(DebugEndToEnd, aStrangersConnectionIsReportedInThePaneOnce) {
    startConfigured();
    // Without a resident compiler to take over, a spare helper listens ahead of Debug, where
    // strangers can find it long before the program connects.
    form->java().residentCompiler()->stop();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    ASSERT_TRUE(becomes([this] { return form->debugger().sparePort() > 0; }));
    // Two connections from processes outside Tovin's tree (orphans, so their parent is not
    // this process), each saying when it is connected.
    const int port = form->debugger().sparePort();
    for (const char* name : {"first", "second"}) {
        const std::string flag = path(std::string("connected-") + name);
        // The inner bash goes to the background and the outer one exits at once, which makes the
        // inner an orphan. It opens the connection through bash's own /dev/tcp, then creates the
        // flag file, then sleeps so that the connection stays open while Debug starts.
        const QString script =
            QString("bash -c 'exec 3<>/dev/tcp/127.0.0.1/%1; : > %2; sleep 20' &")
                .arg(port)
                .arg(QString::fromStdString(flag));
        ASSERT_EQ(QProcess::execute("bash", {"-c", script}), 0);
        ASSERT_TRUE(becomes([&] { return QFile::exists(QString::fromStdString(flag)); })) << name;
    }
    std::string status;
    const auto seen = debugWith({[&] {
        status = pane().status->text().toStdString();
        form->debugControls.ContinueItem->trigger();
    }});
    ASSERT_EQ(seen.size(), 1u) << ::testing::PrintToString(dialogs.texts());
    const std::string note(tovin::debug::kStrangerTurnedAway);
    // The second search starts one character after the first hit, so it finds only a repeat of the
    // note: two strangers, one note. The status must still begin with the stop itself, with the
    // note added behind it.
    const auto at = status.find(note);
    ASSERT_NE(at, std::string::npos) << status;
    EXPECT_EQ(status.find(note, at + 1), std::string::npos) << status;
    EXPECT_EQ(status.find("Stopped at line"), 0u) << status;
}

TEST_F(DebugEndToEnd, everyCompileKeepsTheLocalVariablesAndStaysQuiet) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    EXPECT_EQ(read("comperrs.txt"), "");
    QProcess javap;
    // By default javac writes line numbers but no local variable table, and without that table a
    // debugger cannot name the locals. javap -l prints the tables of the class file, which shows
    // whether Compile asked for it.
    javap.start(QString::fromStdString(kJdk + "bin/javap"),
                {"-l", "-classpath", QString::fromStdString(startDir), "Loop"});
    ASSERT_TRUE(javap.waitForFinished(60000));
    const QString listing = QString::fromUtf8(javap.readAllStandardOutput());
    EXPECT_TRUE(listing.contains("LocalVariableTable")) << listing.toStdString();
    // The spaces on both sides make this match the variable's own column in the table and not a
    // longer name containing sum.
    EXPECT_TRUE(listing.contains(" sum ")) << listing.toStdString();
}

}  // namespace
