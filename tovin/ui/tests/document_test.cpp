// Open, Save, Save As, Exit and the close question.
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

#include "main_form_fixture.h"

using tovin::Answer;
using tovin::BoxKind;

namespace {
// Follows a source file through the main window: opened into a tab, edited, saved or saved under
// another name, closed, and reopened in a later run. Each test writes its files, starts the form,
// queues answers or file choices in dialogs and triggers the menu item. It then compares the boxes
// shown, the caption, the modified flag and the bytes on disk. Text has two forms here, LF between
// lines in the editor and CR LF after each line in a saved file, and a parameterised suite checks
// that the way through the editor alters nothing else.
const std::string kHello = "class Hello {\r\n}\r\n";
// The warning names the file without its folder, and the spaces and CR LF pairs are part of the
// compared text.
const std::string kSaveAsWarningForHello =
    "                                        WARNING\r\n\r\nIf you choose a new file name for "
    "this program:  ( Hello.java )\r\nyou will have to modify each reference to the class name "
    "within the file. \r\n\r\n";
}  // namespace

TEST_F(MainFormTest, openingLoadsTheFileAndNamesIt) {
    write("Hello.java", kHello);
    TMainForm& form = start();
    // Planted so that the count of 0 further down shows that a successful open empties the list.
    form.errorListBox->addItem("old message");
    open("Hello.java");
    EXPECT_EQ(form.windowTitle(), "Tovin : [Hello.java]");
    EXPECT_EQ(form.document().javaFileName, path("Hello.java"));
    EXPECT_EQ(form.document().editorText(), "class Hello {\n}");
    EXPECT_EQ(form.errorListBox->count(), 0);
    // Loaded is not yet compiled.
    EXPECT_TRUE(form.document().isModified());
    EXPECT_EQ(form.lineCharLabel->text(), "Line: 1  Char: 1");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Open);
    EXPECT_EQ(dialogs.shown[0].filter, "Java  Files ( *.java )|*.java");
}

TEST_F(MainFormTest, openingAMissingFileSaysSoAndChangesNothing) {
    TMainForm& form = start();
    form.errorListBox->addItem("kept");
    open("Nope.java");
    // The Open box comes first and the message second. ASSERT stops the test here if the second is
    // missing, because the next lines index it.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, BoxKind::Information);
    EXPECT_EQ(dialogs.shown[1].text, "Cannot open! Nope.java not found.");
    EXPECT_EQ(form.windowTitle(), "Tovin : []");
    EXPECT_EQ(form.errorListBox->count(), 1);
}

TEST_F(MainFormTest, openingSomethingThatIsNoFileSaysWhatItIsAndNeverWaitsOnAPipe) {
    // A named pipe nobody writes to would hold the window for ever if it were opened.
    ASSERT_EQ(::mkfifo(path("Pipe.java").c_str(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Folder.java"))));
    // The member called path hides the fixture's path function only inside the struct. The
    // initialisers of the array below stand outside it and still call the function.
    struct Case {
        std::string path;
        std::string text;
    };
    // A thing that exists but is no file is named by its full path, a missing one by its file name
    // alone. /dev/zero would deliver bytes without end if it were read.
    const Case cases[] = {
        {path("Pipe.java"), "Cannot open! " + path("Pipe.java") + " is a named pipe, not a file."},
        {"/dev/zero", "Cannot open! /dev/zero is a device, not a file."},
        {path("Folder.java"), "Cannot open! " + path("Folder.java") + " is a folder, not a file."},
        {path("Gone.java"), "Cannot open! Gone.java not found."},
    };
    TMainForm& form = start();
    for (const auto& c : cases) {
        form.errorListBox->clear();
        // Planted again in each round: a refused open must leave the old messages standing, so the
        // count has to stay 1.
        form.errorListBox->addItem("kept");
        dialogs.clearShown();
        dialogs.files = {c.path};
        form.OpenMenuItem->trigger();
        ASSERT_EQ(dialogs.shown.size(), 2u) << c.path;
        EXPECT_EQ(dialogs.shown[1].kind, BoxKind::Information) << c.path;
        EXPECT_EQ(dialogs.shown[1].text, c.text);
        EXPECT_EQ(form.windowTitle(), "Tovin : []") << c.path;
        EXPECT_EQ(form.errorListBox->count(), 1) << c.path;
    }
}

TEST_F(MainFormTest, closingRightAfterOpenAsksToSave) {
    write("Hello.java", kHello);
    TMainForm& form = start();
    open("Hello.java");
    dialogs.clearShown();
    dialogs.answers = {Answer::Cancel};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Save changes to Hello.java?"});
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::YesNoCancel);

    // No drops the changes and closes; the file stays as it was.
    dialogs.answers = {Answer::No};
    EXPECT_TRUE(form.close());
    EXPECT_EQ(read("Hello.java"), kHello);
}

TEST_F(MainFormTest, answeringYesOnCloseSavesThenCloses) {
    // The file has a bare LF and no end on its last line. After the typed line is added, the save
    // turns each LF into CR LF and ends the last line as well.
    write("Hello.java", "class Hello {\n}");
    TMainForm& form = start();
    open("Hello.java");
    form.EditWin->moveCursor(QTextCursor::End);
    form.EditWin->insertPlainText("\n// end");
    dialogs.answers = {Answer::Yes};
    form.ExitMenuItem->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(read("Hello.java"), "class Hello {\r\n}\r\n// end\r\n");
    EXPECT_FALSE(form.document().isModified());
}

TEST_F(MainFormTest, typedTextWithoutAFileClosesWithoutAQuestion) {
    TMainForm& form = start();
    setText("class Lost {}");
    // The text is changed but belongs to no file name, and that is why closing asks nothing. A
    // program named "Untitled" is treated differently and does get the question.
    EXPECT_TRUE(form.document().isModified());
    dialogs.clearShown();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainFormTest, openingAnotherFileKeepsTheChangedOneInItsOwnTab) {
    write("Hello.java", kHello);
    write("Other.java", "class Other {}\r\n");
    TMainForm& form = startShown();
    open("Hello.java");
    setText("class Hello { int mine; }");
    dialogs.clearShown();
    open("Other.java");
    EXPECT_EQ(kindsShown(), std::vector<BoxKind>{BoxKind::Open})
        << "nothing is replaced, so nothing is asked";
    ASSERT_EQ(form.documents().count(), 2);
    EXPECT_EQ(form.document().javaFileName, path("Other.java"));
    EXPECT_EQ(form.windowTitle(), "Tovin : [Other.java]");
    EXPECT_EQ(form.EditWin->toPlainText(), "class Other {}");

    // Opening it again, through a link, only shows its tab.
    form.documents().makeCurrent(0);
    // The link has another path but leads to the same file, so tabs have to be matched by the file
    // behind the path. The typed text still being there shows that the file was not loaded afresh.
    ASSERT_TRUE(QFile::link(QString::fromStdString(path("Hello.java")),
                            QString::fromStdString(path("Link.java"))));
    open("Link.java");
    ASSERT_EQ(form.documents().count(), 2);
    EXPECT_EQ(form.document().javaFileName, path("Hello.java"));
    EXPECT_EQ(form.EditWin->toPlainText(), "class Hello { int mine; }");
    EXPECT_EQ(form.windowTitle(), "Tovin : [Hello.java]");

    // Ctrl+W on the changed tab asks the file's question; Cancel keeps the tab as it was.
    dialogs.clearShown();
    dialogs.answers = {Answer::Cancel};
    // The key goes to the editor, which has the focus while typing, so this also checks that the
    // editor does not swallow the shortcut.
    QTest::keyClick(form.EditWin, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Save changes to Hello.java?"});
    ASSERT_EQ(form.documents().count(), 2);
    EXPECT_EQ(form.EditWin->toPlainText(), "class Hello { int mine; }");
    EXPECT_EQ(read("Hello.java"), kHello);
    // No drops the changes and the tab; the other file is shown.
    dialogs.clearShown();
    dialogs.answers = {Answer::No};
    QTest::keyClick(form.EditWin, Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(form.documents().count(), 1);
    EXPECT_EQ(form.document().javaFileName, path("Other.java"));
    EXPECT_EQ(read("Hello.java"), kHello);
}

TEST_F(MainFormTest, eachTabKeepsItsOwnTextUndoModifiedFlagAndDots) {
    write("Hello.java", kHello);
    write("Other.java", "class Other {}\r\n");
    TMainForm& form = startShown();
    open("Hello.java");
    // EditWin points to the editor of the current tab and changes with it, so the pointer is kept
    // to reach this editor later.
    CodeEditor* hello = form.EditWin;
    hello->toggleBreakpoint(2);
    // Opening leaves the document marked as changed. Without this the checks below that Hello.java
    // is unmodified and has no star in its title would fail.
    form.document().setModified(false);
    open("Other.java");
    CodeEditor* other = form.EditWin;
    ASSERT_NE(hello, other);
    setText("class Other { int x; }");
    EXPECT_TRUE(other->document()->isModified());
    EXPECT_FALSE(hello->document()->isModified());
    EXPECT_TRUE(other->breakpointLines().empty());
    // The tab of a changed file says so in its title.
    EXPECT_EQ(form.editorTabs->tabText(1), "Other.java *");
    EXPECT_EQ(form.editorTabs->tabText(0), "Hello.java");

    // Ctrl+Tab and Ctrl+PgUp move between the tabs, round; the caption follows.
    QTest::keyClick(form.EditWin, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.EditWin, hello);
    EXPECT_EQ(form.windowTitle(), "Tovin : [Hello.java]");
    EXPECT_EQ(hello->breakpointLines(), std::vector<int>{2});
    QTest::keyClick(form.EditWin, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(form.EditWin, other);
    QTest::keyClick(form.EditWin, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(form.EditWin, hello);

    // Undo in one tab leaves the other's text alone.
    form.documents().makeCurrent(1);
    form.UndoMenuItem->trigger();
    EXPECT_EQ(other->toPlainText(), "class Other {}");
    EXPECT_EQ(hello->toPlainText(), "class Hello {\n}");
}

TEST_F(MainFormTest, closingTovinAsksOncePerChangedTabAndCancelKeepsItOpen) {
    write("Hello.java", "class Hello {}\r\n");
    write("Other.java", "class Other {}\r\n");
    TMainForm& form = start();
    open("Hello.java");  // a file just opened counts as changed
    open("Other.java");
    dialogs.clearShown();
    // The answers are used in tab order: No for Hello.java, then Cancel for Other.java.
    dialogs.answers = {Answer::No, Answer::Cancel};
    EXPECT_FALSE(form.close());
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
    // between the braces.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Save changes to Hello.java?",
                                                         "Save changes to Other.java?"}));
    dialogs.clearShown();
    dialogs.answers = {Answer::No, Answer::No};
    EXPECT_TRUE(form.close());
    // Both files are asked about again, so the No given before the Cancel had neither closed its
    // tab nor cleared its changed flag.
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(MainFormTest, saveAsWarnsThenAsksBeforeOverwriting) {
    write("Hello.java", kHello);
    write("Taken.java", "old\r\n");
    TMainForm& form = start();
    open("Hello.java");
    dialogs.clearShown();

    dialogs.files = {path("Taken.java")};
    // Refusing the overwrite must leave everything as it was: the old bytes in Taken.java and the
    // document still tied to Hello.java.
    dialogs.answers = {Answer::No};
    form.SaveAsMenuItem->trigger();
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Message);
    EXPECT_EQ(dialogs.shown[0].text, kSaveAsWarningForHello);
    EXPECT_EQ(dialogs.shown[1].kind, BoxKind::Save);
    EXPECT_EQ(dialogs.shown[1].filter, "Java files ( *.java )|*.java");
    EXPECT_EQ(dialogs.shown[2].text, "Taken.java already exists. OK to overwrite?");
    EXPECT_EQ(read("Taken.java"), "old\r\n");
    EXPECT_EQ(form.document().javaFileName, path("Hello.java"));

    dialogs.files = {path("Taken.java")};
    dialogs.answers = {Answer::Yes};
    // The same choice with Yes writes the text and moves the document to the new name, which the
    // caption follows.
    form.SaveAsMenuItem->trigger();
    EXPECT_EQ(read("Taken.java"), kHello);
    EXPECT_EQ(form.document().javaFileName, path("Taken.java"));
    EXPECT_EQ(form.windowTitle(), "Tovin : [Taken.java]");
    EXPECT_FALSE(form.document().isModified());
}

TEST_F(MainFormTest, saveAsKeepsATypedNameWithoutExtension) {
    TMainForm& form = start();
    dialogs.files = {path("Notes")};
    form.SaveAsMenuItem->trigger();
    // With no file the warning names nothing between the brackets.
    EXPECT_EQ(dialogs.shown[0].text,
              "                                        WARNING\r\n\r\nIf you choose a new file "
              "name for this program:  (  )\r\nyou will have to modify each reference to the "
              "class name within the file. \r\n\r\n");
    // The name is used as typed; no ".java" is added to it.
    EXPECT_TRUE(tovin::fileExists(path("Notes")));
    EXPECT_EQ(form.windowTitle(), "Tovin : [Notes]");
    // The dialog shows the chosen name the next time.
    form.SaveAsMenuItem->trigger();
    EXPECT_EQ(dialogs.shown.back().text, path("Notes"));
}

TEST_F(MainFormTest, saveWithoutAFileWritesNothing) {
    TMainForm& form = start();
    setText("class A {}");
    dialogs.clearShown();
    form.SaveMenuItem->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    // Looks at the whole folder, since a save without a name could have left a file under a name
    // the test would not think of.
    EXPECT_TRUE(QDir(QString::fromStdString(startDir_)).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(form.document().isModified());
}

TEST_F(MainFormTest, saveOfAnUntitledFileGoesThroughTheSaveAsDialog) {
    // The file really exists under this name. The name alone sends Save to the dialog, and as no
    // choice is queued nothing is saved and the text stays changed.
    write("Untitled", "x\r\n");
    TMainForm& form = start();
    open("Untitled");
    dialogs.clearShown();
    form.SaveMenuItem->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Save);
    EXPECT_TRUE(form.document().isModified());
}

TEST_F(MainFormTest, aFailedSaveShowsTheErrorAndKeepsTheChangedFlag) {
    TMainForm& form = start();
    setText("class A {}");
    // The folder "missing" is never made, so the file cannot be created.
    dialogs.files = {path("missing/A.java")};
    form.SaveAsMenuItem->trigger();
    ASSERT_EQ(dialogs.shown.back().kind, BoxKind::Error);
    EXPECT_NE(dialogs.shown.back().text.find(path("missing/A.java")), std::string::npos);
    // The new name is taken over even though the write failed, so a later save tries the same path
    // again.
    EXPECT_EQ(form.windowTitle(), "Tovin : [A.java]");
    EXPECT_TRUE(form.document().isModified());
    // A failed save inside the close question keeps the window.
    dialogs.answers = {Answer::Yes};
    // Yes leads to another save on the same path, which fails as before. Closing now would lose
    // the text, so close must return false.
    EXPECT_FALSE(form.close());
}

struct RoundTrip {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::string fileBytes;
    std::string savedBytes;
};

// The fixture already derives from the test class, so only the parameter interface is added to it.
// TEST_P needs both.
class SaveRoundTripTest : public MainFormTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(SaveRoundTripTest, changesNoByteButLineEnds) {
    const RoundTrip& c = GetParam();
    write("Round.java", c.fileBytes);
    TMainForm& form = start();
    open("Round.java");
    // Nothing is typed between opening and saving, so each difference in the bytes comes from
    // loading or writing.
    form.SaveMenuItem->trigger();
    EXPECT_EQ(read("Round.java"), c.savedBytes);
    EXPECT_FALSE(form.document().isModified());
}

namespace {
std::string everyByteButLineEnds() {
    std::string bytes;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end. Leaving out 0, CR and LF gives 253 bytes in a single line. From 0x80 on they are not
    // valid UTF-8, so the text cannot survive by being decoded as that alone.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    return bytes;
}
}  // namespace

// In "lfAndCr" the LF, the lone CR and the missing last end each become CR LF, while "empty" gains
// nothing. The Latin-1 and broken UTF-8 cases must come back byte for byte. Qt's toPlainText turns
// a no-break space into a space and a line separator into LF, which those two cases would reveal.
// Their literals are split because the b after \xa0 or \xa8 is itself a hex digit and would be
// read into the escape.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveRoundTripTest,
    ::testing::Values(RoundTrip{"crlf", "a\r\nb\r\n", "a\r\nb\r\n"},
                      RoundTrip{"lfAndCr", "a\nb\rc", "a\r\nb\r\nc\r\n"},
                      RoundTrip{"utf8", "// \xc3\xa4\xe2\x82\xac \xf0\x9f\x98\x80\r\n",
                                "// \xc3\xa4\xe2\x82\xac \xf0\x9f\x98\x80\r\n"},
                      RoundTrip{"latin1", "// K\xe4se \xa0 \xff\r\n", "// K\xe4se \xa0 \xff\r\n"},
                      RoundTrip{"invalidUtf8", "x\xc3(\x80\r\n", "x\xc3(\x80\r\n"},
                      RoundTrip{"nbspUtf8",
                                "a\xc2\xa0"
                                "b\r\n",
                                "a\xc2\xa0"
                                "b\r\n"},
                      RoundTrip{"lineSeparatorUtf8",
                                "a\xe2\x80\xa8"
                                "b\r\n",
                                "a\xe2\x80\xa8"
                                "b\r\n"},
                      RoundTrip{"everyByte", everyByteButLineEnds(),
                                everyByteButLineEnds() + "\r\n"},
                      RoundTrip{"tabsAndBlankLines", "\tx\r\n\r\n\r\n", "\tx\r\n\r\n\r\n"},
                      RoundTrip{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

TEST_F(MainFormTest, theTabsOfTheLastRunComeBackWithTheirCaretLines) {
    write("Hello.java", "class Hello {\r\n    int a;\r\n    int b;\r\n}\r\n");
    write("Other.java", "class Other {}\r\n");
    write("Gone.java", "class Gone {}\r\n");
    TMainForm& first = start();
    open("Gone.java");
    open("Hello.java");
    // Blocks count from 0, so block 2 is the third line, "    int b;".
    first.EditWin->setTextCursor(QTextCursor(first.EditWin->document()->findBlockByNumber(2)));
    open("Other.java");
    // Other.java was opened last and is in front. Choosing Hello.java instead shows that the
    // current tab is remembered and not simply the last one opened.
    first.documents().makeCurrent(first.documents().indexOfFile(path("Hello.java")));
    // One No for each of the three tabs, as opened files count as changed.
    dialogs.answers = {Answer::No, Answer::No, Answer::No};
    ASSERT_TRUE(first.close());
    // Removed only after the close, so that the file still belongs to the tabs that were kept.
    QFile::remove(QString::fromStdString(path("Gone.java")));

    TMainForm& next = start();
    dialogs.clearShown();
    next.reopenKeptTabs();
    EXPECT_EQ(kindsShown(), std::vector<BoxKind>{}) << "a file gone since is skipped silently";
    ASSERT_EQ(next.documents().count(), 2);
    EXPECT_EQ(next.documents().at(0).javaFileName, path("Hello.java"));
    EXPECT_EQ(next.documents().at(1).javaFileName, path("Other.java"));
    // Hello.java was tab 1 in the first run and is tab 0 now that Gone.java is skipped. Restoring
    // the current tab by its old number would show Other.java here.
    EXPECT_EQ(next.document().javaFileName, path("Hello.java"));
    EXPECT_EQ(next.EditWin->textCursor().blockNumber(), 2);
    EXPECT_EQ(next.windowTitle(), "Tovin : [Hello.java]");
}

}  // namespace
