// The new-program wizards driven through the File menu, with scripted answers.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>

#include "main_window_fixture.h"
#include "messages.h"

using namespace tovin;

namespace {

const std::string kIntro(msg::kClassWizardIntro);
// Both lines end in CR LF, and CLASS also occurs inside CLASSES, so the text shows that the fill
// replaces it within longer words: for Demo, CLASSES becomes DemoES.
const std::string kTemplate = "// CLASS: a CLASS\r\npublic class CLASS { CLASSES }\r\n";
const std::string kPage =
    "<title>web page with applet</title>\r\n<applet code =\"%s.class\"\r\n"
    "width = 300 height = 400> </applet>\r\n";

// The filled template as the editor gives it back: line ends are a bare LF and the one after the
// last line is gone. For Demo that is "// Demo: a Demo", LF, "public class Demo { DemoES }".
std::string filledTemplate(const std::string& name) {
    return "// " + name + ": a " + name + "\npublic class " + name + " { " + name + "ES }";
}

/// The filled template as the saved file holds it.
std::string savedTemplate(const std::string& name) {
    return "// " + name + ": a " + name + "\r\npublic class " + name + " { " + name + "ES }\r\n";
}

// The name goes where kPage has %s, so Clock gives code ="Clock.class".
std::string page(const std::string& className) {
    return fillPercentS(kPage, className);
}

// The first member says that the box was accepted. Tests script a cancelled box as false, and the
// text beside it must then have no effect.
InputAnswer typed(const std::string& text) {
    return {true, text};
}

class Wizards : public StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        // All six templates get the same text. A test that has to tell which one a command reads
        // must write its own over it, as the table test below does.
        for (const char* name :
             {"ConsoleTemplate.jjj", "ApplicGUITemplate.jjj", "ClassOnly.jjj",
              "SwingTemplateDraw.jjj", "SwingTemplateText.jjj", "AppletTemplate.jjj"})
            write(name, kTemplate);
        start();
    }

    /// Answers Yes to the first question and gives name, then chooses saveAs (none cancels).
    void script(const std::string& name, std::optional<std::string> saveAs) {
        // Each kind of box takes its answers from its own queue, so order matters only within a
        // queue. A test that expects a second question pushes another answer after this call, and
        // it is used after the Yes.
        dialogs.answers.push_back(Answer::Yes);
        dialogs.inputs.push_back(typed(name));
        dialogs.files.push_back(std::move(saveAs));
    }

    // Beeps, messages and errors are recorded along with the questions, in the order they came, so
    // comparing this list also proves that no other box appeared in between.
    std::vector<BoxKind> kinds() const {
        std::vector<BoxKind> shown;
        for (const ShownBox& box : dialogs.shown)
            shown.push_back(box.kind);
        return shown;
    }
};

TEST_F(Wizards, acceptingDemoMakesDemoJavaTheNewCurrentFile) {
    script("Demo", path("Demo.java"));
    form->NewConsoleApplication1->trigger();

    using K = BoxKind;
    // The message comes before the Save box here. The applet wizard shows none at this point and
    // has its own message after saving.
    ASSERT_EQ(kinds(), (std::vector<K>{K::YesNo, K::Input, K::Message, K::Save}));
    EXPECT_EQ(dialogs.shown[0].text, kIntro);
    EXPECT_EQ(dialogs.shown[1].caption, "Enter Class name");
    EXPECT_EQ(dialogs.shown[1].text, "a Capital, then letters or digits. No spaces or .java");
    EXPECT_EQ(dialogs.shown[1].defaultText, "Demo");
    EXPECT_EQ(dialogs.shown[2].text, "Now select a place to store your file.");
    EXPECT_EQ(dialogs.shown[3].text, "Demo.java");

    EXPECT_EQ(editorText(), filledTemplate("Demo"));
    EXPECT_EQ(read("Demo.java"), savedTemplate("Demo"));
    EXPECT_EQ(form->document().javaFileName, path("Demo.java"));
    EXPECT_EQ(form->windowTitle(), "Tovin : [Demo.java]");
    // Saving through the wizard does not clear the changed mark: the new program counts as
    // modified although the file already holds its text.
    EXPECT_TRUE(form->document().isModified());
    EXPECT_EQ(form->errorListBox->count(), 0);
    EXPECT_EQ(dialogs.unanswered, 0);
}

TEST_F(Wizards, aNewProgramShowsTheCaretAndSizeAtItsStart) {
    write("Old.java", "one\r\ntwo\r\nthree\r\n");
    open("Old.java");
    // The end of the text is after the five letters of "three" on the third line, hence Line: 3
    // Char: 6 below. The caret must be away from the start, or the reset to 1 and 1 would prove
    // nothing.
    form->EditWin->moveCursor(QTextCursor::End);
    form->FontSizeCombo->setEditText("24");
    form->FontSizeComboExit();
    ASSERT_EQ(form->lineCharLabel->text().toStdString(), "Line: 3  Char: 6");
    form->document().setModified(false);
    script("Demo", path("Demo.java"));
    form->NewConsoleApplication1->trigger();
    ASSERT_EQ(editorText(), filledTemplate("Demo"));
    EXPECT_EQ(form->lineCharLabel->text().toStdString(), "Line: 1  Char: 1");
    EXPECT_EQ(form->FontSizeCombo->currentText().toStdString(), "12");
    // The size chosen at the old caret does not carry over into the loaded text.
    QTextCursor probe(form->EditWin->document());
    // A cursor reports the format of the character before it, so position 3 looks at the third
    // character of the first line, which is real loaded text. A point size of 0 means that the
    // format sets none.
    probe.setPosition(3);
    EXPECT_EQ(probe.charFormat().fontPointSize(), 0) << "no size of its own: the editor's 12";
}

TEST_F(Wizards, everyCommandFillsItsTemplateAndSetsItsProgramKind) {
    struct Row {
        QAction* item;
        const char* templateFile;
        bool isGUIApplic;
    };
    // The applet command is not in the table: it turns isApplet on instead of off, and has tests
    // of its own below.
    const Row rows[] = {{form->NewSwingDraw, "SwingTemplateDraw.jjj", true},
                        {form->NewSwingText, "SwingTemplateText.jjj", true},
                        {form->NewGUIApplication1, "ApplicGUITemplate.jjj", true},
                        {form->NewConsoleApplication1, "ConsoleTemplate.jjj", false},
                        {form->NewClass, "ClassOnly.jjj", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.templateFile);
        // The template's own file name is in its text, so the editor shows which file the command
        // read.
        write(row.templateFile, std::string("// from ") + row.templateFile + " for CLASS\r\n");
        // Both flags start at the opposite of what the row expects, so the checks pass only if the
        // command sets them itself.
        form->document().isApplet = true;
        form->document().isGUIApplic = !row.isGUIApplic;
        form->document().setModified(false);
        // The name differs for each row, ClassOnly.jjj.java for one, so no row meets a file saved
        // by an earlier one and no overwrite question comes up.
        script("X9y", path(std::string(row.templateFile) + ".java"));
        row.item->trigger();
        EXPECT_EQ(editorText(), std::string("// from ") + row.templateFile + " for X9y");
        EXPECT_FALSE(form->document().isApplet);
        EXPECT_EQ(form->document().isGUIApplic, row.isGUIApplic);
    }
    EXPECT_EQ(dialogs.unanswered, 0);
}

TEST_F(Wizards, refusedNamesBeepShowTheErrorAndAreOfferedAgain) {
    // One name for each way to be refused: a small first letter, a digit first, an underscore
    // first, a space, a dot, and nothing at all.
    for (const std::string name : {"demo", "1Demo", "_Demo", "Bank Account", "Demo.java", ""}) {
        SCOPED_TRACE(name);
        // The boxes are checked by index, so those of the previous name must go first.
        dialogs.clearShown();
        dialogs.answers.push_back(Answer::Yes);
        dialogs.inputs.push_back(typed(name));
        // Cancelling the second box ends the wizard. Its text must not be taken as a name, and no
        // file is scripted because the Save box is not reached.
        dialogs.inputs.push_back({false, "ignored"});
        form->NewClass->trigger();

        using K = BoxKind;
        ASSERT_EQ(kinds(), (std::vector<K>{K::YesNo, K::Input, K::Beep, K::Message, K::Input}));
        EXPECT_EQ(dialogs.shown[3].text, "Error in class name:  " + name + "\r\nTry again...");
        EXPECT_EQ(dialogs.shown[4].defaultText, name);
        EXPECT_EQ(editorText(), "");
        EXPECT_TRUE(form->document().javaFileName.empty());
    }
}

TEST_F(Wizards, aRefusedNameCanBeCorrectedAndAcceptedNamesFillTheTemplate) {
    // A single capital is enough, and an underscore is accepted after the first letter, though
    // "_Demo" is refused above.
    for (const std::string name : {"A", "BankAccount", "ABC_123", "X9y"}) {
        SCOPED_TRACE(name);
        form->document().setModified(false);
        dialogs.answers.push_back(Answer::Yes);
        dialogs.inputs.push_back(typed("bad name"));
        dialogs.inputs.push_back(typed(name));
        // Two names but one file: the refused name leads back to the name box and not on to the
        // Save box.
        dialogs.files.push_back(path(name + ".java"));
        form->NewClass->trigger();
        EXPECT_EQ(read(name + ".java"), savedTemplate(name));
        EXPECT_EQ(form->document().javaFileName, path(name + ".java"));
    }
}

TEST_F(Wizards, answeringNoOrCancellingLeavesTheProgramButSetsTheKind) {
    write("Old.java", "class Old {}\r\n");
    open("Old.java");
    form->document().setModified(false);
    form->document().isApplet = true;
    form->document().isGUIApplic = false;

    // No ends the wizard at its first box, yet both flags have changed by then: the kind is set
    // whatever the answer.
    dialogs.answers.push_back(Answer::No);
    form->NewSwingDraw->trigger();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(form->document().isApplet);
    EXPECT_TRUE(form->document().isGUIApplic);

    dialogs.answers.push_back(Answer::Yes);
    dialogs.inputs.push_back(typed("no good"));
    // The refused name brings the box back, and this cancels it. The flag was left true by the
    // Swing command above, so finding it false shows that the console command set it despite the
    // cancel.
    dialogs.inputs.push_back({false, {}});
    form->NewConsoleApplication1->trigger();
    EXPECT_FALSE(form->document().isGUIApplic);

    EXPECT_EQ(editorText(), "class Old {}");
    EXPECT_EQ(form->document().javaFileName, path("Old.java"));
    EXPECT_EQ(form->windowTitle(), "Tovin : [Old.java]");
}

TEST_F(Wizards, aNewProgramGoesIntoATabOfItsOwnAndTheChangedOneStays) {
    write("Old.java", "class Old {}\r\n");
    open("Old.java");  // Open leaves the program changed
    form->EditWin->setPlainText("class Old { int edited; }");
    form->document().setModified(true);

    // The wizard's class name box cancelled: no tab is made, nothing asked of the old program.
    dialogs.answers.push_back(Answer::Yes);
    dialogs.inputs.push_back({false, {}});
    form->NewClass->trigger();
    EXPECT_EQ(dialogs.shown[0].text, kIntro);
    EXPECT_EQ(form->documents().count(), 1);

    dialogs.clearShown();
    script("Fresh", path("Fresh.java"));
    form->NewClass->trigger();
    EXPECT_EQ(dialogs.shown[0].text, kIntro);
    // The new tab comes after the old one and becomes the current document, so the old program is
    // still at index 0.
    ASSERT_EQ(form->documents().count(), 2);
    EXPECT_EQ(form->document().javaFileName, path("Fresh.java"));
    EXPECT_EQ(form->documents().at(0).editorText(), "class Old { int edited; }");
    EXPECT_TRUE(form->documents().at(0).isModified());
    // The edit lives on only in the tab: the wizard did not save the old program on its way.
    EXPECT_EQ(read("Old.java"), "class Old {}\r\n");
}

TEST_F(Wizards, aWizardWithoutASavedFileLeavesAnUntitledDocumentSoSaveCannotOverwrite) {
    write("Old.java", "class Old {}\r\n");
    write("Taken.java", "class Taken {}\r\n");
    open("Old.java");
    form->document().setModified(false);

    script("Demo", std::nullopt);  // Save As cancelled
    form->NewConsoleApplication1->trigger();
    EXPECT_EQ(editorText(), filledTemplate("Demo"));
    EXPECT_TRUE(form->document().isModified());
    EXPECT_EQ(form->document().javaFileName, "Untitled");
    EXPECT_EQ(form->windowTitle(), "Tovin : [Untitled]");
    dialogs.clearShown();
    form->SaveMenuItem->trigger();  // asks for a name; cancelled again
    // With the name Untitled, Save has to ask where to write. Had the document kept the path of
    // Old.java, Save would have put the new program over it.
    EXPECT_EQ(kinds(), std::vector<BoxKind>{BoxKind::Save});
    EXPECT_EQ(read("Old.java"), "class Old {}\r\n");

    script("Taken", path("Taken.java"));
    // This is the second answer in the queue: script's Yes goes to the intro, this No to the
    // overwrite question.
    dialogs.answers.push_back(Answer::No);  // do not overwrite Taken.java
    form->NewClass->trigger();
    EXPECT_EQ(dialogs.shown.back().text, "Taken.java already exists. OK to overwrite?");
    EXPECT_EQ(form->document().javaFileName, "Untitled");
    EXPECT_EQ(read("Taken.java"), "class Taken {}\r\n");
    dialogs.files.push_back(std::nullopt);
    form->SaveMenuItem->trigger();
    EXPECT_EQ(read("Old.java"), "class Old {}\r\n");
}

TEST_F(Wizards, aMissingTemplateIsReportedAndChangesNothingButTheKind) {
    write("Old.java", "class Old {}\r\n");
    open("Old.java");
    form->document().setModified(false);
    // The template goes after the form has started, so the error shows that it is read when the
    // command runs. No file is scripted, since the wizard stops before the Save box.
    QFile::remove(QString::fromStdString(path("ApplicGUITemplate.jjj")));
    dialogs.answers.push_back(Answer::Yes);
    dialogs.inputs.push_back(typed("Demo"));
    form->NewGUIApplication1->trigger();

    ASSERT_EQ(dialogs.shown.back().kind, BoxKind::Error);
    EXPECT_EQ(dialogs.shown.back().text, "Cannot open file " + path("ApplicGUITemplate.jjj"));
    EXPECT_EQ(editorText(), "class Old {}");
    EXPECT_EQ(form->document().javaFileName, path("Old.java"));
    EXPECT_TRUE(form->document().isGUIApplic);
    EXPECT_FALSE(form->document().isApplet);
}

TEST_F(Wizards, theAppletWizardWritesThePageBesideTheSource) {
    write("Clock.html", "an older page\r\n");
    script("Clock", path("Clock.java"));
    form->NewApplet1->trigger();

    using K = BoxKind;
    // There is no question between the Save box and the message: the older Clock.html is replaced
    // without asking.
    ASSERT_EQ(kinds(), (std::vector<K>{K::YesNo, K::Input, K::Save, K::Message}));
    EXPECT_EQ(dialogs.shown[3].text, "An HTML file has been created for your applet.");
    EXPECT_EQ(read("Clock.java"), savedTemplate("Clock"));
    EXPECT_EQ(read("Clock.html"), page("Clock"));
    EXPECT_TRUE(form->document().isApplet);
    EXPECT_TRUE(form->document().isModified());

    form->document().setModified(false);
    // Class and file names differ on purpose. The page is named after the saved source,
    // Timer.html, while its applet tag names the class, Clock.class.
    script("Clock", path("Timer.java"));
    form->NewApplet1->trigger();
    EXPECT_EQ(read("Timer.html"), page("Clock"));
    EXPECT_EQ(form->document().javaFileName, path("Timer.java"));
}

TEST_F(Wizards, theAppletFlagFollowsTheQuestionAndTheNameInput) {
    form->document().isApplet = false;
    form->document().isGUIApplic = true;
    // Unlike the other commands, this one sets isApplet only after a Yes, but before the name is
    // given: No leaves it false, Yes and then Cancel leaves it true. isGUIApplic is not touched by
    // either.
    dialogs.answers.push_back(Answer::No);
    form->NewApplet1->trigger();
    EXPECT_FALSE(form->document().isApplet);

    dialogs.answers.push_back(Answer::Yes);
    dialogs.inputs.push_back({false, {}});
    form->NewApplet1->trigger();
    EXPECT_TRUE(form->document().isApplet);
    EXPECT_TRUE(form->document().isGUIApplic);
    EXPECT_EQ(editorText(), "");
}

TEST_F(Wizards, noPageIsWrittenUnlessANewJavaSourceWasSaved) {
    write("Old.java", "class Old {}\r\n");
    write("Old.html", "the old program's page\r\n");
    open("Old.java");
    form->document().setModified(false);

    script("Clock", std::nullopt);  // Save As cancelled: the old program's page stays
    form->NewApplet1->trigger();
    EXPECT_EQ(read("Old.html"), "the old program's page\r\n");
    EXPECT_EQ(form->document().javaFileName, "Untitled");
    EXPECT_NE(dialogs.shown.back().text, "An HTML file has been created for your applet.");

    dialogs.clearShown();
    script("Clock", path("ClockSource"));  // saved under a name without ".java"
    form->NewApplet1->trigger();
    EXPECT_EQ(read("ClockSource"), savedTemplate("Clock"));
    // The Save box being the last one shows that the message about a page did not appear either.
    EXPECT_EQ(dialogs.shown.back().kind, BoxKind::Save);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("ClockSource.html"))));
}

TEST_F(Wizards, theShippedTemplatesFillInTheClassNameEverywhere) {
    // These two take the place of the short templates written in SetUp, so the real texts are
    // filled in here.
    for (const char* name : {"ConsoleTemplate.jjj", "AppletTemplate.jjj"})
        install(name);
    script("Greeter", path("Greeter.java"));
    form->NewConsoleApplication1->trigger();
    const std::string source = read("Greeter.java");
    EXPECT_NE(source.find("public class Greeter {"), std::string::npos);
    EXPECT_EQ(source.find("CLASS"), std::string::npos);
    // With CR LF an empty line puts a CR between two LFs, so two LFs in a row would betray an
    // empty line ended by a bare LF.
    EXPECT_EQ(source.find("\n\n"), std::string::npos) << "every line ends in CR LF";

    form->document().setModified(false);
    script("Clock", path("Clock.java"));
    form->NewApplet1->trigger();
    EXPECT_NE(read("Clock.java").find("public class Clock extends Applet"), std::string::npos);
    EXPECT_EQ(read("Clock.html"), page("Clock"));
}

}  // namespace
