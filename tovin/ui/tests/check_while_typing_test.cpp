// The check while typing through the real main window, with a checker of the test's own whose
// answers the test gives: the marks, the line being typed, stale answers, the switch, the
// status and the other tabs' texts.
#include "check_while_typing.h"

#include <QAccessible>
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QToolBar>
#include <QToolTip>
#include <string>
#include <vector>

#include "accessibility.h"
#include "main_form_fixture.h"
#include "qt_colours.h"
#include "reader_support.h"
#include "source_checker.h"
#include "typing_check.h"
#include "user_preferences.h"

using tovin::CheckRequest;
using tovin::CheckResult;
using tovin::SourceProblem;

namespace {

/// Notes every request and answers only when the test says so.
class ScriptedChecker : public tovin::SourceChecker {
public:
    bool canCheck() const override { return ready; }
    quint64 check(const CheckRequest& request) override {
        requests.push_back(request);
        return ++lastId;
    }
    void answer(quint64 id, std::vector<SourceProblem> problems, bool ran = true) {
        emit checked(id, CheckResult{ran, std::move(problems)});
    }

    bool ready = true;
    std::vector<CheckRequest> requests;
    quint64 lastId = 0;
};

constexpr const char* kProgram =
    "public class Hello {\n"
    "    public static void main(String[] args) {\n"
    "        int x = 5\n"
    "        System.out.println(y);\n"
    "    }\n"
    "}\n";

const SourceProblem kMissingSemicolon{3, 18, 19, true, "';' expected"};
const SourceProblem kUnknownY{4, 28, 29, true, "cannot find symbol\n  symbol:   variable y"};

class CheckWhileTypingTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        // The tests of one run share the preferences; each starts with the check on.
        tovin::writePreference(CheckWhileTyping::kSwitchKey, true);
    }

    /// The window with the checker and short waits; Hello.java open.
    TMainForm& startWithProgram(int graceMs = 60000) {
        TMainForm& form = startShown();
        form.TypingCheck->setDelays({20, graceMs});
        form.setSourceChecker(&checker);
        write("Hello.java", kProgram);
        open("Hello.java");
        return form;
    }

    /// Waits for request number count (from 1) and gives back its id.
    quint64 awaitRequest(std::size_t count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return checker.requests.size() >= count; }, 10000))
            << "no request " << count;
        return checker.requests.size() >= count ? count : 0;
    }

    /// The caret to the file's line (from 1), at column (from 1).
    void caretTo(int line, int column) {
        const QTextBlock block = form_->EditWin->document()->findBlockByNumber(line - 1);
        QTextCursor caret(block);
        caret.setPosition(block.position() + column - 1);
        form_->EditWin->setTextCursor(caret);
    }

    /// Where the editor shows problems now: line, first and end column.
    std::vector<std::tuple<int, int, int>> shownSpans() const {
        std::vector<std::tuple<int, int, int>> spans;
        for (const SourceProblem& problem : form_->EditWin->shownTypingProblems())
            spans.emplace_back(problem.line, problem.column, problem.endColumn);
        return spans;
    }

    /// The wavy underlines among the editor's extra selections, as document ranges.
    std::vector<std::pair<int, int>> wavyUnderlines() const {
        std::vector<std::pair<int, int>> ranges;
        for (const QTextEdit::ExtraSelection& selection : form_->EditWin->extraSelections())
            if (selection.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                ranges.emplace_back(selection.cursor.selectionStart(),
                                    selection.cursor.selectionEnd());
        return ranges;
    }

    /// A height in the gutter (its coordinates) beside the middle of line (from 1).
    int gutterYOfLine(int line) const {
        int first = -1;
        int last = -1;
        for (int y = 0; y < form_->EditWin->gutter()->height(); ++y)
            if (form_->EditWin->lineAtGutterY(y) == line)
                (first < 0 ? first : last) = y, last = y;
        EXPECT_GE(first, 0) << "line " << line << " is not in view";
        return (first + last) / 2;
    }

    int positionOf(int line, int column) const {
        return form_->EditWin->document()->findBlockByNumber(line - 1).position() + column - 1;
    }

    QString status() const { return form_->TypingCheck->status()->text(); }

    ScriptedChecker checker;
};

TEST_F(CheckWhileTypingTest, aProblemIsUnderlinedAtItsColumnsAndMarkedInTheGutterAfterThePause) {
    TMainForm& form = startWithProgram();
    const quint64 id = awaitRequest(1);
    const CheckRequest& request = checker.requests[0];
    EXPECT_EQ(request.path, path("Hello.java"));
    EXPECT_EQ(request.text, form.document().editorText());
    EXPECT_TRUE(request.openSiblings.empty());
    EXPECT_EQ(request.lint, form.settings.xlintOn);

    checker.answer(id, {kMissingSemicolon, kUnknownY});
    // The missing ';', just past the line's end, marks its last character, the 5 of "int x = 5".
    using Span = std::tuple<int, int, int>;
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{3, 17, 18}, {4, 28, 29}}));
    const std::vector<std::pair<int, int>> underlines = wavyUnderlines();
    ASSERT_EQ(underlines.size(), 2u);
    EXPECT_EQ(underlines[0], std::pair(positionOf(3, 17), positionOf(3, 18)));
    EXPECT_EQ(underlines[1], std::pair(positionOf(4, 28), positionOf(4, 29)));
    EXPECT_EQ(status(), "2 problems");

    // The gutter's bar at its edge by the line, in the error colour; none by a clean line, and
    // the compile's dot column stays empty.
    const QImage gutter = form.EditWin->gutter()->grab().toImage();
    const int barX = form.EditWin->gutter()->width() - 3;
    const auto colourAt = [&](int x, int line) {
        return tovin::rgbOf(
            gutter.pixelColor(QPoint(x, gutterYOfLine(line)) * gutter.devicePixelRatio()));
    };
    EXPECT_EQ(colourAt(barX, 3), form.EditWin->colours().errorMark);
    EXPECT_NE(colourAt(barX, 2), form.EditWin->colours().errorMark);
    EXPECT_NE(colourAt(6, 3), form.EditWin->colours().errorMark);

    // Pointing at the underline, or at the bar, shows the message with its hint.
    const QPoint onY = form.EditWin
                           ->cursorRect([&] {
                               QTextCursor at(form.EditWin->document());
                               at.setPosition(positionOf(4, 28));
                               return at;
                           }())
                           .center() +
                       QPoint(2, 0);
    QHelpEvent hover(QEvent::ToolTip, onY, form.EditWin->viewport()->mapToGlobal(onY));
    QApplication::sendEvent(form.EditWin->viewport(), &hover);
    EXPECT_EQ(QToolTip::text().toStdString(), tovin::problemNote(kUnknownY));
    EXPECT_NE(QToolTip::text().indexOf("'y'"), -1) << QToolTip::text().toStdString();
    const QPoint onBar(barX, gutterYOfLine(3));
    QHelpEvent hoverBar(QEvent::ToolTip, onBar, form.EditWin->gutter()->mapToGlobal(onBar));
    QApplication::sendEvent(form.EditWin->gutter(), &hoverBar);
    EXPECT_EQ(QToolTip::text().toStdString(), tovin::problemNote(kMissingSemicolon));
}

TEST_F(CheckWhileTypingTest, theLineBeingTypedGetsItsMarksOnlyWhenTheCaretLeavesIt) {
    TMainForm& form = startWithProgram();
    checker.answer(awaitRequest(1), {});
    // Typing on line 3 (a blank after the 5) asks again after the pause.
    caretTo(3, 18);
    QTest::keyClick(form.EditWin, Qt::Key_Space);
    checker.answer(awaitRequest(2), {kMissingSemicolon, kUnknownY});
    using Span = std::tuple<int, int, int>;
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{4, 28, 29}}));
    EXPECT_EQ(status(), "1 problem");
    // Along the same line it still waits; the caret on another line shows it.
    QTest::keyClick(form.EditWin, Qt::Key_Left);
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{4, 28, 29}}));
    QTest::keyClick(form.EditWin, Qt::Key_Down);
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{3, 18, 19}, {4, 28, 29}}));
    EXPECT_EQ(status(), "2 problems");
}

TEST_F(CheckWhileTypingTest, theLineBeingTypedGetsItsMarksAfterTheGraceWithoutTyping) {
    constexpr int kGraceMs = 1500;
    TMainForm& form = startWithProgram(kGraceMs);
    checker.answer(awaitRequest(1), {});
    caretTo(3, 18);
    QElapsedTimer sinceTyping;
    sinceTyping.start();
    QTest::keyClick(form.EditWin, Qt::Key_Space);
    checker.answer(awaitRequest(2), {kMissingSemicolon});
    EXPECT_TRUE(form.EditWin->shownTypingProblems().empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.EditWin->shownTypingProblems().empty(); },
                                kGraceMs + 10000));
    EXPECT_GE(sinceTyping.elapsed(), kGraceMs);
    EXPECT_EQ(form.EditWin->textCursor().blockNumber(), 2) << "the caret never left";
    EXPECT_EQ(status(), "1 problem");
}

TEST_F(CheckWhileTypingTest, marksFollowEditsElsewhereGoWithAnEditOfTheirLineAndWithAFixedError) {
    TMainForm& form = startWithProgram();
    checker.answer(awaitRequest(1), {kMissingSemicolon, kUnknownY});
    // A line added at the top takes both marks down a line, on the same columns.
    caretTo(1, 1);
    QTest::keyClick(form.EditWin, Qt::Key_Return, Qt::ShiftModifier);
    using Span = std::tuple<int, int, int>;
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{4, 17, 18}, {5, 28, 29}}));
    // The answer to the text before that edit comes late: it is dropped.
    checker.answer(1, {});
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{4, 17, 18}, {5, 28, 29}}));

    // Typing the missing ';' takes that line's mark at once; the other stays.
    caretTo(4, 18);
    QTest::keyClicks(form.EditWin, ";");
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{5, 28, 29}}));
    EXPECT_EQ(status(), "1 problem");
    // Gone, not waiting for the caret to leave.
    caretTo(5, 1);
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{5, 28, 29}}));
    // Declaring y on line 4 fixes line 5's error: its mark goes when the answer says so.
    caretTo(4, 19);
    QTest::keyClicks(form.EditWin, " int y = 1;");
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{5, 28, 29}}));
    const quint64 fixed = awaitRequest(2);
    ASSERT_EQ(checker.requests.size(), 2u) << "one request after the pause, not one a key";
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{5, 28, 29}}));
    checker.answer(fixed, {});
    EXPECT_TRUE(shownSpans().empty());
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(form.TypingCheck->status()->isEnabled());
}

TEST_F(CheckWhileTypingTest, anAnswerOlderThanTheTextIsDropped) {
    TMainForm& form = startWithProgram();
    const quint64 first = awaitRequest(1);
    // Typed on while the checker was busy: its answer is about a text that is gone.
    caretTo(6, 2);
    QTest::keyClicks(form.EditWin, "x");
    checker.answer(first, {kMissingSemicolon});
    EXPECT_TRUE(shownSpans().empty());
    const quint64 second = awaitRequest(2);
    EXPECT_EQ(checker.requests[1].text, form.document().editorText());
    checker.answer(second, {kUnknownY});
    using Span = std::tuple<int, int, int>;
    EXPECT_EQ(shownSpans(), (std::vector<Span>{{4, 28, 29}}));
    // A check that could not run keeps no stale marks either.
    caretTo(6, 3);
    QTest::keyClicks(form.EditWin, "x");
    checker.answer(awaitRequest(3), {}, false);
    EXPECT_TRUE(shownSpans().empty());
}

TEST_F(CheckWhileTypingTest, switchingTheCheckOffRemovesTheMarksAndAsksNoMore) {
    TMainForm& form = startWithProgram();
    QAction* item = form.findChild<QAction*>("CheckWhileTypingItem");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(form.ViewMenu->actions().contains(item));
    EXPECT_TRUE(item->isChecked()) << "on by default";
    checker.answer(awaitRequest(1), {kMissingSemicolon});
    ASSERT_EQ(status(), "1 problem");

    item->trigger();
    EXPECT_TRUE(shownSpans().empty());
    EXPECT_TRUE(wavyUnderlines().empty());
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(tovin::readPreference(CheckWhileTyping::kSwitchKey, true));
    caretTo(6, 2);
    QTest::keyClicks(form.EditWin, "x");
    QTest::qWait(200);
    EXPECT_EQ(checker.requests.size(), 1u);

    // Back on, the text is checked again; the next window starts with it off as left.
    item->trigger();
    checker.answer(awaitRequest(2), {kUnknownY});
    EXPECT_EQ(status(), "1 problem");
    item->trigger();
    form.document().setModified(false);
    form_.reset();
    TMainForm& again = start();
    EXPECT_FALSE(again.findChild<QAction*>("CheckWhileTypingItem")->isChecked());
}

TEST_F(CheckWhileTypingTest, theStatusCountsTheProblemsAndAClickGoesToTheFirst) {
    TMainForm& form = startWithProgram();
    QPushButton* button = form.TypingCheck->status();
    EXPECT_EQ(button->text(), "");
    // A screen reader says the count with the button's name.
    EXPECT_EQ(button->accessibleName(), "Problems found while typing: none");
    // It stands beside the caret box, before the font size.
    const QList<QAction*> tools = form.ToolBar1->actions();
    const auto indexOf = [&](const QWidget* widget) {
        for (int i = 0; i < tools.size(); ++i)
            if (form.ToolBar1->widgetForAction(tools[i]) == widget)
                return i;
        return -1;
    };
    EXPECT_EQ(indexOf(button), indexOf(form.lineCharLabel) + 1);

    checker.answer(awaitRequest(1), {kUnknownY, kMissingSemicolon});
    EXPECT_EQ(button->text(), "2 problems");
    EXPECT_EQ(button->accessibleName(), "Problems found while typing: 2 problems, first on line 3");
    caretTo(1, 1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(form.EditWin->textCursor().position(), positionOf(3, 17));
    EXPECT_TRUE(form.EditWin->hasFocus());
    EXPECT_EQ(form.lineCharLabel->text().toStdString(), tovin::caretPositionText(2, 17));
}

TEST_F(CheckWhileTypingTest, theOtherOpenTabsOfTheFolderGoWithTheirUnsavedTexts) {
    startWithProgram();
    write("Dog.java", "class Dog {}\n");
    write("notes.txt", "not Java\n");
    QDir(QString::fromStdString(startDir_)).mkdir("other");
    write("other/Cat.java", "class Cat {}\n");
    open("Dog.java");
    setText("class Dog { int legs; }");
    open("notes.txt");
    open("other/Cat.java");
    open("Hello.java");
    const std::size_t before = checker.requests.size();
    awaitRequest(before + 1);
    const CheckRequest& request = checker.requests.back();
    EXPECT_EQ(request.path, path("Hello.java"));
    ASSERT_EQ(request.openSiblings.size(), 1u);
    EXPECT_EQ(request.openSiblings[0].path, path("Dog.java"));
    EXPECT_EQ(request.openSiblings[0].text, "class Dog { int legs; }");
}

TEST_F(CheckWhileTypingTest, aLargeFileIsCheckedOnlyOnceItIsAllIn) {
    TMainForm& form = startShown();
    // No pause at all, so the check would come between the steps of the file going in.
    form.TypingCheck->setDelays({0, 60000});
    form.setSourceChecker(&checker);
    // Lines enough for the editor to take the file in a step at a time.
    write("Big.java", "class Big {\n" + std::string(300000, '\n') + "}\n");
    open("Big.java");
    ASSERT_TRUE(form.EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Loading));
    awaitRequest(1);
    EXPECT_FALSE(form.EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Loading));
    const std::string whole = form.document().editorText();
    for (const CheckRequest& request : checker.requests)
        EXPECT_TRUE(request.text == whole) << request.text.size() << " of " << whole.size();
}

TEST_F(CheckWhileTypingTest, nothingIsCheckedWithoutAFileInPiecesOfLongLinesOrInAHugeText) {
    TMainForm& form = startShown();
    form.TypingCheck->setDelays({20, 60000});
    form.setSourceChecker(&checker);
    // A new text without a file, then a file shown in pieces.
    setText("class A {}");
    write("Long.java", "class Long {\n    String s = \"" + std::string(20000, 'a') + "\";\n}\n");
    open("Long.java");
    ASSERT_TRUE(form.EditWin->showsLinePieces());
    // A text far longer than any program of a student.
    std::string huge = "class Huge {\n";
    while (huge.size() <= tovin::kMostCheckedCharacters)
        huge += "    int v" + std::to_string(huge.size()) + " = 1;\n";
    write("Huge.java", huge + "}\n");
    open("Huge.java");
    ASSERT_FALSE(form.EditWin->isReadOnly());
    QTest::qWait(200);
    EXPECT_TRUE(checker.requests.empty());
    // A checker still starting is asked once it can answer.
    write("Hello.java", kProgram);
    checker.ready = false;
    open("Hello.java");
    QTest::qWait(200);
    EXPECT_TRUE(checker.requests.empty());
    checker.ready = true;
    awaitRequest(1);
    EXPECT_EQ(checker.requests[0].path, path("Hello.java"));
}

}  // namespace

TEST_F(CheckWhileTypingTest, aReaderFindsTheProblemsInTheGutterAtTheCaretAndByF8) {
    TMainForm& form = startWithProgram();
    checker.answer(awaitRequest(1), {kUnknownY, kMissingSemicolon});
    // The gutter's rows, a list for readers, name the problems with their lines.
    QAccessibleInterface* gutter = QAccessible::queryAccessibleInterface(form.EditWin->gutter());
    ASSERT_NE(gutter, nullptr);
    QStringList rows;
    for (int i = 0; i < gutter->childCount(); ++i)
        rows << gutter->child(i)->text(QAccessible::Name);
    EXPECT_EQ(rows, (QStringList{"line 3: found while typing, error, ';' expected",
                                 "line 4: found while typing, error, cannot find symbol"}));
    // F8 goes to them, though no compile has marked anything, and says the line with them.
    caretTo(1, 1);
    form.readerSupport->nextErrorItem->trigger();
    EXPECT_EQ(form.EditWin->textCursor().blockNumber(), 2);
    const tovin::Announcer& announcer = form.readerSupport->announcer();
    EXPECT_EQ(announcer.lastSaid(),
              "line 3, column 1:         int x = 5, marked with found while typing, error, ';' "
              "expected");
    form.readerSupport->nextErrorItem->trigger();
    EXPECT_EQ(form.EditWin->textCursor().blockNumber(), 3);
    form.readerSupport->previousErrorItem->trigger();
    EXPECT_EQ(form.EditWin->textCursor().blockNumber(), 2);
    EXPECT_NE(announcer.lastSaid(), "No error marks in this file");
}
