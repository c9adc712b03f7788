// Debug with a Java system whose debugger cannot start: the student is told what is wrong in
// plain words, no program runs, and Tovin is left as it was. A stand-in JDK plays the part: its
// javac compiles anything without a word, and its java is the debugger that fails.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "debug_session.h"
#include "main_window_fixture.h"

using namespace tovin;

namespace {

class DebugErrors : public StartedMainWindow {
protected:
    void installStandInJdk(const std::string& java) {
        const std::string jdk = startDir + "/jdk";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(jdk + "/bin")));
        writeScript(jdk + "/bin/javac", "#!/bin/sh\nexit 0\n");
        writeScript(jdk + "/bin/java", java);
        write("tovin.ini", jdk + "/\r\nstandalone\r\n\r\n");
    }
    void writeScript(const std::string& file, const std::string& text) {
        writeFileBytes(file, text);
        QFile::setPermissions(QString::fromStdString(file),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    /// Presses Debug; true when a console window showed meanwhile (it is closed at once).
    bool debugOpenedAConsole() {
        bool opened = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == "ConsoleWindow" && widget->isVisible()) {
                    opened = true;
                    widget->close();
                }
        });
        watch.start();
        form->debugControls.DebugButton->click();
        return opened;
    }
};

TEST_F(DebugErrors, aDebuggerThatCannotStartIsToldPlainlyAndLeavesTovinAsItWas) {
    struct Case {
        const char* name;
        std::string java;
        std::string told;
    } cases[] = {
        {"a Java system without the debug module",
         "#!/bin/sh\nprintf 'error\\tno-jdi\\tjdk.jdi is not in this runtime\\n'\nexit 3\n",
         "This Java system has no debugger (the module jdk.jdi is missing). Configure Java with "
         "a full JDK to debug."},
        {"a debugger that dies before it is ready", "#!/bin/sh\nexit 1\n",
         "The debugger could not start, so the program was not run. It ended before it was "
         "ready."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installStandInJdk(c.java);
        start();
        write("Hello.java", "public class Hello {}\r\n");
        open("Hello.java");
        form->CompileButton->click();
        ASSERT_EQ(dialogs.texts(), std::vector<std::string>{"compilation finished"});
        form->EditWin->toggleBreakpoint(1);
        dialogs.clearShown();

        EXPECT_FALSE(debugOpenedAConsole()) << "a program ran without its debugger";
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.told});
        EXPECT_FALSE(form->debugger().isActive());
        EXPECT_FALSE(form->EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging));
        EXPECT_TRUE(form->debugControls.DebugItem->isEnabled());
        EXPECT_FALSE(form->debugControls.StopDebuggingItem->isEnabled());
        EXPECT_EQ(form->EditWin->breakpointLines(), std::vector<int>{1});
        form->document().setModified(false);
        form.reset();
    }
}

}  // namespace
