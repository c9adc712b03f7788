// Every program template, made through its wizard, compiles with JDK 17 without a single
// message and runs: console programs to their end, windowed programs and the applet until the
// test closes them (under the X server of xvfb-run).
#include <QAction>
#include <QProcess>
#include <QProcessEnvironment>

#include "../tests/main_window_fixture.h"

using namespace tovin;

namespace {

const QString kJdkBin = "/usr/lib/jvm/java-17-openjdk-amd64/bin/";

/// How a made program is run.
enum class RunAs { Console, ClassOnly, Window, Applet };

struct TemplateCase {
    const char* templateFile;
    QAction* TMainForm::*item;
    const char* className;
    RunAs runAs;
};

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
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(kJdkBin + tool, arguments);
        EXPECT_TRUE(process.waitForStarted(20000)) << tool.toStdString();
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000)) << tool.toStdString();
        return {process.exitCode(), QString::fromUtf8(process.readAll())};
    }

    /// Starts a windowed Java program; it must still be running, silent, after a few seconds,
    /// and is then closed.
    void expectWindowStaysUp(const QStringList& arguments) {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "windowed programs need an X server (run under xvfb-run)";
        QProcess program;
        program.setWorkingDirectory(QString::fromStdString(startDir));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(kJdkBin + "java", arguments);
        ASSERT_TRUE(program.waitForStarted(20000));
        EXPECT_FALSE(program.waitForFinished(4000))
            << "ended early: " << program.readAll().toStdString();
        EXPECT_EQ(program.readAll().toStdString(), "");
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
    ASSERT_EQ(form->javaFileName, path(source));
    ASSERT_EQ(dialogs.unanswered, 0);

    const Finished compiled = runTool("javac", {QString::fromStdString(source)});
    EXPECT_EQ(compiled.exitCode, 0);
    EXPECT_EQ(compiled.output.toStdString(), "") << "the compiler's messages must be empty";
    const QString className = c.className;
    switch (c.runAs) {
        case RunAs::Console: {
            const Finished run = runTool("java", {className}, "Ann\n2\n");
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_TRUE(run.output.contains("2: Hello, Ann!")) << run.output.toStdString();
            break;
        }
        case RunAs::ClassOnly: {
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

INSTANTIATE_TEST_SUITE_P(
    EveryTemplate, TemplatesEndToEnd,
    ::testing::Values(
        TemplateCase{"ConsoleTemplate.jjj", &TMainForm::NewConsoleApplication1, "Greeter",
                     RunAs::Console},
        TemplateCase{"ClassOnly.jjj", &TMainForm::NewClass, "Counter", RunAs::ClassOnly},
        TemplateCase{"ApplicGUITemplate.jjj", &TMainForm::NewGUIApplication1, "AwtWindow",
                     RunAs::Window},
        TemplateCase{"SwingTemplateDraw.jjj", &TMainForm::NewSwingDraw, "Drawing", RunAs::Window},
        TemplateCase{"SwingTemplateText.jjj", &TMainForm::NewSwingText, "Adder", RunAs::Window},
        TemplateCase{"AppletTemplate.jjj", &TMainForm::NewApplet1, "Clock", RunAs::Applet}),
    [](const auto& info) { return std::string(info.param.className); });

}  // namespace
