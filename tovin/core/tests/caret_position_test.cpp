/*
 * Checks the arithmetic between text offsets, lines and columns, and the small key rules of the
 * editor. Two offset systems meet here: editor positions count a line break as one character,
 * character positions count it as CR LF, two. The caret label is built from the first, while
 * LineOfChar and ColumnOfChar work on the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RichEditUtils.h"
#include "messages.h"

namespace tovin {
namespace {

// Runs the two steps behind the label: the offset becomes a line and a column through the
// reference arguments, and these become text. The -1 start values would show up in the label if
// they were left unset.
std::string caretLabelFor(std::u16string_view text, int selectionStart) {
    int line = -1;
    int column = -1;
    GetCaretLineCol(text, selectionStart, line, column);
    return caretPositionText(line, column);
}

TEST(CaretPosition, labelShowsTheLineFromOneAndTheColumnOfTheSelectionStart) {
    struct Case {
        std::u16string text;
        int selectionStart;
        std::string label;
    } cases[] = {
        {u"", 0, "Line: 1  Char: 1"},
        {u"ab\ncd\nef", 6, "Line: 3  Char: 1"},
        {u"ab\ncd\nxxxxef", 10, "Line: 3  Char: 5"},
        {u"\tint x;", 1, "Line: 1  Char: 2"},
        {u"ab\ncd", 2, "Line: 1  Char: 3"},
        {u"ab\ncd", 5, "Line: 2  Char: 3"},
        {u"ab\n", 3, "Line: 2  Char: 1"},
        {u"\n\n\n", 2, "Line: 3  Char: 1"},
        {u"ab", 99, "Line: 1  Char: 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(caretLabelFor(c.text, c.selectionStart), c.label)
            << std::string(c.text.begin(), c.text.end()) << " @" << c.selectionStart;
}

// Each break before the position adds one: in "a\n\nb" position 3 lies after two breaks and
// becomes 5. Positions outside the text are pulled to its nearest end, so -4 gives 0 and 7 in "ab"
// gives 2.
TEST(CharacterPositions, countEachLineBreakAsCrLf) {
    struct Case {
        std::u16string text;
        int editorPos;
        int charPos;
    } cases[] = {
        {u"", 0, 0},       {u"ab\ncd", 2, 2}, {u"ab\ncd", 3, 4}, {u"ab\ncd", 5, 6},
        {u"a\n\nb", 3, 5}, {u"ab", -4, 0},    {u"ab", 7, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(charPosOfEditorPos(c.text, c.editorPos), c.charPos) << c.editorPos;
    // Back again; a position between the CR and the LF belongs to the line end.
    EXPECT_EQ(editorPosOfCharPos(u"ab\ncd", 4), 3);
    EXPECT_EQ(editorPosOfCharPos(u"ab\ncd", 3), 2);
    EXPECT_EQ(editorPosOfCharPos(u"ab\ncd", 6), 5);
    EXPECT_EQ(editorPosOfCharPos(u"ab\ncd", 60), 5);
}

// A text with n breaks has n + 1 lines. Even the empty text has one, and "ab\n" has an empty
// second line starting at 3, the text's length.
TEST(CharacterPositions, aTextsLineIndexFindsEachLineAndItsStart) {
    struct Case {
        std::u16string text;
        int lineCount;
        std::vector<int> lineOfEachPos;  // for editor positions 0..textLength()
        std::vector<int> lineStarts;
    } cases[] = {
        {u"", 1, {0}, {0}},
        {u"ab\ncd", 2, {0, 0, 0, 1, 1, 1}, {0, 3}},
        {u"ab\n", 2, {0, 0, 0, 1}, {0, 3}},
        {u"\n\n", 3, {0, 1, 2}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        const TextLines lines(c.text);
        const std::string name(c.text.begin(), c.text.end());
        EXPECT_EQ(lines.lineCount(), c.lineCount) << name;
        EXPECT_EQ(lines.textLength(), static_cast<int>(c.text.size())) << name;
        // The end position is included, as a caret can stand after the last character; each row
        // therefore needs one entry more than the text has characters.
        for (int pos = 0; pos <= lines.textLength(); ++pos)
            EXPECT_EQ(lines.lineOfEditorPos(pos), c.lineOfEachPos[pos]) << name << " @" << pos;
        for (int line = 0; line < lines.lineCount(); ++line)
            EXPECT_EQ(lines.editorPosOfLine(line), c.lineStarts[line]) << name << " line " << line;
    }
}

TEST(CharacterPositions, lineAndColumnOfACharacterPosition) {
    const std::u16string text = u"ab\ncde\n\nf";  // as saved: ab CR LF cde CR LF CR LF f
    struct Case {
        int charPos;
        int line;
        int column;
    } cases[] = {
        {0, 0, 1}, {2, 0, 3}, {4, 1, 1}, {7, 1, 4}, {9, 2, 1}, {11, 3, 1}, {12, 3, 2}, {40, 3, 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LineOfChar(text, c.charPos), c.line) << c.charPos;
        // The expected line is passed on, not the computed one, so an error in LineOfChar doesn't
        // blur this check.
        EXPECT_EQ(ColumnOfChar(text, c.charPos, c.line), c.column) << c.charPos;
    }
}

// The first argument says whether Ctrl is held. B counts in either case, and a tab is dropped only
// together with Ctrl.
TEST(EditorKeys, ctrlBTogglesBoldAndCtrlTabTypesNothing) {
    EXPECT_TRUE(isBoldToggleKey(true, 'B'));
    EXPECT_TRUE(isBoldToggleKey(true, 'b'));
    EXPECT_FALSE(isBoldToggleKey(false, 'B'));
    EXPECT_FALSE(isBoldToggleKey(true, 'N'));
    EXPECT_TRUE(discardsTypedChar(true, U'\t'));
    EXPECT_FALSE(discardsTypedChar(false, U'\t'));
    EXPECT_FALSE(discardsTypedChar(true, U'a'));
}

// Bold toggles when B is released, provided Ctrl was held at its press or at its release. The
// press has to be remembered, because in a quick chord Ctrl is already up when B's release
// arrives. Releasing B uses the chord up, so a plain B afterwards toggles nothing, and repeated
// presses still count once.
TEST(EditorKeys, ctrlBTogglesBoldHoweverFastItIsTyped) {
    struct Event {
        bool down;
        bool ctrlHeld;
        int key;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        int toggles;
    };
    constexpr int kCtrl = 0x01000021;  // the Ctrl key's own code, no letter
    const Case cases[] = {
        {"slow: B up while Ctrl is held",
         {{true, false, kCtrl}, {true, true, 'B'}, {false, true, 'B'}, {false, true, kCtrl}},
         1},
        {"quick chord: Ctrl up before B",
         {{true, false, kCtrl}, {true, true, 'B'}, {false, true, kCtrl}, {false, false, 'B'}},
         1},
        {"B alone", {{true, false, 'B'}, {false, false, 'B'}}, 0},
        {"Ctrl pressed while B is down",
         {{true, false, 'B'}, {true, false, kCtrl}, {false, true, 'B'}},
         1},
        {"a chord is used once",
         {{true, true, 'B'}, {false, false, 'B'}, {true, false, 'B'}, {false, false, 'B'}},
         1},
        {"auto-repeated B down, one up",
         {{true, true, 'B'}, {true, true, 'B'}, {false, false, 'B'}},
         1},
        {"Ctrl+N is no chord", {{true, true, 'N'}, {false, false, 'N'}}, 0},
    };
    for (const auto& c : cases) {
        // A fresh chord for each row keeps a remembered press from leaking into the next.
        BoldChord chord;
        int toggles = 0;
        for (const Event& e : c.events) {
            if (e.down)
                chord.keyDown(e.ctrlHeld, e.key);
            else if (chord.keyUp(e.ctrlHeld, e.key))
                ++toggles;
        }
        EXPECT_EQ(toggles, c.toggles) << c.name;
    }
}

// An empty path stands for no open program. The message is compared in full, including its CR LF.
TEST(EditorKeys, caretMovesRemindToOpenAProgramOnlyWhileNoneIsOpen) {
    EXPECT_TRUE(needsOpenReminder(""));
    EXPECT_FALSE(needsOpenReminder("C:\\work\\Hello.java"));
    EXPECT_EQ(msg::kOpenOrNewReminder,
              "You must either open an existing java file, or use New...\r\nto create a program "
              "of the required type.");
}

}  // namespace
}  // namespace tovin
