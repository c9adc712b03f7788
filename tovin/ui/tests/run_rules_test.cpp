// Run starts only the class of the text in the editor. With a stand-in JDK whose javac always
// succeeds, these checks need no real compiler and end at once even when the rule breaks: a
// console that should never have opened is closed the moment it shows.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "console_window.h"
#include "main_window_fixture.h"

using namespace tovin;

namespace {

class RunRules : public StartedMainWindow {
protected:
    /// A JDK whose javac compiles anything without a word and whose java prints and waits.
    void installStandInJdk() {
        const std::string jdk = startDir + "/jdk";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(jdk + "/bin")));
        writeScript(jdk + "/bin/javac", "#!/bin/sh\nexit 0\n");
        writeScript(jdk + "/bin/java", "#!/bin/sh\necho started\nsleep 30\n");
        write("tovin.ini", jdk + "/\r\nstandalone\r\n\r\n");
    }
    void writeScript(const std::string& file, const std::string& text) {
        writeFileBytes(file, text);
        QFile::setPermissions(QString::fromStdString(file),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    /// Presses Run; true when a console window showed meanwhile (it is closed at once).
    bool runOpenedAConsole() {
        bool opened = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "ConsoleWindow" && widget->isVisible()) {
                    opened = true;
                    widget->close();
                }
            }
        });
        watch.start();
        form->RunButton->click();
        return opened;
    }
};

TEST_F(RunRules, aSavedOrReloadedTextStillNeedsACompileBeforeRun) {
    struct Case {
        const char* name;
        bool reload;  // another program changes the file, and Save's question answers "reload"
    } cases[] = {{"typed, then saved", false}, {"reloaded from disk", true}};
    installStandInJdk();
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("Hello.java", "public class Hello {}\r\n");
        reopen("Hello.java");
        form->CompileButton->click();
        ASSERT_EQ(dialogs.texts(), std::vector<std::string>{"compilation finished"});
        form->EditWin->moveCursor(QTextCursor::End);
        QTest::keyClicks(form->EditWin, "oops");
        if (c.reload) {
            write("Hello.java", "public class Hello { int theirs; }\r\n");
            dialogs.answers.push_back(Answer::No);
        }
        form->SaveMenuItem->trigger();
        ASSERT_FALSE(form->document().isModified());
        dialogs.clearShown();

        EXPECT_FALSE(runOpenedAConsole()) << "the class of another text ran";
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"You  must compile your program. "});
        dialogs.clearShown();
    }
}

}  // namespace
