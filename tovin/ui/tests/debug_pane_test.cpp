// The Debug pane on its own and in the main window: the call stack follows the keyboard, a
// click in the look-back groove goes to the step clicked, opened rows stay open from stop to
// stop, a row beyond the recorded depth asks for its insides (or says it was not recorded),
// the switch that keeps the pane is remembered, and at the window's default size the pane
// leaves the editor the width of a program's lines.
#include "debug_pane.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "code_editor.h"
#include "debug_pane_fixture.h"
#include "debug_session.h"
#include "debug_texts.h"
#include "main_window_fixture.h"
#include "tree_rows.h"
#include "user_preferences.h"

using namespace tovin::debug;

namespace {

// Takes children before ref, the reverse of VarLine's own order, because most rows here need only
// a child count. The call with 2, 41 at its end means two children and reference 41.
VarLine v(int depth, std::string name, std::string type, std::string kind, std::string value = "",
          std::int64_t children = 0, std::int64_t ref = 0) {
    return VarLine{depth, std::move(name), std::move(type), std::move(kind), std::move(value),
                   ref,   children};
}

using DebugPaneTest = DebugPaneFixture;

TEST_F(DebugPaneTest, theCallStackFollowsTheKeyboardAsWellAsTheMouse) {
    // Listens before the stack is shown, so a signal sent by showFrames itself would be counted.
    QSignalSpy chosen(pane, &DebugPane::frameChosen);
    pane->showFrames({{0, "Main", "fact", "Main.java", 3},
                      {1, "Main", "fact", "Main.java", 4},
                      {2, "Main", "main", "Main.java", 9}},
                     0);
    EXPECT_EQ(chosen.count(), 0) << "showing the stack chooses nothing";
    pane->callStack->setFocus();
    QTest::keyClick(pane->callStack, Qt::Key_Down);
    QTest::keyClick(pane->callStack, Qt::Key_End);
    const QRect first = pane->callStack->visualItemRect(pane->callStack->item(0));
    QTest::mouseClick(pane->callStack->viewport(), Qt::LeftButton, {}, first.center());
    // Down goes from row 0 to 1, End to 2, and the click back to 0, each giving one signal.
    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(chosen[0][0].toInt(), 1);
    EXPECT_EQ(chosen[1][0].toInt(), 2);
    EXPECT_EQ(chosen[2][0].toInt(), 0);
}

TEST_F(DebugPaneTest, aClickInTheGrooveGoesToTheStepClicked) {
    QSignalSpy chosen(pane, &DebugPane::stepChosen);
    pane->showSteps(9, 10, 10, 10);
    QSlider* slider = pane->lookBack;
    ASSERT_GT(slider->width(), 100);
    // Near the left end: one page back would be step 9 of 10; the click means the first.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(3, slider->height() / 2));
    ASSERT_FALSE(chosen.isEmpty());
    // The slider counts from 0, so the first step is value 0.
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(chosen.last()[0].toInt(), 0);
    QTest::mouseClick(slider, Qt::LeftButton, {},
                      QPoint(slider->width() / 2, slider->height() / 2));
    // The middle of ten steps, 0 to 9, is 4 or 5. One more on either side allows for how a style
    // draws the handle.
    EXPECT_GE(slider->value(), 3);
    EXPECT_LE(slider->value(), 6);
}

TEST_F(DebugPaneTest, openedRowsStayOpenFromStopToStopWhileTheyAreThere) {
    // The same rows at every stop, with only the value of a[0] different. Two variables can be
    // opened, so a wrongly opened p would be noticed.
    const auto stop = [](const char* first) {
        return buildValueTree({v(0, "a", "int[]", "array", "", 2),
                               v(1, "[0]", "int", "prim", first), v(1, "[1]", "int", "prim", "6"),
                               v(0, "p", "Point", "object", "", 1), v(1, "x", "int", "prim", "0")});
    };
    // The last argument names the frame, and opened rows are remembered under that name.
    pane->showVariables(stop("5"), {}, "Main.main#1");
    rowAt(pane->variables, {"a"})->setExpanded(true);
    pane->showVariables(stop("7"), {{"a", "[0]"}}, "Main.main#1");
    ASSERT_NE(rowAt(pane->variables, {"a"}), nullptr);
    // Rows are found again by their path after each showVariables, not kept as pointers across it.
    EXPECT_TRUE(rowAt(pane->variables, {"a"})->isExpanded());
    EXPECT_FALSE(rowAt(pane->variables, {"p"})->isExpanded());
    EXPECT_EQ(rowAt(pane->variables, {"a", "[0]"})->text(1), "7");

    // A call: its frame has rows of its own; the return finds main's again.
    pane->showVariables(buildValueTree({v(0, "n", "int", "prim", "3")}), {}, "Main.fact#2");
    pane->showVariables(stop("8"), {}, "Main.main#1");
    EXPECT_TRUE(rowAt(pane->variables, {"a"})->isExpanded());

    // Closed by the student, it stays closed; gone, it is forgotten.
    rowAt(pane->variables, {"a"})->setExpanded(false);
    pane->showVariables(stop("9"), {}, "Main.main#1");
    EXPECT_FALSE(rowAt(pane->variables, {"a"})->isExpanded());
    rowAt(pane->variables, {"a"})->setExpanded(true);
    // With a null the row a is still there but has nothing inside, and that is enough to forget
    // that it was open. The array's return at the next stop finds it closed.
    pane->showVariables(buildValueTree({v(0, "a", "int[]", "null")}), {}, "Main.main#1");
    pane->showVariables(stop("9"), {}, "Main.main#1");
    EXPECT_FALSE(rowAt(pane->variables, {"a"})->isExpanded());
}

TEST_F(DebugPaneTest, aRowBeyondTheDepthAsksForItsInsidesAndStaysOpenAtTheNextStop) {
    QSignalSpy wanted(pane, &DebugPane::insidesWanted);
    // The row next is cut: it says it has two children and carries reference 41, but no lines for
    // them follow.
    const ValueTree list =
        buildValueTree({v(0, "head", "Node", "object", "", 2), v(1, "value", "int", "prim", "1"),
                        v(1, "next", "Node", "cut", "", 2, 41)});
    pane->showVariables(list, {}, "Main.main#1");
    QTreeWidgetItem* next = rowAt(pane->variables, {"head", "next"});
    ASSERT_NE(next, nullptr);
    // Qt draws an arrow by default only on rows that have children. This one has none yet, so it
    // must ask for the arrow, or nobody could open it.
    EXPECT_EQ(next->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    rowAt(pane->variables, {"head"})->setExpanded(true);
    next->setExpanded(true);
    // Opening head asks for nothing, as its rows are already there; the one request comes from
    // next.
    ASSERT_EQ(wanted.count(), 1);
    EXPECT_EQ(wanted[0][0].toLongLong(), 41);
    ASSERT_EQ(next->childCount(), 1);
    EXPECT_EQ(next->child(0)->text(0), QString::fromStdString(std::string(kOpening)));

    // Depths start again at 0, counted from the row that asked.
    const ValueTree insides =
        buildValueTree({v(0, "value", "int", "prim", "4"), v(0, "next", "Node", "object", "", 1),
                        v(1, "value", "int", "prim", "5")});
    // The reference 41 ties the answer to the row that asked for it.
    pane->showInsides(41, insides);
    ASSERT_NE(rowAt(pane->variables, {"head", "next", "next", "value"}), nullptr);
    EXPECT_EQ(rowAt(pane->variables, {"head", "next", "value"})->text(1), "4");
    // The row's own text is made anew from the insides, nested objects included.
    EXPECT_EQ(next->text(1), "Node {value=4, next=Node {value=5}}");
    rowAt(pane->variables, {"head", "next", "next"})->setExpanded(true);

    // The next stop: the row is opened again and its insides asked for again; when they
    // come, the row opened inside them opens too.
    pane->showVariables(list, {}, "Main.main#1");
    // Nobody clicked this time: showing the list opened the row again, and that sent the second
    // request.
    ASSERT_EQ(wanted.count(), 2);
    pane->showInsides(41, insides);
    ASSERT_NE(rowAt(pane->variables, {"head", "next", "next"}), nullptr);
    EXPECT_TRUE(rowAt(pane->variables, {"head", "next", "next"})->isExpanded());

    // A step looked back at has no object to ask for: the row says so.
    pane->showVariables(
        buildValueTree({v(0, "head", "Node", "object", "", 2), v(1, "value", "int", "prim", "1"),
                        v(1, "next", "Node", "object", "", 2)}),
        {}, "Main.main#1");
    // Here next has a child count but no lines and no reference, so opening it must not send a
    // request.
    EXPECT_EQ(wanted.count(), 2);
    QTreeWidgetItem* kept = rowAt(pane->variables, {"head", "next"});
    ASSERT_EQ(kept->childCount(), 1);
    EXPECT_EQ(kept->child(0)->text(0), QString::fromStdString(std::string(kNotRecorded)));
    EXPECT_TRUE(kept->child(0)->isFirstColumnSpanned()) << "the name column alone cuts it off";
}

TEST_F(DebugPaneTest, keepingThePaneOpenIsRememberedInTheUsersPreferences) {
    EXPECT_FALSE(pane->keepsOpen()) << "closing after the session is the default";
    pane->keepOpen->click();
    EXPECT_TRUE(tovin::readPreference(DebugPane::kKeepOpenKey, false));
    // Shows that the preference went into the test's folder and not into the user's own.
    EXPECT_TRUE(tovin::userPreferencesPath().startsWith(config.path()));
    // A pane reads the preference when it is built, so each new one shows what was last stored.
    // Both are destroyed at the end of the test, before their parent window.
    DebugPane another(window.get());
    EXPECT_TRUE(another.keepsOpen());
    pane->keepOpen->click();
    DebugPane third(window.get());
    EXPECT_FALSE(third.keepsOpen());
}

class DebugPaneInTheWindow : public StartedMainWindow {
protected:
    /// The main window at its default size with a program whose longest line is 76
    /// characters, as a student's program may well have.
    void startWithAWideProgram() {
        std::string program = "public class Wide {\n    public static void main(String[] args) {\n";
        // The rest of the line takes 31 characters: 8 blanks, 20 up to and with the opening quote,
        // and 3 for the end. With 45 times x that makes 76.
        program += "        System.out.println(\"" + std::string(76 - 31, 'x') + "\");\n";
        program += "    }\n}\n";
        write("Wide.java", program);
        start();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        open("Wide.java");
        QCoreApplication::processEvents();
        // A maximum of 0 means no line reaches past the view. Without this start the later checks
        // could not blame the pane.
        ASSERT_EQ(form->EditWin->horizontalScrollBar()->maximum(), 0) << "fits without the pane";
    }
    // How far the code can be scrolled sideways, 0 when every line fits. The short wait lets the
    // window and its docks settle first.
    int sidewaysScroll() {
        QTest::qWait(20);
        QCoreApplication::processEvents();
        return form->EditWin->horizontalScrollBar()->maximum();
    }
};

TEST_F(DebugPaneInTheWindow, onAScreenWithRoomTheWindowGrowsByThePaneAndTheCodeStaysWhole) {
    startWithAWideProgram();
    const QSize before = form->size();
    DebugPane& pane = form->debugger().pane();
    // The screen's area is passed in, so the result does not hang on the screen the test runs on.
    pane.openBeside(*form, QRect(0, 0, 1280, 1024));
    EXPECT_FALSE(pane.isHidden());
    EXPECT_GT(form->width(), before.width());
    EXPECT_LE(form->width(), 1280);
    EXPECT_EQ(sidewaysScroll(), 0)
        << "editor " << form->EditWin->viewport()->width() << " px, pane " << pane.width() << " px";
    pane.closeAfterSession(*form);
    EXPECT_TRUE(pane.isHidden());
    EXPECT_EQ(form->size(), before) << "the window is given its width back";
}

TEST_F(DebugPaneInTheWindow, onAScreenWithoutRoomThePaneTakesAPartOfTheWindowAndNoMore) {
    startWithAWideProgram();
    const int before = form->width();
    DebugPane& pane = form->debugger().pane();
    // A screen just as wide as the window leaves nothing to grow into.
    pane.openBeside(*form, QRect(0, 0, before, 800));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->width(), before);
    // The pane may take three tenths of the window, or its own least width where that is more,
    // with 10 pixels of tolerance. For a window of 1000 that is 310 unless the least width is
    // greater.
    EXPECT_LE(pane.width(), std::max(pane.minimumSizeHint().width(), before * 3 / 10) + 10);
    EXPECT_GE(form->EditWin->width(), form->width() / 2);
}

TEST_F(DebugPaneInTheWindow, aPaneTheStudentKeepsStaysAfterTheSession) {
    QTemporaryDir config;
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // Set before the main window starts, so its pane reads the empty folder, and the click below
    // is stored there.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    startWithAWideProgram();
    DebugPane& pane = form->debugger().pane();
    pane.openBeside(*form, QRect(0, 0, 1280, 1024));
    const int wide = form->width();
    pane.keepOpen->click();
    pane.closeAfterSession(*form);
    EXPECT_FALSE(pane.isHidden());
    // A pane that stays also keeps the width the window gained for it.
    EXPECT_EQ(form->width(), wide);
    qputenv("XDG_CONFIG_HOME", previousConfig);
}

TEST_F(DebugPaneInTheWindow, thePanesWidthIsKeptForTheNextSessionAndTheNextTovin) {
    QTemporaryDir config;
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    startWithAWideProgram();
    DebugPane& pane = form->debugger().pane();
    const QRect room(0, 0, 1280, 1024);
    pane.openBeside(*form, room);
    // The docks are laid out while events are handled; a width read earlier could be the old one.
    QCoreApplication::processEvents();
    const int first = pane.width();
    // The student drags the pane wider.
    form->resizeDocks({&pane}, {first + 120}, Qt::Horizontal);
    QCoreApplication::processEvents();
    const int chosen = pane.width();
    // Makes sure the drag really took effect, or the checks below would pass with the width
    // unchanged.
    ASSERT_GT(chosen, first + 60);
    pane.closeAfterSession(*form);
    pane.openBeside(*form, room);
    QCoreApplication::processEvents();
    // A few pixels of difference are allowed for the layout.
    EXPECT_NEAR(pane.width(), chosen, 4) << "the next session";
    pane.closeAfterSession(*form);
    // Another Tovin reads the same preferences.
    QMainWindow other;
    other.setCentralWidget(new QPlainTextEdit(&other));
    other.resize(900, 600);
    auto* again = new DebugPane(&other);
    other.addDockWidget(Qt::RightDockWidgetArea, again);
    // Hidden before the window shows, so that openBeside is what opens it and has to bring the
    // stored width.
    again->hide();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    again->openBeside(other, room);
    QCoreApplication::processEvents();
    EXPECT_NEAR(again->width(), chosen, 4) << "the next Tovin";
    qputenv("XDG_CONFIG_HOME", previousConfig);
}

}  // namespace
