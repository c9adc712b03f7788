// The side list of the program's folder, and a new class made in that folder.
#include "folder_classes.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "main_form_fixture.h"

using tovin::Answer;
using tovin::BoxKind;

namespace {

// Drives a real main window over a temporary folder: the tests write files to disk, open one
// through the File menu, and compare what the side list, the tabs and the dialogs then show. The
// list is filled while the event loop runs, so a test must wait before reading it; the helpers
// here do that and turn the rows into plain names. Questions are answered by scripted input, which
// has to be queued before the command that asks is triggered.
class FolderClasses : public MainFormTest {
protected:
    /// Waits, with a generous limit, until the list shows the folder as it is now.
    QStringList listedAfterWait(TMainForm& form, const QStringList& expected) {
        // A list that never comes right is shown by the caller's comparison with expected.
        static_cast<void>(QTest::qWaitFor(
            [&] { return !form.ClassesPane->listing() && listed(form) == expected; }, 10000));
        return listed(form);
    }
    // Takes the rows from top to bottom, so a comparison checks their order as well as their
    // names.
    static QStringList listed(TMainForm& form) {
        QStringList names;
        for (int row = 0; row < form.ClassesPane->list()->count(); ++row)
            names << form.ClassesPane->list()->item(row)->text();
        return names;
    }
};

TEST_F(FolderClasses, listsTheFoldersJavaFilesFollowsThemAndOpensTheOneClicked) {
    write("Main.java", "public class Main {}\r\n");
    write("Dog.java", "class Dog {}\r\n");
    // Must stay out of the list, which shows only the .java files.
    write("notes.txt", "not a class\r\n");
    TMainForm& form = start();
    open("Main.java");
    EXPECT_EQ(listedAfterWait(form, {"Dog.java", "Main.java"}),
              QStringList({"Dog.java", "Main.java"}));
    EXPECT_FALSE(form.ClassesPane->isHidden()) << "a program of several classes shows its list";

    // Written straight to disk with the window open and no command given: the list has to notice
    // it by itself, and put it first by name.
    write("Cat.java", "class Cat {}\r\n");
    EXPECT_EQ(listedAfterWait(form, {"Cat.java", "Dog.java", "Main.java"}),
              QStringList({"Cat.java", "Dog.java", "Main.java"}));

    QListWidgetItem* dog =
        form.ClassesPane->list()->findItems("Dog.java", Qt::MatchExactly).front();
    // Stands in for the mouse click; the file must open in a second tab and become the current
    // document.
    emit form.ClassesPane->list()->itemClicked(dog);
    ASSERT_EQ(form.documents().count(), 2);
    EXPECT_EQ(form.document().javaFileName, path("Dog.java"));
}

TEST_F(FolderClasses, aFolderOfThousandsOfFilesListsTheFirstOnesWithANote) {
    // Names run from C10000 to C12002; starting at 10000 keeps all the numbers five digits long.
    for (int i = 0; i < 2003; ++i) {
        // Appended, not prefixed: GCC 12 warns falsely about a literal put before a string.
        std::string name = "C";
        name += std::to_string(10000 + i);
        write(name + ".java", "");
    }
    TMainForm& form = start();
    open("C10000.java");
    // Waits only for the first row, so the checks below also need the rows and the note to appear
    // together.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ClassesPane->list()->count() > 0; }, 10000));
    EXPECT_EQ(form.ClassesPane->list()->count(), int(FolderClassesPane::kMostListed));
    EXPECT_FALSE(form.ClassesPane->note()->isHidden());
    // 2003 files less the 3 named here leaves 2000 rows, which must equal kMostListed.
    EXPECT_EQ(form.ClassesPane->note()->text(), "3 more files are not listed.");
}

TEST_F(FolderClasses, aNewClassGoesIntoTheProgramsFolderNeverOverAFileThere) {
    // The pattern for a new class: the name typed takes the place of CLASS, so Bird gives the text
    // checked below.
    write("ClassOnly.jjj", "public class CLASS {\r\n}\r\n");
    write("Main.java", "public class Main {}\r\n");
    write("Dog.java", "class Dog { int mine; }\r\n");
    TMainForm& form = start();

    // No program open yet: there is no folder to put it in.
    form.NewClassInFolder->trigger();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Save your program first: a new class goes into the folder "
                                       "of the program you have open."});

    open("Main.java");
    dialogs.clearShown();
    dialogs.inputs = {{true, "Dog"}};
    form.NewClassInFolder->trigger();
    EXPECT_EQ(dialogs.texts().back(),
              "There is already a file Dog.java in this folder. Choose "
              "another class name, or open that file.");
    // The refused name leaves the file's bytes alone and, as the next check shows, opens no tab.
    EXPECT_EQ(read("Dog.java"), "class Dog { int mine; }\r\n");
    EXPECT_EQ(form.documents().count(), 1);

    dialogs.clearShown();
    dialogs.inputs = {{true, "bad name"}, {true, "Bird"}};
    form.NewClassInFolder->trigger();
    // The bad name is answered with a beep and a message, then the question comes again and takes
    // Bird.
    EXPECT_EQ(kindsShown(), (std::vector<BoxKind>{BoxKind::Input, BoxKind::Beep, BoxKind::Message,
                                                  BoxKind::Input}));
    EXPECT_EQ(read("Bird.java"), "public class Bird {\r\n}\r\n");
    ASSERT_EQ(form.documents().count(), 2);
    EXPECT_EQ(form.document().javaFileName, path("Bird.java"));
    // The editor holds bare line feeds, and the file's last CR LF does not show as an empty line.
    EXPECT_EQ(form.EditWin->toPlainText(), "public class Bird {\n}");

    // Cancelled at the name: nothing is made.
    dialogs.inputs = {{false, {}}};
    form.NewClassInFolder->trigger();
    EXPECT_EQ(form.documents().count(), 2);
}

TEST_F(FolderClasses, shiftTabFromAnyTabsEditorGoesToRunAsBeforeThereWereTabs) {
    write("Main.java", "public class Main {}\r\n");
    write("Dog.java", "class Dog {}\r\n");
    // Keyboard focus needs a shown, active window, which start() alone does not give.
    TMainForm& form = startShown();
    open("Main.java");
    open("Dog.java");
    for (int tab = 0; tab < 2; ++tab) {
        form.documents().makeCurrent(tab);
        form.EditWin->setFocus();
        // Qt reports Shift+Tab as the key Backtab.
        QTest::keyClick(form.EditWin, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), form.RunButton) << tab;
        // Sent to whatever has the focus now, so the way back to the same tab's editor is checked
        // too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.EditWin) << tab;
    }
}

}  // namespace
