// Breakpoints and the stop line in the main window's editor: setting dots, dots following
// their lines through edits, dots kept per file, and the line where a paused program stopped.
#include <QClipboard>
#include <QSignalSpy>
#include <QTextBlock>
#include <QToolTip>
#include <functional>

#include "main_form_fixture.h"
#include "messages.h"
#include "qt_colours.h"

namespace {

/// A point of the gutter on the number of line (from 1).
QPoint numberPointOfLine(CodeEditor& editor, int line) {
    // repaint() paints at once, where update() would only queue it, so the gutter is drawn for the
    // present text before its rows are read.
    editor.gutter()->repaint();
    // Walks down pixel by pixel, so the first hit is the top edge of the row; 2 pixels more land
    // inside it, and 8 from the right edge reach the number.
    for (int y = 0; y < editor.gutter()->height(); ++y)
        if (editor.lineAtGutterY(y) == line)
            return {editor.gutter()->width() - 8, y + 2};
    // This records the failure without ending the test, so the caller goes on with the null point
    // (0, 0).
    ADD_FAILURE() << "line " << line << " is not in view";
    return {};
}

QString numberedLines(int count) {
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << QString("int v%1 = %1;").arg(line);
    return lines.join('\n');
}

// Lets a test write a list inside EXPECT_EQ: the macro would split a bare {3, 5} at its comma, and
// no type can be deduced from braces.
std::vector<int> linesOf(std::initializer_list<int> lines) {
    return lines;
}

}  // namespace

// Click and F9 both toggle: repeating either on the same line takes the dot away again. The click
// finds its line by height, F9 by the caret.
TEST_F(MainFormTest, gutterClickAndF9SetAndClearADot) {
    TMainForm& form = startShown();
    write("Dots.java", numberedLines(6).toStdString());
    open("Dots.java");
    CodeEditor& editor = *form.EditWin;
    QSignalSpy changes(&editor, &CodeEditor::breakpointsChanged);
    const int widthBefore = editor.gutterWidth();

    QTest::mouseClick(editor.gutter(), Qt::LeftButton, {}, numberPointOfLine(editor, 3));
    EXPECT_EQ(editor.breakpointLines(), linesOf({3}));
    select(editor.document()->findBlockByNumber(4).position() + 2,
           editor.document()->findBlockByNumber(4).position() + 2);
    QTest::keyClick(&editor, Qt::Key_F9);
    EXPECT_EQ(editor.breakpointLines(), linesOf({3, 5}));
    EXPECT_EQ(changes.count(), 2);
    // The dot is painted beside the number, in the gutter's own colour for dots.
    const QImage gutter = editor.gutter()->grab().toImage();
    const QPoint onLine5 = numberPointOfLine(editor, 5);
    bool dotShown = false;
    for (int x = 0; x < gutter.width() && !dotShown; ++x)
        dotShown = tovin::rgbOf(gutter.pixelColor(x, onLine5.y() + 2)) ==
                   editor.colours().breakpointDot;
    EXPECT_TRUE(dotShown);

    QTest::mouseClick(editor.gutter(), Qt::LeftButton, {}, numberPointOfLine(editor, 3));
    QTest::keyClick(&editor, Qt::Key_F9);
    EXPECT_TRUE(editor.breakpointLines().empty());
    // Dots are no text: nothing changed, and the gutter kept its width.
    EXPECT_EQ(editor.toPlainText(), numberedLines(6));
    EXPECT_EQ(editor.gutterWidth(), widthBefore);
}

// Each case makes one edit to six lines with dots on 2 and 4; expected holds the line numbers
// after it. A dot belongs to its line's text, not to a number.
TEST_F(MainFormTest, dotsMoveWithTheirLinesThroughEdits) {
    struct Case {
        const char* name;
        std::function<void(CodeEditor&)> edit;
        std::vector<int> expected;
    };
    const auto lineStart = [](CodeEditor& editor, int line) {
        return editor.document()->findBlockByNumber(line - 1).position();
    };
    const std::vector<Case> cases = {
        {"Enter above",
         [&](CodeEditor& editor) {
             select(lineStart(editor, 2) - 1, lineStart(editor, 2) - 1);
             QTest::keyClick(&editor, Qt::Key_Return);
         },
         {3, 5}},
        {"delete the line just above",
         [&](CodeEditor& editor) {
             select(lineStart(editor, 3), lineStart(editor, 4));
             QTest::keyClick(&editor, Qt::Key_Delete);
         },
         {2, 3}},
        {"delete the breakpoint's line",
         [&](CodeEditor& editor) {
             select(lineStart(editor, 4), lineStart(editor, 5));
             QTest::keyClick(&editor, Qt::Key_Delete);
         },
         {2}},
        {"paste lines above",
         [&](CodeEditor& editor) {
             QApplication::clipboard()->setText("int p;\nint q;\n");
             select(lineStart(editor, 1), lineStart(editor, 1));
             QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
         },
         {4, 6}},
        {"Enter at the start of the breakpoint's line",
         [&](CodeEditor& editor) {
             select(lineStart(editor, 4), lineStart(editor, 4));
             QTest::keyClick(&editor, Qt::Key_Return);
         },
         {2, 5}},
        {"join the breakpoint's line, whole, to the one above",
         [&](CodeEditor& editor) {
             select(lineStart(editor, 4), lineStart(editor, 4));
             QTest::keyClick(&editor, Qt::Key_Backspace);
         },
         {2, 3}},
        {"type inside the breakpoint's line",
         [&](CodeEditor& editor) {
             select(lineStart(editor, 4) + 3, lineStart(editor, 4) + 3);
             QTest::keyClicks(&editor, "x y");
         },
         {2, 4}},
    };
    TMainForm& form = startShown();
    write("Moves.java", numberedLines(6).toStdString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.document().setModified(false);
        open("Moves.java");
        // Set anew for each case, so no case depends on the dots the one before left behind.
        form.EditWin->setBreakpointLines({2, 4});
        c.edit(*form.EditWin);
        // Colouring the lines in view reports a change too, which must move nothing.
        form.EditWin->viewport()->repaint();
        form.EditWin->colourWholeText();
        EXPECT_EQ(form.EditWin->breakpointLines(), c.expected);
    }
}

// Dots are kept by file name while other files are open. The modified flag is cleared before each
// switch, so that opening the next file isn't about unsaved text.
TEST_F(MainFormTest, eachFileKeepsItsDotsAndSavingWritesNoneOfThem) {
    TMainForm& form = startShown();
    const std::string bytesA = "class A {\r\n  int a;\r\n  int b;\r\n}\r\n";
    write("A.java", bytesA);
    write("B.java", "class B {\r\n}\r\n");
    open("A.java");
    form.EditWin->toggleBreakpoint(2);
    form.EditWin->toggleBreakpoint(3);
    form.document().setModified(false);
    open("B.java");
    EXPECT_TRUE(form.EditWin->breakpointLines().empty());
    form.EditWin->toggleBreakpoint(1);
    form.document().setModified(false);
    open("A.java");
    EXPECT_EQ(form.EditWin->breakpointLines(), linesOf({2, 3}));
    form.document().setModified(false);
    open("B.java");
    EXPECT_EQ(form.EditWin->breakpointLines(), linesOf({1}));

    form.document().setModified(false);
    open("A.java");
    form.SaveMenuItem->trigger();
    EXPECT_EQ(read("A.java"), bytesA);
    // Save As gives the dots to the new name.
    dialogs.files.push_back(path("C.java"));
    form.SaveAsMenuItem->trigger();
    EXPECT_EQ(form.document().javaFileName, path("C.java"));
    EXPECT_EQ(read("C.java"), bytesA);
    EXPECT_EQ(form.EditWin->breakpointLines(), linesOf({2, 3}));
    form.document().setModified(false);
    // B is opened in between, so the dots checked below must come back under C's name and can't
    // just be left in the editor.
    open("B.java");
    form.document().setModified(false);
    open("C.java");
    EXPECT_EQ(form.EditWin->breakpointLines(), linesOf({2, 3}));
}

TEST_F(MainFormTest, theStopLineIsShadedAndScrolledIntoView) {
    TMainForm& form = startShown();
    write("Long.java", numberedLines(300).toStdString());
    open("Long.java");
    CodeEditor& editor = *form.EditWin;
    EXPECT_EQ(editor.stopLine(), 0);

    editor.showStopLine(250);
    EXPECT_EQ(editor.stopLine(), 250);
    editor.gutter()->repaint();
    const std::vector<int>& shown = editor.paintedLineNumbers();
    EXPECT_NE(std::find(shown.begin(), shown.end(), 250), shown.end());
    int shaded = 0;
    // Other selections may be present, so the stop line is picked out by its background; blocks
    // count from 0, hence the + 1.
    for (const auto& selection : editor.extraSelections())
        if (selection.format.background().color() == tovin::qColourOf(editor.colours().stopLineTint))
            shaded = selection.cursor.blockNumber() + 1;
    EXPECT_EQ(shaded, 250);
    // Its own colour, apart from the selection's and the error tint.
    EXPECT_NE(editor.colours().stopLineTint, editor.colours().errorTint);
    EXPECT_NE(tovin::qColourOf(editor.colours().stopLineTint),
              editor.palette().color(QPalette::Highlight));

    editor.clearStopLine();
    EXPECT_EQ(editor.stopLine(), 0);
    for (const auto& selection : editor.extraSelections())
        EXPECT_NE(selection.format.background().color(),
                  tovin::qColourOf(editor.colours().stopLineTint));
}

TEST_F(MainFormTest, typingWhilePausedForDebuggingChangesNothingAndSaysWhy) {
    TMainForm& form = startShown();
    write("Paused.java", numberedLines(3).toStdString());
    open("Paused.java");
    CodeEditor& editor = *form.EditWin;
    editor.setReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging, true);
    // Position 5 lies inside "int v1 = 1;", with text on both sides, so Backspace and Delete would
    // each have a character to remove.
    select(5, 5);
    QTest::keyClicks(&editor, "xy");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.toPlainText(), numberedLines(3));
    EXPECT_EQ(QToolTip::text().toStdString(), tovin::msg::kPausedForDebugging);
    // Breakpoints can still be set while paused.
    QTest::keyClick(&editor, Qt::Key_F9);
    EXPECT_EQ(editor.breakpointLines(), linesOf({1}));

    editor.setReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging, false);
    QTest::keyClicks(&editor, "z");
    EXPECT_NE(editor.toPlainText(), numberedLines(3));
}
