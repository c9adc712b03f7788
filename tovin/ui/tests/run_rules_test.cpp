// Run starts only the class of the text in the editor. With a stand-in JDK whose javac always
// succeeds, these checks need no real compiler and end at once even when the rule breaks: a
// console that should never have opened is closed the moment it shows.
#include <QAction>
#include <QApplication>
#include <QDir>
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

TEST_F(RunRules, compileWritesTheProgramsOtherChangedFilesAndRunWaitsForTheirCompile) {
    installStandInJdk();
    start();
    write("Main.java", "public class Main {}\r\n");
    write("Dog.java", "class Dog {}\r\n");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("other"))));
    write("other/Dog.java", "class Dog {}\r\n");
    open("other/Dog.java");
    QTest::keyClicks(form->EditWin, "// not this program's ");
    open("Dog.java");
    form->EditWin->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->EditWin, " // legs");
    open("Main.java");
    dialogs.clearShown();

    form->CompileButton->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"compilation finished"});
    EXPECT_EQ(read("Dog.java"), "class Dog {} // legs\r\n");
    EXPECT_EQ(read("other/Dog.java"), "class Dog {}\r\n") << "another folder's file stays";
    dialogs.clearShown();
    EXPECT_TRUE(runOpenedAConsole());
    dialogs.clearShown();

    // A change in Dog.java after the compile: Main's Run waits for a compile again.
    form->documents().makeCurrent(form->documents().indexOfFile(path("Dog.java")));
    QTest::keyClicks(form->EditWin, "x");
    form->documents().makeCurrent(form->documents().indexOfFile(path("Main.java")));
    EXPECT_FALSE(runOpenedAConsole());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"You  must compile your program. "});
    dialogs.clearShown();

    // A file of the program that cannot be written stops the compile with its error.
    QFile::setPermissions(QString::fromStdString(path("Dog.java")),
                          QFile::ReadOwner | QFile::ReadGroup);
    form->CompileButton->click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Cannot create file " + path("Dog.java")});
}

TEST_F(RunRules, runFromAClassWithoutMainStartsTheFoldersMainClass) {
    installStandInJdk();
    start();
    const std::string withMain =
        "public class %s {\r\n    public static void main(String[] a) {}\r\n}\r\n";
    const auto source = [&](const char* name) {
        std::string text = withMain;
        text.replace(text.find("%s"), 2, name);
        return text;
    };
    write("Main.java", source("Main"));
    write("Dog.java", "class Dog {\r\n    void bark() {}\r\n}\r\n");
    open("Dog.java");
    form->CompileButton->click();
    dialogs.clearShown();
    EXPECT_TRUE(runOpenedAConsole());
    // The stand-in javac leaves no Main.class, so Main is compiled first, then run at once.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"run done"}));
    EXPECT_NE(read("doapplic.bat").find("\"Main\""), std::string::npos) << read("doapplic.bat");

    // Two classes with main and none chosen: Run asks first, and cancelling starts nothing.
    write("Game.java", source("Game"));
    const std::string prompt =
        "Dog has no main method. Which class should Run start? Tovin "
        "keeps your choice for this folder; Tools > Main Class... changes "
        "it.";
    dialogs.clearShown();
    EXPECT_FALSE(runOpenedAConsole());
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().back();
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::List);
    EXPECT_EQ(dialogs.shown[0].caption, "Main Class");
    EXPECT_EQ(dialogs.shown[0].text, prompt);
    EXPECT_EQ(dialogs.shown[0].items, (std::vector<std::string>{"Game", "Main"}));
    EXPECT_EQ(dialogs.shown[0].defaultText, "Game");

    // The class chosen runs, and the choice holds from then on without a question.
    dialogs.clearShown();
    dialogs.choices = {"Main"};
    EXPECT_TRUE(runOpenedAConsole());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{prompt, "run done"}));
    EXPECT_NE(read("doapplic.bat").find("\"Main\""), std::string::npos);
    dialogs.clearShown();
    EXPECT_TRUE(runOpenedAConsole());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"run done"}));

    // Tools > Main Class... is the same list, starting at the class chosen.
    dialogs.clearShown();
    dialogs.choices = {"Game"};
    form->MainClass->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::List);
    EXPECT_EQ(dialogs.shown[0].text,
              "Which class should Run start when the open class has no main method?");
    EXPECT_EQ(dialogs.shown[0].items, (std::vector<std::string>{"Game", "Main"}));
    EXPECT_EQ(dialogs.shown[0].defaultText, "Main");
    EXPECT_TRUE(runOpenedAConsole());
    EXPECT_NE(read("doapplic.bat").find("\"Game\""), std::string::npos);
}

}  // namespace
