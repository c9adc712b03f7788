// The most common beginner bugs must hurt only the program, never the IDE: a program that
// prints without end, with or without line breaks, leaves the main window answering on time,
// its memory flat, and ends when the console closes. Run never starts a class older than the
// text in the editor, and never hands Java a file name it would take for an option.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <csignal>

#include "../../platform/tests/console_test_support.h"
#include "console_window.h"
#include "messages.h"
#include "toolchain_fixture.h"

using namespace tovin;

namespace {

using console_test::processesWithArgument;
using console_test::residentMegabytes;
using console_test::visibleConsole;
using console_test::whenConsoleShows;

class RunawayProgram : public ToolchainEndToEnd {
protected:
    void typeAtEnd(const QString& text) {
        QTextCursor caret = form->EditWin->textCursor();
        caret.movePosition(QTextCursor::End);
        form->EditWin->setTextCursor(caret);
        QTest::keyClicks(form->EditWin, text);
    }
};

TEST_F(RunawayProgram, aFloodOfAnyShapeNeverStallsTheIdeAndClosingTheConsoleEndsIt) {
    struct Case {
        const char* name;
        const char* loop;
        const char* awaited;
    };
    const Case cases[] = {
        {"one character without end", "while (true) System.out.print(\"x\");", "xxxxxxxx"},
        {"a 1,000-character string without end",
         "String s = \"y\".repeat(1000); while (true) System.out.print(s);", "yyyyyyyy"},
        {"lines without end", "long i = 0; while (true) System.out.println(\"line \" + i++);",
         "line 1"},
    };
    startConfigured();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            compileProgram("Flood", std::string("public class Flood {\r\n"
                                                "    public static void main(String[] a) {\r\n"
                                                "        ") +
                                        c.loop + "\r\n    }\r\n}\r\n"));
        // A timer of the main window notes its longest wait and the memory at each tick.
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        double mostMemory = 0;
        bool flooding = false;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (flooding)
                longestGap = std::max(longestGap, sinceTick.elapsed());
            sinceTick.restart();
            mostMemory = std::max(mostMemory, residentMegabytes());
        });
        QElapsedTimer sinceClose;
        whenConsoleShows(c.awaited, [&](ConsoleWindow& console) {
            flooding = true;
            sinceTick.restart();
            QTimer::singleShot(5000, &console, [&] {
                flooding = false;
                sinceClose.start();
                console.close();
            });
        });
        tick.start(10);
        sinceTick.start();
        run();
        const qint64 closeToEnd = sinceClose.elapsed();
        tick.stop();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"run done"});
        // Far above the goals (bench_ui_runaway_programs holds those): only a real freeze
        // fails here, never a busy machine.
        EXPECT_LT(longestGap, 1000) << "the main window stalled";
        EXPECT_LT(closeToEnd, 5000) << "the program outlived its console";
        EXPECT_TRUE(console_test::processesWithArgumentIn("Flood", QString::fromStdString(startDir))
                        .empty());
        EXPECT_LT(mostMemory, 200) << "MB";
        EXPECT_EQ(visibleConsole(), nullptr);
    }
}

// Java source of class Starter: it starts a sleep of each of the three kinds that can outlive
// a program (a child, a shell's orphan, a process in a session of its own), each of a length
// no other process has, says "started", and waits.
std::string starterSource(const std::vector<std::string>& seconds) {
    return "public class Starter {\r\n"
           "    public static void main(String[] a) throws Exception {\r\n"
           "        new ProcessBuilder(\"sleep\", \"" +
           seconds[0] +
           "\").start();\r\n"
           "        new ProcessBuilder(\"sh\", \"-c\", \"sleep " +
           seconds[1] +
           " &\").start();\r\n"
           "        new ProcessBuilder(\"setsid\", \"sleep\", \"" +
           seconds[2] +
           "\").start();\r\n"
           "        Thread.sleep(500);\r\n"
           "        System.out.println(\"started\");\r\n"
           "        Thread.sleep(100000);\r\n"
           "    }\r\n"
           "}\r\n";
}

TEST_F(RunawayProgram, closingTheConsoleEndsEverythingTheProgramStarted) {
    std::vector<std::string> seconds;
    for (const char* which : {".1", ".2", ".3"})
        seconds.push_back(std::to_string(200000 + QCoreApplication::applicationPid() % 100000) +
                          which);
    startConfigured();
    ASSERT_TRUE(compileProgram("Starter", starterSource(seconds)));
    std::vector<std::string> notRunning;
    whenConsoleShows("started", [&](ConsoleWindow& console) {
        for (const std::string& s : seconds) {
            if (processesWithArgument(s).empty())
                notRunning.push_back(s);
        }
        console.close();
    });
    run();
    EXPECT_TRUE(notRunning.empty()) << notRunning.front();
    for (const std::string& s : seconds) {
        EXPECT_TRUE(console_test::noProcessLeftWith(s, 1000)) << s;
        for (const qint64 pid : processesWithArgument(s))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

// A Java program that kills its parent (the supervisor, as far as it can tell) before it
// starts its children cannot take them out of Tovin's hands: closing the console ends them.
// Its own id is the one its /proc names, as Java's ProcessHandle and /proc/self agree.
TEST_F(RunawayProgram, aProgramThatKillsItsParentStillEndsWhenTheConsoleCloses) {
    std::vector<std::string> seconds;
    for (const char* which : {".4", ".5", ".6"})
        seconds.push_back(std::to_string(200000 + QCoreApplication::applicationPid() % 100000) +
                          which);
    std::string source = starterSource(seconds);
    const std::string start = "        new ProcessBuilder(\"sleep\"";
    source.insert(
        source.find(start),
        "        ProcessHandle.current().parent().ifPresent(ProcessHandle::destroyForcibly);\r\n"
        "        System.out.println(\"same id: \" + (ProcessHandle.current().pid() == "
        "Long.parseLong("
        "java.nio.file.Files.readSymbolicLink(java.nio.file.Paths.get(\"/proc/"
        "self\")).toString())));\r\n");
    startConfigured();
    ASSERT_TRUE(compileProgram("Starter", source));
    std::vector<std::string> notRunning;
    QString shown;
    whenConsoleShows("started", [&](ConsoleWindow& console) {
        for (const std::string& s : seconds) {
            if (processesWithArgument(s).empty())
                notRunning.push_back(s);
        }
        shown = console.text();
        console.close();
    });
    run();
    EXPECT_TRUE(notRunning.empty()) << notRunning.front();
    EXPECT_TRUE(shown.contains("same id: true\n")) << shown.toStdString();
    for (const std::string& s : seconds) {
        EXPECT_TRUE(console_test::noProcessLeftWith(s, 1000)) << s;
        for (const qint64 pid : processesWithArgument(s))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

// Ctrl+C reaches a Java program as SIGINT, as from a terminal, so its shutdown hook says
// goodbye before the console notes the stop; a program that does not end on SIGINT is still
// ended after a grace.
TEST_F(RunawayProgram, ctrlCLetsAProgramSayGoodbyeAndEndsOneThatIgnoresIt) {
    struct Case {
        const char* name;
        const char* body;
        const char* expected;
    };
    const Case cases[] = {
        {"shutdown hook",
         "Runtime.getRuntime().addShutdownHook(new Thread(() -> System.out.println(\"bye\")));",
         "waiting\nbye\n^C\nThe program was stopped with Ctrl+C.\n"},
        {"never ends after SIGINT",
         "Runtime.getRuntime().addShutdownHook(new Thread(() -> {\r\n"
         "            System.out.println(\"stuck\");\r\n"
         "            while (true) { }\r\n"
         "        }));",
         "waiting\nstuck\n^C\nThe program was stopped with Ctrl+C.\n"},
    };
    startConfigured();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            compileProgram("Polite", std::string("public class Polite {\r\n"
                                                 "    public static void main(String[] a)"
                                                 " throws Exception {\r\n        ") +
                                         c.body +
                                         "\r\n        System.out.println(\"waiting\");\r\n"
                                         "        Thread.sleep(100000);\r\n    }\r\n}\r\n"));
        QString shown;
        whenConsoleShows("waiting\n", [](ConsoleWindow& console) {
            QTest::keyClick(console.findChild<QLineEdit*>("consoleInput"), Qt::Key_C,
                            Qt::ControlModifier);
        });
        whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
            shown = console.text();
            QTest::keyClick(&console, Qt::Key_Space);
        });
        run();
        EXPECT_TRUE(shown.contains(c.expected)) << shown.toStdString();
        EXPECT_TRUE(
            console_test::processesWithArgumentIn("Polite", QString::fromStdString(startDir))
                .empty());
    }
}

TEST_F(RunawayProgram, runRefusesAProgramChangedSinceItsCompileEvenWhenSaved) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Hello", helloSource(false)));
    // A syntax error, then Save: the old class must not run as if it were this text.
    typeAtEnd("oops");
    dialogs.clearShown();
    form->SaveMenuItem->trigger();
    ASSERT_FALSE(form->document().isModified());
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string(msg::kMustCompile)});
    EXPECT_FALSE(fileExists(path("doapplic.bat")));

    // Back to the compiled text: Run may start the class again.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(form->EditWin, Qt::Key_Backspace);
    form->SaveMenuItem->trigger();
    whenConsoleShows("Your name? ", [](ConsoleWindow& console) { console.close(); });
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"run done"});
}

TEST_F(RunawayProgram, aCompileThatFailsToWriteItsWorkFilesLeavesRunRefusing) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Hello", helloSource(false)));
    typeAtEnd(" ");
    // The compiler's message file cannot be written where a folder has taken its name.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("comperrs.txt"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("comperrs.txt"))));
    compile();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Error);
    ASSERT_FALSE(form->document().isModified()) << "the compile saved the source first";
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string(msg::kMustCompile)});
}

TEST_F(RunawayProgram, aFileNameJavaWouldTakeForAnOptionIsRefused) {
    startConfigured();
    const std::string source = write("-version.java", "public class Hello { }\r\n");
    open("-version.java");
    compile();
    const std::string refusal = fillPercentS(msg::kDashFileName, source);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{refusal});
    EXPECT_FALSE(fileExists(path("docomp.bat")));
    // Run gives Compile's reason, not "compile first", which would send the student in a circle.
    form->document().setModified(false);
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{refusal});
    EXPECT_FALSE(fileExists(path("doapplic.bat")));
}

}  // namespace
