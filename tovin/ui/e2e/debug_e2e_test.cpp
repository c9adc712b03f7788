// Debugging through the real window with JDK 17: a breakpoint's stop with its values, the
// steps, looking back, an uncaught exception, a student's program's memory, the dots set while
// paused or on lines without code, and a program of two files, as a student meets them.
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
#include "reader_support.h"
#include "resident_compiler.h"
#include "toolchain_fixture.h"
#include "user_preferences.h"

using tovin::ConsoleWindow;
using tovin::console_test::whenConsoleShows;

namespace {

// Follows two turns of the loop. debugWith records the window before it runs a stop's move, so
// seen[k] shows the effect of move k-1, and seen[0] is the breakpoint's own stop.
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
    // A lower bound, because the stop after Continue is recorded too. It has to be an ASSERT,
    // since the loop below indexes four entries.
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
        // at() throws when the variable has no row, so a missing row fails the test.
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
    // The argument is the finished sum, 3 + 1 + 4 + 1 + 5 = 14.
    EXPECT_EQ(seen[1].values.at("x"), "14");
    // The innermost call comes first, and the caller is listed with the line it is calling from.
    EXPECT_EQ(seen[1].frames,
              (std::vector<std::string>{"twice (Loop.java:3)", "main (Loop.java:12)"}));
    // Still the line of the call, because the returned value has yet to be stored in doubled.
    EXPECT_EQ(seen[2].stopLine, kCallLine);
    EXPECT_EQ(seen[2].frames.size(), 1u);
    expectSessionOver();
}

// Checks two results of the same three stops: the returned value's line, which belongs to one step
// and must come and go with it, and the memory signals, which have to fire when looking back as
// well as at new stops.
TEST_F(DebugEndToEnd, aStepOutSaysWhatTheMethodReturnedAndEachStepHandsOnItsMemory) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Loop", kLoop));
    form->EditWin->toggleBreakpoint(kCallLine);
    // What the memory signals said: innermost method and whether it was the latest stop.
    std::vector<std::string> shown;
    int cleared = 0;
    // Connected before the session begins so that the first stop's signal is counted.
    const auto onShown = QObject::connect(
        &form->debugger(), &DebugSession::memoryShown,
        [&](const tovin::debug::MemorySnapshot& memory, bool latest) {
            shown.push_back((memory.frames.empty() ? "" : memory.frames.front().method) +
                            (latest ? " latest" : " earlier"));
        });
    const auto onCleared =
        QObject::connect(&form->debugger(), &DebugSession::memoryCleared, [&] { ++cleared; });
    Seen backInside, backAfter;
    std::size_t numbersInArray = 0;
    const auto seen = debugWith({
        [this] { form->debugControls.StepIntoItem->trigger(); },
        [this] { form->debugControls.StepOutItem->trigger(); },
        [&] {
            // The slider counts stops from 0: here 0 is the breakpoint, 1 the stop inside twice
            // and 2 the Step Out. look() reads the pane straight after setValue, without waiting,
            // so the slider has to update the window before it returns.
            pane().lookBack->setValue(1);
            backInside = look();
            pane().lookBack->setValue(2);
            backAfter = look();
            // Read after the slider is back at 2, so this is the memory of the latest stop, in
            // main, where the numbers array is in reach.
            const auto& memory = form->debugger().shownMemory();
            for (const auto& object : memory.objects)
                if (object.type == "int[]")
                    numbersInArray = static_cast<std::size_t>(object.length);
            form->debugControls.ContinueItem->trigger();
        },
    });
    // The handlers hold references to this function's locals, and the form outlives them. They are
    // removed before the ASSERT below, which can leave the function early.
    QObject::disconnect(onShown);
    QObject::disconnect(onCleared);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].returned, "") << "a breakpoint's stop ends no call";
    EXPECT_EQ(seen[1].returned, "") << "Step Into ends no call";
    EXPECT_EQ(seen[2].stopLine, kCallLine);
    // twice(14) gives 28.
    EXPECT_EQ(seen[2].returned, "twice returned 28");
    EXPECT_EQ(backInside.returned, "") << "the step looked back at had none";
    EXPECT_EQ(backAfter.returned, "twice returned 28");
    EXPECT_EQ(numbersInArray, 5u);
    // Three stops as they happen, then the two slider moves. Returning to position 2 counts as the
    // latest stop again, not as an earlier one.
    EXPECT_EQ(shown, (std::vector<std::string>{"main latest", "twice latest", "main latest",
                                               "twice earlier", "main latest"}));
    EXPECT_GE(cleared, 3) << "each step and the session's end clear the memory shown";
    EXPECT_TRUE(form->debugger().shownMemory().frames.empty());
    expectSessionOver();
}

// Looking back changes what is shown, not where the program is paused. The test steps on while the
// first stop is on show and checks which of the two positions the step starts from.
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
            // Position 0 is the first stop, which the texts number as step 1; three stops have
            // been recorded by now.
            pane().lookBack->setValue(0);
            back = look();
            lookingBack = pane().lookingBack->text().toStdString();
            counter = pane().stepCounter->text().toStdString();
            stepsEnabledWhileBack = form->debugControls.StepOverItem->isEnabled();
            // Stepping without first moving the slider back to the latest stop is the case under
            // test.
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
    // The paused program had i at 1 and sum at 3, so the step adds numbers[1] and gives 4. A step
    // from the stop being looked at would have given 3.
    EXPECT_EQ(seen[3].values.at("sum"), "4");
    EXPECT_EQ(pane().stepCounter->text().toStdString(), "");
    expectSessionOver();
}

// pick reads index 3 of an array of three, and nothing catches the exception. With no dot set, the
// second stop can come from the exception alone; the last Continue lets the program end with it.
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
    // One row carrying valid data under the hint role is enough. The list is read after the
    // session, so the hint has to outlast it.
    for (int row = 0; row < form->errorListBox->count(); ++row)
        hint = hint || form->errorListBox->item(row)->data(MessageHints::kHintLineRole).isValid();
    EXPECT_TRUE(hint);
    expectSessionOver();
}

// Follows one tree of variables through a step, a look back and an exception. Rows the student
// opened must stay open, and nodes deeper than a stop records must be fetched from the paused
// program while it is the one shown.
TEST_F(DebugEndToEnd, aStudentsProgramShowsTheScannerByValueOpensDeepNodesAndKeepsRowsOpen) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Nodes", kNodes));
    form->EditWin->toggleBreakpoint(kReadLine);
    std::string scanner, scannerType, fifth, notRecorded, backStatus;
    bool scannerChanged = true, countsOpen = false, backHeaderAgrees = false;
    const auto seen = debugWith({
        [&] {
            // Rows are opened from the outside in, because row() finds a nested row only once its
            // parent has been filled.
            row({"counts"})->setExpanded(true);
            // head, next, next, next: the fourth node lies beyond the recorded depth.
            for (const auto& path :
                 std::vector<std::vector<QString>>{{"head"},
                                                   {"head", "next"},
                                                   {"head", "next", "next"},
                                                   {"head", "next", "next", "next"}})
                row(path)->setExpanded(true);
            // The deep row arrives some time after its parent is opened, so this polls while
            // events are handled. Looking for it at once could find nullptr.
            EXPECT_TRUE(eventually([&] {
                return row({"head", "next", "next", "next", "next", "value"}) != nullptr;
            }));
            // A failed EXPECT does not leave the lambda, so the row is tested again before use.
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
            // rfind with position 0 tests for a prefix: the status must begin with the same step
            // count as the counter above it.
            backHeaderAgrees = backStatus.rfind(pane().stepCounter->text().toStdString(), 0) == 0;
            // An unrecorded object shows a single child that says so in place of its fields. An
            // earlier stop cannot be filled in from the program, which has since moved on.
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
    // Just the start of the text is compared, as the rest describes the Scanner's inner state.
    EXPECT_EQ(scanner.rfind("Scanner[delimiters=", 0), 0u) << scanner;
    EXPECT_FALSE(scannerChanged) << "reading moved the Scanner on inside, nothing the student set";
    EXPECT_TRUE(countsOpen);
    EXPECT_EQ(backStatus, "Step 1 of 2: stopped at line 13");
    EXPECT_TRUE(backHeaderAgrees);
    EXPECT_EQ(notRecorded, std::string(tovin::debug::kNotRecorded));
    const char* const npe = "Cannot invoke \"String.length()\" because \"Nodes.name\" is null";
    EXPECT_EQ(seen[2].stopLine, kNpeLine);
    EXPECT_EQ(seen[2].status,
              "Stopped: java.lang.NullPointerException at line 15\n" + std::string(npe));
    // A static field is listed under its class's name, here beside main's local variables.
    EXPECT_EQ(seen[2].values.at("Nodes.name"), "null");
    bool hintNamesIt = false;
    for (int i = 0; i < form->errorListBox->count(); ++i)
        hintNamesIt = hintNamesIt || form->errorListBox->item(i)->text().contains("'Nodes.name'");
    EXPECT_TRUE(hintNamesIt) << "the hint names what was null";
    expectSessionOver();
}

// Leaves out expectSessionOver, which expects a hidden pane. The choice is stored in the test's
// own configuration folder set up by the fixture.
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
    // The default passed is the opposite of the expected value, here and below, so a setting that
    // was not stored fails the check.
    EXPECT_TRUE(tovin::readPreference(DebugPane::kKeepOpenKey, false));
    pane().keepOpen->click();
    EXPECT_FALSE(tovin::readPreference(DebugPane::kKeepOpenKey, true));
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
    // The dots are placed before the session, on the class's line, a blank line, a closing brace
    // and the last line.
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
    // One note gathers the messages for the four lines, so each is searched for as a part of it.
    for (const char* part :
         {"Line 1 has no code, so its breakpoint moved to line 3, the next line with code.",
          "Line 4 has no code, so its breakpoint moved to line 6, the next line with code.",
          "Line 9 has no code, so its breakpoint moved to line 10, the next line with code.",
          "Line 12 has no code, and no code comes after it: its breakpoint is never reached."})
        EXPECT_NE(note.find(part), std::string::npos) << part << "\nin: " << note;
    EXPECT_EQ(form->EditWin->note(), "") << "the notes outlived the session";
    expectSessionOver();
}

TEST_F(DebugEndToEnd, aProgramOfTwoFilesIsDebuggedAcrossTheirTabs) {
    startConfigured();
    write("Dog.java", kDog);
    ASSERT_TRUE(compileProgram("Main", kMainOfDog));
    // A dot in Dog.java's own tab reaches the session begun from Main's.
    open("Dog.java");
    form->EditWin->toggleBreakpoint(4);
    // The session starts from Main's tab, so the stop in Dog.java also has to bring the other tab
    // to the front.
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
    // expectSessionOver looks at the current editor; this covers the other tab, which was locked
    // during the session too.
    for (DocumentController* open : form->documents().documents())
        EXPECT_FALSE(open->editor().isReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging));

    // From Dog.java's tab, which has no main, Debug runs Main; Step Into goes into Dog.
    form->documents().makeCurrent(form->documents().indexOfFile(path("Dog.java")));
    // Clears the dot set earlier. With none left, the session stops first at main's first line,
    // and reaching bark depends on Step Into.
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
