// The editor's own additions, through the real main window: the gutter, colours,
// auto-indent, bracket matching, error marks, zoom and Redo.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <QWheelEvent>

#include "main_form_fixture.h"
#include "qt_colours.h"
#include "screenshot/dark_desktop.h"

using tovin::JavaColour;
using tovin::Rgb;
using tovin::rgbOf;

namespace {

/// Position of the first occurrence of marker in text.
int positionOf(const QString& text, const QString& marker) {
    // A marker that is not there gives -1 with a failed check, and the test goes on with that
    // value. Where a marker occurs twice, the first one counts.
    const int at = static_cast<int>(text.indexOf(marker));
    EXPECT_GE(at, 0) << marker.toStdString();
    return at;
}

/// A point of the gutter beside line (from 1), found by the gutter's own reading of heights.
QPoint gutterPointOfLine(CodeEditor& editor, int line) {
    // Tries the gutter's pixel rows from the top until one belongs to line. The 2 pixels added
    // move the point off the row's upper edge.
    for (int y = 0; y < editor.gutter()->height(); ++y)
        if (editor.lineAtGutterY(y) == line)
            return {5, y + 2};
    // A line scrolled out of view fails the test here, and the caller then gets the point (0, 0).
    ADD_FAILURE() << "line " << line << " is not in view";
    return {};
}

// Lines of the form "int v7 = 7;", where arg() fills both places marked %1. No line break follows
// the last one, so the text has exactly count lines and its last block is line count.
QString numberedLines(int count) {
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << QString("int v%1 = %1;").arg(line);
    return lines.join('\n');
}

}  // namespace

// Scrolls to the middle of 400 lines and compares the numbers the gutter noted while painting with
// the line the text view has at its top edge.
TEST_F(MainFormTest, gutterNumbersTheLinesOfAScrolledView) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText(numberedLines(400));
    form.EditWin->verticalScrollBar()->setValue(form.EditWin->verticalScrollBar()->maximum() / 2);
    // repaint() paints before it returns, so the list read below belongs to this scroll position.
    form.EditWin->gutter()->repaint();

    const std::vector<int>& painted = form.EditWin->paintedLineNumbers();
    ASSERT_GE(painted.size(), 5u);
    // Blocks count from 0 and gutter lines from 1, hence the + 1.
    const int top = form.EditWin->cursorForPosition(QPoint(0, 0)).blockNumber() + 1;
    EXPECT_GT(top, 100);
    EXPECT_LE(painted.front(), top);
    // The painted run may begin one line above the top one, but no earlier, and from there it must
    // rise by one without gaps.
    EXPECT_GE(painted.front(), top - 1);
    for (size_t i = 1; i < painted.size(); ++i)
        EXPECT_EQ(painted[i], painted[i - 1] + 1);
    // Only what the view shows is painted, not the 400 lines.
    EXPECT_LT(painted.size(), 60u);
    EXPECT_EQ(form.EditWin->lineAtGutterY(5), top);
    // Room for three digits at least, and the text starts right of the gutter.
    EXPECT_EQ(form.EditWin->viewport()->geometry().left(),
              form.EditWin->gutter()->geometry().right() + 1);
}

// Each snippet is a whole text of its own, and the colour is read at the first character of its
// marker. Several snippets appear twice, once inside a string, character or comment and once just
// after it, to show that the colour also ends where it should.
TEST_F(MainFormTest, javaColoursAtChosenPositions) {
    TMainForm& form = start();
    form.document().javaFileName = "/w/A.java";
    struct Case {
        const char* snippet;
        const char* marker;
        JavaColour expected;
    } cases[] = {
        {"public class A {}", "class", JavaColour::Keyword},
        {"public class A {}", "A {", JavaColour::Plain},
        {"s = \"a\\\"b int\"; int c;", "int\"", JavaColour::String},
        {"s = \"a\\\"b int\"; int c;", "int c", JavaColour::PrimitiveType},
        {"c = '\"'; int d;", "'\"'", JavaColour::Char},
        {"c = '\"'; int d;", "int", JavaColour::PrimitiveType},
        {"s = \"a // b\"; x = 1;", "// b", JavaColour::String},
        {"s = \"a // b\"; x = 1;", "1;", JavaColour::Number},
        {"x = 1; /* open\nint inside\nstill */ int after;", "int inside", JavaColour::Comment},
        {"x = 1; /* open\nint inside\nstill */ int after;", "int after", JavaColour::PrimitiveType},
        {"/** Doc\n * @param x */\nvoid f(int x) {}", "@param", JavaColour::DocComment},
        {"s = \"\"\"\n  int \" /* not\n  \"\"\"; int t;", "/* not", JavaColour::String},
        {"s = \"\"\"\n  int \" /* not\n  \"\"\"; int t;", "int t", JavaColour::PrimitiveType},
        {"@Override\npublic String toString() {}", "Override", JavaColour::Annotation},
        {"double d = 6.02e23;", "6.02", JavaColour::Number},
    };
    for (const auto& c : cases) {
        const QString snippet = QString::fromUtf8(c.snippet);
        setText(snippet);
        EXPECT_EQ(form.EditWin->shownColourAt(positionOf(snippet, c.marker)), c.expected)
            << c.snippet << " at " << c.marker;
    }
}

TEST_F(MainFormTest, linesGetTheirColoursAsTheyComeIntoView) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText(numberedLines(3000));
    QScrollBar& scroll = *form.EditWin->verticalScrollBar();
    // Scrolling alone may leave the paint for later. The repaint makes it happen now, so the
    // checks that follow see its result.
    const auto showAt = [&](int value) {
        scroll.setValue(value);
        form.EditWin->viewport()->repaint();
    };
    const auto lastLineColour = [&] {
        const QTextBlock last = form.EditWin->document()->lastBlock();
        return form.EditWin->shownColourAt(last.position());  // "int v3000 = 3000;"
    };
    showAt(0);
    // A large text costs what is in view, not all of it.
    EXPECT_TRUE(form.EditWin->lineHasColours(1));
    EXPECT_FALSE(form.EditWin->lineHasColours(3000));
    showAt(scroll.maximum());
    EXPECT_TRUE(form.EditWin->lineHasColours(3000));
    EXPECT_EQ(lastLineColour(), JavaColour::PrimitiveType);

    // A comment opened at the top reaches the lines out of view once they are shown.
    showAt(0);
    // The blank after v2 keeps the marker from fitting v20 or v200.
    const int line2 = positionOf(form.EditWin->toPlainText(), "int v2 ");
    // Equal ends select nothing and only set the caret, so the typing below inserts without
    // replacing anything.
    select(line2, line2);
    QTest::keyClicks(form.EditWin, "/*");
    EXPECT_FALSE(form.EditWin->lineHasColours(3000));
    showAt(scroll.maximum());
    EXPECT_TRUE(form.EditWin->lineHasColours(3000));
    EXPECT_EQ(lastLineColour(), JavaColour::Comment);

    // And closing it at once gives them their code colours back.
    showAt(0);
    QTest::keyClicks(form.EditWin, "*/");
    showAt(scroll.maximum());
    EXPECT_EQ(lastLineColour(), JavaColour::PrimitiveType);
    EXPECT_EQ(form.EditWin->shownColourAt(positionOf(form.EditWin->toPlainText(), "int v2 ")),
              JavaColour::PrimitiveType);
}

TEST_F(MainFormTest, aDarkPaletteGivesTheEditorColoursThatReadOnIt) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    const QString snippet = "/* c */ public class A { String s = \"x\"; int n = 1; }";
    setText(snippet);
    // Taken as a copy before the desktop changes, to be compared with the dark colour and again
    // with the light one after the return.
    const Rgb lightKeyword = form.EditWin->colours().java[size_t(JavaColour::Keyword)];
    {
        // The desktop turns dark while Tovin runs.
        const DarkDesktop dark;
        // Lets the editor receive the palette change before its colours are read.
        QApplication::processEvents();
        const Rgb page = rgbOf(form.EditWin->palette().color(QPalette::Base));
        ASSERT_TRUE(tovin::isDark(page));
        const tovin::EditorColours& colours = form.EditWin->colours();
        EXPECT_NE(colours.java[size_t(JavaColour::Keyword)], lightKeyword);
        // One marker for each kind of colour in the snippet: comment, keyword, string, type and
        // number. None may be Plain, or the contrast check would say nothing about the kind meant.
        for (const char* marker : {"/* c", "public", "class", "\"x\"", "int", "1;"}) {
            const JavaColour shown = form.EditWin->shownColourAt(positionOf(snippet, marker));
            EXPECT_NE(shown, JavaColour::Plain) << marker;
            // 4.5 to 1 is the least contrast the WCAG guidelines ask for text of normal size.
            EXPECT_GE(tovin::contrastRatio(colours.java[size_t(shown)], page), 4.5) << marker;
        }
        // The gutter is painted dark too, not the light grey of a light desktop.
        const QColor gutter = form.EditWin->gutter()->grab().toImage().pixelColor(1, 1);
        EXPECT_TRUE(tovin::isDark(rgbOf(gutter)));
        EXPECT_EQ(rgbOf(gutter), colours.gutterBackground);
    }
    // The dark desktop ended with the block above. This brings in the change back to light.
    QApplication::processEvents();
    EXPECT_EQ(form.EditWin->colours().java[size_t(JavaColour::Keyword)], lightKeyword);
    EXPECT_EQ(form.EditWin->shownColourAt(positionOf(snippet, "public")), JavaColour::Keyword);
}

// Colours belong to the display alone. Were they stored as character formats they would be part of
// the document, so the test looks at the format, the copied text and the saved file in turn.
TEST_F(MainFormTest, coloursReachNeitherTheTextNorTheSavedBytesNorTheClipboard) {
    const std::string bytes = "/* c */\r\npublic class Hello { String s = \"x\"; }\r\n";
    write("Hello.java", bytes);
    TMainForm& form = start();
    open("Hello.java");
    // The editor holds "\n" where the file has "\r\n", so "public" starts at 8 and position 10 is
    // its b.
    ASSERT_EQ(form.EditWin->shownColourAt(10), JavaColour::Keyword);
    QTextCursor cursor(form.EditWin->document());
    // A cursor's charFormat() describes the character before it, so 11 asks about the same b at
    // 10.
    cursor.setPosition(11);
    EXPECT_FALSE(cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    select(0, static_cast<int>(form.document().editorText().size()));
    form.CopyMenuItem->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), form.document().editorText());
    form.SaveMenuItem->trigger();
    // The text in the editor has plain "\n" line ends, and saving must give back the file's "\r\n"
    // byte for byte.
    EXPECT_EQ(read("Hello.java"), bytes);
}

TEST_F(MainFormTest, aReadOnlyEditorTakesNoLineOrBraceFromTheIndentKeys) {
    // Read-only while Indent Code waits for strell, or while a large file goes in.
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText("class A {\n    f();");
    form.EditWin->setFocus();
    // Set only after the text is in. Enter, the closing brace and Ctrl+] are keys the editor
    // handles with code of its own, so each is tried against the read-only state.
    form.EditWin->setReadOnly(true);
    QTest::keyClick(form.EditWin, Qt::Key_Return);
    QTest::keyClicks(form.EditWin, "}");
    // Covers "class A {", so Ctrl+] has a line it could shift.
    select(0, 9);
    QTest::keyClick(form.EditWin, Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_EQ(form.EditWin->toPlainText(), "class A {\n    f();");
}

// Enter copies the indent of the line it leaves and adds four blanks after an opening brace. A
// closing brace typed on a blank line goes back to the indent of the line that opened the block.
TEST_F(MainFormTest, enterAndClosingBraceIndentAsTheLinesAround) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    form.EditWin->setFocus();
    // In "    if (a) {  " the brace still counts with blanks behind it, so b; gets 4 + 4 = 8
    // blanks. In "    foo" with the caret at 2, only the two blanks before the caret are copied;
    // with the two already before foo that makes 4, where copying the whole indent would make 6.
    // In "    x" the brace stays put, as the line holds more than blanks.
    struct Case {
        const char* text;
        int caret;
        const char* typed;  // "\n" is Enter, "\r" Shift+Enter
        const char* expected;
    } cases[] = {
        {"class A {", 9, "\n", "class A {\n    "},
        {"    int x;", 10, "\n", "    int x;\n    "},
        {"    if (a) {  ", 14, "\nb;", "    if (a) {  \n        b;"},
        {"    f() {\n        ", 18, "}", "    f() {\n    }"},
        {"    x", 5, "}", "    x}"},
        {"    foo", 2, "\n", "  \n    foo"},
        {"class A {", 9, "\r", "class A {\n"},
    };
    for (const auto& c : cases) {
        setText(QString::fromUtf8(c.text));
        select(c.caret, c.caret);
        // Sends the keys one by one, as a user would, because the indenting hangs on the key
        // presses and not on text put in.
        for (const char* key = c.typed; *key != 0; ++key) {
            if (*key == '\n')
                QTest::keyClick(form.EditWin, Qt::Key_Return);
            else if (*key == '\r')
                QTest::keyClick(form.EditWin, Qt::Key_Return, Qt::ShiftModifier);
            else
                QTest::keyClicks(form.EditWin, QString(QChar(*key)));
        }
        EXPECT_EQ(form.document().editorText(), c.expected) << c.text << " + " << c.typed;
    }
    // One Enter is one undo step, line break and blanks together.
    setText("class A {");
    QTest::keyClick(form.EditWin, Qt::Key_Return);
    form.UndoMenuItem->trigger();
    // With the blanks as a step of their own, this single undo would leave the line break behind.
    EXPECT_EQ(form.document().editorText(), "class A {");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainFormTest, ctrlBracketsShiftTheSelectedLinesInOneUndoStep) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    form.EditWin->setFocus();
    setText("a\n  b\n\nc\nd");
    // The selection ends at 9, just before "d", and touches no character of that line. The empty
    // line lies inside it but gets no blanks, so no trailing blanks arise.
    select(0, 9);  // from "a" to the start of "d": "d" stays
    QTest::keyClick(form.EditWin, Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_EQ(form.document().editorText(), "    a\n      b\n\n    c\nd");
    form.UndoMenuItem->trigger();
    // One undo brings back all three shifted lines together.
    EXPECT_EQ(form.document().editorText(), "a\n  b\n\nc\nd");
    setText("      a\n\tb\nc");
    // Ctrl+[ takes at most one level from each line: six blanks become two, a tab goes whole, and
    // a line without indent stays as it is.
    select(0, 12);
    QTest::keyClick(form.EditWin, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(form.document().editorText(), "  a\nb\nc");
}

// The bracket beside the caret comes first in the list and its partner second, which is why the
// carets 10 and 39 give the same pair in opposite order. The brackets in "(" and ')' are text, so
// they neither light up nor disturb the matching.
TEST_F(MainFormTest, bracketsNextToTheCaretShowTheirPartnerOrAWarning) {
    TMainForm& form = start();
    form.document().javaFileName = "/w/A.java";
    const QString text = "void f() {\n  s = \"(\" + ')';\n  g(a[1]);\n}\nh(";
    setText(text);
    struct Case {
        int caret;
        std::vector<int> highlighted;
        bool unmatched;
    } cases[] = {
        {10, {9, 39}, false},                                    // after "{"
        {39, {39, 9}, false},                                    // before "}"
        {static_cast<int>(text.indexOf("[")), {33, 35}, false},  // at "["
        {static_cast<int>(text.indexOf("\"(")) + 2, {}, false},  // "(" in a string
        {static_cast<int>(text.indexOf("')'")) + 2, {}, false},  // ")" in a char
        {static_cast<int>(text.size()), {static_cast<int>(text.size()) - 1}, true},  // "h("
        {3, {}, false},                                                              // no bracket
    };
    for (const auto& c : cases) {
        select(c.caret, c.caret);
        EXPECT_EQ(form.EditWin->bracketHighlight(), c.highlighted) << c.caret;
        EXPECT_EQ(form.EditWin->bracketUnmatched(), c.unmatched) << c.caret;
    }
}

TEST_F(MainFormTest, compileMessagesMarkTheirLinesAndAClickOnAMarkSelectsTheLine) {
    write("Hello.java",
          "class Hello {\r\n  int x = 1\r\n  int y = 2;\r\n  void f() { z(); }\r\n}\r\n");
    TMainForm& form = startShown();
    open("Hello.java");
    write("comperrs.txt", startDir_ + "/Hello.java:2: error: ';' expected\r\n  int x = 1\r\n" +
                              startDir_ + "/Hello.java:4: warning: something\r\n" + startDir_ +
                              "/Hello.java:4: error: cannot find symbol\r\n2 errors\r\n");
    form.LoadCompileErrors("comperrs.txt");

    const auto marks = form.EditWin->errorMarks();
    ASSERT_EQ(marks.size(), 2u);
    // The folder in front of the file name is shortened to "..." in the message shown.
    EXPECT_EQ(marks.at(2).message, ".../Hello.java:2: error: ';' expected");
    EXPECT_FALSE(marks.at(4).warning);
    int tinted = 0;
    for (const auto& selection : form.EditWin->extraSelections())
        if (selection.format.property(QTextFormat::FullWidthSelection).toBool())
            tinted |= 1 << (selection.cursor.blockNumber() + 1);
    EXPECT_EQ(tinted, (1 << 2) | (1 << 4));

    form.EditWin->gutter()->repaint();
    // Resting the mouse on a mark shows its messages.
    const QPoint onMark = gutterPointOfLine(*form.EditWin, 4);
    // The tooltip event is made by hand, so no real pointer or waiting time is needed. It takes
    // the point twice, in the gutter's coordinates and in the screen's.
    QHelpEvent hover(QEvent::ToolTip, onMark, form.EditWin->gutter()->mapToGlobal(onMark));
    QApplication::sendEvent(form.EditWin->gutter(), &hover);
    EXPECT_EQ(QToolTip::text(),
              ".../Hello.java:4: warning: something\n.../Hello.java:4: error: cannot find symbol");
    QTest::mouseClick(form.EditWin->gutter(), Qt::LeftButton, {},
                      gutterPointOfLine(*form.EditWin, 2));
    // The whole line is selected with its indent but without its line break.
    EXPECT_EQ(form.EditWin->textCursor().selectedText(), "  int x = 1");
    // A click where there is no mark does nothing.
    QTest::mouseClick(form.EditWin->gutter(), Qt::LeftButton, {},
                      gutterPointOfLine(*form.EditWin, 3));
    EXPECT_EQ(form.EditWin->textCursor().selectedText(), "  int x = 1");
    // The list's click still selects as before.
    form.errorListBox->setCurrentRow(2);
    // setCurrentRow() does not emit itemClicked, so the test emits the signal itself.
    emit form.errorListBox->itemClicked(form.errorListBox->item(2));
    EXPECT_EQ(form.EditWin->textCursor().selectedText(), "  void f() { z(); }");

    // A mark moves with its line; a new text takes the marks away.
    select(0, 0);
    QTest::keyClick(form.EditWin, Qt::Key_Return);
    EXPECT_EQ(form.EditWin->errorMarks().begin()->first, 3);
    form.document().setEditorText("class Hello {}");
    EXPECT_TRUE(form.EditWin->errorMarks().empty());
}

TEST_F(MainFormTest, zoomScalesTheDisplayButNotTheBytesNorTheFontSizeBox) {
    const std::string bytes = "class Hello {\r\n}\r\n";
    write("Hello.java", bytes);
    TMainForm& form = startShown();
    open("Hello.java");
    // Forgets the dialogs shown up to here, so the check at the end speaks of zooming and saving
    // alone.
    dialogs.clearShown();
    form.EditWin->setFocus();
    const int gutterBefore = form.EditWin->gutterWidth();
    ASSERT_EQ(form.FontSizeCombo->currentText(), "12");

    QTest::keyClick(form.EditWin, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(form.EditWin, Qt::Key_Equal, Qt::ControlModifier);
    // An angle of 120 is one notch of a usual wheel, and with Ctrl held it counts as one zoom
    // step.
    QWheelEvent wheel(QPointF(5, 5), form.EditWin->mapToGlobal(QPointF(5, 5)), {}, {0, 120},
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.EditWin->viewport(), &wheel);
    EXPECT_EQ(form.EditWin->zoomSteps(), 3);
    // Each step adds one point: 12 + 3 = 15.
    EXPECT_EQ(form.EditWin->font().pointSizeF(), 15);
    EXPECT_GT(form.EditWin->gutterWidth(), gutterBefore);
    // Moves the caret first, so the size box is read after a caret move too. It still gives the
    // text's own 12, not the 15 on display.
    select(3, 3);
    EXPECT_EQ(form.FontSizeCombo->currentText(), "12");
    // The file's last line break is not part of the editor's text, yet the save further down must
    // write it again.
    EXPECT_EQ(form.document().editorText(), "class Hello {\n}");

    QTest::keyClick(form.EditWin, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(form.EditWin->zoomSteps(), 2);
    QTest::keyClick(form.EditWin, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(form.EditWin->zoomSteps(), 0);
    EXPECT_EQ(form.EditWin->font().pointSizeF(), 12);
    form.SaveMenuItem->trigger();
    EXPECT_EQ(read("Hello.java"), bytes);
    EXPECT_TRUE(dialogs.shown.empty());
}

// Each redo uses up the undo before it, so every way to redo gets a fresh undo: the menu item,
// Ctrl+Y and Ctrl+Shift+Z.
TEST_F(MainFormTest, redoTakesBackAnUndoFromTheMenuAndBothKeys) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    form.EditWin->setFocus();
    setText("one");
    form.UndoMenuItem->trigger();
    EXPECT_EQ(form.document().editorText(), "");
    form.RedoMenuItem->trigger();
    EXPECT_EQ(form.document().editorText(), "one");
    form.UndoMenuItem->trigger();
    QTest::keyClick(form.EditWin, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form.document().editorText(), "one");
    form.UndoMenuItem->trigger();
    QTest::keyClick(form.EditWin, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.document().editorText(), "one");
}

namespace {

/// Scripted dialogs that note the editor's size of plain text when the print dialog shows.
class PrintWatcher : public tovin::ScriptedDialogs {
public:
    bool print(QPrinter& printer) override {
        // Read before the base class answers, while the dialog would be on screen. The editor must
        // be set by then.
        printedPoints = editor->document()->defaultFont().pointSizeF();
        return ScriptedDialogs::print(printer);
    }
    // Not owned. It can be set only once the form exists, and the form needs these dialogs to be
    // built.
    CodeEditor* editor = nullptr;
    // Stays 0 when no print dialog shows, so a check for 12 also proves that one did.
    double printedPoints = 0;
};

}  // namespace

TEST_F(MainFormTest, printingWhileZoomedPrintsTheTextsOwnSizeAndKeepsTheZoom) {
    write("Hello.java", "class Hello {}\r\n");
    // Declared before the form, so it outlives the form that uses it.
    PrintWatcher watcher;
    TMainForm form(watcher);
    watcher.editor = form.EditWin;
    watcher.files = {path("Hello.java")};
    form.OpenMenuItem->trigger();
    form.EditWin->zoomInSteps(4);
    watcher.printTargets = {path("out.pdf")};
    form.Print1->trigger();
    // Printing sees the text's own 12 points although the screen shows 12 + 4 = 16, and the zoom
    // must be in force again afterwards.
    EXPECT_EQ(watcher.printedPoints, 12);
    EXPECT_EQ(form.EditWin->zoomSteps(), 4);
    EXPECT_EQ(form.EditWin->font().pointSizeF(), 16);
    form.document().setModified(false);
}
