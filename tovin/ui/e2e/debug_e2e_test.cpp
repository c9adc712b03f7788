// Debugging through the real window with JDK 17: a breakpoint's stop with its values, the
// steps, looking back, an uncaught exception, Stop, and the refusals, as a student meets them.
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
#include "debug_pane.h"
#include "debug_session.h"
#include "debug_session_rules.h"
#include "debug_texts.h"
#include "java_commands.h"
#include "message_hints.h"
#include "messages.h"
#include "../tests/tree_rows.h"
#include "debug_e2e_fixture.h"
#include "reader_support.h"
#include "resident_compiler.h"
#include "toolchain_fixture.h"
#include "user_preferences.h"

using tovin::ConsoleWindow;
using tovin::console_test::whenConsoleShows;

namespace {

// Line numbers below are the file's own, from 1.
const std::string kLoop =
    "public class Loop {\n"
    "    static int twice(int x) {\n"
    "        int y = x * 2;\n"  // 3
    "        return y;\n"
    "    }\n"
    "    public static void main(String[] args) {\n"
    "        int[] numbers = {3, 1, 4, 1, 5};\n"  // 7
    "        int sum = 0;\n"
    "        for (int i = 0; i < numbers.length; i++) {\n"  // 9
    "            sum += numbers[i];\n"                      // 10
    "        }\n"
    "        int doubled = twice(sum);\n"  // 12
    "        System.out.println(sum + \" \" + doubled);\n"
    "    }\n"
    "}\n";
constexpr int kTwiceLine = 3;
constexpr int kForLine = 9;
constexpr int kSumLine = 10;
constexpr int kCallLine = 12;

const std::string kBoom =
    "public class Boom {\n"
    "    static int pick(int[] data, int index) {\n"
    "        return data[index];\n"  // 3
    "    }\n"
    "    public static void main(String[] args) {\n"
    "        int[] data = {1, 2, 3};\n"  // 6
    "        System.out.println(pick(data, 3));\n"
    "    }\n"
    "}\n";

// Lines 4, 5 and 9 hold no code, nor does the class's own line; 12 ends the file's code.
const std::string kGaps =
    "public class Gaps {\n"                        // 1
    "    public static void main(String[] args) {\n"
    "        int a = 1;\n"                             // 3
    "\n"                                              // 4
    "        // count up\n"                            // 5
    "        a++;\n"                                   // 6
    "        if (a > 1) {\n"
    "            a += 10;\n"
    "        }\n"                                      // 9
    "        System.out.println(a);\n"                 // 10
    "    }\n"
    "}\n";                                            // 12

const std::string kQuit =
    "public class Quit {\n"
    "    public static void main(String[] args) {\n"
    "        System.out.println(\"bye\");\n"
    "        System.exit(3);\n"
    "    }\n"
    "}\n";

const std::string kAsk =
    "import java.util.Scanner;\n"
    "public class Ask {\n"
    "    public static void main(String[] args) {\n"
    "        Scanner in = new Scanner(System.in);\n"
    "        System.out.println(\"Your name? \" + in.nextLine());\n"
    "    }\n"
    "}\n";

// A student's program with a Scanner, a linked list of five nodes and a null name.
const std::string kNodes =
    "import java.util.Scanner;\n"
    "public class Nodes {\n"
    "    static class Node {\n"
    "        int value; Node next;\n"
    "        Node(int value, Node next) { this.value = value; this.next = next; }\n"
    "    }\n"
    "    static String name;\n"
    "    public static void main(String[] args) {\n"
    "        Scanner in = new Scanner(\"3 4\");\n"  // 9
    "        int[] counts = {1, 2, 3};\n"
    "        Node head = new Node(1, new Node(2, new Node(3,\n"
    "                new Node(4, new Node(5, null)))));\n"
    "        int first = in.nextInt();\n"  // 13
    "        counts[0] = first;\n"        // 14
    "        System.out.println(first + name.length());\n"  // 15
    "    }\n"
    "}\n";
constexpr int kReadLine = 13;
constexpr int kNpeLine = 15;

// A program of two files: Main makes a Dog and calls its method.
const std::string kMainOfDog =
    "public class Main {\n"
    "    public static void main(String[] args) {\n"
    "        Dog rex = new Dog();\n"    // 3
    "        rex.bark(2);\n"            // 4
    "        System.out.println(\"done \" + rex.barks);\n"
    "    }\n"
    "}\n";

TEST_F(DebugEndToEnd, aBreakpointStopsWithItsValuesAndTheStepsFollowTheProgram) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    form->EditWin->toggleBreakpoint(kSumLine);
    form->EditWin->toggleBreakpoint(kCallLine);
    const auto seen = debugWith({
        [this] { form->debugControls.StepOverItem->trigger(); },
        [this] { form->debugControls.StepOverItem->trigger(); },
        [this] { form->debugControls.StepOverItem->trigger(); },
        [this] { form->debugControls.ContinueItem->trigger(); },
    });
    ASSERT_GE(seen.size(), 4u);
    struct Expected {
        int line;
        const char* i;
        const char* sum;
        bool sumChanged;
    };
    const Expected expected[] = {{kSumLine, "0", "0", false},
                                 {kForLine, "0", "3", true},
                                 {kSumLine, "1", "3", false},
                                 {kForLine, "1", "4", true}};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(seen[k].stopLine, expected[k].line) << "stop " << k;
        EXPECT_EQ(seen[k].values.at("i"), expected[k].i) << "stop " << k;
        EXPECT_EQ(seen[k].values.at("sum"), expected[k].sum) << "stop " << k;
        EXPECT_EQ(seen[k].changed.at("sum"), expected[k].sumChanged) << "stop " << k;
        EXPECT_TRUE(seen[k].readOnly) << "stop " << k;
    }
    EXPECT_EQ(seen[0].status, "Stopped at line 10");
    EXPECT_EQ(seen[0].frames, std::vector<std::string>{"main (Loop.java:10)"});
    EXPECT_NE(seen[0].values.at("numbers").find('3'), std::string::npos);
    expectSessionOver();
}

TEST_F(DebugEndToEnd, stepIntoEntersTheStudentsMethodAndStepOutReturns) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    form->EditWin->toggleBreakpoint(kCallLine);
    const auto seen = debugWith({
        [this] { form->debugControls.StepIntoItem->trigger(); },
        [this] { form->debugControls.StepOutItem->trigger(); },
        [this] { form->debugControls.ContinueItem->trigger(); },
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].stopLine, kCallLine);
    EXPECT_EQ(seen[1].stopLine, kTwiceLine);
    EXPECT_EQ(seen[1].values.at("x"), "14");
    EXPECT_EQ(seen[1].frames,
              (std::vector<std::string>{"twice (Loop.java:3)", "main (Loop.java:12)"}));
    EXPECT_EQ(seen[2].stopLine, kCallLine);
    EXPECT_EQ(seen[2].frames.size(), 1u);
    expectSessionOver();
}

TEST_F(DebugEndToEnd, aStepOutSaysWhatTheMethodReturnedAndEachStepHandsOnItsMemory) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    form->EditWin->toggleBreakpoint(kCallLine);
    // What the memory signals said: innermost method and whether it was the latest stop.
    std::vector<std::string> shown;
    int cleared = 0;
    const auto onShown = QObject::connect(
        &form->debugger(), &DebugSession::memoryShown,
        [&](const tovin::debug::MemorySnapshot& memory, bool latest) {
            shown.push_back((memory.frames.empty() ? "" : memory.frames.front().method) +
                            (latest ? " latest" : " earlier"));
        });
    const auto onCleared = QObject::connect(&form->debugger(), &DebugSession::memoryCleared,
                                            [&] { ++cleared; });
    Seen backInside, backAfter;
    std::size_t numbersInArray = 0;
    const auto seen = debugWith({
        [this] { form->debugControls.StepIntoItem->trigger(); },
        [this] { form->debugControls.StepOutItem->trigger(); },
        [&] {
            pane().lookBack->setValue(1);
            backInside = look();
            pane().lookBack->setValue(2);
            backAfter = look();
            const auto& memory = form->debugger().shownMemory();
            for (const auto& object : memory.objects)
                if (object.type == "int[]")
                    numbersInArray = static_cast<std::size_t>(object.length);
            form->debugControls.ContinueItem->trigger();
        },
    });
    QObject::disconnect(onShown);
    QObject::disconnect(onCleared);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].returned, "") << "a breakpoint's stop ends no call";
    EXPECT_EQ(seen[1].returned, "") << "Step Into ends no call";
    EXPECT_EQ(seen[2].stopLine, kCallLine);
    EXPECT_EQ(seen[2].returned, "twice returned 28");
    EXPECT_EQ(backInside.returned, "") << "the step looked back at had none";
    EXPECT_EQ(backAfter.returned, "twice returned 28");
    EXPECT_EQ(numbersInArray, 5u);
    EXPECT_EQ(shown, (std::vector<std::string>{"main latest", "twice latest", "main latest",
                                               "twice earlier", "main latest"}));
    EXPECT_GE(cleared, 3) << "each step and the session's end clear the memory shown";
    EXPECT_TRUE(form->debugger().shownMemory().frames.empty());
    expectSessionOver();
}

TEST_F(DebugEndToEnd, lookingBackShowsAnEarlierStepAndAStepReturnsToTheLatest) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    form->EditWin->toggleBreakpoint(kSumLine);
    Seen back;
    std::string lookingBack, counter;
    bool stepsEnabledWhileBack = false;
    const auto seen = debugWith({
        [this] { form->debugControls.StepOverItem->trigger(); },
        [this] { form->debugControls.StepOverItem->trigger(); },
        [&] {
            pane().lookBack->setValue(0);
            back = look();
            lookingBack = pane().lookingBack->text().toStdString();
            counter = pane().stepCounter->text().toStdString();
            stepsEnabledWhileBack = form->debugControls.StepOverItem->isEnabled();
            form->debugControls.StepOverItem->trigger();
        },
    });
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(back.stopLine, kSumLine);
    EXPECT_EQ(back.values.at("i"), "0");
    EXPECT_EQ(back.values.at("sum"), "0");
    EXPECT_EQ(counter, "Step 1 of 3");
    EXPECT_EQ(lookingBack, "Looking back: the program is at step 3");
    EXPECT_EQ(back.status, "Step 1 of 3: stopped at line 10");
    EXPECT_TRUE(stepsEnabledWhileBack);
    // The step went on from the latest stop (line 10, i 1), not from the one looked at.
    EXPECT_EQ(seen[3].stopLine, kForLine);
    EXPECT_EQ(seen[3].values.at("sum"), "4");
    EXPECT_EQ(pane().stepCounter->text().toStdString(), "");
    expectSessionOver();
}

TEST_F(DebugEndToEnd, anUncaughtExceptionStopsAtItsLineWithItsHint) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Boom", kBoom));
    const auto seen = debugWith({
        [this] { form->debugControls.ContinueItem->trigger(); },
        [this] { form->debugControls.ContinueItem->trigger(); },
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].stopLine, 6) << "no breakpoint: the stop at main's first line";
    EXPECT_EQ(seen[1].stopLine, 3);
    EXPECT_EQ(seen[1].status,
              "Stopped: java.lang.ArrayIndexOutOfBoundsException at line 3\n"
              "Index 3 out of bounds for length 3");
    bool hint = false;
    for (int row = 0; row < form->errorListBox->count(); ++row)
        hint = hint || form->errorListBox->item(row)->data(MessageHints::kHintLineRole).isValid();
    EXPECT_TRUE(hint);
    expectSessionOver();
}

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
    while (!ours().empty() && clock.elapsed() < 10000)
        QTest::qWait(50);
    EXPECT_TRUE(ours().empty()) << ours().front().toStdString();
    expectSessionOver();
}

TEST_F(DebugEndToEnd, aStudentsProgramShowsTheScannerByValueOpensDeepNodesAndKeepsRowsOpen) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Nodes", kNodes));
    form->EditWin->toggleBreakpoint(kReadLine);
    std::string scanner, scannerType, fifth, notRecorded, backStatus;
    bool scannerChanged = true, countsOpen = false, backHeaderAgrees = false;
    const auto seen = debugWith({
        [&] {
            row({"counts"})->setExpanded(true);
            // head, next, next, next: the fourth node lies beyond the recorded depth.
            for (const auto& path : std::vector<std::vector<QString>>{
                     {"head"}, {"head", "next"}, {"head", "next", "next"},
                     {"head", "next", "next", "next"}})
                row(path)->setExpanded(true);
            EXPECT_TRUE(eventually([&] {
                return row({"head", "next", "next", "next", "next", "value"}) != nullptr;
            }));
            if (QTreeWidgetItem* value = row({"head", "next", "next", "next", "next", "value"}))
                fifth = value->text(1).toStdString();
            form->debugControls.StepOverItem->trigger();
        },
        [&] {
            scanner = row({"in"})->text(1).toStdString();
            scannerType = row({"in"})->text(2).toStdString();
            scannerChanged = row({"in"})->data(0, DebugPane::kChangedRole).toBool();
            countsOpen = row({"counts"})->isExpanded();
            // Back at the first step: the step kept three levels, the third node's insides
            // were not recorded.
            pane().lookBack->setValue(0);
            backStatus = pane().status->text().toStdString();
            backHeaderAgrees = backStatus.rfind(pane().stepCounter->text().toStdString(), 0) == 0;
            if (QTreeWidgetItem* deep = row({"head", "next", "next"}))
                if (deep->childCount() == 1)
                    notRecorded = deep->child(0)->text(0).toStdString();
            form->debugControls.ContinueItem->trigger();
        },
        [&] {
            // Continued while looking back: the latest stop opens the deep rows again and
            // fetches them from the paused program.
            EXPECT_TRUE(eventually([&] {
                return row({"head", "next", "next", "next", "next", "value"}) != nullptr;
            })) << "the fourth node was not fetched again";
            form->debugControls.ContinueItem->trigger();
        },
    });
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(fifth, "5");
    EXPECT_EQ(scannerType, "Scanner");
    EXPECT_EQ(scanner.rfind("Scanner[delimiters=", 0), 0u) << scanner;
    EXPECT_FALSE(scannerChanged) << "reading moved the Scanner on inside, nothing the student set";
    EXPECT_TRUE(countsOpen);
    EXPECT_EQ(backStatus, "Step 1 of 2: stopped at line 13");
    EXPECT_TRUE(backHeaderAgrees);
    EXPECT_EQ(notRecorded, std::string(tovin::debug::kNotRecorded));
    const char* const npe =
        "Cannot invoke \"String.length()\" because \"Nodes.name\" is null";
    EXPECT_EQ(seen[2].stopLine, kNpeLine);
    EXPECT_EQ(seen[2].status,
              "Stopped: java.lang.NullPointerException at line 15\n" + std::string(npe));
    EXPECT_EQ(seen[2].values.at("Nodes.name"), "null");
    bool hintNamesIt = false;
    for (int i = 0; i < form->errorListBox->count(); ++i)
        hintNamesIt = hintNamesIt || form->errorListBox->item(i)->text().contains("'Nodes.name'");
    EXPECT_TRUE(hintNamesIt) << "the hint names what was null";
    expectSessionOver();
}

TEST_F(DebugEndToEnd, aPaneTheStudentKeepsStaysAfterTheSession) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    const auto seen = debugWith({[&] {
        pane().keepOpen->click();
        form->debugControls.ContinueItem->trigger();
    }});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(pane().isHidden());
    EXPECT_EQ(pane().status->text(), "Not debugging");
    EXPECT_TRUE(tovin::readPreference(DebugPane::kKeepOpenKey, false));
    pane().keepOpen->click();
    EXPECT_FALSE(tovin::readPreference(DebugPane::kKeepOpenKey, true));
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
    form->document().isApplet = true;
    dialogs.clearShown();
    form->debugControls.DebugButton->click();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Applets cannot be debugged. Debug works for applications with a main method."});
}

TEST_F(DebugEndToEnd, dotsSetOrClearedWhilePausedTakeEffectAtOnce) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    form->EditWin->toggleBreakpoint(kSumLine);
    const auto seen = debugWith({
        [this] {
            form->EditWin->toggleBreakpoint(kSumLine);
            form->EditWin->toggleBreakpoint(kCallLine);
            form->debugControls.ContinueItem->trigger();
        },
        [this] { form->debugControls.ContinueItem->trigger(); },
    });
    ASSERT_EQ(seen.size(), 2u) << "the program stopped again at the dot taken away";
    EXPECT_EQ(seen[0].stopLine, kSumLine);
    EXPECT_EQ(seen[1].stopLine, kCallLine) << "the dot set while paused was not reached";
    expectSessionOver();
}

TEST_F(DebugEndToEnd, aDotOnALineWithoutCodeMovesToTheNextCodeLineWithANote) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Gaps", kGaps));
    for (int line : {1, 4, 9, 12})
        form->EditWin->toggleBreakpoint(line);
    std::vector<std::vector<int>> dots;
    std::string note;
    const auto seen = debugWith({
        [&] {
            dots.push_back(form->EditWin->breakpointLines());
            form->debugControls.ContinueItem->trigger();
        },
        [&] {
            dots.push_back(form->EditWin->breakpointLines());
            note = form->EditWin->note().toStdString();
            form->debugControls.ContinueItem->trigger();
        },
        [this] { form->debugControls.ContinueItem->trigger(); },
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].stopLine, 3);
    EXPECT_EQ(seen[1].stopLine, 6);
    EXPECT_EQ(seen[2].stopLine, 10);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[1], (std::vector<int>{3, 6, 10, 12}));
    for (const char* part :
         {"Line 1 has no code, so its breakpoint moved to line 3, the next line with code.",
          "Line 4 has no code, so its breakpoint moved to line 6, the next line with code.",
          "Line 9 has no code, so its breakpoint moved to line 10, the next line with code.",
          "Line 12 has no code, and no code comes after it: its breakpoint is never reached."})
        EXPECT_NE(note.find(part), std::string::npos) << part << "\nin: " << note;
    EXPECT_EQ(form->EditWin->note(), "") << "the notes outlived the session";
    expectSessionOver();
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
        dialogs.onShown = nullptr;
        ASSERT_EQ(seen.size(), 1u);
        for (const std::string& text : dialogs.texts())
            EXPECT_NE(text, tovin::debug::kHelperEndedEarly);
        if (!c.closeConsole) {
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
        dialogs.clearShown();
        form->CompileButton->click();
        form->RunButton->click();
        refusals = dialogs.texts();
        for (ConsoleWindow* console : form->findChildren<ConsoleWindow*>())
            consoles += console->isVisible() ? 1 : 0;
        form->debugControls.ContinueItem->trigger();
    }});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(refusals, (std::vector<std::string>{
                            std::string(tovin::debug::kNoCompileWhileDebugging),
                            std::string(tovin::debug::kNoRunWhileDebugging)}));
    EXPECT_EQ(consoles, 1) << "Run opened a second console";
    EXPECT_EQ(QFileInfo(classFile).lastModified(), compiledAt);
    expectSessionOver();
}

TEST_F(DebugEndToEnd, theConsoleComesForwardWhenTheProgramRunsOnAfterContinue) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Ask", kAsk));
    bool consoleAtStop = true;
    bool consoleForward = false;
    const auto seen = debugWith({[&] {
        // The student is back in the main window, as after a stop.
        form->show();
        form->activateWindow();
        consoleAtStop = !becomes([this] { return QApplication::activeWindow() == form.get(); });
        form->debugControls.ContinueItem->trigger();
        // The program now waits for a line typed in the console.
        consoleForward = becomes([] {
            return qobject_cast<ConsoleWindow*>(QApplication::activeWindow()) != nullptr;
        });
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
        QTimer::singleShot(0, [this] {
            // The student is back in the main window, as after a stop, and lets the program end.
            form->show();
            form->activateWindow();
            form->debugControls.ContinueItem->trigger();
        });
    });
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        const std::string ended = std::string(tovin::debug::kProgramEnded) + "\n" +
                                  std::string(tovin::debug::kConsoleWaitsForKey);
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
        stepsOff = becomes([this] { return !pane().continueButton->isEnabled(); });
        menuOff = !form->debugControls.ContinueItem->isEnabled() &&
                  !pane().stepOverButton->isEnabled();
        form->debugger().stop();
    }});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(stepsOff) << "Continue stayed on after the helper died";
    EXPECT_TRUE(menuOff);
    const std::vector<std::string> texts = dialogs.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(tovin::debug::kHelperEndedEarly)),
              1);
    expectSessionOver();
}

// One JVM waits for Debug, not two: after a clean compile no spare helper starts; Debug takes
// the resident compiler's JVM as its helper, and a new resident compiler is up after it.
TEST_F(DebugEndToEnd, debugTakesTheResidentCompilersJvmAndANewOneComesUp) {
    startConfigured();
    tovin::ResidentCompiler& resident = *form->java().residentCompiler();
    ASSERT_TRUE(becomes([&] { return resident.isReady(); }));
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    const qint64 residentJvm = resident.processId();
    ASSERT_NE(residentJvm, 0);
    QTest::qWait(300);
    EXPECT_EQ(form->debugger().sparePort(), 0) << "a second JVM waits beside the resident one";
    form->EditWin->toggleBreakpoint(kSumLine);
    qint64 helperJvm = 0;
    const auto seen = debugWith({[&] {
        helperJvm = form->debugger().helperProcessId();
        form->debugControls.ContinueItem->trigger();
    }});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].stopLine, kSumLine);
    EXPECT_EQ(helperJvm, residentJvm) << "the session started a JVM of its own";
    expectSessionOver();
    EXPECT_TRUE(eventually([&] { return resident.isReady(); })) << "no resident compiler after";
    EXPECT_NE(resident.processId(), residentJvm);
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
        const QString script = QString("bash -c 'exec 3<>/dev/tcp/127.0.0.1/%1; : > %2; sleep 20' &")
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
    javap.start(QString::fromStdString(kJdk + "bin/javap"),
                {"-l", "-classpath", QString::fromStdString(startDir), "Loop"});
    ASSERT_TRUE(javap.waitForFinished(60000));
    const QString listing = QString::fromUtf8(javap.readAllStandardOutput());
    EXPECT_TRUE(listing.contains("LocalVariableTable")) << listing.toStdString();
    EXPECT_TRUE(listing.contains(" sum ")) << listing.toStdString();
}

TEST_F(DebugEndToEnd, aProgramOfTwoFilesIsDebuggedAcrossTheirTabs) {
    startConfigured();
    write("Dog.java", kDog);
    ASSERT_TRUE(compileProgram("Main", kMainOfDog));
    // A dot in Dog.java's own tab reaches the session begun from Main's.
    open("Dog.java");
    form->EditWin->toggleBreakpoint(4);
    form->documents().makeCurrent(form->documents().indexOfFile(path("Main.java")));
    auto seen = debugWith({
        [this] { form->debugControls.StepOutItem->trigger(); },
    });
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].file, path("Dog.java"));
    EXPECT_EQ(seen[0].stopLine, 4);
    EXPECT_TRUE(seen[0].readOnly);
    EXPECT_EQ(seen[0].frames,
              (std::vector<std::string>{"bark (Dog.java:4)", "main (Main.java:4)"}));
    // Out of bark, back in Main's tab at the line after the call.
    EXPECT_EQ(seen[1].file, path("Main.java"));
    EXPECT_EQ(seen[1].stopLine, 5);
    expectSessionOver();
    for (DocumentController* open : form->documents().documents())
        EXPECT_FALSE(open->editor().isReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging));

    // From Dog.java's tab, which has no main, Debug runs Main; Step Into goes into Dog.
    form->documents().makeCurrent(form->documents().indexOfFile(path("Dog.java")));
    form->EditWin->toggleBreakpoint(4);
    compile();
    dialogs.clearShown();
    seen = debugWith({
        [this] { form->debugControls.StepOverItem->trigger(); },
        [this] { form->debugControls.StepIntoItem->trigger(); },
    });
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].file, path("Main.java"));
    EXPECT_EQ(seen[0].stopLine, 3);
    EXPECT_EQ(seen[1].stopLine, 4);
    EXPECT_EQ(seen[2].file, path("Dog.java"));
    EXPECT_EQ(seen[2].stopLine, 4);
    expectSessionOver();
}

}  // namespace
