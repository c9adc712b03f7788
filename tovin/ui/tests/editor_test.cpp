// The caret display, the reminder, Ctrl+B, tabs, the font-size box, clipboard, undo, print.
#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBlock>

#include "main_form_fixture.h"

using tovin::BoxKind;

namespace {
// Comes up when the caret moves while no program is open, so tests that move it and want silence
// set a file name first.
const std::string kReminder =
    "You must either open an existing java file, or use New...\r\nto create a program of the "
    "required type.";
}

TEST_F(MainFormTest, caretDisplayShowsLineAndCharacterOfTheSelectionStart) {
    TMainForm& form = start();
    // Any name will do and the file need not exist; it only keeps the reminder away while the
    // caret moves.
    form.document().javaFileName = "/w/A.java";
    setText("abc\n\tdef\nghi");
    struct Case {
        int anchor, position;
        const char* label;
    } cases[] = {
        {0, 0, "Line: 1  Char: 1"},   {9, 9, "Line: 3  Char: 1"},  {5, 5, "Line: 2  Char: 2"},
        {12, 12, "Line: 3  Char: 4"}, {11, 6, "Line: 2  Char: 3"}, {2, 10, "Line: 1  Char: 3"},
    };
    for (const Case& c : cases) {
        select(c.anchor, c.position);
        EXPECT_EQ(form.lineCharLabel->text(), c.label) << c.anchor << "-" << c.position;
    }
}

TEST_F(MainFormTest, typingAtTheStartOfTheThirdLineMovesTheCharacter) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText("a\nb\nc");
    form.EditWin->setFocus();
    // Offset 4 is the "c": the two letters before it and their line ends take 0 to 3. Four typed
    // keys move the caret to 8, and 8 - 4 + 1 gives Char 5.
    select(4, 4);
    EXPECT_EQ(form.lineCharLabel->text(), "Line: 3  Char: 1");
    QTest::keyClicks(form.EditWin, "abcd");
    EXPECT_EQ(form.lineCharLabel->text(), "Line: 3  Char: 5");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainFormTest, everyMoveWithoutAProgramBringsUpTheReminder) {
    TMainForm& form = startShown();
    form.EditWin->setFocus();
    QTest::keyClicks(form.EditWin, "ab");
    // Each of the two keys moves the caret once and brings up its own box.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Message);
    EXPECT_EQ(dialogs.shown[0].text, kReminder);
    EXPECT_EQ(dialogs.shown[1].text, kReminder);

    dialogs.clearShown();
    QTest::mouseClick(form.EditWin->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    // Press and release are two events, but the click as a whole may remind only once.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kReminder});
}

TEST_F(MainFormTest, ctrlBTwiceMakesTheSelectionBoldThenPlainAndSavesNoBold) {
    write("Hello.java", "class Hello {}\r\n");
    TMainForm& form = startShown();
    open("Hello.java");
    select(0, 5);
    QTest::keyClick(form.EditWin, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(form.EditWin->textCursor().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(form.document().editorText(), "class Hello {}");
    QTest::keyClick(form.EditWin, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(form.EditWin->textCursor().charFormat().fontWeight(), QFont::Normal);
    // Leaves the word bold while the file is saved; in the plain state left by the second press,
    // the check of the file would prove nothing about bold.
    QTest::keyClick(form.EditWin, Qt::Key_B, Qt::ControlModifier);
    form.SaveMenuItem->trigger();
    EXPECT_EQ(read("Hello.java"), "class Hello {}\r\n");
}

TEST_F(MainFormTest, ctrlBTypedAsAQuickChordTogglesBoldToo) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText("class Hello {}");
    select(0, 5);
    form.EditWin->setFocus();
    // Typed quickly, Ctrl comes up before B: B's own key-up no longer carries Ctrl.
    const auto chord = [&] {
        QTest::keyPress(form.EditWin, Qt::Key_Control);
        QTest::keyPress(form.EditWin, Qt::Key_B, Qt::ControlModifier);
        QTest::keyRelease(form.EditWin, Qt::Key_Control);
        QTest::keyRelease(form.EditWin, Qt::Key_B);
    };
    // Bold has to change once for each chord. Acting on press and release alike would switch it on
    // and off again, and waiting for a release that carries Ctrl would miss this chord altogether.
    chord();
    EXPECT_EQ(form.EditWin->textCursor().charFormat().fontWeight(), QFont::Bold);
    chord();
    EXPECT_EQ(form.EditWin->textCursor().charFormat().fontWeight(), QFont::Normal);
    // B alone afterwards types a letter and toggles nothing.
    select(0, 0);
    // Would also catch Ctrl being remembered as down after the chord: B would then make text bold
    // instead of landing in front of "class".
    QTest::keyClick(form.EditWin, Qt::Key_B);
    EXPECT_EQ(form.document().editorText(), "bclass Hello {}");
    EXPECT_EQ(form.EditWin->currentCharFormat().fontWeight(), QFont::Normal);
}

TEST_F(MainFormTest, ctrlTabInsertsNothingAndTabLeavesTheEditor) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    form.EditWin->setFocus();
    QTest::keyClick(form.EditWin, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.document().editorText(), "");
    // The event a keyboard sends for Ctrl+Tab carries the tab character itself.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("\t"));
    // sendEvent() delivers before it returns and takes no ownership, so the event may live on the
    // stack and the text can be checked at once.
    QApplication::sendEvent(form.EditWin, &press);
    EXPECT_EQ(form.document().editorText(), "");
    QTest::keyClick(form.EditWin, Qt::Key_A);
    QTest::keyClick(form.EditWin, Qt::Key_Tab);
    // Plain Tab moves the focus on and puts no character into the text, so only the "a" is there.
    EXPECT_EQ(form.document().editorText(), "a");
    EXPECT_FALSE(form.EditWin->hasFocus());
    // A tab typed while Ctrl is down is dropped however it arrives.
    form.ctrlDown = true;
    QChar typed('\t');
    // The handler takes the character by reference and drops it by setting it to null, so the
    // caller has to look at it again afterwards.
    form.EditWinKeyPress(typed);
    EXPECT_TRUE(typed.isNull());
}

TEST_F(MainFormTest, fontSizeBoxAcceptsFourteenOnEnter) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText("abc");
    select(0, 3);
    QComboBox* box = form.FontSizeCombo;
    box->setFocus();
    // Changes only the text in the box; the size reaches the selection when Enter is pressed.
    box->lineEdit()->setText("14");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(form.EditWin->hasFocus());
    EXPECT_EQ(form.EditWin->textCursor().charFormat().fontPointSize(), 14);
    EXPECT_EQ(box->currentText(), "14");
    // An editable QComboBox by default adds an unknown text to its list on Enter; the fixed count
    // would show such growth.
    EXPECT_EQ(box->count(), 15);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainFormTest, fontSizeBoxRefusesWhatIsNoSizeAndShowsTheOldOne) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText("abc");
    // Zero, a negative number, a word, nothing at all and a number far too large. Here the size is
    // taken when the box loses the focus, not on Enter.
    for (const char* typed : {"0", "-3", "abc", "", "99999"}) {
        dialogs.clearShown();
        QComboBox* box = form.FontSizeCombo;
        box->setFocus();
        box->lineEdit()->setText(typed);
        form.EditWin->setFocus();
        // The typed text is repeated as it stands, so the empty one gives "Invalid Font size: ."
        // with nothing before the full stop.
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{std::string("Invalid Font size: ") + typed + "."})
            << typed;
        // The box returns to the size in use, so each bad entry starts from 12 again.
        EXPECT_EQ(box->currentText(), "12") << typed;
    }
}

TEST_F(MainFormTest, choosingAListedSizeAppliesIt) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText("abc");
    select(0, 3);
    form.FontSizeCombo->setFocus();
    form.FontSizeCombo->setCurrentIndex(form.FontSizeCombo->findText("36"));
    // QComboBox emits activated() only when a user picks an entry, not after setCurrentIndex(), so
    // the test has to send it.
    emit form.FontSizeCombo->activated(form.FontSizeCombo->currentIndex());
    EXPECT_EQ(form.EditWin->textCursor().charFormat().fontPointSize(), 36);
    // Moves the caret into the changed text: the box must now show the size found there, not just
    // the entry picked last.
    select(1, 1);
    EXPECT_EQ(form.FontSizeCombo->currentText(), "36");
}

TEST_F(MainFormTest, pickingASizeFromTheListWithTheMouseAppliesIt) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText("abc");
    select(0, 3);
    form.EditWin->setFocus();
    QComboBox* box = form.FontSizeCombo;
    // A click on the box's arrow opens the list; a click on an entry picks it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QAbstractItemView* list = box->view();
    // The list may open a little later, so this keeps handling events until it shows or the time
    // runs out.
    QTRY_VERIFY(list->isVisible());
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a click at once
    const QModelIndex entry = box->model()->index(box->findText("24"), 0);
    // The entry may lie below the visible part, and a click at its rectangle would then miss the
    // viewport.
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    // Both the closing of the list and the return of the focus can lag behind the click, so they
    // are waited for.
    QTRY_VERIFY(!list->isVisible());
    QTRY_VERIFY(form.EditWin->hasFocus());
    select(0, 3);
    EXPECT_EQ(form.EditWin->textCursor().charFormat().fontPointSize(), 24);
    EXPECT_EQ(box->currentText(), "24");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainFormTest, cutPasteAndUndoGoThroughTheEditor) {
    TMainForm& form = start();
    form.document().javaFileName = "/w/A.java";
    setText("one two");
    // Offsets 0 to 4 take in "one" and the blank behind it, which is why the clipboard ends in a
    // space.
    select(0, 4);
    form.CutMenuItem->trigger();
    EXPECT_EQ(form.document().editorText(), "two");
    EXPECT_EQ(QApplication::clipboard()->text(), "one ");
    // The cut leaves the caret at the start; pasting there would only restore "one two" and look
    // like an undo.
    form.EditWin->moveCursor(QTextCursor::End);
    form.PasteMenuItem->trigger();
    EXPECT_EQ(form.document().editorText(), "twoone ");
    // Takes back the paste as one step and leaves the cut before it in place.
    form.UndoMenuItem->trigger();
    EXPECT_EQ(form.document().editorText(), "two");
    select(0, 3);
    form.CopyMenuItem->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "two");
}

TEST_F(MainFormTest, printingUsesTheFileAsJobTitle) {
    write("Hello.java", "class Hello {}\r\n");
    TMainForm& form = start();
    open("Hello.java");
    dialogs.clearShown();
    // One reply for each of the two print commands: the first is cancelled and must leave no file,
    // the second prints into a PDF.
    dialogs.printTargets = {std::nullopt, path("out.pdf")};
    form.Print1->trigger();
    EXPECT_FALSE(tovin::fileExists(path("out.pdf")));
    form.Print1->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, BoxKind::Print);
    EXPECT_EQ(dialogs.shown[1].caption, path("Hello.java"));
    // Only the size is checked, since a PDF written by Qt carries its creation time and so differs
    // from run to run.
    EXPECT_GT(QFileInfo(QString::fromStdString(path("out.pdf"))).size(), 0);
}
