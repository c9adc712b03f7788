// The Tools and Help commands of the main window: Indent Code with the real strell, the text
// tool windows, help, about, code templates and Change Case.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../tools/linesContaining.h"
#include "Aboutrtf.h"
#include "ChangeCaseDlgUnit.h"
#include "CrossRefForm.h"
#include "code_editor.h"
#include "helpFormrtf.h"
#include "main_window_fixture.h"
#include "messages.h"
#include "search_dialog.h"
#include "templates.h"
#include "text_views.h"

using namespace tovin;

namespace {

// The five lines as they stand on disk, ending in \r\n. The editor's form of the same text comes
// from viewText, with the last line end chopped off, because saving adds that one itself.
const std::string kUnindented = "class Hello {\r\nvoid f() {\r\nint x;\r\n}\r\n}\r\n";
const std::string kIndented = "class Hello {\r\n    void f() {\r\n        int x;\r\n    }\r\n}\r\n";

// The tests keep the program in a work folder beneath the start folder, so the copies that Indent
// Code makes can be seen to land beside the program and not beside Tovin's own files.
class ToolCommands : public StartedMainWindow {
protected:
    // Puts the real strell into the start folder. QFile::copy does not overwrite, so a second call
    // in one test would fail. The ASSERT leaves only this helper, and the test itself would run
    // on.
    void installStrell() {
        const QString target = QString::fromStdString(path("strell"));
        ASSERT_TRUE(QFile::copy(TOVIN_STRELL_EXE, target));
        // Gives the copy the same permissions as its source, so that it can be started as a
        // program.
        QFile::setPermissions(target, QFile::permissions(TOVIN_STRELL_EXE));
    }

    /// Opens name of the work folder beneath the start folder, made with bytes.
    void openWork(const std::string& name, std::string_view bytes) {
        QDir(QString::fromStdString(startDir)).mkpath("work");
        write("work/" + name, bytes);
        open("work/" + name);
    }

    bool exists(const std::string& name) const {
        return QFile::exists(QString::fromStdString(path(name)));
    }
};

// The text opened from disk differs from the text set in the editor, so the copies below show that
// Indent Code saves first and copies afterwards: both hold the five edited lines, not the two
// lines that were opened.
TEST_F(ToolCommands, indentCodeSavesCopiesIndentsAndReloads) {
    installStrell();
    start();
    openWork("Hello.java", "class Hello {\r\n}\r\n");
    form->EditWin->setPlainText(viewText(kUnindented).chopped(1));  // the editor's own lines
    form->errorListBox->addItem("an old message");
    form->PrettyPrint1->trigger();

    // The message has two blanks between its words, and the comparison is exact.
    ASSERT_EQ(dialogs.texts(), std::vector<std::string>{"Code indenting  completed."});
    EXPECT_EQ(read("work/safeOriginal.java"), kUnindented);
    EXPECT_EQ(read("work/Hello.bak"), kUnindented);
    EXPECT_EQ(read("work/Hello.java"), kIndented);
    EXPECT_FALSE(exists("work/KD.$$$"));
    EXPECT_EQ(form->document().editorText(), viewText(kIndented).chopped(1).toStdString());
    // The document counts as modified after the reload, although the editor and the file hold the
    // same indented text.
    EXPECT_TRUE(form->document().isModified());
    EXPECT_EQ(form->errorListBox->count(), 0);
}

TEST_F(ToolCommands, indentCodeShowsTheCaretAndSizeOfTheReloadedText) {
    installStrell();
    start();
    openWork("Hello.java", kUnindented);
    form->EditWin->moveCursor(QTextCursor::End);
    form->FontSizeCombo->setEditText("24");
    // Setting the combo's text does not leave the field, so the exit handler is called by hand to
    // apply the size.
    form->FontSizeComboExit();
    // The caret stands behind the single brace of the fifth line, hence Char 2. Both asserts fix a
    // starting state that differs from the expected one; otherwise the checks after the reload
    // would prove nothing.
    ASSERT_EQ(form->lineCharLabel->text().toStdString(), "Line: 5  Char: 2");
    ASSERT_EQ(form->FontSizeCombo->currentText().toStdString(), "24");
    form->PrettyPrint1->trigger();
    ASSERT_EQ(form->document().editorText(), viewText(kIndented).chopped(1).toStdString());
    EXPECT_EQ(form->EditWin->textCursor().position(), 0);
    EXPECT_EQ(form->lineCharLabel->text().toStdString(), "Line: 1  Char: 1");
    EXPECT_EQ(form->FontSizeCombo->currentText().toStdString(), "12");
}

// Each use saves and copies anew. The second starts from text that is already indented, so both
// copies are overwritten with kIndented and the unindented text is left in neither. Indenting
// indented text changes nothing.
TEST_F(ToolCommands, indentingTwiceKeepsTheTextOfBeforeTheSecondUse) {
    installStrell();
    start();
    openWork("Hello.java", kUnindented);
    form->PrettyPrint1->trigger();
    form->PrettyPrint1->trigger();
    EXPECT_EQ(read("work/safeOriginal.java"), kIndented);
    EXPECT_EQ(read("work/Hello.bak"), kIndented);
    EXPECT_EQ(read("work/Hello.java"), kIndented);
}

TEST_F(ToolCommands, indentCodeOnALinkedSourceWritesThroughTheLinkAndKeepsItsName) {
    installStrell();
    start();
    // The student's folder holds a link to the file in a synced folder.
    QDir(QString::fromStdString(startDir)).mkpath("work");
    QDir(QString::fromStdString(startDir)).mkpath("sync");
    write("sync/Hello.java", kUnindented);
    // The link's relative target is resolved from the folder of the link, which is work, and so it
    // has to climb one level to reach sync.
    ASSERT_TRUE(QFile::link("../sync/Hello.java", QString::fromStdString(path("work/Hello.java"))));
    open("work/Hello.java");
    form->PrettyPrint1->trigger();

    ASSERT_EQ(dialogs.texts(), std::vector<std::string>{"Code indenting  completed."});
    EXPECT_EQ(form->document().editorText(), viewText(kIndented).chopped(1).toStdString());
    EXPECT_EQ(form->windowTitle().toStdString(), "Tovin : [Hello.java]");
    EXPECT_EQ(form->document().javaFileName, path("work/Hello.java"));
    // symLinkTarget gives the absolute path, although the link was made with a relative one.
    EXPECT_EQ(QFile::symLinkTarget(QString::fromStdString(path("work/Hello.java"))).toStdString(),
              path("sync/Hello.java"));
    // The indented text reaches the real file in sync, while the two copies of the old text are
    // made beside the link, in work.
    EXPECT_EQ(read("sync/Hello.java"), kIndented);
    EXPECT_EQ(read("work/Hello.bak"), kUnindented);
    EXPECT_EQ(read("work/safeOriginal.java"), kUnindented);

    // Saving afterwards asks nothing and still writes through the link.
    form->EditWin->appendPlainText("// saved");
    form->SaveMenuItem->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Code indenting  completed."});
    EXPECT_EQ(read("sync/Hello.java"), kIndented + "// saved\r\n");
    // symLinkTarget is empty for a plain file, so this fails if saving has put a file in the place
    // of the link.
    EXPECT_FALSE(QFile::symLinkTarget(QString::fromStdString(path("work/Hello.java"))).isEmpty());
}

TEST_F(ToolCommands, aFailedSafetyCopyIsReportedAndIndentingGoesOn) {
    installStrell();
    start();
    openWork("Hello.java", kUnindented);
    // A folder in the way of the copy makes it fail.
    QDir(QString::fromStdString(path("work"))).mkdir("safeOriginal.java");
    form->PrettyPrint1->trigger();
    // The order matters: the failed copy is reported first, and the run still ends with the usual
    // message.
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"copy is false", "Code indenting  completed."}));
    EXPECT_EQ(read("work/Hello.java"), kIndented);
    EXPECT_TRUE(form->document().isModified());
}

// strell is deliberately not installed here. Saving and the safety copy come before the attempt to
// start it, so both files hold the edited text, and the document stays unmodified because nothing
// is reloaded.
TEST_F(ToolCommands, indentCodeWithoutStrellSaysSoAndLeavesTheDocumentAsSaved) {
    start();
    openWork("Hello.java", kUnindented);
    form->EditWin->setPlainText("class Hello { int edited; }");
    form->errorListBox->addItem("kept");
    form->PrettyPrint1->trigger();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    // rfind with position 0 tests for a beginning only: the result is 0 if the message starts with
    // these words. Whatever follows them is left open.
    EXPECT_EQ(dialogs.shown[0].text.rfind("Code indenting failed: strell could not be started."
                                          "\r\nThe file is unchanged.",
                                          0),
              0u);
    EXPECT_EQ(read("work/Hello.java"), "class Hello { int edited; }\r\n");
    EXPECT_EQ(read("work/safeOriginal.java"), "class Hello { int edited; }\r\n");
    EXPECT_EQ(form->document().editorText(), "class Hello { int edited; }");
    EXPECT_FALSE(form->document().isModified());
    EXPECT_EQ(form->errorListBox->count(), 0) << "the old messages go whatever happens";
}

TEST_F(ToolCommands, strellsRefusalIsShownInItsOwnWords) {
    installStrell();
    start();
    // The extension is what provokes the refusal: strell does start, but turns down a .bak file as
    // input.
    openWork("Notes.bak", "some text\r\n");
    form->errorListBox->addItem("an old message");
    form->PrettyPrint1->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const std::string& shown = dialogs.shown[0].text;
    EXPECT_EQ(shown.rfind("Code indenting failed: ", 0), 0u);
    // An empty line parts Tovin's own sentence from the words of strell that follow it.
    EXPECT_NE(shown.find("The file is unchanged.\r\n\r\n"), std::string::npos);
    EXPECT_NE(shown.find("Input file can not be a .bak file!"), std::string::npos);
    EXPECT_EQ(read("work/Notes.bak"), "some text\r\n");
    EXPECT_FALSE(form->document().isModified());
    EXPECT_EQ(form->errorListBox->count(), 0);
}

TEST_F(ToolCommands, configureJavaRefusesAFolderWithALineBreakAndKeepsTheOldOne) {
    // The first line is the folder of the Java system, as the check of javaSystemDir below shows.
    const std::string settings = "/opt/old-jdk/\r\nstandalone\r\n\r\n";
    write("tovin.ini", settings);
    start();
    // The folder's name really contains a line break, so the path of the launcher inside it does
    // too.
    QDir(QString::fromStdString(startDir)).mkpath("j\ndk/bin");
    const std::string launcher = write("j\ndk/bin/java", "");
    // Answers are queued before the command runs, because its boxes take them as they come: Yes
    // for the first box, the launcher for the open dialog. The third box is the refusal.
    dialogs.answers.push_back(Answer::Yes);
    dialogs.files.push_back(launcher);
    form->ConfigureJava->trigger();

    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[1].kind, BoxKind::Open);
    // Near the launcher of the Java system in use, not in Tovin's own folder.
    EXPECT_EQ(dialogs.shown[1].initialFolder, "/opt/old-jdk/bin");
    EXPECT_EQ(dialogs.shown[2].text, fillPercentS(msg::kUnsafeBatchPath, launcher));
    EXPECT_EQ(form->settings.javaSystemDir, "/opt/old-jdk/");
    // The settings file must stay the same byte for byte, not just the folder held in memory.
    EXPECT_EQ(read("tovin.ini"), settings);
}

TEST_F(ToolCommands, withNoProgramOpenTheFileToolsDoNothing) {
    // With strell in place, its absence cannot be the reason why nothing happens.
    installStrell();
    start();
    form->PrettyPrint1->trigger();
    form->LinesContaining1->trigger();
    form->SpellCrossReference->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form->LinesContForm, nullptr);
    EXPECT_EQ(form->CReferenceForm, nullptr);
    EXPECT_FALSE(exists("safeOriginal.java"));
}

TEST_F(ToolCommands, linesContainingSavesFirstAndEachUseMakesANewWindow) {
    start();
    write("Prog.java", "int a;\r\n");
    open("Prog.java");
    form->EditWin->setPlainText("int a;\nint b;");
    form->LinesContaining1->trigger();
    EXPECT_EQ(read("Prog.java"), "int a;\r\nint b;\r\n");
    EXPECT_FALSE(form->document().isModified());
    // The form's pointer names the newest window only, so the first one is kept here before the
    // second use replaces it.
    TLinesContForm* first = form->LinesContForm;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->searchedFile(), path("Prog.java"));
    EXPECT_EQ(first->parent(), form.get());

    form->LinesContaining1->trigger();
    EXPECT_NE(form->LinesContForm, first);
    // The replaced window lives on as a child of the form; only the pointer has moved to the new
    // one.
    EXPECT_EQ(form->findChildren<TLinesContForm*>().size(), 2);
    first->FindText->setText("b");
    first->ContainingButton->click();
    // The line with b was typed into the editor and not in the file as first written, so finding
    // it shows that the window searches the saved text. The second window's list stays empty, as
    // the two share no results.
    EXPECT_EQ(listingText(*first->FoundText), "int b;\r\n");
    EXPECT_EQ(listingText(*form->LinesContForm->FoundText), "");
}

TEST_F(ToolCommands, crossReferenceListsTheProgramAsJustSaved) {
    start();
    write("Count.java", "");
    open("Count.java");
    form->EditWin->setPlainText("int count = 0;\ncount++; Count--;");
    form->SpellCrossReference->trigger();
    ASSERT_NE(form->CReferenceForm, nullptr);
    EXPECT_FALSE(form->document().isModified());
    const std::string listing = listingText(*form->CReferenceForm->CRefText);
    EXPECT_NE(listing.find("count    1 , 2, 2\r\n"), std::string::npos);
    EXPECT_NE(listing.find("2  count++; Count--;\r\n"), std::string::npos);
}

TEST_F(ToolCommands, helpAndAboutOpenTheirFilesFromTheStartFolder) {
    install("helpfile.rtf");
    install("aboutfile.rtf");
    start();
    form->HelpTovinDisplay->trigger();
    form->AboutDisplay->trigger();
    ASSERT_NE(form->HelpForm, nullptr);
    ASSERT_NE(form->AboutForm, nullptr);
    EXPECT_TRUE(form->HelpForm->isVisible());
    EXPECT_EQ(helpFileName, path("helpfile.rtf"));
    EXPECT_EQ(form->AboutForm->shownFile(), path("aboutfile.rtf"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// Only the help file is left out, so that the other two windows can show that a failed Help does
// not hinder them.
TEST_F(ToolCommands, withoutTheHelpFileHelpReportsItAndOpensNothing) {
    install("aboutfile.rtf");
    start();
    form->HelpTovinDisplay->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Error);
    EXPECT_EQ(dialogs.shown[0].text, "Cannot open file " + path("helpfile.rtf"));
    EXPECT_EQ(form->HelpForm, nullptr);
    // Looking among the children as well catches a window that was made and then left behind when
    // its file could not be opened.
    EXPECT_TRUE(form->findChildren<THelpForm*>().isEmpty());

    form->AboutDisplay->trigger();
    form->CodeTemplates->trigger();
    EXPECT_NE(form->AboutForm, nullptr);
    EXPECT_NE(form->TemplateForm, nullptr);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(ToolCommands, codeTemplatesMakesANewIndependentWindowEachTime) {
    start();
    form->CodeTemplates->trigger();
    TTemplateForm* first = form->TemplateForm;
    form->CodeTemplates->trigger();
    TTemplateForm* second = form->TemplateForm;
    ASSERT_NE(first, second);
    first->templateText->appendPlainText("mine");
    EXPECT_FALSE(second->templateText->toPlainText().contains("mine"));
    // A new window starts with 11 lines. A twelfth here would mean that the text appended to the
    // first window had reached the second.
    EXPECT_EQ(second->templateText->blockCount(), 11);
}

class ChangeCase : public ToolCommands {
protected:
    void SetUp() override {
        ToolCommands::SetUp();
        start();
        write("Text.java", "");
        open("Text.java");
        // The dialog is made by hand and kept in the form, because both the helper below and
        // ChangeCase1Click work with the form's one.
        form->ChangeCaseDlg = new TChangeCaseDlg(form.get());
    }

    /// Selects from anchor to position, picks choice in the dialog (-1: none) and presses OK.
    void changeCase(int anchor, int position, int choice) {
        // textCursor returns a copy, so the selection takes effect only when the cursor is set
        // back.
        QTextCursor cursor = form->EditWin->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        form->EditWin->setTextCursor(cursor);
        TChangeCaseDlg* dialog = form->ChangeCaseDlg;
        // The timer has to be queued before ChangeCase1Click, which does not return until the
        // dialog closes. It fires inside the dialog's own event loop and presses OK there.
        QTimer::singleShot(0, dialog, [dialog, choice] {
            QButtonGroup* group = dialog->RadioItems[0]->group();
            // A checked button of an exclusive group cannot be unchecked directly, so the group is
            // made non-exclusive to reach the state with no choice. With a choice of 0 or more,
            // checking the new button releases the old one.
            group->setExclusive(choice >= 0);
            for (QRadioButton* item : dialog->RadioItems)
                item->setChecked(false);
            if (choice >= 0)
                dialog->RadioItems[choice]->setChecked(true);
            dialog->OKBtn->click();
        });
        form->ChangeCase1Click();
    }

    QString text() const { return form->EditWin->toPlainText(); }
};

TEST_F(ChangeCase, convertsTheSelectionInPlace) {
    struct Row {
        int choice;
        QString before;
        QString after;
    };
    // Choices 3 and 4 capitalise each word, but only 3 lowers the other letters. A word starts
    // after a blank, a line break or an opening bracket, not after an apostrophe, hyphen or equals
    // sign. Choice 0 capitalises just the first letter, even past a full stop. Choice 1 leaves Ä
    // and Ö as they are.
    const Row rows[] = {{3, "hello WORLD (again)", "Hello World (Again)"},
                        {4, "hello WORLD (again)", "Hello WORLD (Again)"},
                        {3, "it's a well-known x=y", "It's A Well-known X=y"},
                        {0, "HELLO. WORLD", "Hello. world"},
                        {5, "Hello", "hELLO"},
                        {1, "MiXeD ÄÖ", "mixed ÄÖ"},
                        {2, "two\nlines here", "TWO\nLINES HERE"},
                        {3, "first line\nsecond line", "First Line\nSecond Line"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before.toStdString());
        // The angle brackets lie outside the selection and must survive. For Hello the selection
        // runs from 1 to 6, and the caret ends at 6, in front of the closing bracket.
        form->EditWin->setPlainText("<" + row.before + ">");
        changeCase(1, 1 + static_cast<int>(row.before.size()), row.choice);
        EXPECT_EQ(text(), "<" + row.after + ">");
        const QTextCursor caret = form->EditWin->textCursor();
        EXPECT_FALSE(caret.hasSelection());
        EXPECT_EQ(caret.position(), 1 + row.before.size());
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ChangeCase, keepsFormatsAndTheDialogKeepsItsChoice) {
    form->EditWin->setPlainText("abc def");
    QTextCursor bold = form->EditWin->textCursor();
    bold.setPosition(0);
    bold.setPosition(3, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    // Only abc is bold, so the selection mixes two formats. Inserting the converted text as one
    // piece would give all of it a single format.
    bold.mergeCharFormat(format);

    changeCase(7, 0, 2);  // selected from right to left
    EXPECT_EQ(text(), "ABC DEF");
    QTextCursor probe = form->EditWin->textCursor();
    // A cursor's charFormat is that of the character before it: position 2 reads the b, position 6
    // the e.
    probe.setPosition(2);
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
    probe.setPosition(6);
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(form->ChangeCaseDlg->selectedIndex(), 2);
}

TEST_F(ChangeCase, anEmptySelectionOrNoChoiceChangesNothing) {
    form->EditWin->setPlainText("keep Me");
    changeCase(2, 2, 2);
    EXPECT_EQ(text(), "keep Me");
    EXPECT_EQ(form->EditWin->textCursor().position(), 2);

    changeCase(0, 7, -1);
    EXPECT_EQ(text(), "keep Me");
    // This is the only message of both calls, so the empty selection was passed over without one.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error: Unknown formatting selected!"});
}

}  // namespace

namespace {

// While a debugged program runs, the text must stay the one it was compiled from, so that the
// shaded line and the dots keep matching it: every command that would rewrite it is refused
// with the note by the caret. (A session holds the editor's Debugging reason; here it is set
// by hand, which is all these commands look at.)
TEST_F(ToolCommands, noCommandChangesTheTextWhileDebugging) {
    // strell, the dialog, something to undo and a filled clipboard are all prepared, so that the
    // commands have what they need and the debugging state alone accounts for a refusal.
    installStrell();
    start();
    openWork("Hello.java", kUnindented);
    form->ChangeCaseDlg = new TChangeCaseDlg(form.get());
    QTest::keyClicks(form->EditWin, "x");  // something for Undo to take back
    form->SaveMenuItem->trigger();
    // Taken after the save, so that text and file agree and both can be compared after each
    // command.
    const std::string textBefore = editorText();
    const std::string fileBefore = read("work/Hello.java");
    QApplication::clipboard()->setText("pasted");
    struct Case {
        const char* what;
        std::function<void()> command;
    } cases[] = {
        {"Indent Code", [this] { form->PrettyPrint1->trigger(); }},
        {"Change Case", [this] { form->ChangeCase1Click(); }},
        {"Replace All",
         [this] {
             // The program contains int once, so Replace All would have something to change.
             form->ReplaceDialog->setFindText("int");
             form->ReplaceDialog->setReplaceText("long");
             form->ReplaceDialog->clickReplaceAll();
         }},
        {"Undo", [this] { form->UndoMenuItem->trigger(); }},
        {"Paste", [this] { form->PasteMenuItem->trigger(); }},
        {"a reload from disk",
         [this, &fileBefore] {
             // Makes the file differ from what was last saved, so that the save meets a foreign
             // change. The old bytes are put back afterwards, because the loop compares the file
             // with fileBefore after this case too.
             write("work/Hello.java", "class Theirs {}\r\n");
             dialogs.answers.push_back(Answer::No);
             form->SaveMenuItem->trigger();
             write("work/Hello.java", fileBefore);
         }},
    };
    // Set only after the typing and saving above, which need an editor that still accepts changes.
    form->EditWin->setReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refusal that fails would open the Change Case dialog: close it, never hang.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(50);
        dialogs.clearShown();
        // Gives Change Case a selection to work on, and lets a paste that gets through replace the
        // whole text.
        form->EditWin->selectAll();
        c.command();
        EXPECT_EQ(editorText(), textBefore);
        EXPECT_EQ(read("work/Hello.java"), fileBefore);
        EXPECT_EQ(form->EditWin->lastCaretNote().toStdString(), msg::kPausedForDebugging);
        // Clears the note, since one left from the previous case would satisfy the check for the
        // next.
        form->EditWin->showNoteByCaret({});
    }
}

}  // namespace
