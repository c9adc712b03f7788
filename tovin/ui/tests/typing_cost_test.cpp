// What a key typed into the main window's editor repaints and lays out: only what it changed,
// and what it changed is shown right once the event loop has turned.
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QToolBar>

#include "code_editor.h"
#include "main_form_fixture.h"

namespace {

/// Collects the regions watched is painted in, and the layout requests it gets.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& watched) : watched_(watched) {
        watched.installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == &watched_ && event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        if (object == &watched_ && event->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        return false;
    }
    void clear() {
        painted = QRegion();
        layoutRequests = 0;
    }
    QRegion painted;
    int layoutRequests = 0;

private:
    QWidget& watched_;
};

/// The gutter's row of line (from 1), found by the gutter's own reading of heights.
QRect rowOf(CodeEditor& editor, int line) {
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < editor.gutter()->height(); ++y)
        if (editor.lineAtGutterY(y) == line) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    EXPECT_GE(top, 0) << "line " << line << " is not in view";
    return QRect(0, top, editor.gutter()->width(), bottom - top + 1);
}

/// Lets the window paint what the last key asked for.
void letPaint() {
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

}  // namespace

TEST_F(MainFormTest, aKeyRepaintsTheGutterOnlyWhereItsRowsChanged) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText("class A {\n    int a;\n    int b;\n    int c;\n    int d;\n    int e;\n}");
    CodeEditor& editor = *form.EditWin;
    editor.setFocus();
    select(editor.document()->findBlockByNumber(2).position() + 7,
           editor.document()->findBlockByNumber(2).position() + 7);  // after "int b" on line 3
    letPaint();
    PaintRecorder gutter(*editor.gutter());

    struct Case {
        const char* what;
        int key;
        /// Lines (from 1) whose rows must be repainted, and a line whose row must not be (0:
        /// none).
        std::vector<int> repainted;
        int untouched;
    } cases[] = {
        // Typing in a line changes none of the numbers: the caret's blink and the line's
        // text are no reason to paint the strip again.
        {"a letter", Qt::Key_X, {}, 1},
        // The caret's number goes bold on its new line and plain on the old one.
        {"a line down", Qt::Key_Down, {3, 4}, 1},
        // A new line moves the numbers below it (the text's view repaints all of itself then,
        // and the strip with it).
        {"a line break", Qt::Key_Return, {4, 5, 6, 7, 8}, 0},
    };
    for (const Case& c : cases) {
        gutter.clear();
        QTest::keyClick(&editor, static_cast<Qt::Key>(c.key));
        letPaint();
        // The paint of the caret's line alone gave it its colours.
        EXPECT_TRUE(editor.lineHasColours(editor.textCursor().blockNumber() + 1)) << c.what;
        for (const int line : c.repainted)
            EXPECT_TRUE(gutter.painted.contains(rowOf(editor, line)))
                << c.what << ": the row of line " << line << " is not painted again";
        if (c.untouched > 0) {
            EXPECT_FALSE(gutter.painted.intersects(rowOf(editor, c.untouched)))
                << c.what << ": the row of line " << c.untouched << " is painted again";
        }
        if (c.repainted.empty()) {
            EXPECT_TRUE(gutter.painted.isEmpty()) << c.what;
        }
    }
    // What was painted bit by bit is what a whole paint shows: the caret's line in bold,
    // every number in order.
    editor.gutter()->repaint();
    EXPECT_EQ(editor.paintedLineNumbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(MainFormTest, theCaretPositionChangesWithoutLayingOutTheWindowAgain) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText("class A {\n}");
    form.EditWin->setFocus();
    letPaint();
    auto* toolBar = form.findChild<QToolBar*>("ToolBar1");
    ASSERT_NE(toolBar, nullptr);
    PaintRecorder bar(*toolBar);
    PaintRecorder label(*form.lineCharLabel);
    const QRect placed = form.lineCharLabel->geometry();

    QTest::keyClicks(form.EditWin, "abc");
    // Shown as the key comes, not a turn of the event loop later.
    EXPECT_EQ(form.lineCharLabel->text().toStdString(), "Line: 2  Char: 5");
    letPaint();
    EXPECT_EQ(bar.layoutRequests, 0);
    EXPECT_FALSE(label.painted.isEmpty());
    EXPECT_EQ(form.lineCharLabel->geometry(), placed);
    // Still as high as the bar's buttons, as it always looked.
    EXPECT_GE(form.lineCharLabel->height(), form.CompileButton->height());
}

TEST_F(MainFormTest, onlyTheCaretsLineKeepsItsShapedGlyphs) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    setText("class A {\n    int a;\n    int b;\n}");
    CodeEditor& editor = *form.EditWin;
    const auto keeps = [&](int line) {
        return editor.document()->findBlockByNumber(line - 1).layout()->cacheEnabled();
    };
    select(editor.document()->findBlockByNumber(1).position(),
           editor.document()->findBlockByNumber(1).position());
    EXPECT_TRUE(keeps(2));
    QTest::keyClick(&editor, Qt::Key_Down);
    EXPECT_TRUE(keeps(3));
    EXPECT_FALSE(keeps(2));
    // The line the caret was on goes with its text; the next move still finds its way.
    QTest::keyClick(&editor, Qt::Key_Home);
    QTest::keyClick(&editor, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_TRUE(keeps(3));
    QTest::keyClick(&editor, Qt::Key_Up);
    EXPECT_TRUE(keeps(2));
    EXPECT_FALSE(keeps(3));
}

TEST_F(MainFormTest, aKeyTypedOnALongColouredLineLaysOutAndRepaintsThatLineAlone) {
    TMainForm& form = startShown();
    form.document().javaFileName = "/w/A.java";
    // The third line runs past the view's right edge and has colours (a keyword, numbers, a
    // string) before the caret at its end.
    setText("class A {\n    void f() {\n        int total = (total % 7) * 2; String s = \"" +
            QString(120, QLatin1Char('x')) + "\"; total = total + 1\n    }\n}");
    CodeEditor& editor = *form.EditWin;
    editor.setFocus();
    const QTextBlock typedOn = editor.document()->findBlockByNumber(2);
    select(typedOn.position() + typedOn.length() - 1, typedOn.position() + typedOn.length() - 1);
    letPaint();
    ASSERT_GT(typedOn.layout()->boundingRect().width(), editor.viewport()->width());
    PaintRecorder view(*editor.viewport());
    PaintRecorder gutter(*editor.gutter());

    for (const QChar typed : QStringLiteral("0; x = 1")) {
        view.clear();
        gutter.clear();
        QTest::keyClicks(&editor, QString(typed));
        // The line has its new colours with the key, before any paint, and the other lines
        // keep their layouts.
        EXPECT_TRUE(editor.lineHasColours(3)) << "after " << typed.toLatin1();
        for (QTextBlock block = editor.document()->firstBlock(); block.isValid();
             block = block.next())
            if (block != typedOn) {
                EXPECT_GT(block.layout()->lineCount(), 0)
                    << "line " << block.blockNumber() + 1 << " laid out again after "
                    << typed.toLatin1();
            }
        letPaint();
        const QRect row = editor.cursorRect(QTextCursor(typedOn));
        const QRect painted = view.painted.boundingRect();
        EXPECT_GE(painted.top(), row.top() - 1) << "after " << typed.toLatin1();
        EXPECT_LE(painted.bottom(), row.bottom() + 1) << "after " << typed.toLatin1();
        // The strip beside the text, that is (its foot beside the horizontal scroll bar is
        // painted with the bar).
        EXPECT_FALSE(gutter.painted.intersects(
            QRect(0, 0, editor.gutter()->width(), editor.viewport()->height())))
            << "after " << typed.toLatin1();
    }
    EXPECT_EQ(editor.shownColourAt(typedOn.position() + typedOn.length() - 2),
              tovin::JavaColour::Number);
}
