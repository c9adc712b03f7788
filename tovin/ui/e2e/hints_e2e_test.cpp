// The message list's hints and clickable stack traces with the real JDK 17: hints under the
// compiler's messages, Tools > "Show Hints", a console program's exception with its hint and a
// click on its trace, and a windowed program's trace in the list.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "../../platform/tests/console_test_support.h"
#include "compile_hints.h"
#include "compile_messages.h"
#include "console_window.h"
#include "message_hints.h"
#include "toolchain_fixture.h"
#include "user_preferences.h"

using namespace tovin;

namespace {

using console_test::whenConsoleShows;

// Three errors of one compile: lines 4, 5 and 8.
const std::string kThreeErrors =
    "public class Three {\n"
    "    public static void main(String[] args) {\n"
    "        int count = 3;\n"
    "        System.out.println(cuont);\n"
    "        if (count = 4) {\n"
    "            count++;\n"
    "        }\n"
    "        int n = \"7\";\n"
    "    }\n"
    "}\n";

// Keeps the user's own preferences out of the tests and reads the message list in the form they
// need. XDG_CONFIG_HOME names a temporary folder from before the base fixture's set-up until after
// its tear-down. The helpers count rows of errorListBox from 0, the same indexes as listItems(),
// so a row from hintRows() can be looked up among the texts and passed to clickRow(), whose effect
// selectedText() reads from the editor.
class HintsEndToEnd : public ToolchainEndToEnd {
protected:
    void SetUp() override {
        // The user's preferences live in a folder of the test, never in the real home.
        ASSERT_TRUE(configFolder.isValid());
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", configFolder.path().toUtf8());
        // The variable has to be changed before this call, so that whatever the base set-up or a
        // later start() reads from the configuration folder comes from the test's fresh one.
        ToolchainEndToEnd::SetUp();
    }

    void TearDown() override {
        // The base is torn down while the variable still names the test's folder, so a preference
        // written on the way out cannot land in the user's own.
        ToolchainEndToEnd::TearDown();
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    // A row counts as a hint when its item holds a value under kHintLineRole, whatever its text
    // says. The rows come out in ascending order, so a test can compare them with a literal list.
    std::vector<int> hintRows() const {
        std::vector<int> rows;
        for (int row = 0; row < form->errorListBox->count(); ++row)
            if (form->errorListBox->item(row)->data(MessageHints::kHintLineRole).isValid())
                rows.push_back(row);
        return rows;
    }

    // setCurrentRow() does not emit itemClicked, so the signal is sent by hand once the row is
    // current. The row must exist, because item() gives null past the end; the tests assert the
    // list's shape before they click.
    void clickRow(int row) {
        form->errorListBox->setCurrentRow(row);
        emit form->errorListBox->itemClicked(form->errorListBox->item(row));
    }

    QString selectedText() const { return form->EditWin->textCursor().selectedText(); }

    QAction* showHints() const { return form->findChild<QAction*>("ShowHints"); }

    QTemporaryDir configFolder;
    QByteArray previousConfig;
};

TEST_F(HintsEndToEnd, threeErrorsShowThreeHintsUnderTheirMessagesAndAClickOnOneSelectsItsLine) {
    startConfigured();
    ASSERT_TRUE(showHints()->isChecked()) << "hints are on at first";
    EXPECT_FALSE(compileProgram("Three", kThreeErrors));
    // The expected items are built from the javac output kept in comperrs.txt, so the comparison
    // below needs no copy of the compiler's wording.
    const std::vector<std::string> javacItems =
        compileErrorItems(read("comperrs.txt"), form->document().javaFileName, PathFlavour::Posix);
    const std::vector<std::string> shown = listItems();

    // Every item of javac stays as it is, in order; the hints come between them.
    std::vector<std::string> withoutHints;
    const std::vector<int> hints = hintRows();
    for (int row = 0; row < int(shown.size()); ++row)
        if (std::find(hints.begin(), hints.end(), row) == hints.end())
            withoutHints.push_back(shown[std::size_t(row)]);
    EXPECT_EQ(withoutHints, javacItems);
    // The unknown variable takes five rows, 0 to 4 (message, source line, caret, symbol,
    // location), so its hint is row 5. The two type errors take three rows each, 6 to 8 and 10 to
    // 12, which puts their hints at 9 and 13 and the closing count at 14.
    ASSERT_EQ(hints, (std::vector<int>{5, 9, 13}));
    EXPECT_EQ(shown[4], "  location: class Three");
    EXPECT_EQ(shown[5],
              "    Hint: Java knows no variable 'cuont' here. Check its spelling and capitals, and "
              "that it is declared before this line in this method or block.");
    EXPECT_EQ(shown[6],
              ".../Three.java:5: error: incompatible types: int cannot be converted to "
              "boolean");
    EXPECT_EQ(shown[9], "    Hint: " + compileHint("incompatible types: int cannot be converted "
                                                   "to boolean",
                                                   {}));
    EXPECT_EQ(shown[13], "    Hint: " + compileHint("incompatible types: String cannot be "
                                                    "converted to int",
                                                    {}, "\"7\";"));
    // The comparison above takes its expected text from compileHint() itself and would pass with
    // any wording; this pins down that the source text "7" leads to the advice about quotes.
    EXPECT_NE(shown[13].find("drop the quotes"), std::string::npos) << shown[13];
    EXPECT_EQ(shown[14], "3 errors");
    EXPECT_TRUE(form->errorListBox->item(5)->font().italic());

    // Rows 9 and 13 are hints, not javac's messages: a click on one goes to the line of the error
    // above it, 5 and 8 of the program.
    clickRow(9);
    EXPECT_EQ(selectedText(), "        if (count = 4) {");
    clickRow(13);
    EXPECT_EQ(selectedText(), "        int n = \"7\";");

    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Program has not compiled correctly!"});
}

TEST_F(HintsEndToEnd, withHintsOffTheListIsJavacsAndTheChoiceIsRemembered) {
    startConfigured();
    // Hints start switched on, so one trigger turns them off; it comes before the compile so that
    // the list is filled with the choice already made.
    showHints()->trigger();
    EXPECT_FALSE(compileProgram("Three", kThreeErrors));
    EXPECT_EQ(listItems(),
              compileErrorItems(read("comperrs.txt"), form->document().javaFileName, PathFlavour::Posix));
    EXPECT_TRUE(hintRows().empty());
    EXPECT_TRUE(userPreferencesPath().startsWith(configFolder.path()));
    // The fallback passed here is true, so false can only come from a stored value.
    EXPECT_FALSE(readPreference(MessageHints::kShowHintsKey, true));

    form->document().setModified(false);
    // Destroying the window drops the choice held in memory; the window that start() opens has to
    // get it from the stored preference.
    form.reset();
    start();
    EXPECT_FALSE(showHints()->isChecked());
    EXPECT_EQ(read("tovin.ini"), kJdk + "\r\nstandalone\r\n\r\n")
        << "the settings file stays as it was";
}

TEST_F(HintsEndToEnd, aCleanCompileLeavesTheListEmptyAndRunWorks) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Hello", helloSource(false)));
    // Both console handlers are set up before run(), which does not return until the program's
    // console is finished with. This one answers the prompt, the next one keeps the text and ends
    // the pause.
    whenConsoleShows("Your name? ", [](ConsoleWindow& console) {
        auto* input = console.findChild<QLineEdit*>("consoleInput");
        QTest::keyClicks(input, "Ann");
        QTest::keyClick(input, Qt::Key_Return);
    });
    QString atPause;
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        atPause = console.text();
        QTest::keyClick(&console, Qt::Key_Space);
    });
    run();
    EXPECT_TRUE(atPause.contains("Hello, Ann!\n")) << atPause.toStdString();
    EXPECT_FALSE(atPause.contains("Hint:"));
    EXPECT_TRUE(listItems().empty());
}

TEST_F(HintsEndToEnd, aConsoleProgramsExceptionIsFollowedByItsHintAndItsTraceIsClickable) {
    startConfigured();
    ASSERT_TRUE(compileProgram("Div",
                               "public class Div {\n"
                               "    public static void main(String[] args) {\n"
                               "        int a = 7;\n"
                               "        int b = 0;\n"
                               "        System.out.println(a / b);\n"
                               "    }\n"
                               "}\n"));
    QString atPause;
    QString selectedAfterClick;
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        atPause = console.text();
        auto* output = console.findChild<QPlainTextEdit*>("consoleOutput");
        const QTextBlock frame = output->document()->find("(Div.java:5)").block();
        QTextCursor at(frame);
        at.movePosition(QTextCursor::EndOfBlock);
        // The cursor at the end of the block stands just after the closing bracket; four pixels to
        // the left puts the click on the text of the stack frame instead of beyond it.
        const QPoint point = output->cursorRect(at).center() - QPoint(4, 0);
        QTest::mouseClick(output->viewport(), Qt::LeftButton, {}, point);
        // Read while the console is still at its pause, which shows that the click reaches the
        // editor before the run is over.
        selectedAfterClick = selectedText();
        QTest::keyClick(&console, Qt::Key_Space);
    });
    run();
    const QString expected =
        "Exception in thread \"main\" java.lang.ArithmeticException: / by zero\n"
        "\tat Div.main(Div.java:5)\n"
        "    Hint: Line 5 of Div.java divides by zero. Check the divisor before dividing, for "
        "example with if.\n";
    EXPECT_TRUE(atPause.contains(expected)) << atPause.toStdString();
    EXPECT_EQ(selectedAfterClick, "        System.out.println(a / b);");
    EXPECT_TRUE(listItems().empty()) << "a console run leaves the list as it was";
}

TEST_F(HintsEndToEnd, aWindowedProgramsTraceInTheListIsClickable) {
    if (!hasDisplay())
        GTEST_SKIP() << "a windowed program needs an X server (run under xvfb-run)";
    startConfigured();
    ASSERT_TRUE(compileProgram("Boom",
                               "import java.awt.*;\n"
                               "\n"
                               "public class Boom {\n"
                               "    public static void main(String[] args) {\n"
                               "        Frame frame = new Frame(\"Boom\");\n"
                               "        frame.dispose();\n"
                               "        int[] marks = new int[3];\n"
                               "        marks[3] = 1;\n"
                               "    }\n"
                               "}\n"));
    ASSERT_TRUE(form->document().isGUIApplic);
    run();
    const std::vector<std::string> items = listItems();
    ASSERT_EQ(items.size(), 3u) << (items.empty() ? "" : items[0]);
    EXPECT_EQ(items[0],
              "Exception in thread \"main\" java.lang.ArrayIndexOutOfBoundsException: "
              "Index 3 out of bounds for length 3");
    EXPECT_EQ(items[1], "\tat Boom.main(Boom.java:8)");
    EXPECT_EQ(items[2],
              "    Hint: Line 8 of Boom.java uses index 3 of an array of length 3, "
              "whose indexes go from 0 up to, but not including, 3. A loop over an "
              "array usually needs '<' where it has '<='.");
    clickRow(1);
    EXPECT_EQ(selectedText(), "        marks[3] = 1;");
    // The exception's own message names no source line, so this click leaves nothing selected. It
    // also clears the selection made by row 1, so the same text after the click on row 2 must come
    // from the hint.
    clickRow(0);
    EXPECT_EQ(selectedText(), "");
    clickRow(2);
    EXPECT_EQ(selectedText(), "        marks[3] = 1;");
}

}  // namespace
