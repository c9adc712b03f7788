// Find Next, Replace and Replace All from the modeless dialogs.
#include <QAction>
#include <QLabel>

#include "main_form_fixture.h"
#include "search_dialog.h"

using tovin::BoxKind;
using tovin::SearchDialog;

namespace {

// Drives the form's Find and Replace dialogs through their click methods and checks the editor's
// selection, the document's text and the message boxes recorded in dialogs. The search tests put
// in the text first, then any selection, then the dialog's fields, and only then click. The
// selection left by one click is where the next one starts, so the order of the clicks is part of
// what is tested.
QString selected(const TMainForm& form) {
    return form.EditWin->textCursor().selectedText();
}

int selectionStart(const TMainForm& form) {
    return form.EditWin->textCursor().selectionStart();
}

}  // namespace

class FindReplaceTest : public MainFormTest {
protected:
    // The base SetUp and start() come first because form_ is used right after them. The document
    // gets its file name directly, without a file being opened.
    void SetUp() override {
        MainFormTest::SetUp();
        start();
        form_->document().javaFileName = "/w/A.java";
    }
    SearchDialog& find() { return *form_->FindDialog; }
    SearchDialog& replace() { return *form_->ReplaceDialog; }
};

TEST_F(FindReplaceTest, menuItemsShowTheDialogsWithoutBlocking) {
    form_->FindMenuItem->trigger();
    EXPECT_TRUE(find().isVisible());
    EXPECT_FALSE(find().isModal());
    form_->ReplaceMenuItem->trigger();
    EXPECT_TRUE(replace().isVisible());
    // Separate dialogs keep separate texts.
    find().setFindText("a");
    EXPECT_EQ(replace().findText(), u"");
}

TEST_F(FindReplaceTest, findNextStartsAtTheTextsBeginningWhenNothingIsSelected) {
    setText("abc abc");
    // Puts the caret after the last of the seven characters with nothing selected. The first
    // search still has to find the match at 0, so a bare caret does not count as a starting point.
    select(7, 7);
    find().setFindText("abc");
    find().clickFindNext();
    EXPECT_EQ(selectionStart(*form_), 0);
    EXPECT_EQ(selected(*form_), "abc");
    // The match from 0 to 3 is now selected, so this search goes on behind it and finds the one at
    // 4.
    find().clickFindNext();
    EXPECT_EQ(selectionStart(*form_), 4);
    EXPECT_TRUE(dialogs.shown.empty());
    // Nothing follows the match at 4 and the search does not wrap round to 0: a box appears and
    // the selection stays put.
    find().clickFindNext();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Information);
    EXPECT_EQ(dialogs.shown[0].text, "No match found");
    EXPECT_EQ(selectionStart(*form_), 4);
}

TEST_F(FindReplaceTest, optionsDecideWhatMatches) {
    struct Case {
        const char* text;
        const char* findText;
        bool matchCase, wholeWord;
        // Where the selection must start, or -1 when the "No match found" box must appear instead.
        int expected;
    } cases[] = {
        {"xx abc", "ABC", false, false, 3}, {"xx abc", "ABC", true, false, -1},
        {"abc ab", "ab", false, true, 4},   {"abc", "ab", false, true, -1},
        {"abc", "ab", false, false, 0},
    };
    for (const Case& c : cases) {
        setText(c.text);
        dialogs.clearShown();
        // The same dialog serves all the cases, so text and both options are set anew each time;
        // otherwise one case's options would carry over into the next.
        find().setFindText(c.findText);
        find().setMatchCase(c.matchCase);
        find().setWholeWord(c.wholeWord);
        find().clickFindNext();
        if (c.expected < 0) {
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"No match found"}) << c.text;
        } else {
            EXPECT_TRUE(dialogs.shown.empty()) << c.text;
            EXPECT_EQ(selectionStart(*form_), c.expected) << c.text;
        }
    }
}

TEST_F(FindReplaceTest, aMatchOnTheSecondLineSelectsThatLinesText) {
    setText("one\nsecond two");
    find().setFindText("two");
    find().clickFindNext();
    EXPECT_EQ(selected(*form_), "two");
    // The label counts from 1 and gives the start of the match, not its end: "second " takes seven
    // characters, so "two" begins at character 8.
    EXPECT_EQ(form_->lineCharLabel->text(), "Line: 2  Char: 8");
}

TEST_F(FindReplaceTest, replaceAfterFindNextLeavesTheFoundMatchAlone) {
    setText("x x");
    replace().setFindText("x");
    replace().setReplaceText("y");
    replace().clickFindNext();
    // Find Next has selected the x at 0, and Replace searches behind the selection, so it changes
    // the x at 2. The inserted y is then selected with nothing after it, which is why the second
    // Replace finds no match although the first x is still there.
    replace().clickReplace();
    EXPECT_EQ(form_->document().editorText(), "x y");
    EXPECT_EQ(selected(*form_), "y");
    replace().clickReplace();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"No match found"});
    EXPECT_EQ(form_->document().editorText(), "x y");
}

TEST_F(FindReplaceTest, replaceAllCountsAndNeverRunsIntoInsertedText) {
    struct Case {
        const char* text;
        const char* findText;
        const char* replaceText;
        const char* result;
        const char* message;
    } cases[] = {
        {"x x x", "x", "y", "y y y", "3 replacements made."},
        {"aa", "a", "aa", "aaaa", "2 replacements made."},
        {"aabb", "ab", "", "", "2 replacements made."},
        {"abc", "q", "z", "abc", "0 replacements made."},
        {"A a\nA", "a", "b", "b b\nb", "3 replacements made."},
    };
    for (const Case& c : cases) {
        setText(c.text);
        dialogs.clearShown();
        replace().setFindText(c.findText);
        replace().setReplaceText(c.replaceText);
        // The search resumes behind inserted text, so "aa" with a replaced by aa stops after 2.
        // Removing the "ab" at 1 from "aabb" joins the outer letters into a new "ab", which is
        // removed as well, again 2. Zero replacements are still reported.
        replace().clickReplaceAll();
        EXPECT_EQ(form_->document().editorText(), c.result) << c.text;
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.text;
        EXPECT_EQ(dialogs.shown[0].kind, BoxKind::Message);
        EXPECT_EQ(dialogs.shown[0].text, c.message) << c.text;
    }
}

TEST_F(FindReplaceTest, replaceAllStartsAfterTheSelectionAndUndoesAsOne) {
    setText("x x x");
    // Selects the first x, so only those at 2 and 4 are replaced. A single Undo must then bring
    // both back.
    select(0, 1);
    replace().setFindText("x");
    replace().setReplaceText("y");
    replace().clickReplaceAll();
    EXPECT_EQ(form_->document().editorText(), "x y y");
    form_->UndoMenuItem->trigger();
    EXPECT_EQ(form_->document().editorText(), "x x x");
}
