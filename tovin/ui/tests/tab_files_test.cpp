// The tabs and their files on disk: a file deleted under its tab, tabs that come back at start,
// Save As onto another tab's file, two files of one name, a folder whose name is not UTF-8.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "document_controller.h"
#include "folder_classes.h"
#include "main_form_fixture.h"
#include "messages.h"

using tovin::Answer;
using tovin::BoxKind;

namespace {

const std::string kHello = "class Hello {\r\n}\r\n";

class TabFiles : public MainFormTest {
protected:
    std::string tabTitle(int index) const {
        return form_->editorTabs->tabText(index).toStdString();
    }
};

TEST_F(TabFiles, aFileInAFolderWhoseNameIsNotUtf8OpensAndSaves) {
    // "caf\xe9" is Latin-1: no UTF-8 decoder gives these bytes back.
    const std::string folder = path("caf\xe9");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // Qt cannot name the folder to take it away with the test's folder.
    const struct RemoveAtEnd {
        std::string folder;
        ~RemoveAtEnd() { std::filesystem::remove_all(folder); }
    } removeAtEnd{folder};
    const std::string file = folder + "/L.java";
    tovin::writeFileBytes(file, "class L {\r\n}\r\n");
    tovin::writeFileBytes(folder + "/M.java", "class M {}\r\n");
    TMainForm& form = start();
    dialogs.files.push_back(file);
    form.OpenMenuItem->trigger();
    EXPECT_EQ(kindsShown(), std::vector<BoxKind>{BoxKind::Open});
    ASSERT_EQ(form.document().javaFileName, file);
    EXPECT_EQ(form.document().editorText(), "class L {\n}");
    setText("class L { int x; }");
    form.SaveMenuItem->trigger();
    EXPECT_EQ(tovin::readFileBytes(file), "class L { int x; }\r\n");
    EXPECT_FALSE(form.document().isModified());
    // Opened again, by the command line's way, it is the same tab.
    form.openStartupFile(file);
    EXPECT_EQ(form.documents().count(), 1);
    // The folder's class list shows its files (it cannot follow such a folder for new ones),
    // and a click opens one.
    QListWidget* classes = form.ClassesPane->list();
    ASSERT_TRUE(QTest::qWaitFor([&] { return classes->count() == 2; }, 10000));
    QListWidgetItem* m = classes->item(1);
    ASSERT_EQ(m->text(), "M.java");
    emit classes->itemClicked(m);
    EXPECT_EQ(form.document().javaFileName, folder + "/M.java");
    form.documents().makeCurrent(form.documents().indexOfFile(file));
    // And it comes back at the next start.
    dialogs.answers = {Answer::No};
    ASSERT_TRUE(form.close());
    TMainForm& next = start();
    next.reopenKeptTabs();
    EXPECT_EQ(next.document().javaFileName, file);
    EXPECT_EQ(next.document().editorText(), "class L { int x; }");
}

TEST_F(TabFiles, aTabTypedIntoAndEmptiedAgainIsNotBlankAndKeepsItsUndo) {
    write("Hello.java", kHello);
    TMainForm& form = start();
    setText("class Draft {}");
    setText("");
    ASSERT_TRUE(form.document().isModified());
    open("Hello.java");
    ASSERT_EQ(form.documents().count(), 2) << "the file comes in a tab of its own";
    EXPECT_EQ(form.document().javaFileName, path("Hello.java"));
    form.documents().makeCurrent(0);
    form.EditWin->undo();
    EXPECT_EQ(form.document().editorText(), "class Draft {}");
}

TEST_F(TabFiles, tabsTovinReopenedCloseWithoutAQuestionUntilTheirTextChanges) {
    write("tovin.ini", "/no/such/jdk/\r\nstandalone\r\n\r\n");
    write("Hello.java", kHello);
    write("Other.java", "class Other {}\r\n");
    TMainForm& first = start();
    open("Hello.java");
    open("Other.java");
    dialogs.answers = {Answer::No, Answer::No};
    ASSERT_TRUE(first.close());

    TMainForm& next = start();
    next.reopenKeptTabs();
    ASSERT_EQ(next.documents().count(), 2);
    EXPECT_EQ(tabTitle(0), "Hello.java");
    EXPECT_EQ(tabTitle(1), "Other.java");
    EXPECT_EQ(next.java().currentRunRefusal(), tovin::msg::kMustCompile)
        << "no compile of this run has seen the text";
    dialogs.clearShown();
    ASSERT_TRUE(next.close());
    EXPECT_EQ(kindsShown(), std::vector<BoxKind>{}) << "nothing was typed";

    TMainForm& third = start();
    third.reopenKeptTabs();
    third.documents().makeCurrent(third.documents().indexOfFile(path("Other.java")));
    setText("class Other { int typed; }");
    EXPECT_EQ(tabTitle(1), "Other.java *");
    dialogs.clearShown();
    dialogs.answers = {Answer::Cancel};
    EXPECT_FALSE(third.close());
    ASSERT_EQ(dialogs.texts(), std::vector<std::string>{"Save changes to Other.java?"});
}

TEST_F(TabFiles, aTabWhoseFileWasDeletedSaysSoAndAsksBeforeItCloses) {
    write("Hello.java", kHello);
    TMainForm& form = start();
    open("Hello.java");
    form.SaveMenuItem->trigger();
    ASSERT_FALSE(form.document().isModified());
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Hello.java"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabTitle(0) == "Hello.java (deleted)"; }, 10000))
        << tabTitle(0);
    EXPECT_EQ(form.EditWin->lastCaretNote().toStdString(),
              "Hello.java was deleted from the disk. Its text is only in this tab now: Save "
              "writes it back.");

    // Ctrl+W, the tab's close button and closing Tovin each ask first.
    dialogs.clearShown();
    dialogs.answers = {Answer::Cancel, Answer::Cancel, Answer::Cancel};
    form.CloseTabItem->trigger();
    emit form.editorTabs->tabCloseRequested(0);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>(3, "Save changes to Hello.java?"));
    ASSERT_EQ(form.documents().count(), 1);
    EXPECT_EQ(form.document().javaFileName, path("Hello.java"));

    // Yes writes the text back, and the tab is an ordinary one again.
    dialogs.answers = {Answer::Yes};
    EXPECT_TRUE(form.close());
    EXPECT_EQ(read("Hello.java"), kHello);
}

TEST_F(TabFiles, saveAsOntoAFileOpenInAnotherTabReplacesThatTab) {
    write("A.java", "class A {}\r\n");
    write("B.java", "class B {}\r\n");
    write("C.java", "class C {}\r\n");
    TMainForm& form = start();
    open("A.java");
    open("C.java");
    setText("class C { int edited; }");  // unsaved text of its own
    open("B.java");
    setText("class A { int b; }");
    for (const char* target : {"A.java", "C.java"}) {
        dialogs.clearShown();
        dialogs.files = {path(target)};
        dialogs.answers = {Answer::Yes};
        form.SaveAsMenuItem->trigger();
        EXPECT_EQ(dialogs.texts().back(),
                  std::string(target) + " already exists. OK to overwrite?");
        EXPECT_EQ(form.document().javaFileName, path(target));
    }
    EXPECT_EQ(read("C.java"), "class A { int b; }\r\n");
    // A's tab held just what its file held: it went. C's unsaved text stays, in a tab of no file.
    ASSERT_EQ(form.documents().count(), 2);
    EXPECT_EQ(form.documents().indexOfFile(path("C.java")), form.documents().currentIndex());
    DocumentController& kept = form.documents().at(1 - form.documents().currentIndex());
    EXPECT_EQ(kept.javaFileName, "Untitled");
    EXPECT_EQ(kept.editorText(), "class C { int edited; }");
    EXPECT_TRUE(kept.isModified());

    // The one tab of C.java saves without a word about another program.
    setText("class A { int c; }");
    dialogs.clearShown();
    form.SaveMenuItem->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
    EXPECT_EQ(read("C.java"), "class A { int c; }\r\n");
}

TEST_F(TabFiles, twoFilesOfOneNameShowTheirFolders) {
    ASSERT_EQ(::mkdir(path("first").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(path("second").c_str(), 0700), 0);
    write("first/Same.java", "class Same {}\r\n");
    write("second/Same.java", "class Same { }\r\n");
    TMainForm& form = start();
    open("first/Same.java");
    form.SaveMenuItem->trigger();
    open("second/Same.java");
    EXPECT_EQ(tabTitle(0), "first/Same.java");
    EXPECT_EQ(tabTitle(1), "second/Same.java *");
    form.documents().at(1).setModified(false);
    form.closeCurrentTab();
    EXPECT_EQ(tabTitle(0), "Same.java");
}

}  // namespace
