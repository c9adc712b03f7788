// The main window with the keyboard alone, as a screen reader follows it: a first run from
// Open to the program's answer, F9's breakpoints said, the control with the focus told after
// F8 and after a box, the focus frames, and the keys back in the editor after a menu.
#include "reader_fixture.h"

using namespace tovin;

namespace {

/// The widget that has the keyboard's focus now.
QWidget* focused() {
    return QApplication::focusWidget();
}

/// A key pressed where the focus is, as a student at the keyboard presses it.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = focused();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

TEST_F(ReadByScreenReader, aFirstRunWithTheKeyboardAloneFromOpenToTheProgramsAnswer) {
    // javac finds the missing ';' until it is typed; java asks for a name.
    installStandInJdk(
        "grep -q '85\");' \"$f\" && exit 0\n"
        "echo \"$f:3: error: ';' expected\" >&2\necho '1 error' >&2\nexit 1\n");
    script(startDir + "/jdk/bin/java",
           "#!/bin/sh\nprintf 'Your name? '\nread name\necho \"Hello, $name\"\n");
    startListening();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    write("Hello.java", kHello);
    ASSERT_EQ(focused(), form->EditWin) << "the first keys are the program's";

    dialogs.files.push_back(path("Hello.java"));
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(form->document().javaFileName, path("Hello.java"));

    // Shift+Tab twice from the editor reaches Compile; Space presses it.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), form->RunButton);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), form->CompileButton);
    press(Qt::Key_Space);
    EXPECT_EQ(announced().value(0), "compilation finished: 1 error, first on line 3 of Hello.java");

    // F6 goes to the messages and round again; F8 to the mark, where the ';' is typed.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->EditWin->setFocus();
    press(Qt::Key_F6);
    EXPECT_EQ(focused(), form->errorListBox);
    EXPECT_EQ(form->readerSupport->focusedRegion(), Region::Messages);
    // Enter on the message goes to its line, as a click does.
    press(Qt::Key_Home);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), form->EditWin);
    EXPECT_EQ(form->EditWin->textCursor().blockNumber(), 2);
    press(Qt::Key_F6);
    EXPECT_EQ(focused(), form->errorListBox);
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(focused(), form->EditWin);
    caretToLine(1);
    press(Qt::Key_F8);
    EXPECT_EQ(form->EditWin->textCursor().blockNumber(), 2);
    EXPECT_TRUE(announced().last().contains("error, ';' expected"))
        << announced().last().toStdString();
    press(Qt::Key_End);
    press(Qt::Key_Semicolon);
    ASSERT_TRUE(form->EditWin->toPlainText().contains("85\");"));

    // Compile again, then Run, all from the keyboard.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), form->CompileButton);
    press(Qt::Key_Space);
    EXPECT_EQ(announced().last(), "compilation finished: no errors");
    EXPECT_EQ(form->errorListBox->count(), 0);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->CompileButton->setFocus();
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), form->RunButton);
    QString answer;
    console_test::whenConsoleShows("Your name? ", [&](ConsoleWindow& console) {
        // The console takes the typing at once.
        console.activateWindow();
        EXPECT_EQ(focused(), console.findChild<QLineEdit*>("consoleInput"));
        QTest::keyClicks(focused(), "Ann");
        press(Qt::Key_Return);
    });
    console_test::whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        answer = console.text();
        press(Qt::Key_Space);
    });
    press(Qt::Key_Space);
    EXPECT_TRUE(answer.contains("Hello, Ann")) << answer.toStdString();
}

}  // namespace

namespace {

TEST_F(ReadByScreenReader, f9SaysTheBreakpointItSetAndTheOneItTookAway) {
    startListening();
    write("Hello.java", kHello);
    open("Hello.java");
    caretToLine(3);
    form->debugControls.ToggleBreakpointItem->trigger();
    EXPECT_EQ(announced().value(0), "breakpoint on line 3");
    form->debugControls.ToggleBreakpointItem->trigger();
    EXPECT_EQ(announced().value(1), "breakpoint removed from line 3");
    EXPECT_TRUE(form->EditWin->breakpointLines().empty());
}

class FocusTold {
public:
    explicit FocusTold(ReaderSupport& readers) {
        QObject::connect(&readers, &ReaderSupport::focusTold,
                         [this](QWidget* control) { controls_.push_back(control); });
    }
    /// The last one, once the event loop has run a while; null for none.
    QWidget* last() {
        QTest::qWait(100);
        return controls_.empty() ? nullptr : controls_.back();
    }
    void clear() { controls_.clear(); }

private:
    std::vector<QWidget*> controls_;
};

TEST_F(ReadByScreenReader, afterF8FromTheMessagesTheReaderFollowsTheEditor) {
    compileWithAnError();
    activate();
    FocusTold focus(*form->readerSupport);
    form->errorListBox->setFocus();
    form->errorListBox->setCurrentRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->errorListBox->hasFocus(); }, 5000));
    focus.clear();
    QTest::keyClick(form->errorListBox, Qt::Key_F8);
    EXPECT_TRUE(form->EditWin->hasFocus());
    EXPECT_EQ(focus.last(), form->EditWin) << "readers are told the editor has the focus";
}

TEST_F(ReadByScreenReader, afterABoxClosesTheReaderIsToldWhichControlHasTheFocus) {
    compileWithAnError();
    activate();
    form->EditWin->setFocus();
    FocusTold focus(*form->readerSupport);
    QDialog box(form.get());
    box.setModal(true);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    focus.clear();
    box.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isActiveWindow(); }, 5000));
    EXPECT_EQ(focus.last(), form->EditWin);
}

TEST_F(ReadByScreenReader, theEditorTheMessagesAndTheClassListDrawAFrameWhileTheyHaveTheFocus) {
    compileWithAnError();
    activate();
    const auto edge = [](QWidget* widget) {
        const QImage shot = widget->grab().toImage();
        return shot.pixelColor(0, shot.height() / 2);
    };
    const QColor highlight = form->palette().color(QPalette::Highlight);
    auto* classes = form->ClassesPane->findChild<QListWidget*>("classList");
    ASSERT_NE(classes, nullptr);
    form->ClassesPane->show();
    for (QWidget* focused :
         std::initializer_list<QWidget*>{form->EditWin, form->errorListBox, classes}) {
        focused->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused->hasFocus(); }, 5000))
            << focused->objectName().toStdString();
        for (QWidget* other :
             std::initializer_list<QWidget*>{form->EditWin, form->errorListBox, classes})
            EXPECT_EQ(edge(other) == highlight, other == focused)
                << other->objectName().toStdString() << " while "
                << focused->objectName().toStdString() << " has the focus";
    }
}

TEST_F(ReadByScreenReader, aMenuClosedFromTheKeyboardGivesTheKeysBackToTheEditor) {
    compileWithAnError();
    activate();
    form->EditWin->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->EditWin->hasFocus(); }, 5000));
    QTest::keyClick(form->EditWin, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->FileMenu->isVisible(); }, 5000));
    QTest::keyClick(form->FileMenu, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->FileMenu->isVisible(); }, 5000));
    // The window's focus is what the keys reach once it is active again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->focusWidget() == form->EditWin; }, 2000))
        << "the focus is on "
        << (form->focusWidget() ? form->focusWidget()->metaObject()->className() : "nothing");
}

}  // namespace
