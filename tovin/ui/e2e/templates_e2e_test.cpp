// Every program template, made through its wizard, compiles with JDK 17 without a single
// message and runs: once with the JDK's tools directly, and once through the IDE's Compile and
// Run with JDK 17 configured. Console programs run to their end with typed input; windowed
// programs and the applet stay up until the test closes them (under the X server of xvfb-run).
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../tests/main_window_fixture.h"
#include "console_window.h"
#include "../../platform/tests/console_test_support.h"

using namespace tovin;

namespace {

using console_test::visibleConsole;
using console_test::whenConsoleShows;

// Takes the program templates from wizard to running program by two routes, both fed from one
// table of cases. The first suite starts javac and java as child processes in the start folder and
// judges them by exit code and merged output. The second writes a settings file, clicks the
// window's Compile and Run buttons, and judges by the dialogs, the error list and the console
// text. In both, the wizard's replies are queued in dialogs before the menu action is triggered,
// because the action has finished by the time trigger() returns.
const QString kJdkBin = "/usr/lib/jvm/java-17-openjdk-amd64/bin/";

/// How a made program is run.
enum class RunAs { Console, ClassOnly, Window, Applet };

// A row of the table. The menu action is a pointer to member, so the table can be built before a
// window exists; it is resolved with form.get()->*c.item once start() has run.
struct TemplateCase {
    const char* templateFile;
    QAction* TMainForm::*item;
    // Serves as the wizard's reply, as the stem of the .java file (javac wants a public class in a
    // file of its own name) and as the test's name suffix.
    const char* className;
    RunAs runAs;
};

// The output holds standard output and standard error together, so an empty string means the tool
// was silent on both.
struct Finished {
    int exitCode;
    QString output;
};

class TemplatesEndToEnd : public StartedMainWindow,
                          public ::testing::WithParamInterface<TemplateCase> {
protected:
    /// Runs a JDK tool in the start folder to its end, feeding it input.
    Finished runTool(const QString& tool, const QStringList& arguments,
                     const QByteArray& input = {}) {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(startDir));
        // javac reports on standard error while a Java program prints to standard output; without
        // merging, readAll() would miss the compiler's messages.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(kJdkBin + tool, arguments);
        EXPECT_TRUE(process.waitForStarted(20000)) << tool.toStdString();
        process.write(input);
        // Closing standard input gives the program an end of file, so one that reads more than it
        // was fed does not sit waiting until the two minutes run out.
        process.closeWriteChannel();
        // EXPECT rather than ASSERT, since the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(process.waitForFinished(120000)) << tool.toStdString();
        return {process.exitCode(), QString::fromUtf8(process.readAll())};
    }

    /// Starts a windowed Java program; it must still be running, silent, after a few seconds,
    /// and is then closed.
    void expectWindowStaysUp(const QStringList& arguments) {
        // GTEST_SKIP returns from this helper alone, not from the test that called it; the callers
        // do nothing but break afterwards.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "windowed programs need an X server (run under xvfb-run)";
        QProcess program;
        program.setWorkingDirectory(QString::fromStdString(startDir));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(kJdkBin + "java", arguments);
        ASSERT_TRUE(program.waitForStarted(20000));
        // waitForFinished() returns false when the time runs out, so false is the good result
        // here: the program is still running after four seconds.
        EXPECT_FALSE(program.waitForFinished(4000))
            << "ended early: " << program.readAll().toStdString();
        // The readAll() in the message above is evaluated on failure alone, so on the good path
        // this one still gets all the output of the four seconds.
        EXPECT_EQ(program.readAll().toStdString(), "");
        // kill() does not wait for the end, hence the second wait before the QProcess is
        // destroyed.
        program.kill();
        program.waitForFinished(10000);
    }
};

TEST_P(TemplatesEndToEnd, compilesWithoutAMessageAndRuns) {
    const TemplateCase& c = GetParam();
    install(c.templateFile);
    start();
    const std::string source = std::string(c.className) + ".java";
    dialogs.answers.push_back(Answer::Yes);
    dialogs.inputs.push_back({true, c.className});
    dialogs.files.push_back(path(source));
    (form.get()->*c.item)->trigger();
    // An ASSERT, because the steps below compile this file from the start folder by its name.
    ASSERT_EQ(form->document().javaFileName, path(source));
    ASSERT_EQ(dialogs.unanswered, 0);

    // Clean also with the extra warnings of "Show XLint warnings".
    const Finished linted = runTool("javac", {"-Xlint", QString::fromStdString(source)});
    EXPECT_EQ(linted.output.toStdString(), "");
    const Finished compiled = runTool("javac", {QString::fromStdString(source)});
    EXPECT_EQ(compiled.exitCode, 0);
    EXPECT_EQ(compiled.output.toStdString(), "") << "the compiler's messages must be empty";
    const QString className = c.className;
    switch (c.runAs) {
        case RunAs::Console: {
            // The input answers two prompts, the name and the count. The line looked for contains
            // both the typed name and the number 2, so both answers must have arrived.
            const Finished run = runTool("java", {className}, "Ann\n2\n");
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_TRUE(run.output.contains("2: Hello, Ann!")) << run.output.toStdString();
            break;
        }
        case RunAs::ClassOnly: {
            // The class has no main method, so a small driver is written around it. For Counter it
            // creates new Counter("box"), increments once and prints the object, which must read
            // "box (count 1)".
            write("UseIt.java", "public class UseIt { public static void main(String[] a) { " +
                                    className.toStdString() + " o = new " +
                                    className.toStdString() +
                                    "(\"box\"); o.increment(); System.out.println(o); } }\r\n");
            ASSERT_EQ(runTool("javac", {"UseIt.java"}).output.toStdString(), "");
            const Finished run = runTool("java", {"UseIt"});
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.output.trimmed().toStdString(), "box (count 1)");
            break;
        }
        case RunAs::Window:
            expectWindowStaysUp({className});
            break;
        case RunAs::Applet: {
            const QString page = QString::fromStdString(path(std::string(c.className) + ".html"));
            expectWindowStaysUp({"-cp", TOVIN_APPLET_VIEWER_DIR, "tovin.viewer.AppletViewer",
                                 "-J-classpath", "-J" + QString::fromStdString(startDir),
                                 "file://" + page});
            break;
        }
    }
}

// Both suites are instantiated from this list, so a new row is tested by both routes. Class names
// must differ, because caseName() makes the test names from them.
const auto kEveryTemplate = ::testing::Values(
    TemplateCase{"ConsoleTemplate.jjj", &TMainForm::NewConsoleApplication1, "Greeter",
                 RunAs::Console},
    TemplateCase{"ClassOnly.jjj", &TMainForm::NewClass, "Counter", RunAs::ClassOnly},
    TemplateCase{"ApplicGUITemplate.jjj", &TMainForm::NewGUIApplication1, "AwtWindow",
                 RunAs::Window},
    TemplateCase{"SwingTemplateDraw.jjj", &TMainForm::NewSwingDraw, "Drawing", RunAs::Window},
    TemplateCase{"SwingTemplateText.jjj", &TMainForm::NewSwingText, "Adder", RunAs::Window},
    TemplateCase{"AppletTemplate.jjj", &TMainForm::NewApplet1, "Clock", RunAs::Applet});

// GoogleTest accepts letters, digits and underscores in such a name and refuses duplicates, which
// Java class names like Greeter satisfy.
std::string caseName(const ::testing::TestParamInfo<TemplateCase>& info) {
    return info.param.className;
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, TemplatesEndToEnd, kEveryTemplate, caseName);

// ---- The same through the IDE: Compile and Run with the configured JDK 17 ----



void typeLine(ConsoleWindow& console, const QString& line) {
    auto* input = console.findChild<QLineEdit*>("consoleInput");
    QTest::keyClicks(input, line);
    QTest::keyClick(input, Qt::Key_Return);
}

// Adds nothing to the fixture; the separate type gives the IDE tests a suite name and an
// instantiation of their own.
class TemplatesInTheIde : public TemplatesEndToEnd {};

TEST_P(TemplatesInTheIde, compileLeavesNoMessageAndRunWorks) {
    const TemplateCase& c = GetParam();
    install(c.templateFile);
    // chopped(4) drops "bin/", leaving the JDK folder with its closing slash. The file is written
    // before start() so that the window opens already configured.
    write("tovin.ini", kJdkBin.chopped(4).toStdString() + "\r\nstandalone\r\n\r\n");
    start();
    dialogs.answers.push_back(Answer::Yes);
    dialogs.inputs.push_back({true, c.className});
    dialogs.files.push_back(path(std::string(c.className) + ".java"));
    (form.get()->*c.item)->trigger();
    // Forgets the wizard's boxes, so that the comparison below sees those of the compile alone.
    dialogs.clearShown();

    form->CompileButton->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"compilation finished"});
    // item(0) is evaluated when the check fails, and then the list has at least one item.
    ASSERT_EQ(form->errorListBox->count(), 0) << form->errorListBox->item(0)->text().toStdString();
    if (c.runAs == RunAs::ClassOnly)
        return;  // a bare class has no main method to run
    // Stands after the compile checks, so a machine without a display still tests the compile.
    if (c.runAs != RunAs::Console && qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "windowed programs need an X server (run under xvfb-run)";

    dialogs.clearShown();
    QString atPause;
    if (c.runAs == RunAs::Console) {
        // The console handlers are set up before the click on Run, because click() returns only
        // after the run is over and nothing could type from here meanwhile.
        whenConsoleShows("What is your name? ",
                         [](ConsoleWindow& console) { typeLine(console, "Ann"); });
        whenConsoleShows("How many times", [](ConsoleWindow& console) { typeLine(console, "2"); });
        whenConsoleShows("Press any key", [&](ConsoleWindow& console) {
            // The text is copied before the key is pressed, since that key ends the pause and with
            // it the console.
            atPause = console.text();
            QTest::keyClick(console.findChild<QLineEdit*>("consoleInput"), Qt::Key_Space);
        });
    } else {
        // The program's window is up while its console waits; closing the console ends it.
        whenConsoleShows("", [](ConsoleWindow& console) {
            // qWait() keeps the event loop turning, so the IDE goes on working during the four
            // seconds; a plain sleep would freeze it.
            QTest::qWait(4000);
            console.close();
        });
    }
    form->RunButton->click();
    const std::string done = c.runAs == RunAs::Applet ? "Applet done." : "run done";
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{done});
    EXPECT_EQ(form->errorListBox->count(), 0) << form->errorListBox->item(0)->text().toStdString();
    if (c.runAs == RunAs::Console) {
        EXPECT_TRUE(atPause.contains("2: Hello, Ann!")) << atPause.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, TemplatesInTheIde, kEveryTemplate, caseName);

}  // namespace
