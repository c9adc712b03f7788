// The main window as a screen reader reads it, through Qt's accessibility tree: every control
// has a name, a role and a value, the painted gutter reads its marks, the messages their
// hints, the console its output and input, the Debug pane its rows and step, and a compile's
// end, a message's line and new output are announced. A stand-in JDK plays javac and java.
#include "reader_fixture.h"

using namespace tovin;

namespace {

TEST_F(ReadByScreenReader, aFileWithAnErrorReadsItsTextCaretMarksAndMessagesWithHints) {
    compileWithAnError();

    // The editor: its name, its role, the text, and where the caret is.
    QAccessibleInterface* editor = readerView(form->EditWin);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->role(), QAccessible::EditableText);
    EXPECT_EQ(editor->text(QAccessible::Name), "Editor, Hello.java");
    ASSERT_NE(editor->textInterface(), nullptr);
    const QString read =
        editor->textInterface()->text(0, editor->textInterface()->characterCount());
    EXPECT_EQ(read, form->EditWin->toPlainText());
    EXPECT_TRUE(read.contains("System.out.println(\"Your total is 85\")"));
    caretToLine(3);
    EXPECT_EQ(form->EditWin->spokenCaretText(),
              "line 3, column 1:         System.out.println(\"Your total is 85\"), marked with "
              "error, ';' expected");

    // The gutter: a list of the marked lines.
    form->EditWin->toggleBreakpoint(2);
    QAccessibleInterface* gutter = readerView(form->EditWin->gutter());
    ASSERT_NE(gutter, nullptr);
    EXPECT_EQ(gutter->role(), QAccessible::List);
    EXPECT_EQ(gutter->text(QAccessible::Name), "Line marks");
    EXPECT_EQ(childNames(gutter),
              (QStringList{"line 2: breakpoint", "line 3: error, ';' expected"}));
    EXPECT_EQ(gutter->child(1)->role(), QAccessible::ListItem);
    EXPECT_EQ(gutter->indexOfChild(gutter->child(1)), 1);
    EXPECT_EQ(gutter->child(1)->parent(), gutter);
    // A mark gone is a row gone.
    form->EditWin->toggleBreakpoint(2);
    EXPECT_EQ(childNames(gutter), QStringList{"line 3: error, ';' expected"});

    // The message list: the message says its hint with it, the hint that it is one.
    QAccessibleInterface* messages = readerView(form->errorListBox);
    EXPECT_EQ(messages->text(QAccessible::Name), "Messages");
    EXPECT_EQ(messages->role(), QAccessible::List);
    const QStringList rows = childNames(messages);
    ASSERT_GE(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(".../Hello.java:3: error: ';' expected Hint: "))
        << rows.join("\n").toStdString();
    const qsizetype hint = rows.indexOf(QRegularExpression("^Hint: .+"));
    ASSERT_GT(hint, 0) << rows.join("\n").toStdString();
    EXPECT_TRUE(rows[0].endsWith(rows[hint].mid(6))) << "the message says its hint";
    EXPECT_EQ(rows.filter("Hint: Hint:"), QStringList{}) << rows.join("\n").toStdString();
    // javac's caret under the source line is said as the column it points at.
    EXPECT_TRUE(rows.contains("pointing at column 33")) << rows.join("\n").toStdString();

    // The tabs, the buttons and the font size.
    EXPECT_EQ(nameOf(form->editorTabs), "Open files");
    EXPECT_EQ(nameOf(form->CompileButton), "Compile");
    EXPECT_EQ(readerView(form->CompileButton)->role(), QAccessible::Button);
    QAccessibleInterface* fontSize = readerView(form->FontSizeCombo);
    EXPECT_EQ(fontSize->text(QAccessible::Value), "12");
    const auto labels = fontSize->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->object(), form->Label1);
    // Every control the keyboard reaches says what it is.
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->focusPolicy() != Qt::NoFocus) {
            EXPECT_FALSE(nameOf(widget).trimmed().isEmpty())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
    }
}

TEST_F(ReadByScreenReader, aCompileAMessageClickAndF8SayWhereTheErrorIs) {
    // The compile's end is said once, as it ends: before its box, not after the box has closed.
    QStringList saidBeforeTheBox;
    dialogs.onShown = [&](const ShownBox& box) {
        if (box.text == "compilation finished")
            saidBeforeTheBox = announced();
    };
    compileWithAnError();
    dialogs.onShown = nullptr;
    EXPECT_EQ(saidBeforeTheBox,
              QStringList{"compilation finished: 1 error, first on line 3 of Hello.java"});
    EXPECT_EQ(announced(),
              QStringList{"compilation finished: 1 error, first on line 3 of Hello.java"});

    // A click on the message: the line it selected is said.
    caretToLine(1);
    QListWidgetItem* message = form->errorListBox->item(0);
    const QRect at = form->errorListBox->visualItemRect(message);
    QTest::mouseClick(form->errorListBox->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(announced().value(1),
              "line 3, column 1:         System.out.println(\"Your total is 85\"), marked with "
              "error, ';' expected");

    // F8 from the top: to the mark, with the message's hint.
    caretToLine(1);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->EditWin->setFocus();
    QTest::keyClick(form->EditWin, Qt::Key_F8);
    const QString said = announced().value(2);
    EXPECT_TRUE(said.startsWith("line 3, column 1:")) << said.toStdString();
    EXPECT_TRUE(said.contains(". Hint: ")) << said.toStdString();
    EXPECT_FALSE(said.contains("Hint: Hint:")) << said.toStdString();
    EXPECT_EQ(form->EditWin->textCursor().blockNumber(), 2);
}

TEST_F(ReadByScreenReader, aRunningProgramsConsoleReadsItsOutputAndInputAndAnnouncesNewOutput) {
    installStandInJdk("exit 0\n");
    start();
    write("Hello.java", kHello);
    open("Hello.java");
    form->CompileButton->click();
    dialogs.clearShown();
    QString outputName, inputName, outputText, consoleSaid;
    QAccessible::Role outputRole = QAccessible::NoRole;
    console_test::whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        auto* output = console.findChild<QPlainTextEdit*>("consoleOutput");
        QAccessibleInterface* reader = readerView(output);
        outputName = reader->text(QAccessible::Name);
        outputRole = reader->role();
        outputText = reader->textInterface()->text(0, reader->textInterface()->characterCount());
        inputName = nameOf(console.findChild<QLineEdit*>("consoleInput"));
        // The output after the first line waits for the polite gap.
        QTest::qWait(Announcer::kPoliteGapMs + 300);
        consoleSaid = console.findChild<Announcer*>("consoleAnnouncer")->lastSaid();
        QTest::keyClick(&console, Qt::Key_Space);
    });
    form->RunButton->click();
    EXPECT_EQ(outputName, "Program output");
    EXPECT_EQ(outputRole, QAccessible::EditableText);
    EXPECT_TRUE(outputText.contains("Your total is 85")) << outputText.toStdString();
    EXPECT_EQ(inputName, "Input for the program");
    // The program's own words; not the batch's command line before them or its pause after.
    EXPECT_EQ(consoleSaid, "Your total is 85");
}

TEST_F(ReadByScreenReader, theAnnouncerSaysAFloodNowAndThenAndNeverMoreThanItsBound) {
    startListening();
    Announcer& announcer = form->readerSupport->announcer();
    EXPECT_EQ(readerView(&announcer)->role(), QAccessible::Notification);
    for (int i = 0; i < 500; ++i)
        announcer.announce(QString("line %1").arg(i), Announcer::Urgency::Polite);
    // The first at once, the rest together after the gap, its newest part.
    EXPECT_EQ(announced(), QStringList{"line 0"});
    QTest::qWait(Announcer::kPoliteGapMs + 500);
    ASSERT_EQ(announced().size(), 2);
    EXPECT_TRUE(announced()[1].endsWith("line 498 line 499")) << announced()[1].toStdString();
    EXPECT_EQ(announced()[1].size(), Announcer::kLongest);
    announcer.announce(QString(1000, 'x'));
    EXPECT_EQ(announcer.lastSaid().size(), Announcer::kLongest);
}

TEST_F(ReadByScreenReader, everyControlOfOurDialogsSaysWhatItIs) {
    start();
    write("Hello.java", kHello);
    open("Hello.java");
    const std::vector<QWidget*> windows{
        form->FindDialog,
        form->ReplaceDialog,
        static_cast<QWidget*>(new TChangeCaseDlg(form.get())),
        static_cast<QWidget*>(new TTemplateForm(form.get())),
        static_cast<QWidget*>(new RunWithInputDialog(dialogs, CheckRequest{}, form.get())),
        static_cast<QWidget*>(new OutputCheckWindow(form.get())),
        static_cast<QWidget*>(new TLinesContForm(form.get(), dialogs, path("Hello.java"))),
        static_cast<QWidget*>(new TCReferenceForm(form.get(), dialogs, path("Hello.java")))};
    for (QWidget* window : windows) {
        window->show();
        SCOPED_TRACE(window->metaObject()->className());
        EXPECT_FALSE(nameOf(window).isEmpty());
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // A spin box's own edit is read as the box, which its label names.
            if (qobject_cast<QAbstractSpinBox*>(control->parentWidget()) != nullptr)
                continue;
            if (control->isVisible() && control->focusPolicy() != Qt::NoFocus) {
                EXPECT_FALSE(nameOf(control).trimmed().isEmpty())
                    << control->metaObject()->className() << " "
                    << control->objectName().toStdString();
            }
        }
        window->hide();
    }
}

TEST_F(ReadByScreenReader, highContrastTurnsTheWindowWhiteOnBlackWithOurColoursReadable) {
    compileWithAnError();
    const QColor before = QApplication::palette().color(QPalette::Base);
    form->readerSupport->highContrastItem->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), QColor(Qt::black));
    // The hints the list held already take a colour readable on the new palette.
    int hints = 0;
    for (int row = 0; row < form->errorListBox->count(); ++row) {
        QListWidgetItem* item = form->errorListBox->item(row);
        if (!MessageHints::isHint(*item))
            continue;
        ++hints;
        const QColor shown = item->foreground().color();
        EXPECT_GE(contrastRatio({shown.red(), shown.green(), shown.blue()}, {0, 0, 0}), 4.5)
            << item->text().toStdString();
    }
    EXPECT_GT(hints, 0) << "the compile left a hint in the list";
    const EditorColours& colours = form->EditWin->colours();
    EXPECT_TRUE(isDark(colours.gutterBackground));
    for (const Rgb mark : {colours.errorMark, colours.breakpointDot, colours.stopArrow})
        EXPECT_GE(contrastRatio(mark, colours.gutterBackground), 4.5);
    EXPECT_TRUE(readPreference(ReaderSupport::kHighContrastKey, false)) << "kept for next time";
    form->readerSupport->highContrastItem->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), before);
    EXPECT_FALSE(isDark(form->EditWin->colours().gutterBackground));
}

TEST_F(ReadByScreenReader, theDebugPaneReadsEachVariableWithItsChangeAndTheStepWithItsLine) {
    start();
    DebugPane& pane = form->debugger().pane();
    using tovin::debug::VarLine;
    const auto tree = tovin::debug::buildValueTree({
        VarLine{0, "total", "int", "primitive", "85", 0, 0},
        VarLine{0, "name", "String", "string", "Ann", 0, 0},
    });
    pane.showVariables(tree, {{"total"}}, "Main.main#1");
    pane.showSteps(2, 12, 3, 12, 7);
    QAccessibleInterface* variables = readerView(pane.variables);
    EXPECT_EQ(variables->text(QAccessible::Name), "Variables");
    EXPECT_EQ(pane.variables->topLevelItem(0)->data(0, Qt::AccessibleTextRole).toString(),
              "total, int, 85, changed");
    EXPECT_EQ(pane.variables->topLevelItem(1)->data(0, Qt::AccessibleTextRole).toString(),
              "name, String, \"Ann\"");
    EXPECT_EQ(nameOf(pane.callStack), "Call stack");
    QAccessibleInterface* slider = readerView(pane.lookBack);
    EXPECT_EQ(slider->text(QAccessible::Name), "Look back");
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Description), "step 3 of 12, line 7");
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 2);
}

TEST_F(ReadByScreenReader, theMemoryPictureSaysWhereItsSentencesAreAndAWatchReadsItsValue) {
    start();
    DebugPane& pane = form->debugger().pane();
    using namespace tovin::debug;
    MemorySnapshot before;
    FrameBox frame{"Main", "main", "Main.java", 7, {}};
    frame.locals.push_back({"total", "int", {SlotValue::Kind::Primitive, "80", 0}});
    before.frames.push_back(frame);
    MemorySnapshot now = before;
    now.frames[0].locals[0].value.text = "85";
    pane.addWatch("total / 2");
    pane.showMemory(now, &before);
    EXPECT_EQ(nameOf(pane.memory), "Memory picture");
    EXPECT_EQ(readerView(pane.memory)->text(QAccessible::Description),
              "Ctrl+Shift+M reads it as sentences");
    EXPECT_EQ(nameOf(pane.memoryText), "Memory as text");
    EXPECT_EQ(nameOf(pane.watches), "Watches");
    ASSERT_EQ(pane.watches->topLevelItemCount(), 1);
    EXPECT_EQ(pane.watches->topLevelItem(0)->data(0, Qt::AccessibleTextRole).toString(),
              "total / 2, 42, changed");
}

TEST_F(ReadByScreenReader, anUrgentAnnouncementDropsThePoliteOnesWaiting) {
    startListening();
    Announcer& announcer = form->readerSupport->announcer();
    announcer.announce("old output 1", Announcer::Urgency::Polite);
    announcer.announce("old output 2", Announcer::Urgency::Polite);
    announcer.announce("compilation finished: no errors");
    // The output that waited for the gap is not said after what the student asked for.
    QTest::qWait(Announcer::kPoliteGapMs + 500);
    EXPECT_EQ(announced(), (QStringList{"old output 1", "compilation finished: no errors"}));
    EXPECT_EQ(nameOf(&announcer), "compilation finished: no errors");
}

TEST_F(ReadByScreenReader, anAnnouncerShowsOnlyWithItsFirstWordsAndHasNoDescriptionToRepeat) {
    QWidget window;
    Announcer announcer(&window, "announcer");
    window.show();
    // A notification that shows empty is heard as an empty "notification".
    EXPECT_FALSE(announcer.isVisible());
    announcer.announce("Your total is 85");
    EXPECT_TRUE(announcer.isVisible());
    EXPECT_EQ(nameOf(&announcer), "Your total is 85");
    EXPECT_EQ(readerView(&announcer)->text(QAccessible::Description), "");
}

TEST_F(ReadByScreenReader, theToolBarAndTheRunButtonSayWhatAStudentCallsThem) {
    start();
    EXPECT_EQ(nameOf(form->ToolBar1), "Compile and run");
    EXPECT_EQ(form->ToolBar1->objectName(), "ToolBar1");
    EXPECT_EQ(readerView(form->RunButton)->text(QAccessible::Description),
              "Run the program or applet.");
    // The tooltip keeps its own words.
    EXPECT_EQ(form->RunButton->toolTip(), "Run program ot applet");
}

}  // namespace
