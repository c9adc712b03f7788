// The Java shell's pane in the window, without the engine: it is a tab beside the messages that
// View > Java Shell opens by a key of its own, the shell does not start while the pane was never
// shown, each kind of transcript line keeps a readable colour in every palette, and a result
// is said to screen readers.
#include "shell_pane.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <map>

#include "accessibility.h"
#include "main_form_fixture.h"
#include "qt_colours.h"
#include "reader_support.h"
#include "shell_room.h"
#include "shell_session.h"

namespace {

using tovin::shell::TranscriptLine;
using Kind = TranscriptLine::Kind;

// Drives the pane through the whole window with no engine behind it: a test starts the form, emits
// the session's signals by hand as if a shell had answered, and reads the transcript's document or
// the announcer to see what came of it.
class ShellPaneWindow : public MainFormTest {
protected:
    // Finds the room at any depth below the form by type and object name. The form must hold one,
    // and the reference lasts no longer than that object.
    JavaShellRoom& room(TMainForm& form) {
        return *form.findChild<JavaShellRoom*>("JavaShellRoom");
    }

    /// The colour the transcript shows its line at index in.
    static QColor colourOfLine(const ShellPane& pane, int index) {
        // The first fragment stands for the whole line, so the line needs some text: an empty
        // block has no fragment to take a colour from. The index counts from 0.
        const QTextBlock block = pane.transcript()->document()->findBlockByNumber(index);
        return block.begin().fragment().charFormat().foreground().color();
    }
    // Works from the transcript's palette as it is at the call, so the colour has to be asked for
    // again after a change of contrast.
    static QColor expected(const ShellPane& pane, Kind kind) {
        const QPalette palette = pane.transcript()->palette();
        return tovin::qColourOf(
            tovin::shell::transcriptColour(kind, tovin::rgbOf(palette.color(QPalette::Base)),
                                           tovin::rgbOf(palette.color(QPalette::Text))));
    }
};

TEST_F(ShellPaneWindow, aTabBesideTheMessagesThatTheShellDoesNotStartForUntilShown) {
    TMainForm& form = startShown();
    auto* tabs = form.findChild<QTabWidget*>("messageTabs");
    ASSERT_NE(tabs, nullptr);
    // Messages, the shell, then the tests' pane.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->widget(0), static_cast<QWidget*>(form.errorListBox));
    EXPECT_EQ(tabs->tabText(1), "Java Shell");
    EXPECT_EQ(tabs->currentIndex(), 0) << "the messages are shown first";
    // Runs the event loop for 200 ms, so that a start that was merely queued or put on a short
    // timer would show in the check below.
    QTest::qWait(200);
    EXPECT_EQ(room(form).session().engine(), nullptr) << "no JVM for a pane never opened";
    EXPECT_FALSE(room(form).pane().isVisible());
}

TEST_F(ShellPaneWindow, viewJavaShellHasAKeyNoOtherCommandTakes) {
    TMainForm& form = startShown();
    QAction& item = room(form).showItem();
    // The focus is put outside the pane first, so the key has to work from the editor and not just
    // within the pane.
    form.EditWin->setFocus();
    QTest::keyClick(form.EditWin, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.findChild<QTabWidget*>("messageTabs")->currentWidget(), &room(form).pane());
    EXPECT_EQ(QApplication::focusWidget(), room(form).pane().input());
    EXPECT_EQ(item.shortcut(), QKeySequence(kJavaShellKey));
    EXPECT_TRUE(form.ViewMenu->actions().contains(&item));
    // Maps a key's text to an action that has it. The shell's own item is left out, so an entry
    // under its key is a rival.
    std::map<QString, QString> owners;
    for (QAction* action : form.findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            if (!key.isEmpty() && action != &item)
                owners[key.toString()] = action->objectName();
    EXPECT_EQ(owners.count(QKeySequence(kJavaShellKey).toString()), 0u)
        << owners[QKeySequence(kJavaShellKey).toString()].toStdString();
    EXPECT_EQ(owners.count("Ctrl+M"), 0u) << "Show in Memory's key is the pane's own";
}

TEST_F(ShellPaneWindow, everyKindOfLineKeepsAReadableColourInHighContrastToo) {
    TMainForm& form = startShown();
    ShellPane& pane = room(form).pane();
    ShellSession& session = room(form).session();
    // The order matters: a kind's index here is also its line's block number in the transcript, so
    // 2 and 3 below are Output and ErrorOutput.
    const Kind kinds[] = {Kind::Input,   Kind::Result, Kind::Output, Kind::ErrorOutput,
                          Kind::Problem, Kind::Detail, Kind::Hint,   Kind::Note};
    // Each text is one line without a break and makes one block, which gives the 8 blocks counted
    // below.
    for (const Kind kind : kinds)
        emit session.lineAdded({kind, "line " + std::to_string(int(kind)), {}});
    // The lines are added once, before both passes, so the second pass checks that lines already
    // shown are coloured anew and not just later ones.
    for (const bool highContrast : {false, true}) {
        form.readerSupport->setHighContrast(highContrast);
        // Lets events posted by the switch be handled before the colours are read.
        QApplication::processEvents();
        ASSERT_EQ(pane.transcript()->document()->blockCount(), int(std::size(kinds)));
        for (int i = 0; i < int(std::size(kinds)); ++i) {
            EXPECT_EQ(colourOfLine(pane, i), expected(pane, kinds[i]))
                << i << (highContrast ? " in High Contrast" : "");
        }
        EXPECT_NE(colourOfLine(pane, 2), colourOfLine(pane, 3)) << "out and err differ";
    }
    form.readerSupport->setHighContrast(false);
}

TEST_F(ShellPaneWindow, itsControlsAreNamedAndAResultIsSaid) {
    TMainForm& form = startShown();
    ShellPane& pane = room(form).pane();
    EXPECT_EQ(pane.input()->accessibleName(), "Shell input");
    EXPECT_EQ(pane.transcript()->accessibleName(), "Shell transcript");
    EXPECT_FALSE(pane.input()->accessibleDescription().isEmpty());
    // No event loop runs between the signal and the check, so the words must be said while the
    // signal is being delivered.
    emit room(form).session().evaluated("$1 ==> 3.5 (double)");
    EXPECT_EQ(form.readerSupport->announcer().lastSaid(), "$1 ==> 3.5 (double)");
}

TEST_F(ShellPaneWindow, anOfferOfResetIsALinkAndAFrameOfTheFoldersClassesToo) {
    TMainForm& form = startShown();
    ShellPane& pane = room(form).pane();
    emit room(form).session().lineAdded(
        {Kind::Detail, "  at Dog.bark(Dog.java:4)", tovin::SourcePlace{path("Dog.java"), 4}});
    emit room(form).session().resetOffered();
    QTextDocument& text = *pane.transcript()->document();
    ASSERT_EQ(text.blockCount(), 2);
    EXPECT_EQ(text.findBlockByNumber(0).begin().fragment().charFormat().anchorHref(), "place:0");
    EXPECT_EQ(text.findBlockByNumber(1).begin().fragment().charFormat().anchorHref(), "reset:");
    std::vector<tovin::SourcePlace> chosen;
    QObject::connect(&pane, &ShellPane::placeChosen,
                     [&](const tovin::SourcePlace& place) { chosen.push_back(place); });
    // Emits the browser's own signal in place of a mouse click, so the test needs no position of
    // the link on the screen.
    emit pane.transcript()->anchorClicked(QUrl("place:0"));
    EXPECT_EQ(chosen, (std::vector<tovin::SourcePlace>{{path("Dog.java"), 4}}));
}

TEST_F(ShellPaneWindow, upAndDownWalkTheHistoryOfTheShownFilesFolder) {
    QDir(QString::fromStdString(path(""))).mkdir("other");
    write("Dog.java", "class Dog {}\r\n");
    write("other/Cat.java", "class Cat {}\r\n");
    TMainForm& form = startShown();
    ShellPane& pane = room(form).pane();
    open("Dog.java");
    // An entry goes to the folder of the file shown when it is added: these two to Dog.java's
    // folder, "new Cat()" to other.
    pane.history().add("new Dog()");
    pane.history().add("1 + 1");
    open("other/Cat.java");
    pane.history().add("new Cat()");

    QPlainTextEdit& input = *pane.input();
    QTest::keyClick(&input, Qt::Key_Up);
    EXPECT_EQ(input.toPlainText(), "new Cat()");
    QTest::keyClick(&input, Qt::Key_Up);
    EXPECT_EQ(input.toPlainText(), "new Cat()") << "nothing older in this folder";

    // Changing the file also changes the history: the walk begins again at this folder's newest
    // entry, "1 + 1", and not where Cat.java's walk stopped.
    form.documents().makeCurrent(form.documents().indexOfFile(path("Dog.java")));
    input.clear();
    QTest::keyClick(&input, Qt::Key_Up);
    EXPECT_EQ(input.toPlainText(), "1 + 1");
    QTest::keyClick(&input, Qt::Key_Up);
    EXPECT_EQ(input.toPlainText(), "new Dog()");
    // The first Down goes from "new Dog()" to "1 + 1", the second past the newest entry, which
    // leaves the box empty.
    QTest::keyClick(&input, Qt::Key_Down);
    QTest::keyClick(&input, Qt::Key_Down);
    EXPECT_EQ(input.toPlainText(), "");
}

}  // namespace
