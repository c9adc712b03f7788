// A program of two classes in one folder, with the real JDK 17: a compiler error in the other
// file, a stack trace through it, and Run from the tab of the class without main; a folder of
// two classes with main, where Run asks first and compiles what it starts on its own.
#include <QListWidget>
#include <QPushButton>

#include "accessibility.h"
#include "console_window.h"
#include "document_set.h"
#include "messages.h"
#include "reader_support.h"
#include "scripted_dialogs.h"
#include "toolchain_fixture.h"

namespace {

using tovin::ConsoleWindow;

const std::string kMain =
    "public class Main {\r\n"
    "    public static void main(String[] args) {\r\n"
    "        Dog rex = new Dog();\r\n"
    "        rex.bark(null);\r\n"  // 4
    "    }\r\n"
    "}\r\n";
const std::string kDogWithError =
    "class Dog {\r\n"
    "    void bark(String name) {\r\n"
    "        System.out.println(\"Woof \" + name.length())\r\n"  // 3: ';' expected
    "    }\r\n"
    "}\r\n";
const std::string kDog =
    "class Dog {\r\n"
    "    void bark(String name) {\r\n"
    "        System.out.println(\"Woof \" + name.length());\r\n"  // 3: the null's exception
    "    }\r\n"
    "}\r\n";

class SeveralClasses : public ToolchainEndToEnd {
protected:
    int rowStartingWith(const std::string& start) const {
        for (int row = 0; row < form->errorListBox->count(); ++row)
            if (form->errorListBox->item(row)->text().toStdString().rfind(start, 0) == 0)
                return row;
        return -1;
    }
    void clickRow(int row) {
        form->errorListBox->setCurrentRow(row);
        emit form->errorListBox->itemClicked(form->errorListBox->item(row));
    }
};

TEST_F(SeveralClasses, anErrorInTheOtherFileATraceThroughItAndRunFromItsTab) {
    startConfigured();
    write("Dog.java", kDogWithError);
    ASSERT_FALSE(compileProgram("Main", kMain));
    // javac compiled Dog.java as Main needs it: the message leads to Dog.java's own tab.
    const int message = rowStartingWith(".../Dog.java:3: error:");
    ASSERT_GE(message, 0);
    clickRow(message);
    EXPECT_EQ(form->document().javaFileName, path("Dog.java"));
    EXPECT_EQ(form->EditWin->textCursor().selectedText().toStdString(),
              "        System.out.println(\"Woof \" + name.length())");
    EXPECT_EQ(form->EditWin->errorMarks().count(3), 1u);

    // Fixed in its tab and compiled from there; Run from Dog.java runs Main.
    form->EditWin->moveCursor(QTextCursor::EndOfLine);
    QTest::keyClicks(form->EditWin, ";");
    compile();
    ASSERT_EQ(listItems(), std::vector<std::string>{});
    EXPECT_EQ(read("Dog.java"), kDog);
    QString shown;
    tovin::console_test::whenConsoleShows(
        "Press any key to continue . . . ", [&](ConsoleWindow& console) {
            shown = console.text();
            // A click on the trace's line of Dog.java leads to Dog.java's line, from Main's tab.
            form->documents().makeCurrent(form->documents().indexOfFile(path("Main.java")));
            emit console.outputLineClicked("\tat Dog.bark(Dog.java:3)");
            QTest::keyClick(&console, Qt::Key_Space);
        });
    run();
    EXPECT_TRUE(shown.contains("NullPointerException")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("at Main.main(Main.java:4)")) << shown.toStdString();
    EXPECT_EQ(form->document().javaFileName, path("Dog.java"));
    EXPECT_EQ(form->EditWin->textCursor().selectedText().toStdString(),
              "        System.out.println(\"Woof \" + name.length());");
}

const std::string kBank =
    "public class Bank {\r\n"
    "    public static void main(String[] args) {\r\n"
    "        BankAccount account = new BankAccount();\r\n"
    "        account.deposit(10);\r\n"
    "        System.out.println(\"Balance \" + account.balance + Rate.percent());\r\n"
    "    }\r\n"
    "}\r\n";
const std::string kAccount =
    "class BankAccount {\r\n"
    "    int balance;\r\n"
    "    void deposit(int amount) { balance += amount; }\r\n"
    "}\r\n";
const std::string kRate = "class Rate {\r\n    static String percent() { return \"%\"; }\r\n}\r\n";

TEST_F(SeveralClasses, aCompileFromOneTabCountsForTheTabsWhoseClassesItCompiled) {
    startConfigured();
    // Rate is compiled on its own first: the compile from Bank finds its class up to date.
    ASSERT_TRUE(compileProgram("Rate", kRate));
    reopen("Rate.java");
    write("BankAccount.java", kAccount);
    open("BankAccount.java");
    ASSERT_TRUE(compileProgram("Bank", kBank));
    DocumentSet& tabs = form->documents();
    const auto show = [&](const char* name) {
        tabs.makeCurrent(tabs.indexOfFile(path(name)));
        ASSERT_EQ(form->document().javaFileName, path(name));
    };

    show("BankAccount.java");
    EXPECT_FALSE(form->document().isModified()) << "javac compiled BankAccount for Bank";
    EXPECT_EQ(form->editorTabs->tabText(form->editorTabs->currentIndex()).toStdString(),
              "BankAccount.java");
    QString shown;
    tovin::console_test::whenConsoleShows("Press any key to continue . . . ",
                                          [&](ConsoleWindow& console) {
                                              shown = console.text();
                                              QTest::keyClick(&console, Qt::Key_Space);
                                          });
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"run done"});
    EXPECT_TRUE(shown.contains("Balance 10%")) << shown.toStdString();

    // A tab just opened whose class no compile touched still waits for its own compile.
    show("Rate.java");
    EXPECT_TRUE(form->document().isModified());
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string(tovin::msg::kMustCompile)});

    // Text changed since the compile: the compile no longer counts for it.
    show("BankAccount.java");
    form->EditWin->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->EditWin, "// more");
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string(tovin::msg::kMustCompile)});
}

std::string mainSaying(const std::string& name, const std::string& words) {
    return "public class " + name + " {\r\n    public static void main(String[] args) {\r\n" +
           "        System.out.println(\"" + words + "\");\r\n    }\r\n}\r\n";
}

TEST_F(SeveralClasses, runWithTwoMainsAsksFirstAndItsOwnCompileGoesStraightOnOrStops) {
    startConfigured();
    write("Main.java", mainSaying("Main", "Main runs"));
    write("Game.java", mainSaying("Game", "Game runs"));
    ASSERT_TRUE(compileProgram("Dog", "class Dog {\r\n    void bark() {}\r\n}\r\n"));

    // Neither Main nor Game is compiled: Run asks which first, compiles Game and runs it, with
    // no "compilation finished" between, and Java never sees Dog.
    QString shown;
    tovin::console_test::whenConsoleShows("Press any key to continue . . . ",
                                          [&](ConsoleWindow& console) {
                                              shown = console.text();
                                              QTest::keyClick(&console, Qt::Key_Space);
                                          });
    dialogs.choices = {"Game"};
    run();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].kind, tovin::BoxKind::List);
    EXPECT_EQ(dialogs.shown[0].items, (std::vector<std::string>{"Game", "Main"}));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{dialogs.shown[0].text, "run done"}));
    EXPECT_TRUE(shown.contains("Game runs")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Main method not found")) << shown.toStdString();
    EXPECT_TRUE(tovin::fileExists(path("Game.class")));
    EXPECT_EQ(listItems(), std::vector<std::string>{});

    // Game changed on disk with a mistake: Run's compile stops with the message list, and no
    // program starts.
    write("Game.java", mainSaying("Game", "Game runs") + "oops\r\n");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("doapplic.bat"))) ||
                !tovin::fileExists(path("doapplic.bat")));
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Program has not compiled correctly!"});
    EXPECT_GE(rowStartingWith(".../Game.java:6: error:"), 0)
        << (listItems().empty() ? "" : listItems().front());
    EXPECT_FALSE(tovin::fileExists(path("doapplic.bat"))) << "a program was started";
    // The status line tells of this compile, not of the clean one before.
    EXPECT_EQ(form->readerSupport->announcer().lastSaid().toStdString(),
              "compilation finished: 1 error, first on line 6 of Game.java");
}

}  // namespace
