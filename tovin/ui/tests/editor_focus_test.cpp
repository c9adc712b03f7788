// The keyboard focus is where the student types next: in the editor, with its caret, at start
// and after every command that puts a program in front of them.
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "main_form_fixture.h"

namespace {

using tovin::Answer;

// The wizard puts the class name in place of CLASS.
const char kTemplate[] = "public class CLASS {\r\n}\r\n";

// Each command starts with the focus in the message list, so finding it in the editor afterwards
// shows that the command moved it there.
class EditorFocus : public MainFormTest {
protected:
    /// The window is up, with the focus in the message list, as after a click there (a real
    /// dialog also hands the focus back to whatever held it before).
    TMainForm& startWithFocusElsewhere() {
        // Written again for each window, so one command's saving cannot change what the next one
        // finds.
        write("ConsoleTemplate.jjj", kTemplate);
        write("Hello.java", "public class Hello {\r\n    int x;\r\n}\r\n");
        TMainForm& form = startShown();
        form.errorListBox->setFocus();
        QApplication::processEvents();
        // Guards the checks that follow: had the list not taken the focus, the editor might hold
        // it already and the test would prove nothing.
        EXPECT_TRUE(form.errorListBox->hasFocus());
        return form;
    }

    bool editorHasFocus() {
        // Lets pending focus changes arrive first. form_ must still exist here, so call this
        // before it is reset.
        QApplication::processEvents();
        return QApplication::focusWidget() == form_->EditWin;
    }
};

TEST_F(EditorFocus, theEditorHasTheFocusAndACaretAtStart) {
    TMainForm& form = startShown();
    EXPECT_TRUE(editorHasFocus());
    EXPECT_TRUE(form.EditWin->hasFocus());
    // A caret is drawn only in an editor that takes the student's keys.
    EXPECT_FALSE(form.EditWin->isReadOnly());
    EXPECT_TRUE(form.EditWin->textInteractionFlags() & Qt::TextEditable);
}

TEST_F(EditorFocus, theEditorHasTheFocusAfterEachCommand) {
    // The command receives the form as an argument because each round builds a new window.
    struct Case {
        const char* name;
        std::function<void(TMainForm&)> command;
    };
    const Case cases[] = {
        {"open", [this](TMainForm&) { open("Hello.java"); }},
        {"wizardSaved",
         [this](TMainForm& form) {
             dialogs.answers.push_back(Answer::Yes);
             dialogs.inputs.push_back({true, "Demo"});
             dialogs.files.push_back(path("Demo.java"));
             form.NewConsoleApplication1->trigger();
             // Makes sure the save went through; otherwise this case would quietly repeat the one
             // below, where it is cancelled.
             EXPECT_TRUE(tovin::fileExists(path("Demo.java")));
         }},
        {"wizardNotSaved",
         [this](TMainForm& form) {
             dialogs.answers.push_back(Answer::Yes);
             dialogs.inputs.push_back({true, "Demo"});
             dialogs.files.push_back(std::nullopt);
             form.NewConsoleApplication1->trigger();
             EXPECT_EQ(form.windowTitle(), "Tovin : [Untitled]");
         }},
        {"wizardCancelledAtTheName",
         [this](TMainForm& form) {
             dialogs.answers.push_back(Answer::Yes);
             // The false stands for a cancelled name dialog. No file is queued, since the wizard
             // ends there.
             dialogs.inputs.push_back({false, {}});
             form.NewConsoleApplication1->trigger();
         }},
        {"saveAs",
         [this](TMainForm& form) {
             open("Hello.java");
             // open() has just given the editor the focus, so it is taken away again; otherwise
             // Save As would pass without doing anything for it.
             form.errorListBox->setFocus();
             dialogs.files.push_back(path("Other.java"));
             form.SaveAsMenuItem->trigger();
             EXPECT_TRUE(tovin::fileExists(path("Other.java")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm& form = startWithFocusElsewhere();
        c.command(form);
        EXPECT_TRUE(editorHasFocus())
            << "focus is on "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        // With the flag cleared, no save question can come up while the window goes. After the
        // reset the reference form dangles until the next round binds a new one.
        form_->document().setModified(false);
        form_.reset();
        dialogs.clearShown();
    }
}

TEST_F(EditorFocus, aClickOnAMessageWithALineGivesTheEditorTheFocusAndKeepsBothSelections) {
    TMainForm& form = startWithFocusElsewhere();
    open("Hello.java");
    form.showListItems({"a message that names no line", ".../Hello.java:2: error: x"});
    QListWidget* list = form.errorListBox;
    // Puts the focus back in the list before each click, so an earlier click cannot decide the
    // result. visualItemRect() counts from the viewport, so the click has to go there and not to
    // the list itself.
    auto click = [&](int row) {
        list->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    };

    click(0);
    EXPECT_TRUE(list->hasFocus()) << "a message without a line leaves the focus in the list";

    click(1);
    EXPECT_TRUE(editorHasFocus());
    // The whole line is selected, indentation included but without its line end.
    EXPECT_EQ(form.EditWin->textCursor().selectedText(), "    int x;");
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
}

}  // namespace
