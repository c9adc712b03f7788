// The check while typing with the real JDK 17 behind the main window's resident compiler: a
// missing ';' underlined where javac places it, a problem that only another tab's unsaved
// text makes, and a class renamed and saved under its new name.
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <tuple>

#include "check_while_typing.h"
#include "java_commands.h"
#include "source_check.h"
#include "source_checker.h"
#include "toolchain_fixture.h"
#include "typing_check.h"

namespace {

/// Long enough for the resident compiler's JVM to come up on a busy machine, then to answer.
constexpr int kCheckWaitMs = 90000;

class CheckWhileTypingEndToEnd : public ToolchainEndToEnd {
protected:
    void SetUp() override {
        // The switch is read from the user's preferences: a folder of the test, on by default.
        ASSERT_TRUE(configFolder.isValid());
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", configFolder.path().toUtf8());
        ToolchainEndToEnd::SetUp();
    }

    void TearDown() override {
        ToolchainEndToEnd::TearDown();
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    /// Waits until the current editor shows a problem; the shown ones.
    std::vector<tovin::SourceProblem> awaitProblems() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->EditWin->shownTypingProblems().empty(); },
                                    kCheckWaitMs))
            << "no problem shown";
        return form->EditWin->shownTypingProblems();
    }

    QTemporaryDir configFolder;
    QByteArray previousConfig;
};

TEST_F(CheckWhileTypingEndToEnd, aMissingSemicolonIsUnderlinedAtItsColumnAfterThePause) {
    startConfigured();
    ASSERT_TRUE(form->TypingCheck->isOn());
    write("Hello.java",
          "public class Hello {\n"
          "    public static void main(String[] args) {\n"
          "        int x = 1\n"
          "        System.out.println(x);\n"
          "    }\n"
          "}\n");
    open("Hello.java");
    const std::vector<tovin::SourceProblem> shown = awaitProblems();
    ASSERT_EQ(shown.size(), 1u);
    // javac puts the missing ';' just past the 1, the line's last character, which is marked.
    EXPECT_EQ(std::tuple(shown[0].line, shown[0].column, shown[0].endColumn),
              std::tuple(3, 17, 18));
    EXPECT_TRUE(shown[0].isError);
    EXPECT_EQ(shown[0].message, "';' expected");
    EXPECT_EQ(form->TypingCheck->status()->text(), "1 problem");
    EXPECT_TRUE(listItems().empty()) << "the message list stays Compile's own";

    // Typing the ';' and leaving the line: the next answer finds nothing.
    QTextCursor caret(form->EditWin->document()->findBlockByNumber(2));
    caret.movePosition(QTextCursor::EndOfBlock);
    form->EditWin->setTextCursor(caret);
    QSignalSpy answers(form->java().sourceChecker(), &tovin::SourceChecker::checked);
    QTest::keyClicks(form->EditWin, ";");
    QTest::keyClick(form->EditWin, Qt::Key_Down);
    EXPECT_TRUE(form->EditWin->shownTypingProblems().empty());
    // The answer to the text as typed, nothing saved, finds nothing.
    ASSERT_TRUE(answers.wait(kCheckWaitMs)) << "no answer to the fixed text";
    EXPECT_TRUE(form->EditWin->shownTypingProblems().empty());
    EXPECT_EQ(form->TypingCheck->status()->text(), "");
    EXPECT_NE(read("Hello.java").find("int x = 1\n"), std::string::npos) << "nothing is saved";
}

TEST_F(CheckWhileTypingEndToEnd, aTestClassSeesJUnitAsItsCompileForTestDoes) {
    if (!tovin::fileExists("/usr/share/java/junit-jupiter-api.jar"))
        GTEST_SKIP() << "JUnit (junit5) is not installed";
    startConfigured();
    write("AccountTest.java",
          "import static org.junit.jupiter.api.Assertions.assertEquals;\n"
          "import org.junit.jupiter.api.Test;\n"
          "class AccountTest {\n"
          "    @Test\n"
          "    void adds() {\n"
          "        assertEquals(4, 2 + 2)\n"
          "    }\n"
          "}\n");
    open("AccountTest.java");
    // Only the missing ';': JUnit's imports and assertEquals are found.
    const std::vector<tovin::SourceProblem> shown = awaitProblems();
    ASSERT_EQ(shown.size(), 1u) << shown[0].line << ": " << shown[0].message;
    EXPECT_EQ(shown[0].line, 6);
    EXPECT_EQ(shown[0].message, "';' expected");
}

TEST_F(CheckWhileTypingEndToEnd, aProblemMadeByAnotherTabsUnsavedTextIsFound) {
    startConfigured();
    // On disk Dog's bark takes a number, as Hello calls it; in its tab, not saved, it takes none.
    write("Dog.java", "public class Dog {\n    void bark(int times) {}\n}\n");
    write("Hello.java",
          "public class Hello {\n"
          "    void f() {\n"
          "        new Dog().bark(3);\n"
          "    }\n"
          "}\n");
    open("Dog.java");
    form->EditWin->selectAll();
    form->EditWin->insertPlainText("public class Dog {\n    void bark() {}\n}\n");
    open("Hello.java");
    const std::vector<tovin::SourceProblem> shown = awaitProblems();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].line, 3);
    EXPECT_EQ(shown[0].message.rfind("method bark in class Dog cannot be applied", 0), 0u)
        << shown[0].message;
    EXPECT_EQ(tovin::readFileBytes(path("Dog.java")),
              "public class Dog {\n    void bark(int times) {}\n}\n");
}

TEST_F(CheckWhileTypingEndToEnd, aClassRenamedAndSavedAsItsNewNameLosesItsMarkByTheNextCompile) {
    const struct {
        const char* name;
        bool savedFirst;  // saved under the old name before Save As, so Save As saves no change
    } cases[] = {{"renamed, then Save As", false}, {"renamed, saved, then Save As", true}};
    startConfigured();
    write("Main.java",
          "public class Main {\n    public static void main(String[] args) {\n"
          "        System.out.println(\"hi\");\n    }\n}\n");
    open("Main.java");
    std::string name = "Main";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string renamed = c.savedFirst ? "Game" : "Program";
        QTextCursor word(form->EditWin->document()->findBlockByNumber(0));
        word.setPosition(word.position() + 13);
        word.setPosition(word.position() + static_cast<int>(name.size()), QTextCursor::KeepAnchor);
        ASSERT_EQ(word.selectedText().toStdString(), name);
        word.insertText(QString::fromStdString(renamed));
        const std::vector<tovin::SourceProblem> shown = awaitProblems();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].message.find("should be declared in a file named " + renamed + ".java"),
                  std::string::npos)
            << shown[0].message;
        if (c.savedFirst) {
            // Saved under the old name, checked again there: the problem holds.
            QSignalSpy answers(form->java().sourceChecker(), &tovin::SourceChecker::checked);
            form->SaveMenuItem->trigger();
            ASSERT_TRUE(answers.wait(20000)) << "no check after the save";
            ASSERT_EQ(form->EditWin->shownTypingProblems().size(), 1u);
        }
        dialogs.files.push_back(path(renamed + ".java"));
        form->SaveAsMenuItem->trigger();
        ASSERT_EQ(form->document().javaFileName, path(renamed + ".java"));
        // The checker is up by now: an answer comes within seconds.
        const auto markGoes = [&] {
            return QTest::qWaitFor([&] { return form->EditWin->shownTypingProblems().empty(); },
                                   20000);
        };
        // Save As of a changed text checks it again under its new name at once.
        if (!c.savedFirst) {
            EXPECT_TRUE(markGoes()) << "the old name's problem stays after Save As";
        }
        compile();
        ASSERT_EQ(listItems(), std::vector<std::string>{});
        EXPECT_TRUE(markGoes()) << "the old name's problem stays after a clean compile";
        EXPECT_EQ(form->TypingCheck->status()->text(), "");
        name = renamed;
    }
}

}  // namespace
