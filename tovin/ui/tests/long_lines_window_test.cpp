// Files the editor cannot lay out as they stand: a line of megabytes is shown in pieces and
// read-only, with a word why, while saving and the tools keep the file's own text; a file of
// very many short lines goes in a step at a time; keys that go past what is in take the rest in.
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <chrono>

#include "../../core/tests/same_text.h"
#include "code_editor.h"
#include "long_lines.h"
#include "main_form_fixture.h"
#include "messages.h"
#include "search_dialog.h"

namespace {

using Clock = std::chrono::steady_clock;
using tovin::testing::sameText;

constexpr int kLongLineChars = 20'000'000;

/// A class whose second line holds a string of kLongLineChars characters, LF line ends (which
/// a save of an edited file would turn into CR LF).
std::string fileWithALongLine() {
    std::string line = "    String s = \"";
    line.reserve(kLongLineChars + 64);
    for (int i = 0; line.size() < kLongLineChars; ++i)
        line += "abcdefghi" + std::to_string(i % 10);
    line.resize(kLongLineChars - 2);
    line += "\";";
    return "class Long {\n" + line + "\n}\n";
}

bool stillLoading(const TMainForm& form) {
    return form.EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Loading);
}

bool waitUntilLoaded(TMainForm& form) {
    return QTest::qWaitFor([&] { return !stillLoading(form); }, 60000);
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST_F(MainFormTest, aFileWithAVeryLongLineOpensAtOnceInPiecesReadOnlyAndSavesItsOwnBytes) {
    const std::string bytes = fileWithALongLine();
    write("Long.java", bytes);
    TMainForm& form = startShown();
    const auto opening = Clock::now();
    open("Long.java");
    form.EditWin->viewport()->repaint();
    // Seconds, not the minutes a line of this length takes the editor as it stands.
    EXPECT_LT(secondsSince(opening), 15.0);
    // Beside the editor's text the document keeps the file's bytes and the pieces still to go
    // in, and the memory of those goes back as they go in: no copy of the file is kept twice.
    const std::size_t keptAtFirst = form.document().keptTextBytes();
    EXPECT_GT(keptAtFirst, bytes.size() + bytes.size() / 2);
    EXPECT_LT(keptAtFirst, 2 * bytes.size() + bytes.size() / 10);
    std::size_t keptMidway = keptAtFirst;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!stillLoading(form))
                return true;
            keptMidway = std::min(keptMidway, form.document().keptTextBytes());
            return false;
        },
        60000));
    EXPECT_LT(keptMidway, keptAtFirst) << "what went in was let go while the rest went in";
    EXPECT_GE(form.document().keptTextBytes(), bytes.size());
    EXPECT_LT(form.document().keptTextBytes(), bytes.size() + 4096);

    // Shown in pieces of the limit, read-only, with the reason above the text.
    QTextDocument& document = *form.EditWin->document();
    const int pieces = (kLongLineChars + 9999) / 10000;
    EXPECT_EQ(document.blockCount(), 2 + pieces);
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        ASSERT_LE(block.length() - 1, static_cast<int>(tovin::kLongLineLimit));
    EXPECT_TRUE(form.EditWin->isReadOnly());
    auto* note = static_cast<QLabel*>(form.EditWin->noteLabel());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().toStdString(), tovin::msg::kShownInPieces);
    // The gutter numbers the file's lines: the pieces on screen are all of line 2. (The strip
    // repaints only rows that changed, so the whole of it is painted to be read.)
    form.EditWin->gutter()->repaint();
    EXPECT_EQ(form.EditWin->paintedLineNumbers(), (std::vector<int>{1, 2}));

    // Saving and the tools see the file's own text; Save writes back exactly what was read.
    const std::string trueText = bytes.substr(0, bytes.size() - 1);
    EXPECT_TRUE(sameText(form.document().editorText(), trueText));
    form.SaveMenuItem->trigger();
    EXPECT_TRUE(sameText(read("Long.java"), bytes));

    // Typing and Replace All change nothing and say why.
    form.EditWin->setFocus();
    QTest::keyClicks(form.EditWin, "x");
    EXPECT_EQ(QToolTip::text().toStdString(), tovin::msg::kShownInPieces);
    form.ReplaceDialog->setFindText("abc");
    form.ReplaceDialog->setReplaceText("ABC");
    form.ReplaceDialog->clickReplaceAll();
    EXPECT_EQ(dialogs.texts().back(), tovin::msg::kShownInPieces);
    EXPECT_TRUE(sameText(form.document().editorText(), trueText));
    EXPECT_EQ(document.findBlockByNumber(1).text().left(19).toStdString(), "    String s = \"abc");

    // The caret label, the marks and a click on a message count the file's lines.
    const int inFourthPiece = document.findBlockByNumber(4).position() + 5;
    select(inFourthPiece, inFourthPiece);
    EXPECT_EQ(form.lineCharLabel->text().toStdString(), "Line: 2  Char: 30006");
    form.EditWin->moveCursor(QTextCursor::End);
    EXPECT_EQ(form.lineCharLabel->text().toStdString(), "Line: 3  Char: 2");
    form.EditWin->setErrorMarks({{3, false, "expected ;"}, {2, true, "long"}});
    const auto marks = form.EditWin->errorMarks();
    EXPECT_EQ(marks.size(), 2U);
    EXPECT_TRUE(marks.contains(3) && marks.contains(2));
    form.positionToLine(2);
    QString selected = form.EditWin->textCursor().selectedText();
    selected.remove(QChar::ParagraphSeparator);
    EXPECT_TRUE(sameText(selected.toStdString(), trueText.substr(13, kLongLineChars)));

    // The next file is shown as it is, and can be typed in.
    write("Small.java", "class Small {}\r\n");
    form.document().setModified(false);
    open("Small.java");
    EXPECT_FALSE(form.EditWin->isReadOnly());
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(form.document().editorText(), "class Small {}");
    form.EditWin->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.EditWin, "x");
    EXPECT_EQ(form.document().editorText(), "class Small {}x");
}

TEST_F(MainFormTest, aMillionEmptyLinesShowAtOnceAndGoInAStepAtATime) {
    constexpr int kLines = 1'000'000;
    write("Empty.java", std::string(kLines, '\n'));
    TMainForm& form = startShown();
    const auto opening = Clock::now();
    open("Empty.java");
    form.EditWin->viewport()->repaint();
    EXPECT_LT(secondsSince(opening), 10.0);
    EXPECT_TRUE(stillLoading(form));
    EXPECT_LT(form.EditWin->document()->blockCount(), kLines);
    ASSERT_TRUE(waitUntilLoaded(form));
    EXPECT_EQ(form.EditWin->document()->blockCount(), kLines);
    EXPECT_FALSE(form.EditWin->isReadOnly());
}

TEST_F(MainFormTest, keysThatGoPastWhatIsInTakeTheRestOfALargeFileFirst) {
    constexpr int kLines = 300'000;
    std::string bytes;
    for (int line = 1; line <= kLines; ++line)
        bytes += "int v" + std::to_string(line) + ";\r\n";
    write("Many.java", bytes);
    TMainForm& form = startShown();
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool fromLastLineIn;
        bool takesTheRest;
        int caretLine;  // from 1, after the key
    };
    const Case cases[] = {
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, false, true, kLines},
        {"Ctrl+Shift+End", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, false, true,
         kLines},
        {"Down on the last line in", Qt::Key_Down, Qt::NoModifier, true, true, 0},
        {"Page Down on the last line in", Qt::Key_PageDown, Qt::NoModifier, true, true, 0},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, false, false, 1},
        {"Down at the top", Qt::Key_Down, Qt::NoModifier, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens the file afresh, into the blank tab a closed one leaves.
        form.document().setModified(false);
        form.closeCurrentTab();
        open("Many.java");
        ASSERT_TRUE(stillLoading(form));
        // The student sees the top before pressing a key.
        form.EditWin->viewport()->repaint();
        const int linesIn = form.EditWin->document()->blockCount();
        if (c.fromLastLineIn)
            form.EditWin->moveCursor(QTextCursor::End);
        form.EditWin->setFocus();
        QTest::keyClick(form.EditWin, c.key, c.modifiers);
        EXPECT_EQ(stillLoading(form), !c.takesTheRest);
        const int caretLine = form.EditWin->textCursor().blockNumber() + 1;
        EXPECT_EQ(caretLine, c.caretLine != 0 ? c.caretLine : caretLine);
        if (c.fromLastLineIn) {
            EXPECT_GT(caretLine, linesIn);
        }
        if (c.modifiers.testFlag(Qt::ShiftModifier)) {
            EXPECT_EQ(form.EditWin->textCursor().selectedText().size(), form.document().editorText().size());
        }
    }
}

}  // namespace
