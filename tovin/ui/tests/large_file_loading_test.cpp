// A file too large to go into the editor at once: its top shows at once, the rest follows a
// step at a time, and nothing the student does meanwhile sees or writes a part of it.
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <chrono>
#include <optional>

#include "../../core/tests/same_text.h"
#include "code_editor.h"
#include "document_rules.h"
#include "editor_freeze.h"
#include "load_steps.h"
#include "main_form_fixture.h"
#include "messages.h"
#include "search_dialog.h"

namespace {

using tovin::testing::sameText;

constexpr int kLines = 250000;

/// About 9 MB of Java-like lines ending CR LF; line n (from 1) names n.
std::string largeFile() {
    std::string bytes;
    bytes.reserve(kLines * 40);
    for (int line = 1; line <= kLines; ++line)
        bytes += "    int v" + std::to_string(line) + " = compute(" + std::to_string(line) +
                 ", \"text\");\r\n";
    return bytes;
}

bool stillLoading(const TMainForm& form) {
    return form.EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Loading);
}

/// Lets the event loop run until the editor has the whole file.
bool waitUntilLoaded(TMainForm& form) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (stillLoading(form) && std::chrono::steady_clock::now() < giveUp)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return !stillLoading(form);
}

}  // namespace

TEST_F(MainFormTest, aLargeFileShowsItsTopAtOnceAndSavesWholeWhileTheRestGoesIn) {
    const std::string bytes = largeFile();
    ASSERT_GE(bytes.size(), tovin::kLoadInStepsFrom);
    write("Big.java", bytes);
    TMainForm& form = startShown();
    open("Big.java");

    // The top is there, the rest not yet, and the student cannot type into half a file.
    QTextDocument& document = *form.EditWin->document();
    EXPECT_GT(document.blockCount(), 1000);
    EXPECT_LT(document.blockCount(), kLines);
    EXPECT_TRUE(form.EditWin->isReadOnly());
    EXPECT_EQ(form.windowTitle(), "Tovin : [Big.java]");
    // Typing is refused, with a word why; Shift+Enter, which the window handles itself, too.
    form.EditWin->setFocus();
    QTest::keyClicks(form.EditWin, "x");
    EXPECT_EQ(QToolTip::text().toStdString(), tovin::msg::kStillOpening);
    QTest::keyClick(form.EditWin, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(document.firstBlock().text().toStdString(), "    int v1 = compute(1, \"text\");");
    EXPECT_EQ(document.firstBlock().next().text().toStdString(),
              "    int v2 = compute(2, \"text\");");
    // A save meanwhile writes the whole file, not the part shown.
    form.SaveMenuItem->trigger();
    EXPECT_TRUE(sameText(read("Big.java"), bytes));

    ASSERT_TRUE(waitUntilLoaded(form));
    EXPECT_FALSE(form.EditWin->isReadOnly());
    EXPECT_EQ(document.blockCount(), kLines);
    EXPECT_TRUE(
        sameText(tovin::fileBytesFromEditor(form.document().editorText(), form.document().editorEncoding), bytes));
    EXPECT_EQ(document.lastBlock().text().toStdString(),
              "    int v250000 = compute(250000, \"text\");");
    // Going in was part of opening: nothing to undo, and typing works again, undoably.
    EXPECT_FALSE(document.isUndoAvailable());
    form.EditWin->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.EditWin, "x");
    EXPECT_TRUE(document.isUndoAvailable());
    EXPECT_EQ(document.lastBlock().text().right(2).toStdString(), ";x");
}

TEST_F(MainFormTest, commandsOnTheEditorWaitForALargeFileAndAnotherFileReplacesIt) {
    write("Big.java", largeFile());
    write("Small.java", "class Small {}\r\n");
    TMainForm& form = start();
    open("Big.java");
    ASSERT_TRUE(form.EditWin->isReadOnly());
    // Find looks through the whole file, so the rest goes in first.
    const size_t boxesBefore = dialogs.shown.size();
    form.FindDialog->setFindText("v249999 ");
    form.FindDialog->clickFindNext();
    EXPECT_FALSE(form.EditWin->isReadOnly());
    EXPECT_EQ(form.EditWin->document()->blockCount(), kLines);
    EXPECT_EQ(dialogs.shown.size(), boxesBefore);  // no "No match found"
    EXPECT_EQ(form.EditWin->textCursor().blockNumber() + 1, kLines - 1);

    // Opening another file while one goes in drops the rest of the first.
    write("Big2.java", largeFile());
    form.document().setModified(false);
    open("Big2.java");
    ASSERT_TRUE(form.EditWin->isReadOnly());
    form.document().setModified(false);
    open("Small.java");
    EXPECT_FALSE(form.EditWin->isReadOnly());
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(form.document().editorText(), "class Small {}");
    EXPECT_EQ(form.EditWin->toPlainText().toStdString(), "class Small {}");
}

TEST_F(MainFormTest, theEditorIsWritableOnceTheLoadAndAToolsWaitHaveBothEndedInEitherOrder) {
    write("Big.java", largeFile());
    TMainForm& form = start();
    struct Case {
        const char* what;
        bool freezeBeforeOpen;
        bool freezeEndsFirst;
    };
    const Case cases[] = {
        {"freeze, open, unfreeze, loaded", true, true},
        {"freeze, open, loaded, unfreeze", true, false},
        {"open, freeze, unfreeze, loaded", false, true},
        {"open, freeze, loaded, unfreeze", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens the file afresh, into the blank tab a closed one leaves.
        form.document().setModified(false);
        form.closeCurrentTab();
        std::optional<EditorFreeze> freeze;
        if (c.freezeBeforeOpen)
            freeze.emplace(*form.EditWin, std::initializer_list<QAction*>{},
                           std::initializer_list<QWidget*>{});
        open("Big.java");
        ASSERT_TRUE(stillLoading(form));
        if (!c.freezeBeforeOpen)
            freeze.emplace(*form.EditWin, std::initializer_list<QAction*>{},
                           std::initializer_list<QWidget*>{});
        if (c.freezeEndsFirst) {
            freeze.reset();
            // Half a file is never writable.
            EXPECT_TRUE(form.EditWin->isReadOnly());
            ASSERT_TRUE(waitUntilLoaded(form));
        } else {
            ASSERT_TRUE(waitUntilLoaded(form));
            // The tool still waits: its reload would overwrite what is typed now.
            EXPECT_TRUE(form.EditWin->isReadOnly());
            freeze.reset();
        }
        EXPECT_FALSE(form.EditWin->isReadOnly());
    }
}
