// Several debug sessions in one window with JDK 17: each stops at every dot set before it or
// during it, in the main class and in a class loaded later, however the session before ended
// and wherever its helper came from.
#include <QFile>
#include <csignal>

#include "debug_e2e_fixture.h"
#include "document_set.h"
#include "java_commands.h"
#include "resident_compiler.h"

namespace {

// Dog is loaded only when line 3 runs; exit.flag in the folder makes the program end by
// System.exit rather than at the end of main.
const std::string kMain =
    "public class Main {\n"
    "    public static void main(String[] args) {\n"
    "        Dog rex = new Dog();\n"                           // 3
    "        rex.bark(2);\n"                                   // 4
    "        System.out.println(\"done \" + rex.barks);\n"     // 5
    "        if (new java.io.File(\"exit.flag\").exists())\n"  // 6
    "            System.exit(3);\n"                            // 7
    "        System.out.println(\"not exited\");\n"            // 8
    "    }\n"
    "}\n";

class DebugSessions : public DebugEndToEnd {
protected:
    CodeEditor& editorOf(const std::string& name) {
        const int index = form->documents().indexOfFile(path(name));
        EXPECT_GE(index, 0) << name;
        return form->documents().documents().at(static_cast<std::size_t>(index))->editor();
    }
    /// Main.java and Dog.java compiled, each in its tab with a dot on line 4 of Dog's (in
    /// bark), Main's tab current.
    void startWithMainAndDog() {
        startConfigured();
        write("Dog.java", kDog);
        ASSERT_TRUE(compileProgram("Main", kMain));
        open("Dog.java");
        editorOf("Dog.java").toggleBreakpoint(4);
        form->documents().makeCurrent(form->documents().indexOfFile(path("Main.java")));
    }
    /// "Main.java:4" for each stop seen.
    static std::vector<std::string> stops(const std::vector<Seen>& seen) {
        std::vector<std::string> where;
        for (const Seen& each : seen)
            where.push_back(each.file.substr(each.file.rfind('/') + 1) + ":" +
                            std::to_string(each.stopLine));
        return where;
    }
};

TEST_F(DebugSessions, everySessionStopsAtItsDotsHoweverTheOneBeforeEnded) {
    startWithMainAndDog();
    if (HasFatalFailure())
        return;
    editorOf("Main.java").toggleBreakpoint(4);
    tovin::ResidentCompiler& resident = *form->java().residentCompiler();
    const auto cont = [this] { form->debugControls.ContinueItem->trigger(); };
    const auto stop = [this] { form->debugger().stop(); };
    const std::vector<std::string> all{"Main.java:4", "Dog.java:4", "Main.java:5"};

    // 1: the helper is the resident compiler's JVM; a dot set while paused in Dog's tab
    // counts at once, and Stop ends the session.
    ASSERT_TRUE(eventually([&] { return resident.isReady(); }));
    const qint64 residentJvm = resident.processId();
    qint64 helperJvm = 0;
    auto seen = debugWith({[&] {
                               helperJvm = form->debugger().helperProcessId();
                               cont();
                           },
                           [&] {
                               editorOf("Main.java").toggleBreakpoint(5);
                               cont();
                           },
                           stop});
    EXPECT_EQ(stops(seen), all) << "first session";
    EXPECT_EQ(helperJvm, residentJvm) << "the first session did not take the resident JVM";
    expectSessionOver();

    // 2: the helper dies at the first stop.
    seen = debugWith({[&] {
        ::kill(static_cast<pid_t>(form->debugger().helperProcessId()), SIGKILL);
        ASSERT_TRUE(becomes([this] { return !pane().continueButton->isEnabled(); }));
        stop();
    }});
    EXPECT_EQ(stops(seen), std::vector<std::string>{"Main.java:4"}) << "after a Stop";
    expectSessionOver();

    // 3: a helper started fresh (no resident compiler to take), and the program runs to the
    // end of main.
    ASSERT_TRUE(eventually([&] { return resident.isReady(); }));
    resident.stop();
    seen = debugWith({[&] {
                          helperJvm = form->debugger().helperProcessId();
                          cont();
                      },
                      cont, cont});
    EXPECT_EQ(stops(seen), all) << "after a helper died";
    EXPECT_NE(helperJvm, residentJvm);
    expectSessionOver();

    // 4: the program ends by System.exit.
    ASSERT_TRUE(QFile(QString::fromStdString(path("exit.flag"))).open(QIODevice::WriteOnly));
    seen = debugWith({cont, cont, cont});
    EXPECT_EQ(stops(seen), all) << "after a normal end";
    expectSessionOver();

    // 5: after System.exit, every dot still counts.
    seen = debugWith({cont, cont, stop});
    EXPECT_EQ(stops(seen), all) << "after System.exit";
    expectSessionOver();
}

/// The watches' rows as "expression = value".
std::vector<std::string> watchRows(const DebugPane& pane) {
    std::vector<std::string> rows;
    for (int row = 0; row < pane.watches->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = pane.watches->topLevelItem(row);
        rows.push_back(item->text(0).toStdString() + " = " + item->text(1).toStdString());
    }
    return rows;
}

TEST_F(DebugSessions, watchesFollowTheFrameChosenAndStayAcrossFiles) {
    startWithMainAndDog();
    if (HasFatalFailure())
        return;
    pane().addWatch("times * 10");
    pane().addWatch("rex.barks");
    std::vector<std::string> inBark, inMain, backInMain;
    std::string variablesInMain;
    const auto seen = debugWith({
        [&] {
            inBark = watchRows(pane());
            // main, the caller, below bark in the call stack.
            pane().callStack->setCurrentRow(1);
            EXPECT_TRUE(eventually([&] { return row({"rex"}) != nullptr; }));
            variablesInMain = form->document().javaFileName;
            inMain = watchRows(pane());
            form->debugControls.StepOutItem->trigger();
        },
        [&] {
            backInMain = watchRows(pane());
            form->debugger().stop();
        },
    });
    ASSERT_EQ(stops(seen), (std::vector<std::string>{"Dog.java:4", "Main.java:5"}));
    EXPECT_EQ(inBark,
              (std::vector<std::string>{"times * 10 = 20",
                                        "rex.barks = rex is not defined here, and no static "
                                        "field rex.barks is shown"}));
    EXPECT_EQ(variablesInMain, path("Main.java")) << "the frame's line is shown in its tab";
    EXPECT_EQ(inMain, (std::vector<std::string>{"times * 10 = times is not defined here",
                                                "rex.barks = 0"}));
    EXPECT_EQ(backInMain, (std::vector<std::string>{"times * 10 = times is not defined here",
                                                    "rex.barks = 2"}));
    expectSessionOver();
}

}  // namespace
