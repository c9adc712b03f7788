// A program of several files: a message of the list leads to the file it names, in that file's
// tab, and never to a line of another file.
#include <QListWidget>
#include <QTabWidget>

#include "main_form_fixture.h"
#include "message_hints.h"

namespace {

// Checks where a click on a message leads by looking at the tab's file name and the text selected
// in the editor. Each test writes small Java files, opens Main.java, fills the list with
// ready-made lines, so that no compiler or program has to run, and then clicks rows by number. The
// clicks of a test depend on their order, as each starts from the tab and selection the last one
// left. clickRow emits itemClicked itself, because setCurrentRow changes only the current row and
// sends no click.
class MessageTabs : public MainFormTest {
protected:
    void clickRow(TMainForm& form, int row) {
        form.errorListBox->setCurrentRow(row);
        emit form.errorListBox->itemClicked(form.errorListBox->item(row));
    }
};

TEST_F(MessageTabs, aMessageAboutAnotherFileOfTheFolderOpensItsTabAtTheLine) {
    write("Main.java", "public class Main {\r\n    int x\r\n}\r\n");
    write("Dog.java", "class Dog {\r\n    void bark() {\r\n        woof()\r\n    }\r\n}\r\n");
    TMainForm& form = start();
    open("Main.java");
    // Rows count from 0: row 0 names Dog.java, row 3 Main.java, row 4 a Dog.java of another
    // folder, row 5 a file never written, and row 6 names no file.
    form.showListItems({".../Dog.java:3: error: ';' expected", "        woof()", "              ^",
                        ".../Main.java:2: error: ';' expected",
                        "/somewhere/else/Dog.java:1: error: elsewhere",
                        ".../Gone.java:4: error: a file since deleted", "4 errors"});

    clickRow(form, 0);
    ASSERT_EQ(form.documents().count(), 2);
    EXPECT_EQ(form.document().javaFileName, path("Dog.java"));
    EXPECT_EQ(form.EditWin->textCursor().selectedText(), "        woof()");
    // The file's own tab marks its message too.
    ASSERT_EQ(form.EditWin->errorMarks().size(), 1u);
    EXPECT_EQ(form.EditWin->errorMarks().begin()->first, 3);

    clickRow(form, 3);
    EXPECT_EQ(form.document().javaFileName, path("Main.java"));
    EXPECT_EQ(form.EditWin->textCursor().selectedText(), "    int x");
    ASSERT_EQ(form.documents().count(), 2) << "Main.java's own tab is shown, not a new one";

    // Outside the folder, or gone: shown, but no line of any file is selected.
    for (const int row : {4, 5, 6}) {
        // Row 3 left "    int x" selected, so the empty selection after row 4 shows that the click
        // dropped it rather than did nothing.
        clickRow(form, row);
        EXPECT_EQ(form.document().javaFileName, path("Main.java")) << row;
        EXPECT_EQ(form.EditWin->textCursor().selectedText(), "") << row;
        EXPECT_EQ(form.documents().count(), 2) << row;
    }
}

TEST_F(MessageTabs, aHintOfAnExceptionInAnotherFileLeadsThereAndATraceLineToo) {
    write("Main.java",
          "public class Main {\r\n    public static void main(String[] a) {\r\n"
          "        new Dog().bark();\r\n    }\r\n}\r\n");
    write("Dog.java",
          "class Dog {\r\n    void bark() {\r\n        int[] a = new int[1];\r\n"
          "        a[2] = 1;\r\n    }\r\n}\r\n");
    TMainForm& form = start();
    open("Main.java");
    form.showListItems(
        {"Exception in thread \"main\" java.lang.ArrayIndexOutOfBoundsException: "
         "Index 2 out of bounds for length 1",
         "\tat Dog.bark(Dog.java:4)", "\tat Main.main(Main.java:3)"});
    form.Hints->addRunHints();
    // Three lines of trace and one hint: the hint is row 3, the first one clicked.
    ASSERT_EQ(form.errorListBox->count(), 4) << "the hint follows the trace";

    clickRow(form, 3);
    EXPECT_EQ(form.document().javaFileName, path("Dog.java"));
    EXPECT_EQ(form.EditWin->textCursor().selectedText(), "        a[2] = 1;");

    // Going back to Main.java first makes the click on row 1 switch tabs again; straight after row
    // 3, Dog.java would already be in front.
    clickRow(form, 2);
    EXPECT_EQ(form.document().javaFileName, path("Main.java"));
    EXPECT_EQ(form.EditWin->textCursor().selectedText(), "        new Dog().bark();");
    clickRow(form, 1);
    EXPECT_EQ(form.document().javaFileName, path("Dog.java"));
    EXPECT_EQ(form.EditWin->textCursor().selectedText(), "        a[2] = 1;");
}

}  // namespace
