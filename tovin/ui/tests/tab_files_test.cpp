// The tabs and their files on disk: a file deleted under its tab, tabs that come back at start,
// Save As onto another tab's file, two files of one name, a folder whose name is not UTF-8.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QTabWidget>
#include <QTest>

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
    const std::string file = folder + "/L.java";
    tovin::writeFileBytes(file, "class L {\r\n}\r\n");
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
    // And it comes back at the next start.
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

TEST_F(TabFiles, aFileOpenedWithOpenStillAsksAtClose) {
    write("Hello.java", kHello);
    TMainForm& form = start();
    open("Hello.java");
    dialogs.clearShown();
    dialogs.answers = {Answer::Cancel};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Save changes to Hello.java?"});
}

}  // namespace
