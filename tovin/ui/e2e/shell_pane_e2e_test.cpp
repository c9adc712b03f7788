// The Java shell's pane with the real JDK 17: values with their types, declarations, a
// snippet of several lines, the folder's compiled classes, a loop stopped, System.exit, a
// compiler message with its hint, Reset, completion and the shell's memory drawn.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "accessibility.h"
#include "memory_view.h"
#include "reader_support.h"
#include "shell_pane_fixture.h"

namespace {

using Kind = tovin::shell::TranscriptLine::Kind;

const std::string kDog =
    "public class Dog {\r\n"
    "    private final String name;\r\n"
    "    public Dog(String name) { this.name = name; }\r\n"
    "    public String bark() { return name + \" says woof\"; }\r\n"
    "    public int fail() {\r\n"
    "        int[] none = new int[0];\r\n"
    "        return none[1];\r\n"  // 7
    "    }\r\n"
    "}\r\n";

// The snippets build on each other in one shell: x is declared once and used later, and the
// history walked at the end holds exactly what was entered before it.
TEST_F(ShellPaneEndToEnd, valuesWithTypesDeclarationsAndASnippetOfSeveralLines) {
    QElapsedTimer opened;
    opened.start();
    openShell();
    // Both operands are ints, so 7 / 2 is cut to 3 and the type shown must be int. This first call
    // also waits out the engine's start, within the 20 seconds evaluate allows.
    EXPECT_NE(evaluate("int x = 7 / 2;").find("x ==> 3 (int)"), std::string::npos)
        << transcriptFrom(0);
    std::printf("first result %lld ms after the window was made and the pane opened\n",
                static_cast<long long>(opened.elapsed()));
    QElapsedTimer warm;
    warm.start();
    // x is still 3 from the snippet before, and 3 * 1.5 makes 4.5, so this checks both that a
    // variable is kept and that the wider type is shown.
    const std::string product = evaluate("x * 1.5");
    std::printf("a warm result in %lld ms\n", static_cast<long long>(warm.elapsed()));
    EXPECT_NE(product.find("==> 4.5 (double)"), std::string::npos) << product;
    EXPECT_TRUE(form->readerSupport->announcer().lastSaid().endsWith("==> 4.5 (double)"))
        << "the result is said: " << form->readerSupport->announcer().lastSaid().toStdString();

    // Only the name is looked for in the reply to a declaration. The call after it proves that the
    // method works: 2 * 21 is 42.
    const std::string declared = evaluate("int twice(int n) { return 2 * n; }");
    EXPECT_NE(declared.find("twice"), std::string::npos) << declared;
    EXPECT_NE(evaluate("twice(21)").find("==> 42 (int)"), std::string::npos);

    // The brace opened in the first line stays open until the third, so Enter after the first two
    // only adds a line. evaluate checks that by waiting for the input's block count to grow, and
    // the last Enter runs the whole.
    const std::string loop =
        evaluate(QStringList{"for (int i = 0; i < 3; i++) {", "System.out.println(\"i=\" + i);",
                             "System.err.println(\"e\" + i); }"});
    EXPECT_NE(loop.find("> for (int i = 0; i < 3; i++) {\n  System.out.println"), std::string::npos)
        << "the snippet's three lines are echoed as one: " << loop;
    // Output and error output alternate in the order the loop wrote them. Showing one stream after
    // the other would fail here, even with every line present.
    EXPECT_NE(loop.find("i=0\ne0\ni=1\ne1\ni=2\ne2\n"), std::string::npos) << loop;
    // Each stream in its own colour, on the transcript itself.
    std::vector<Kind> kinds;
    // The whole text of a line is compared, so the echoed source, which holds only pieces such as
    // "i=", cannot match. The last pass of the loop gives one line of each kind.
    for (const auto& line : pane().lines())
        if (line.text == "i=2" || line.text == "e2")
            kinds.push_back(line.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Output, Kind::ErrorOutput}));

    // The history walks back through what was run, and forward to what was being typed.
    QTest::keyClicks(&input(), "draft");
    // The recalled loop has three lines, yet the next Up must go to the entry before it,
    // twice(21), and not merely move the caret within the loop.
    QTest::keyClick(&input(), Qt::Key_Up);
    EXPECT_TRUE(input().toPlainText().startsWith("for (int i = 0;"))
        << input().toPlainText().toStdString();
    QTest::keyClick(&input(), Qt::Key_Up);
    EXPECT_EQ(input().toPlainText(), "twice(21)");
    // Two Downs undo the two Ups: the first returns to the loop, the second goes past the newest
    // entry and restores the unsent draft.
    QTest::keyClick(&input(), Qt::Key_Down);
    QTest::keyClick(&input(), Qt::Key_Down);
    EXPECT_EQ(input().toPlainText(), "draft");
}

// Dog is compiled before the shell is opened, so its class file is already in the folder when the
// first snippet names it. The window is started by hand because openShell would start it only
// together with the shell.
TEST_F(ShellPaneEndToEnd, theFoldersClassesAfterCompileAndTheirChangeOfferReset) {
    write("Dog.java", kDog);
    startConfigured();
    reopen("Dog.java");
    compile();
    ASSERT_TRUE(listItems().empty()) << listItems().front();
    form->show();
    room().showItem().trigger();
    EXPECT_NE(evaluate("new Dog(\"Rex\").bark()").find("==> \"Rex says woof\" (String)"),
              std::string::npos)
        << transcriptFrom(0);

    // An exception in the folder's class leads to its line in Dog.java's tab.
    const std::string thrown = evaluate("new Dog(\"Rex\").fail()");
    EXPECT_NE(thrown.find("ArrayIndexOutOfBoundsException"), std::string::npos) << thrown;
    EXPECT_EQ(thrown.find("==>"), std::string::npos)
        << "a call that threw gave no value: " << thrown;
    const auto& lines = pane().lines();
    // Not every transcript line has a place, so that is tested before its line number is read. The
    // assertion below must come before frame is dereferenced.
    const auto frame = std::find_if(lines.begin(), lines.end(), [](const auto& line) {
        return line.place && line.place->line == 7;
    });
    ASSERT_NE(frame, lines.end()) << thrown;
    EXPECT_EQ(frame->place->path, path("Dog.java"));
    // The caret is put on the first line so that its later position can only come from the link.
    form->EditWin->moveCursor(QTextCursor::Start);
    // The link carries the index of the line within pane().lines(), which is why the distance from
    // begin() is sent and not the Java line number.
    emit pane().transcript()->anchorClicked(
        QUrl("place:" + QString::number(frame - lines.begin())));
    EXPECT_EQ(form->document().javaFileName, path("Dog.java"));
    EXPECT_EQ(form->EditWin->textCursor().blockNumber(), 6);

    // A new Compile: the shell says so and offers Reset, which brings the new class in.
    std::string changed = kDog;
    // The 9 characters of "says woof" give way to a shorter text on the same line, so the two
    // versions of the class can be told apart by what bark() returns.
    changed.replace(changed.find("says woof"), 9, "says arf");
    write("Dog.java", changed);
    reopen("Dog.java");
    // Taken before the compile, so that the wait below finds only a Reset offered because of it.
    const std::size_t mark = pane().lines().size();
    compile();
    ASSERT_TRUE(listItems().empty());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return transcriptFrom(mark).find("Reset") != std::string::npos; }, 10000))
        << transcriptFrom(mark);
    // The spy has to exist before the link is followed, or a quick freshShell would be missed.
    // Waiting for it keeps the next snippet from reaching the shell that still has the old class.
    QSignalSpy fresh(room().session().engine(), &tovin::JavaShell::freshShell);
    emit pane().transcript()->anchorClicked(QUrl("reset:"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.count() > 0; }, 20000));
    EXPECT_NE(evaluate("new Dog(\"Rex\").bark()").find("Rex says arf"), std::string::npos)
        << transcriptFrom(mark);
}

TEST_F(ShellPaneEndToEnd, ctrlCStopsAnEndlessLoopAndTheShellGoesOn) {
    openShell();
    // This spy lives through the whole test and keeps counting, evaluate's own snippets included.
    // For the first loop any count above 0 means its end, while later loops need a count taken
    // beforehand.
    QSignalSpy done(&room().session(), &ShellSession::evaluated);
    // evaluate would wait for an end that never comes by itself, so the loop is only typed here
    // and its start is awaited through running().
    typeAndEnter("while (true) { }");
    ASSERT_TRUE(QTest::qWaitFor([&] { return room().session().running(); }, 20000));
    EXPECT_TRUE(pane().stopButton()->isEnabled());
    QTest::qWait(300);  // the loop is really running
    const std::size_t mark = pane().lines().size();
    QElapsedTimer stopping;
    stopping.start();
    QTest::keyClick(&input(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, 10000));
    const qint64 took = stopping.elapsed();
    std::printf("stopped in %lld ms\n", static_cast<long long>(took));
    EXPECT_LT(took, 3000) << "far from the second a stop may take";
    EXPECT_NE(transcriptFrom(mark).find("Stopped."), std::string::npos) << transcriptFrom(mark);
    EXPECT_FALSE(pane().stopButton()->isEnabled());
    EXPECT_NE(evaluate("1 + 1").find("==> 2 (int)"), std::string::npos) << transcriptFrom(mark);

    // The Stop button stops a second and a third loop in the same shell at once, pressed as
    // soon as each runs, by the engine's own stop: what the shell holds is still there.
    evaluate("int kept = 7;");
    // The second loop reads kept, which is 7 and never changes, so it is endless only while the
    // variable survives the first stop.
    for (const char* loop : {"for (long n = 0; ; n++) { }", "while (kept > 0) { }"}) {
        SCOPED_TRACE(loop);
        typeAndEnter(loop);
        ASSERT_TRUE(QTest::qWaitFor([&] { return room().session().running(); }, 20000));
        // The count already includes the loop stopped by Ctrl+C and the snippets since, so only a
        // rise above it marks the end of this loop.
        const int ended = done.count();
        const std::size_t from = pane().lines().size();
        pane().stopButton()->setFocus();
        stopping.restart();
        pane().stopButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > ended; }, 10000));
        EXPECT_EQ(QApplication::focusWidget(), &input())
            << "what is typed next goes to the input line, not to Reset";
        std::printf("stopped by the button in %lld ms\n",
                    static_cast<long long>(stopping.elapsed()));
        EXPECT_LT(stopping.elapsed(), 1500) << "the engine's stop, well before the grace time";
        const std::string said = transcriptFrom(from);
        EXPECT_NE(said.find("Stopped."), std::string::npos) << said;
        EXPECT_EQ(said.find("did not stop"), std::string::npos) << said;
        // 7 + 1 gives 8 only if the stop left the shell's variables in place; a replaced shell
        // would not know kept.
        EXPECT_NE(evaluate("kept + 1").find("==> 8 (int)"), std::string::npos)
            << transcriptFrom(from);
    }
}

TEST_F(ShellPaneEndToEnd, systemExitEndsTheShellAndAFreshOneTakesTheNextSnippet) {
    openShell();
    evaluate("int kept = 1;");
    const std::string ended = evaluate("System.exit(0)");
    EXPECT_NE(ended.find("System.exit"), std::string::npos) << ended;
    EXPECT_NE(ended.find("fresh shell"), std::string::npos) << ended;
    // The variable belonged to the shell that ended, so the compiler no longer knows its name. The
    // sum after it shows that the new shell does evaluate.
    const std::string after = evaluate("kept");
    EXPECT_NE(after.find("cannot find symbol"), std::string::npos) << after;
    EXPECT_NE(evaluate("2 + 3").find("==> 5 (int)"), std::string::npos);
}

TEST_F(ShellPaneEndToEnd, aCompilerMessageWithItsHintAtTheColumnAndResetForgets) {
    openShell();
    const std::string wrong = evaluate("int y = \"seven\";");
    EXPECT_NE(wrong.find("incompatible types"), std::string::npos) << wrong;
    // "int y = " is 8 characters long, so the caret needs 8 spaces before it to stand under the
    // opening quote of "seven".
    EXPECT_NE(wrong.find("int y = \"seven\";\n        ^"), std::string::npos)
        << "the caret is under the column: " << wrong;
    const auto& lines = pane().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        return line.kind == Kind::Hint;
    })) << wrong;

    evaluate("int z = 5;");
    // Listening starts before the click, and z is asked for only after freshShell, so the answer
    // comes from the new shell and not the old one.
    QSignalSpy fresh(room().session().engine(), &tovin::JavaShell::freshShell);
    pane().resetButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.count() > 0; }, 20000));
    const std::string forgotten = evaluate("z");
    EXPECT_NE(forgotten.find("cannot find symbol"), std::string::npos) << forgotten;
}

TEST_F(ShellPaneEndToEnd, tabCompletesOneChoiceAndListsSeveralWithTheirParameters) {
    openShell();
    QTest::keyClicks(&input(), "Math.sq");
    QTest::keyClick(&input(), Qt::Key_Tab);
    // The completion arrives some time after Tab, so the test waits for the text to change before
    // it compares it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return input().toPlainText() != "Math.sq"; }, 20000));
    EXPECT_EQ(input().toPlainText(), "Math.sqrt(");
    EXPECT_TRUE(pane().completions()->isHidden()) << "one choice needs no list";

    input().clear();
    QTest::keyClicks(&input(), "\"abc\".sub");
    QTest::keyClick(&input(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane().completions()->isVisible(); }, 20000));
    QStringList listed;
    for (int row = 0; row < pane().completions()->count(); ++row)
        listed << pane().completions()->item(row)->text();
    EXPECT_TRUE(listed.contains("substring(int beginIndex)")) << listed.join(" | ").toStdString();
    EXPECT_TRUE(listed.contains("substring(int beginIndex, int endIndex)"))
        << listed.join(" | ").toStdString();
    // String also has subSequence, so "sub" is all the choices have in common and Tab may add
    // nothing to it.
    EXPECT_EQ(input().toPlainText(), "\"abc\".sub") << "nothing past what all choices share";
    // Down and Enter in the input line choose from the list.
    ASSERT_EQ(pane().completions()->currentRow(), 0);
    // The list starts at row 0, so the row's index is the number of Downs needed. Return then
    // takes the choice instead of running the line, and leaves the parameters out of the text.
    for (int row = 0; row < int(listed.indexOf("substring(int beginIndex)")); ++row)
        QTest::keyClick(&input(), Qt::Key_Down);
    QTest::keyClick(&input(), Qt::Key_Return);
    EXPECT_EQ(input().toPlainText(), "\"abc\".substring(");
    EXPECT_TRUE(pane().completions()->isHidden());
}

TEST_F(ShellPaneEndToEnd, showInMemoryDrawsATwoNodeListBuiltInTheShell) {
    openShell();
    evaluate("class Node { int value; Node next; Node(int v, Node n) { value = v; next = n; } }");
    evaluate("Node list = new Node(1, new Node(2, null));");
    pane().memoryButton()->click();
    MemoryView& memory = *pane().memoryView();
    // Waiting for at least two lets a drawing with too many objects reach the exact check below,
    // which then reports the count instead of a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return memory.layout().objects.size() >= 2; }, 20000));
    EXPECT_TRUE(memory.isVisible());
    ASSERT_EQ(memory.layout().frames.size(), 1u);
    EXPECT_EQ(memory.layout().objects.size(), 2u);
    EXPECT_EQ(memory.layout().arrows.size(), 2u)
        << "list to the first node, the first to the second";

    // Redrawn after each snippet while shown.
    evaluate("list.next.next = new Node(3, null);");
    // The arrows are list to the first node, first to second, second to third, and $ to the third:
    // 4. evaluate returns when the snippet ends, so the redrawing needs its own wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return memory.layout().objects.size() == 3; }, 20000));
    EXPECT_EQ(memory.layout().arrows.size(), 4u)
        << "node to node twice, list, and the assignment's own value ($) to the third";
}

}  // namespace
