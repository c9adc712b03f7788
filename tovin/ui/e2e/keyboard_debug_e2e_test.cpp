// The keyboard alone, through the real window and JDK 17: Compile, a fix, Run and Debug by the
// Program menu's keys with the focus drawn where the keys go at each step; and a debug session
// from a breakpoint, a step, F6 to the Debug pane, the Variables read, opened and closed with
// the arrow keys, and Stop, every move a key pressed where the focus is.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QTreeWidget>

#include "code_editor.h"
#include "debug_pane.h"
#include "debug_session.h"
#include "reader_support.h"
#include "toolchain_fixture.h"

using tovin::ConsoleWindow;
using tovin::console_test::whenConsoleShows;

namespace {

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the focus";
    QTest::keyClick(focused, Qt::Key(key), modifiers);
}

const std::string kSum =
    "public class Sum {\n"
    "    public static void main(String[] args) {\n"
    "        int[] parts = {80, 5};\n"
    "        int total = parts[0];\n"
    "        total += parts[1];\n"  // 5
    "        System.out.println(\"Your total is \" + total);\n"
    "    }\n"
    "}\n";

class KeyboardOnly : public ToolchainEndToEnd {
protected:
    void activate() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    /// F5 where the focus is; a session still going after two minutes is stopped, and fails.
    void debugWithF5() {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the session did not end in time";
            form->debugger().stop();
        });
        watchdog.start(120000);
        press(Qt::Key_F5);
    }
    /// Whether the keys go to the editor and it shows so: its frame in the highlight colour.
    bool editorHasTheFocusAndShowsIt() {
        QApplication::processEvents();
        const QImage shot = form->EditWin->grab().toImage();
        return QApplication::focusWidget() == form->EditWin &&
               shot.pixelColor(0, shot.height() / 2) ==
                   form->EditWin->palette().color(QPalette::Highlight);
    }
};

TEST_F(KeyboardOnly, compileFixRunAndDebugByTheProgramMenusKeysWithTheFocusShownAtEachStep) {
    startConfigured();
    form->show();
    activate();
    std::string broken = kSum;
    broken.replace(broken.find("total += parts[1];"), 18, "total += parts[1]");
    write("Sum.java", broken);
    dialogs.files.push_back(path("Sum.java"));
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(editorHasTheFocusAndShowsIt());

    // F7 compiles from the editor; the focus stays where the student types.
    press(Qt::Key_F7);
    ASSERT_GT(form->errorListBox->count(), 0);
    activate();
    EXPECT_TRUE(editorHasTheFocusAndShowsIt()) << "after the compile";
    // F8 to the error's line, End, the missing ';', F7 again.
    press(Qt::Key_F8);
    EXPECT_EQ(form->EditWin->textCursor().blockNumber(), 4);
    EXPECT_TRUE(editorHasTheFocusAndShowsIt()) << "after F8";
    press(Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), ";");
    press(Qt::Key_F7);
    ASSERT_EQ(form->errorListBox->count(), 0) << listItems().front();
    activate();
    EXPECT_TRUE(editorHasTheFocusAndShowsIt()) << "after the second compile";

    // Ctrl+F5 runs it in its console; a key there ends the pause.
    QString output;
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        output = console.text();
        QTest::keyClick(&console, Qt::Key_Space);
    });
    press(Qt::Key_F5, Qt::ControlModifier);
    EXPECT_TRUE(output.contains("Your total is 85")) << output.toStdString();
    activate();
    EXPECT_TRUE(editorHasTheFocusAndShowsIt()) << "after the run";

    // F9 and F5: a stop at the breakpoint, then Shift+F5.
    press(Qt::Key_F9);
    std::vector<int> stopLines;
    const auto connection = QObject::connect(&form->debugger(), &DebugSession::stopShown, [&] {
        stopLines.push_back(form->EditWin->stopLine());
        QTimer::singleShot(0, [&] {
            activate();
            press(Qt::Key_F5, Qt::ShiftModifier);
        });
    });
    debugWithF5();
    QObject::disconnect(connection);
    EXPECT_EQ(stopLines, std::vector<int>{5});
    EXPECT_FALSE(form->debugger().isActive());
    activate();
    form->EditWin->setFocus();
    EXPECT_TRUE(editorHasTheFocusAndShowsIt()) << "after the session";
}

TEST_F(KeyboardOnly, aDebugSessionFromTheBreakpointToStopWithKeysAlone) {
    startConfigured();
    form->show();
    activate();
    write("Sum.java", kSum);
    dialogs.files.push_back(path("Sum.java"));
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), form->EditWin);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), form->CompileButton);
    press(Qt::Key_Space);
    ASSERT_EQ(form->errorListBox->count(), 0);

    activate();
    form->EditWin->setFocus();
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int line = 1; line < 5; ++line)
        press(Qt::Key_Down);
    press(Qt::Key_F9);
    ASSERT_EQ(form->EditWin->breakpointLines(), std::vector<int>{5});

    std::vector<int> stopLines;
    QString current;
    bool paneReached = false;
    bool opened = false;
    bool closed = false;
    const auto connection = QObject::connect(&form->debugger(), &DebugSession::stopShown, [&] {
        stopLines.push_back(form->EditWin->stopLine());
        QTimer::singleShot(0, [&] {
            activate();
            if (stopLines.size() == 1) {
                press(Qt::Key_F10);
                return;
            }
            // F6 round the regions to the Debug pane, then the rows with the arrows.
            // The program's console is a region of its own on the way.
            for (int tries = 0; tries < 5 && !paneReached; ++tries) {
                press(Qt::Key_F6);
                QTest::qWait(200);
                paneReached = form->readerSupport->focusedRegion() == tovin::Region::DebugPane;
            }
            QTreeWidget* variables = form->debugger().pane().variables;
            // Down to the array, Right opens it, Left closes it; then down to the total.
            press(Qt::Key_Home);
            for (int row = 0; row < 5 && variables->currentItem()->text(0) != "parts"; ++row)
                press(Qt::Key_Down);
            press(Qt::Key_Right);
            opened = variables->currentItem()->isExpanded();
            press(Qt::Key_Left);
            closed = !variables->currentItem()->isExpanded();
            for (int row = 0; row < 5 && variables->currentItem()->text(0) != "total"; ++row)
                press(Qt::Key_Down);
            current = variables->currentItem()->data(0, Qt::AccessibleTextRole).toString();
            press(Qt::Key_F5, Qt::ShiftModifier);
        });
    });
    form->EditWin->setFocus();
    debugWithF5();
    QObject::disconnect(connection);

    EXPECT_EQ(stopLines, (std::vector<int>{5, 6}));
    EXPECT_TRUE(paneReached) << "F6 never reached the Debug pane";
    EXPECT_TRUE(opened) << "Right opens the array's row";
    EXPECT_TRUE(closed) << "Left closes it again";
    EXPECT_EQ(current.toStdString(), "total, int, 85, changed");
    EXPECT_FALSE(form->debugger().isActive()) << "Shift+F5 stops the session";
}

}  // namespace
