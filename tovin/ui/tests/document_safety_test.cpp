// The main window keeps the student's text: Save refuses a read-only file and asks before
// writing over one another program changed, an unsaved new program stays as "Untitled", and
// Indent Code refuses what strell would cut short and freezes the editor while strell runs.
#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "main_window_fixture.h"

using namespace tovin;

namespace {

// Drives the main window through its menu items and buttons and checks what is left on disk, in
// the editor and in the modified flag. Each test queues its replies in dialogs before it triggers
// the action that asks for them, and afterwards reads the boxes shown from the same object. Where
// a test has several phases it calls clearShown between them, so that a comparison of texts sees
// the boxes of one action. Files are written and read in the start folder, where a delaying strell
// can also be installed.
const std::string kUnindented = "class Hello {\r\nvoid f() {\r\nint x;\r\n}\r\n}\r\n";
const std::string kIndented = "class Hello {\r\n    void f() {\r\n        int x;\r\n    }\r\n}\r\n";

class DocumentSafety : public StartedMainWindow {
protected:
    /// Puts a strell into the start folder that waits delay seconds before the real one runs.
    void installSlowStrell(const char* delay) {
        // The script sleeps, then exec replaces the shell by the program named in
        // TOVIN_STRELL_EXE. "$@" hands each argument on unchanged, so only the timing differs from
        // a direct run.
        const std::string script = std::string("#!/bin/sh\nsleep ") + delay + "\nexec \"" +
                                   TOVIN_STRELL_EXE + "\" \"$@\"\n";
        write("strell", script);
        // A freshly written file has no execute bit. setPermissions sets the whole set at once, so
        // reading and writing must be named again beside it.
        QFile::setPermissions(QString::fromStdString(path("strell")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool exists(const std::string& name) const {
        return QFile::exists(QString::fromStdString(path(name)));
    }
};

TEST_F(DocumentSafety, indentCodeRefusesAFileWithTextAfterACtrlZAndTouchesNothing) {
    installSlowStrell("0");
    start();
    const std::string bytes = "class Hello {\r\n\x1a    int x;\r\n}\r\n";
    write("Hello.java", bytes);
    open("Hello.java");
    form->PrettyPrint1->trigger();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Indent Code did not run: line 2 of Hello.java holds a Ctrl-Z character (byte "
                  "26). strell stops reading there, so the text after it would be lost.\r\n"
                  "Remove it and try again."});
    EXPECT_EQ(read("Hello.java"), bytes);
    EXPECT_FALSE(exists("safeOriginal.java"));
    EXPECT_FALSE(exists("Hello.bak"));
    // A file just opened counts as changed, so a flag still set shows that the refusal did not
    // save on the way.
    EXPECT_TRUE(form->document().isModified());
}

// Both flags start with the failing value, so a timer callback that never ran would fail the test
// too.
TEST_F(DocumentSafety, theEditorTakesNoTypingWhileStrellRuns) {
    installSlowStrell("1");
    start();
    write("Hello.java", kUnindented);
    open("Hello.java");
    bool typingTaken = true;
    bool pasteOffered = true;
    // The callback comes due after 300 ms, well inside the one second strell sleeps. It can run
    // only because trigger handles events while it waits, and its references to the locals hold
    // because the test does not go on before trigger returns.
    QTimer::singleShot(300, form.get(), [&] {
        QTest::keyClicks(form->EditWin, "typed");
        typingTaken = form->document().editorText().find("typed") != std::string::npos;
        pasteOffered = form->PasteMenuItem->isEnabled();
    });
    form->PrettyPrint1->trigger();
    EXPECT_FALSE(typingTaken);
    EXPECT_FALSE(pasteOffered);
    // By the time trigger returns the indented text must be in the file, and the lines below check
    // that the freeze has been lifted again.
    EXPECT_EQ(read("Hello.java"), kIndented);
    EXPECT_FALSE(form->EditWin->isReadOnly());
    EXPECT_TRUE(form->PasteMenuItem->isEnabled());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Code indenting  completed."});
}

TEST_F(DocumentSafety, saveAsksBeforeWritingOverAFileAnotherProgramChanged) {
    const std::string question =
        "Hello.java has been changed on disk by another program since Tovin loaded or saved "
        "it.\r\n\r\nYes: keep my text and write it over the file\r\nNo: reload the file from "
        "disk (my changes are dropped)\r\nCancel: do nothing";
    const std::string theirs = "class Hello { int theirs; }\r\n";
    struct Case {
        Answer answer;
        std::string fileAfter;
        std::string editorAfter;
        bool changedAfter;  // a reloaded text equals the file, so closing has nothing to ask
    } cases[] = {
        {Answer::Yes, "class Hello { int mine; }\r\n", "class Hello { int mine; }", false},
        {Answer::No, theirs, "class Hello { int theirs; }", false},
        {Answer::Cancel, theirs, "class Hello { int mine; }", true},
    };
    start();
    // All three answers run in one window, so each round writes the file afresh and opens it again
    // before typing.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        write("Hello.java", "class Hello {}\r\n");
        open("Hello.java");
        form->EditWin->selectAll();
        form->EditWin->insertPlainText("class Hello { int mine; }");  // typed
        write("Hello.java", theirs);  // another program saves meanwhile
        dialogs.answers.push_back(c.answer);
        form->SaveMenuItem->trigger();
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{question});
        // After Yes the file ends in CR LF though the typed text has no line end: saving ends the
        // last line.
        EXPECT_EQ(read("Hello.java"), c.fileAfter);
        EXPECT_EQ(editorText(), c.editorAfter);
        EXPECT_EQ(form->document().isModified(), c.changedAfter);
        // Cancel leaves the text changed. Clearing the flag lets the next round begin with an
        // unmodified document.
        form->document().setModified(false);
        dialogs.clearShown();
    }
}

TEST_F(DocumentSafety, aFileDeletedMeanwhileIsSimplyWrittenAndAnUnchangedOneUnasked) {
    start();
    write("Hello.java", "class Hello {}\r\n");
    open("Hello.java");
    form->SaveMenuItem->trigger();
    QFile::remove(QString::fromStdString(path("Hello.java")));
    // The file is gone here, so finding its text again below proves that this second save wrote
    // it.
    form->SaveMenuItem->trigger();
    EXPECT_EQ(read("Hello.java"), "class Hello {}\r\n");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DocumentSafety, aReadOnlySourceIsNotWrittenAndStaysChanged) {
    start();
    const std::string source = write("Hello.java", "class Hello {}\r\n");
    QFile::setPermissions(QString::fromStdString(source), QFile::ReadOwner | QFile::ReadGroup);
    open("Hello.java");
    form->SaveMenuItem->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Cannot create file " + source});
    EXPECT_EQ(read("Hello.java"), "class Hello {}\r\n");
    EXPECT_TRUE(form->document().isModified());
}

/// Runs the console wizard for class Demo and cancels its Save As.
void makeUntitledDemo(TMainForm& form, ScriptedDialogs& dialogs) {
    // One answer, one typed name and one file choice carry the wizard to its end. The nullopt
    // stands for a Save As box that was cancelled.
    dialogs.answers.push_back(Answer::Yes);
    dialogs.inputs.push_back({true, "Demo"});
    dialogs.files.push_back(std::nullopt);
    form.NewConsoleApplication1->trigger();
    dialogs.clearShown();
}

TEST_F(DocumentSafety, aNewProgramWhoseSaveWasCancelledIsKeptAsUntitled) {
    // The wizard puts the typed name in place of CLASS, so this template becomes "public class
    // Demo", as the saved file shows at the end.
    write("ConsoleTemplate.jjj", "public class CLASS {\r\n}\r\n");
    start();
    makeUntitledDemo(*form, dialogs);
    EXPECT_EQ(form->windowTitle(), "Tovin : [Untitled]");

    QTextCursor caret = form->EditWin->textCursor();
    caret.movePosition(QTextCursor::End);
    form->EditWin->setTextCursor(caret);  // no reminder to open or make a program
    EXPECT_TRUE(dialogs.shown.empty());

    dialogs.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Save changes to Untitled?"});

    form->settings.javaSystemDir = startDir + "/jdk/";
    dialogs.clearShown();
    dialogs.files.push_back(std::nullopt);
    form->CompileButton->click();  // asks for a name first; cancelled, nothing compiles
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Save);
    EXPECT_FALSE(exists("Untitled"));
    EXPECT_FALSE(exists("docomp.bat"));

    // Yes alone is not enough for a program without a file: the close question leads on to the
    // Save box, which takes the queued path. Demo.java does not exist yet, so no overwrite answer
    // is needed.
    dialogs.answers.push_back(Answer::Yes);
    dialogs.files.push_back(path("Demo.java"));
    EXPECT_TRUE(form->close());
    EXPECT_EQ(read("Demo.java"), "public class Demo {\r\n}\r\n");
}

TEST_F(DocumentSafety, openKeepsAnUntitledProgramInItsTabAndClosingAsksForIt) {
    write("ConsoleTemplate.jjj", "public class CLASS {\r\n}\r\n");
    write("Old.java", "class Old {}\r\n");
    start();
    makeUntitledDemo(*form, dialogs);
    dialogs.files.push_back(path("Old.java"));
    form->OpenMenuItem->trigger();
    for (const auto& box : dialogs.shown)
        EXPECT_NE(box.kind, BoxKind::YesNoCancel) << "Open replaces nothing, so asks nothing";
    ASSERT_EQ(form->documents().count(), 2);
    // The editor's text separates lines with a bare LF and has no end after the last one, unlike
    // the CR LF in the template.
    EXPECT_EQ(form->documents().at(0).editorText(), "public class Demo {\n}");
    EXPECT_EQ(form->documents().at(0).javaFileName, "Untitled");
    dialogs.clearShown();
    dialogs.answers = {Answer::Cancel};
    EXPECT_FALSE(form->close());
    // Cancel at the first changed tab stops the round, so Old.java in the second tab is not asked
    // about.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Save changes to Untitled?"});
    // Old.java was opened last, yet the current document is now the untitled one: the question
    // brings the tab it is about to the front.
    EXPECT_EQ(form->document().editorText(), "public class Demo {\n}");
}

}  // namespace
