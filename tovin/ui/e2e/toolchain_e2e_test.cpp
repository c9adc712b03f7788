// Compile and Run through the main window with the real JDK 17: the batch files, our command
// interpreter and its console, the compiler's messages in the list, run errors, the applet
// viewer, the Java configuration and the batch compile. Windowed programs and applets need the
// X server of xvfb-run; the IDE itself stays on the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "../../platform/tests/console_test_support.h"
#include "toolchain_fixture.h"
#include "compile_messages.h"
#include "console_window.h"
#include "messages.h"
#include "program_kind.h"

using namespace tovin;

namespace {

using console_test::visibleConsole;
using console_test::whenConsoleShows;

// Drives the main window's menu actions and buttons over small sources written into the start
// folder, then checks what is left behind: the dialogs shown, the message list, the batch files
// and the files of captured messages. Most tests configure Java, write and open a source, compile,
// and perhaps run. Compile and Run share the message list: entries left there by a compile or by
// an earlier run make the next run refuse. Dialog replies are queued before the action that needs
// them, and compile() and run() each start with a cleared record of dialogs, so whole records can
// be compared.
TEST_F(ToolchainEndToEnd, configureJavaWritesTheSettingsFileAndCurrentJavaSystemReportsIt) {
    start();
    form->CurrentjavaSystem1->trigger();
    dialogs.answers.push_back(Answer::Yes);
    dialogs.files.push_back(kJdk + "bin/java");
    form->ConfigureJava->trigger();
    form->CurrentjavaSystem1->trigger();

    // The chosen launcher is kDjk plus "bin/java", and what is kept is the folder without that
    // tail. The file then has three lines ended by CR LF, the last of them empty.
    EXPECT_EQ(read("tovin.ini"), kJdk + "\r\nstandalone\r\n\r\n");
    EXPECT_EQ(form->settings.javaSystemDir, kJdk);
    ASSERT_EQ(dialogs.shown.size(), 5u);
    EXPECT_EQ(dialogs.shown[0].text, "This program has not been informed about a Java System.");
    EXPECT_EQ(dialogs.shown[1].text, msg::kConfigureJavaQuestionPosix);
    EXPECT_EQ(dialogs.shown[2].kind, BoxKind::Open);
    EXPECT_EQ(dialogs.shown[2].caption, "Selecting the file:   java   in the bin folder of a JDK");
    EXPECT_EQ(dialogs.shown[2].filter, "Java launcher (java)|java");
    // The new Java system is used at once: no restart is asked for.
    EXPECT_EQ(dialogs.shown[3].text,
              "This program will now make use of the Java system in the folder:\r\n\r\n" + kJdk +
                  "bin\r\n\r\n   -  configuration completed.");
    EXPECT_EQ(dialogs.shown[4].text,
              "This program will use the Java system in the folder:\r\n" + kJdk);
    EXPECT_EQ(dialogs.unanswered, 0);
}

// The refused file lies in the very same bin folder, so it is the file's name that decides.
// Neither the settings in memory nor the settings file may change.
TEST_F(ToolchainEndToEnd, configureJavaRefusesAnotherFileAndChangesNothing) {
    start();
    dialogs.answers.push_back(Answer::Yes);
    dialogs.files.push_back(kJdk + "bin/javac");
    form->ConfigureJava->trigger();
    EXPECT_EQ(dialogs.texts().back(),
              "Error - you did not choose the file  java  in the bin folder of a JDK.");
    EXPECT_TRUE(form->settings.javaSystemDir.empty());
    EXPECT_FALSE(fileExists(path("tovin.ini")));
}

TEST_F(ToolchainEndToEnd, aSyntaxErrorIsListedWithItsLineAndBlocksRun) {
    startConfigured();
    write("Hello.java", helloSource(true));
    // A planted class file: a failing javac would not remove it, so its absence afterwards shows
    // that the compile deleted it first. Otherwise an old program could be run after a failed
    // compile.
    write("Hello.class", "stale");
    open("Hello.java");
    compile();

    const std::vector<std::string> items = listItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), ".../Hello.java:8: error: ';' expected");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"compilation finished"});
    EXPECT_FALSE(fileExists(path("Hello.class"))) << "a failed compile leaves no class file";
    // The batch file must hold exactly the line that compileBatchLine() builds from the window's
    // own state, ended by CR LF.
    EXPECT_EQ(read("docomp.bat"), compileBatchLine(form->java().toolchainState()) + "\r\n");

    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Program has not compiled correctly!"});

    form->errorListBox->setCurrentRow(0);
    // setCurrentRow() does not emit itemClicked, so the signal is emitted by hand to stand for the
    // mouse click.
    emit form->errorListBox->itemClicked(form->errorListBox->item(0));
    EXPECT_EQ(form->EditWin->textCursor().selectedText().toStdString(),
              "        System.out.println(\"Hello, \" + in.readLine() + \"!\")");
}

TEST_F(ToolchainEndToEnd, aCleanProgramCompilesAndRunsInTheConsoleWithTypedInput) {
    startConfigured();
    write("Hello.java", helloSource(false));
    // Not a class file at all, so the check of the first four bytes below can tell a newly
    // compiled file from this one.
    write("Hello.class", "stale");
    open("Hello.java");
    compile();
    EXPECT_TRUE(listItems().empty());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"compilation finished"});
    EXPECT_EQ(read("comperrs.txt"), "");
    // Java class files begin with the bytes CA FE BA BE; the planted text begins with "stal".
    EXPECT_EQ(read("Hello.class").substr(0, 4), "\xCA\xFE\xBA\xBE") << "the class file is new";

    // Gives the console text as it stood at the closing pause. The typed name must appear after
    // the prompt like an echo, followed by the program's answer.
    const QString atPause = runAnsweringHello("Ann");
    EXPECT_TRUE(atPause.contains("Your name? Ann\nHello, Ann!\n")) << atPause.toStdString();
    EXPECT_TRUE(atPause.endsWith("Press any key to continue . . . "));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"run done"});
    EXPECT_EQ(visibleConsole(), nullptr);
    EXPECT_TRUE(listItems().empty());
}

TEST_F(ToolchainEndToEnd, aWindowedProgramsErrorsReachTheListAfterRunDone) {
    startConfigured();
    write("Boom.java",
          "import java.awt.*;\r\n"
          "\r\n"
          "public class Boom {\r\n"
          "    public static void main(String[] args) {\r\n"
          "        Frame frame = new Frame(\"Boom\");\r\n"
          "        frame.setSize(200, 100);\r\n"
          "        frame.setVisible(true);\r\n"
          "        frame.dispose();\r\n"
          "        throw new IllegalStateException(\"boom from a window\");\r\n"
          "    }\r\n"
          "}\r\n");
    open("Boom.java");
    ASSERT_TRUE(form->document().isGUIApplic);
    compile();
    ASSERT_TRUE(listItems().empty());

    // Starts at -1 so that 0 later proves two things: the "run done" box was shown, and the list
    // was still empty at that moment. The errors are filled in after the box is closed.
    int itemsWhenDone = -1;
    dialogs.onShown = [&](const ShownBox& box) {
        if (box.text == "run done")
            itemsWhenDone = form->errorListBox->count();
    };
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"run done"});
    EXPECT_EQ(itemsWhenDone, 0);
    const std::vector<std::string> items = listItems();
    // Stops here when the list is too short, since the checks below index items 0 and 1.
    ASSERT_GE(items.size(), 2u) << (items.empty() ? "" : items[0]);
    // Without an X server the frame itself fails; with one, the program's own exception.
    if (hasDisplay()) {
        EXPECT_EQ(
            items[0],
            "Exception in thread \"main\" java.lang.IllegalStateException: boom from a window");
        EXPECT_EQ(items[1], "\tat Boom.main(Boom.java:9)");
    } else {
        EXPECT_NE(items[0].find("HeadlessException"), std::string::npos) << items[0];
    }
    // Whatever the program printed, the list must equal what runErrorItems() makes of runerrs.txt,
    // so this check holds with and without a display.
    EXPECT_EQ(items, runErrorItems(read("runerrs.txt"), PathFlavour::Posix));

    // The compile was clean, yet the run errors now in the list block a second run until the
    // program is compiled again.
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Program has not compiled correctly!"});
}

TEST_F(ToolchainEndToEnd, anAppletFromTheTemplateRunsInOurViewerAndShowHtmlShowsItsPage) {
    if (!hasDisplay())
        GTEST_SKIP() << "the applet viewer needs an X server (run under xvfb-run)";
    startConfigured();
    // Fills the class name into the raw template directly, in place of the wizard, so that the
    // text can be extended before it is saved.
    std::string text = ReplaceIn(
        "CLASS", "Demo", readFileBytes(std::string(TOVIN_RESOURCES_DIR) + "/AppletTemplate.jjj"));
    // The test's own addition to the template: the applet notes the size the viewer gave it,
    // then closes the viewer's window as the student would.
    const std::string closer =
        "    @Override\n"
        "    public void start() {\n"
        "        new Thread(() -> {\n"
        "            try { Thread.sleep(1000); } catch (InterruptedException e) { }\n"
        "            try (java.io.FileWriter out = new java.io.FileWriter(\"applet-size.txt\")) {\n"
        "                out.write(getWidth() + \"x\" + getHeight());\n"
        "            } catch (java.io.IOException e) { e.printStackTrace(); }\n"
        "            Window window = javax.swing.SwingUtilities.getWindowAncestor(this);\n"
        "            EventQueue.invokeLater(() -> window.dispatchEvent(\n"
        "                new WindowEvent(window, WindowEvent.WINDOW_CLOSING)));\n"
        "        }).start();\n"
        "    }\n"
        "}\n";
    // Cuts the template at its last brace, the one that closes the class, and appends the new
    // method, which brings its own closing brace. Without the cut, the method would stand outside
    // the class.
    text = text.substr(0, text.rfind('}')) + closer;
    write("Demo.java", text);
    open("Demo.java");
    ASSERT_TRUE(form->document().isApplet);
    // The test does not write this page itself; it must exist once Demo.java has been opened. Its
    // width of 300 and height of 400 are the numbers the applet reports below.
    const std::string page =
        "<title>web page with applet</title>\r\n<applet code =\"Demo.class\"\r\n"
        "width = 300 height = 400> </applet>\r\n";
    EXPECT_EQ(read("Demo.html"), page);

    compile();
    ASSERT_TRUE(listItems().empty()) << listItems().front();
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Applet done."});
    // The applet writes this file from its start() method under a relative name, so finding it
    // here shows that the applet was started, that it ran in the start folder and that it got the
    // page's size.
    EXPECT_EQ(read("applet-size.txt"), "300x400");
    EXPECT_EQ(read("runerrs.txt"), "");
    EXPECT_TRUE(listItems().empty());

    // Drops the boxes of the run, so that the page's text is the one box compared.
    dialogs.clearShown();
    form->ShowHtml1->trigger();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"The Html file:\r\n   " + path("Demo.html") +
                                       "  contains:\r\n\r\n" + page});
}

TEST_F(ToolchainEndToEnd, openingAnAppletWithoutPageWritesItAndSaysSo) {
    startConfigured();
    write("Tiny.java", "import java.applet.Applet;\r\npublic class Tiny extends Applet { }\r\n");
    const std::string page =
        "If you dont have an html file to run your applet, one will be created.";
    // The first pass shows the Open dialog and the notice, the second the Open dialog alone, which
    // makes the three boxes counted below.
    for (int opening = 0; opening < 2; ++opening) {
        form->document().setModified(false);  // no save question before the second Open
        dialogs.files.push_back(path("Tiny.java"));
        form->OpenMenuItem->trigger();
    }
    // The second Open finds the page and keeps it without a word.
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[1].text, page);
    EXPECT_EQ(dialogs.shown[2].kind, BoxKind::Open);
    EXPECT_EQ(read("Tiny.html"), appletPageText("Tiny"));
    EXPECT_TRUE(form->document().isApplet);
}

TEST_F(ToolchainEndToEnd, xlintWarningsFillTheListAndBlockRunUntilSwitchedOff) {
    startConfigured();
    // The cast of a string to String is legal and draws a message under -Xlint alone, so the same
    // source can show both the blocked and the clean case.
    write("Lint.java",
          "public class Lint {\r\n"
          "    public static void main(String[] args) {\r\n"
          "        String s = (String) \"redundant\";\r\n"
          "        System.out.println(s);\r\n"
          "    }\r\n"
          "}\r\n");
    open("Lint.java");
    form->ShowDeprecations1->trigger();
    compile();
    const std::vector<std::string> items = listItems();
    EXPECT_NE(std::find(items.begin(), items.end(),
                        ".../Lint.java:3: warning: [cast] redundant cast to String"),
              items.end());
    // A warning does not stop javac from making the class, but the run is refused all the same:
    // what counts is that the list is not empty.
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Program has not compiled correctly!"});

    // The option goes into the compile command, so a new compile is needed before the list comes
    // out empty.
    form->HideDeprecatnormal1->trigger();
    compile();
    EXPECT_TRUE(listItems().empty());
}

TEST_F(ToolchainEndToEnd, aCleanProgramCompiledWithXlintLeavesTheListEmptyAndRuns) {
    startConfigured();
    write("Quiet.java",
          "public class Quiet {\r\n"
          "    public static void main(String[] args) {\r\n"
          "        System.out.println(\"quiet\");\r\n"
          "    }\r\n"
          "}\r\n");
    open("Quiet.java");
    form->ShowDeprecations1->trigger();
    compile();
    // This JDK has no lib/classes.zip, so the class path does not name it for javac to warn about.
    EXPECT_EQ(read("docomp.bat").find("classes.zip"), std::string::npos);
    // The blanks around the option show that it stands as an argument of its own. With the empty
    // message file, this proves that -Xlint was passed and found nothing.
    EXPECT_NE(read("docomp.bat").find(" -Xlint "), std::string::npos);
    EXPECT_EQ(read("comperrs.txt"), "");
    EXPECT_TRUE(listItems().empty()) << listItems().front();

    // Set up before run(), which does not return until the console's pause has been answered.
    whenConsoleShows("Press any key to continue . . . ",
                     [](ConsoleWindow& console) { QTest::keyClick(&console, Qt::Key_Space); });
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"run done"});
    EXPECT_TRUE(listItems().empty());
}

TEST_F(ToolchainEndToEnd, aMisspeltListenerMethodEarnsTheHint) {
    startConfigured();
    write("Clicker.java",
          "import java.awt.event.*;\r\n"
          "\r\n"
          "public class Clicker implements ActionListener {\r\n"
          "    public void actionPerformd(ActionEvent e) { }\r\n"
          "}\r\n");
    open("Clicker.java");
    compile();
    const std::vector<std::string> items = listItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(),
              ".../Clicker.java:3: error: Clicker is not abstract and does not override abstract "
              "method actionPerformed(ActionEvent) in ActionListener");
    // javac ends its lines with LF alone, so its whole output is one line read, and the hint
    // follows all of it.
    EXPECT_EQ(items.back(), msg::kListenerHint);
    // The hint comes once for the whole compile, although the listener's name can occur in more
    // than one line of the output.
    EXPECT_EQ(std::count(items.begin(), items.end(), std::string(msg::kListenerHint)), 1);
}

// The true passed to startConfigured() selects this mode. The checks look in both places: the
// files must be in the source's folder and must not be in the start folder as well.
TEST_F(ToolchainEndToEnd, networkedModePutsTheWorkFilesBesideTheSource) {
    startConfigured(true);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("work"))));
    write("work/Hello.java", helloSource(true));
    open("work/Hello.java");
    compile();
    EXPECT_TRUE(fileExists(path("work/docomp.bat")));
    EXPECT_NE(read("work/comperrs.txt").find("Hello.java:8: error"), std::string::npos);
    EXPECT_FALSE(fileExists(path("docomp.bat")));
    EXPECT_FALSE(fileExists(path("comperrs.txt")));
    EXPECT_EQ(listItems().front(), ".../Hello.java:8: error: ';' expected");
    // The current folder of the whole process moves to the source's folder, so relative names used
    // after a compile resolve there.
    EXPECT_EQ(QDir::currentPath().toStdString(), path("work"));
}

TEST_F(ToolchainEndToEnd, aBatchListCompilesEachFileAfterOneQuestionEach) {
    startConfigured();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("batch"))));
    // write() returns the full path, which is what the list file has to contain.
    const std::string a = write("batch/A.java", "public class A { }\r\n");
    const std::string b = write("batch/B.java", "public class B {\r\n    int x = ;\r\n}\r\n");
    const std::string c = write("batch/C.java", "public class C { }\n");
    // The blank second line must be passed over: four lines lead to three questions.
    write("list.txt", a + "\r\n\r\n" + b + "\r\n" + c + "\r\n");
    write("Mine.java", "public class Mine { }\r\n");
    open("Mine.java");

    // The list as each question finds it: the previous file's messages stay until then.
    std::vector<std::vector<std::string>> listAtQuestion;
    std::vector<std::string> captionAtQuestion;
    dialogs.onShown = [&](const ShownBox& box) {
        // rfind() with position 0 tests for a prefix. It picks out the question before each file
        // and leaves aside the other boxes.
        if (box.text.rfind("About to compile ", 0) == 0) {
            listAtQuestion.push_back(listItems());
            captionAtQuestion.push_back(form->windowTitle().toStdString());
        }
    };
    // In order: yes to the introduction, yes to A, no to saving Mine.java, yes to B, yes to C. The
    // save question comes up once, after the yes to A, because loading A is what replaces the open
    // document.
    dialogs.answers = {Answer::Yes, Answer::Yes, Answer::No, Answer::Yes, Answer::Yes};
    dialogs.files.push_back(path("list.txt"));
    form->CompileAbatch1->trigger();

    const std::string question =
        "\r\n\r\n           Continue ?  (or   No   to stop the whole batch)";
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                   std::string(msg::kBatchIntroQuestionPosix),
                                   "",  // the list dialog, which opens with no name
                                   "About to compile " + a + question,
                                   "Save changes to Mine.java?",
                                   "compilation finished",
                                   "About to compile " + b + question,
                                   "compilation finished",
                                   "About to compile " + c + question,
                                   "compilation finished",
                                   "*******     Batch of files completed.      ********",
                               }));
    EXPECT_EQ(dialogs.shown[1].caption, "Select file containing a list of files ");
    ASSERT_EQ(listAtQuestion.size(), 3u);
    // Index 1 is the question about B, asked after A compiled cleanly; index 2 is the question
    // about C, when the errors of B must still be readable.
    EXPECT_TRUE(listAtQuestion[1].empty());
    ASSERT_FALSE(listAtQuestion[2].empty());
    EXPECT_EQ(listAtQuestion[2].front(), ".../B.java:2: error: illegal start of expression");
    // C is being asked about while the window still shows B: a file is loaded only after its
    // question has been answered with yes.
    EXPECT_EQ(captionAtQuestion[2], "Tovin : [B.java]");
    EXPECT_TRUE(listItems().empty());
    EXPECT_EQ(form->document().javaFileName, c);
    EXPECT_EQ(form->windowTitle().toStdString(), "Tovin : [C.java]");
    // The file was written with a bare LF and now ends in CR LF, so it was saved again from the
    // editor as part of its compile.
    EXPECT_EQ(read("batch/C.java"), "public class C { }\r\n");
    EXPECT_EQ(read("Mine.java"), "public class Mine { }\r\n");
    EXPECT_FALSE(form->document().isModified());
}

TEST_F(ToolchainEndToEnd, aBatchListWithLinuxLineEndsCompilesEveryListedFile) {
    startConfigured();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("batch"))));
    const std::string a = write("batch/A.java", "public class A { }\n");
    const std::string b = write("batch/B.java", "public class B { }\n");
    // The list has LF line ends alone; if it were split at CR LF, both paths would come out as one
    // name that matches no file.
    write("list.txt", a + "\n" + b + "\n");
    write("Mine.java", "one\r\ntwo\r\nthree\r\n");
    open("Mine.java");
    form->EditWin->moveCursor(QTextCursor::End);
    // The end of the text is behind "three", five letters long, hence Char 6. This puts the label
    // at a place that the file loaded last cannot share by chance.
    ASSERT_EQ(form->lineCharLabel->text().toStdString(), "Line: 3  Char: 6");

    dialogs.answers = {Answer::Yes, Answer::Yes, Answer::No, Answer::Yes};
    dialogs.files.push_back(path("list.txt"));
    form->CompileAbatch1->trigger();

    const std::string question =
        "\r\n\r\n           Continue ?  (or   No   to stop the whole batch)";
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                   std::string(msg::kBatchIntroQuestionPosix),
                                   "",
                                   "About to compile " + a + question,
                                   "Save changes to Mine.java?",
                                   "compilation finished",
                                   "About to compile " + b + question,
                                   "compilation finished",
                                   "*******     Batch of files completed.      ********",
                               }));
    EXPECT_TRUE(fileExists(path("batch/A.class")));
    EXPECT_TRUE(fileExists(path("batch/B.class")));
    EXPECT_EQ(form->document().javaFileName, b);
    // The loaded file shows its own caret place, not the one of the document before it.
    EXPECT_EQ(form->lineCharLabel->text().toStdString(), "Line: 1  Char: 1");
}

TEST_F(ToolchainEndToEnd, keepingTheOpenDocumentStopsTheBatchBeforeItIsReplaced) {
    startConfigured();
    const std::string a = write("A.java", "public class A { }\r\n");
    write("list.txt", a + "\r\n");
    write("Mine.java", "public class Mine { }\r\n");
    open("Mine.java");
    // The Cancel answers the save question for Mine.java, which comes after the yes to A. It ends
    // the batch, and the usual closing message is still shown.
    dialogs.answers = {Answer::Yes, Answer::Yes, Answer::Cancel};
    dialogs.files.push_back(path("list.txt"));
    form->CompileAbatch1->trigger();
    EXPECT_EQ(dialogs.texts().back(), "*******     Batch of files completed.      ********");
    EXPECT_EQ(form->document().javaFileName, path("Mine.java"));
    EXPECT_EQ(editorText(), "public class Mine { }");
    // A was agreed to but not compiled, since the editor still held the document the user wanted
    // to keep.
    EXPECT_FALSE(fileExists(path("A.class")));
}

TEST_F(ToolchainEndToEnd, aPathWithADoubleQuoteIsRefusedBeforeAnythingIsWritten) {
    startConfigured();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("say \"hi\""))));
    // Written with a bare LF on purpose: saving would turn it into CR LF, so the unchanged text
    // below shows that the refusal came before the save.
    const std::string source = write("say \"hi\"/Hello.java", "public class Hello { }\n");
    open("say \"hi\"/Hello.java");
    compile();
    const std::string refusal = fillPercentS(msg::kUnsafeBatchPath, source);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{refusal});
    EXPECT_EQ(read("say \"hi\"/Hello.java"), "public class Hello { }\n") << "nothing written";
    EXPECT_FALSE(fileExists(path("docomp.bat")));

    // Run gives the same reason, rather than asking for a compile this path never gets.
    form->document().setModified(false);
    run();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{refusal});
    // The run is refused before its own batch file is written, just as the compile was before
    // docomp.bat.
    EXPECT_FALSE(fileExists(path("doapplic.bat")));
}

TEST_F(ToolchainEndToEnd, aMissingCompilerIsReportedInTheMessageList) {
    // Written by hand instead of using startConfigured(), because the folder has to name a JDK
    // that does not exist.
    write("tovin.ini", "/nowhere/jdk/\r\nstandalone\r\n\r\n");
    start();
    write("Hello.java", helloSource(false));
    open("Hello.java");
    compile();
    const std::vector<std::string> items = listItems();
    ASSERT_EQ(items.size(), 1u);
    // Compares the beginning of the message alone, so the words after it may differ. The compile
    // still ends with its usual box, and the failure shows in the list.
    EXPECT_EQ(items[0].rfind("The program /nowhere/jdk/bin/javac could not be started", 0), 0u)
        << items[0];
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"compilation finished"});
}

TEST_F(ToolchainEndToEnd, compileAndRunRefuseWithoutJavaSystemOrProgram) {
    start();
    form->CompileButton->click();
    form->RunButton->click();
    // Destroys the unconfigured window before a configured one is started. The record of dialogs
    // lives on in the fixture, so the four refusals of both windows are compared together.
    form.reset();
    startConfigured();
    form->CompileButton->click();
    form->RunButton->click();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                   "Java system is unconfigured - use Tools menu.",
                                   "Java system is unconfigured - use Tools menu.",
                                   "No Java program !",
                                   "No Java program !",
                               }));
    EXPECT_FALSE(fileExists(path("docomp.bat")));
}

}  // namespace
