/*
 * Checks searching and replacing in an editor buffer, which is a text plus a selection given by
 * start and length. The selection is the only search state: findAndSelect and replaceNext look
 * from its end, or from 0 when it is empty, and leave the match or the inserted text selected for
 * the next call. replaceAll must give the same result as calling replaceNext until it fails, and
 * the random test compares the two directly. Positions count a line break as one character, except
 * where charPosOfEditorPos converts them.
 */
#include "find_replace.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RichEditUtils.h"

namespace tovin {
namespace {

constexpr SearchOptions kPlain{};
// The first member turns on case matching and the second whole-word matching.
constexpr SearchOptions kMatchCase{true, false};
constexpr SearchOptions kWholeWord{false, true};

EditorBuffer bufferWith(std::u16string text, int selectionStart = 0, int selectionLength = 0) {
    return EditorBuffer{std::move(text), selectionStart, selectionLength};
}

// With an empty selection the caret position is ignored: a caret at 7 still finds the match at 0.
// With start 1 and length 1 the search begins at 2, so it finds the match at 4. A selection
// reaching past the end of the text, such as 2 plus 9 in three characters, finds nothing, and so
// does an empty search text.
TEST(FindNext, startsAfterTheSelectionOrAtTheBeginningWhereverTheCaretIs) {
    struct Case {
        std::u16string text;
        int selectionStart;
        int selectionLength;
        std::u16string find;
        int expected;
    } cases[] = {
        {u"abc abc", 7, 0, u"abc", 0}, {u"abc abc", 3, 0, u"abc", 0},
        {u"abc abc", 0, 3, u"abc", 4}, {u"abc abc", 4, 3, u"abc", -1},
        {u"abc abc", 1, 1, u"abc", 4}, {u"abc abc", 0, 0, u"", -1},
        {u"", 0, 0, u"x", -1},         {u"abc", 2, 9, u"abc", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findNext(c.text, c.selectionStart, c.selectionLength, c.find, kPlain),
                  c.expected);
}

// Letters, digits and the underscore all count as parts of a word, accented letters included. So x
// is not a whole word in my_x or x2, while a dot, a bracket, a tab or either end of the text does
// bound a word. Ignoring case also works beyond ASCII, as the accented and Cyrillic cases show.
TEST(FindNext, matchCaseAndWholeWordDecideWhatMatches) {
    struct Case {
        std::u16string text;
        std::u16string find;
        SearchOptions options;
        int expected;
    } cases[] = {
        {u"abc", u"ABC", kPlain, 0},
        {u"abc", u"ABC", kMatchCase, -1},
        {u"xABC abc", u"abc", kMatchCase, 5},
        {u"abc", u"ab", kWholeWord, -1},
        {u"abc ab", u"ab", kWholeWord, 4},
        {u"ab", u"ab", kWholeWord, 0},
        {u"my_x x", u"x", kWholeWord, 5},
        {u"x2 x", u"x", kWholeWord, 3},
        {u"a.b(c)", u"b", kWholeWord, 2},
        {u"int i;\n\ti = 0;", u"i", kWholeWord, 4},
        {u"caf\u00e9 CAF\u00c9", u"CAF\u00c9", kMatchCase, 5},
        {u"caf\u00e9 CAF\u00c9", u"CAF\u00c9", kPlain, 0},
        {u"\u0414\u043e\u043c", u"\u0434\u041e\u041c", kPlain, 0},
        {u"\u00e9t\u00e9 \u00e9", u"\u00e9", kWholeWord, 4},
        {u"ABC abc", u"abc", SearchOptions{true, true}, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findNext(c.text, 0, 0, c.find, c.options), c.expected)
            << std::string(c.find.begin(), c.find.end());
}

TEST(FindNext, aMatchMustLieWhollyInsideTheSearchedRange) {
    // The range covers only "abc", so the match at 2 would stick out by one character and is
    // refused.
    EXPECT_EQ(searchText(u"abcd", u"cd", 0, 3, kPlain), -1);
    EXPECT_EQ(searchText(u"abcd", u"cd", 0, 4, kPlain), 2);
    EXPECT_EQ(searchText(u"abcd", u"ab", 1, 3, kPlain), -1);
    // Bounds outside the text are accepted and cut down to it. The next check passes the largest
    // int, so adding to that argument before limiting it would overflow.
    EXPECT_EQ(searchText(u"abcd", u"cd", -5, 100, kPlain), 2);
    EXPECT_EQ(searchText(u"abcd", u"cd", 1, 2147483647, kPlain), 2);
}

TEST(FindNext, aMatchOnTheSecondLineCountsTheLineBreakAsTwoCharacters) {
    const std::u16string text = u"int a;\nint b;";
    // The b is at index 11 when the newline counts as one. One line break comes before it, which
    // makes 12 in the two-character count.
    const int editorPos = findNext(text, 0, 0, u"b", kPlain);
    EXPECT_EQ(editorPos, 11);
    EXPECT_EQ(charPosOfEditorPos(text, editorPos), 12);
}

TEST(FindAndSelect, stepsThroughTheMatchesThenReportsNoMatchWithoutChangingTheSelection) {
    EditorBuffer buffer = bufferWith(u"abc abc", 7, 0);
    ASSERT_TRUE(findAndSelect(buffer, u"abc", kPlain));
    EXPECT_EQ(buffer.selectionStart, 0);
    EXPECT_EQ(buffer.selectionLength, 3);
    ASSERT_TRUE(findAndSelect(buffer, u"abc", kPlain));
    EXPECT_EQ(buffer.selectionStart, 4);
    // After the match at 4 the selection ends at 7, the end of the text. A failed search leaves it
    // there, so a second try fails in the same way instead of wrapping round to the start.
    EXPECT_FALSE(findAndSelect(buffer, u"abc", kPlain));
    EXPECT_FALSE(findAndSelect(buffer, u"abc", kPlain));
    EXPECT_EQ(buffer.selectionStart, 4);
    EXPECT_EQ(buffer.selectionLength, 3);
    EXPECT_EQ(buffer.text, u"abc abc");

    buffer.selectionLength = 0;  // a click into the text starts the search over
    ASSERT_TRUE(findAndSelect(buffer, u"abc", kPlain));
    EXPECT_EQ(buffer.selectionStart, 0);
}

TEST(ReplaceNext, replacesTheMatchAfterTheSelectionAndSelectsTheInsertedText) {
    EditorBuffer buffer = bufferWith(u"x x");
    ASSERT_TRUE(findAndSelect(buffer, u"x", kPlain));
    // The x at 0 is selected, so the search begins at 1 and the x at 2 is replaced. The selected
    // match itself is left alone.
    ASSERT_TRUE(replaceNext(buffer, u"x", u"yy", kPlain));
    EXPECT_EQ(buffer.text, u"x yy");
    EXPECT_EQ(buffer.selectionStart, 2);
    EXPECT_EQ(buffer.selectionLength, 2);

    // The empty selection at the end makes the search begin at 0, so the first x is the one
    // replaced.
    EditorBuffer fresh = bufferWith(u"x x", 3, 0);
    ASSERT_TRUE(replaceNext(fresh, u"x", u"y", kPlain));
    EXPECT_EQ(fresh.text, u"y x");

    EditorBuffer none = bufferWith(u"abc", 1, 1);
    EXPECT_FALSE(replaceNext(none, u"z", u"y", kPlain));
    EXPECT_EQ(none.text, u"abc");
    EXPECT_EQ(none.selectionStart, 1);
    EXPECT_EQ(none.selectionLength, 1);
}

// Inserted text becomes the selection and the search goes on behind it, which is why "aa" with a
// replaced by aa ends after two rounds. An empty replacement restarts at 0 instead: "aabb" loses
// the ab at 1, becomes "ab", and that newly formed match is removed as well. This still ends,
// because each such round shortens the text.
TEST(ReplaceAll, replacesToTheEndWithoutSearchingInsertedText) {
    struct Case {
        std::u16string text;
        int selectionStart;
        int selectionLength;
        std::u16string find;
        std::u16string replace;
        std::u16string result;
        int count;
    } cases[] = {
        {u"x x x", 0, 0, u"x", u"y", u"y y y", 3},
        {u"aa", 0, 0, u"a", u"aa", u"aaaa", 2},
        {u"aabb", 0, 0, u"ab", u"", u"", 2},
        {u"abc", 0, 0, u"z", u"y", u"abc", 0},
        {u"abc", 0, 0, u"", u"y", u"abc", 0},
        {u"a a a", 2, 1, u"a", u"b", u"a a b", 1},
        {u"Foo foo FOO", 0, 0, u"foo", u"bar", u"bar bar bar", 3},
        // An empty replacement leaves no selection, so the next search starts at the beginning
        // and also removes matches before the original selection.
        {u"ab x ab", 3, 1, u"ab", u"", u" x ", 2},
    };
    for (const auto& c : cases) {
        EditorBuffer buffer = bufferWith(c.text, c.selectionStart, c.selectionLength);
        EXPECT_EQ(replaceAll(buffer, c.find, c.replace, kPlain), c.count)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(buffer.text, c.result);
    }
}

TEST(ReplaceAll, reportsEachEditSoAWindowCanMirrorThem) {
    EditorBuffer buffer = bufferWith(u"x x\nx");
    std::u16string mirror = buffer.text;
    std::vector<int> positions;
    // The callback gets the position in the text as already changed by earlier edits, and the
    // length of the text being replaced, not of the new text. Applying the edits in the order
    // reported therefore rebuilds the buffer.
    const auto mirrorEdit = [&](int position, int length) {
        positions.push_back(position);
        mirror.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(length), u"yy");
    };
    EXPECT_EQ(replaceAll(buffer, u"x", u"yy", kPlain, mirrorEdit), 3);
    // The matches start out at 0, 2 and 4. Each earlier replacement adds one character, so they
    // are reported at 0, 2 + 1 = 3 and 4 + 2 = 6.
    EXPECT_EQ(positions, (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(mirror, buffer.text);
    EXPECT_EQ(buffer.selectionStart, 6);
    EXPECT_EQ(buffer.selectionLength, 2);
}

TEST(ReplaceAll, agreesWithRepeatedReplaceOnRandomTexts) {
    // Replace All works in one pass; it must make exactly the rounds of pressing Replace until
    // nothing is found, including the restart at 0 after an empty replacement.
    std::mt19937 random(20261215);
    // The few characters make matches frequent and mix both letter cases with a blank, an
    // underscore and a newline, so the case and whole-word rules come into play. The index range 0
    // to 5 below must be kept in step with this length.
    const std::u16string alphabet = u"aAb _\n";
    const auto randomText = [&](int maxLength) {
        std::u16string text(std::uniform_int_distribution<int>(0, maxLength)(random), u' ');
        for (auto& unit : text)
            unit = alphabet[std::uniform_int_distribution<std::size_t>(0, 5)(random)];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::u16string text = randomText(24);
        const std::u16string find = randomText(3);
        const std::u16string replace = randomText(3);
        // Taking the round modulo 2 and 3 runs through all four combinations of the two options.
        const SearchOptions options{round % 2 == 0, round % 3 == 0};
        // The start can reach 26 while the text has at most 24 characters, so selections beyond
        // the end are compared too.
        const int selectionStart = std::uniform_int_distribution<int>(0, 26)(random);
        const int selectionLength = std::uniform_int_distribution<int>(0, 3)(random);
        EditorBuffer stepwise = bufferWith(text, selectionStart, selectionLength);
        int steps = 0;
        // The limit only stops a runaway loop. Each round uses up at least one of at most 24
        // original characters, so a correct run stays far below 100.
        while (steps < 100 && replaceNext(stepwise, find, replace, options))
            ++steps;
        EditorBuffer atOnce = bufferWith(text, selectionStart, selectionLength);
        std::vector<int> observed;
        const int count = replaceAll(atOnce, find, replace, options,
                                     [&](int position, int) { observed.push_back(position); });
        ASSERT_EQ(count, steps) << round;
        ASSERT_EQ(atOnce.text, stepwise.text) << round;
        ASSERT_EQ(atOnce.selectionStart, stepwise.selectionStart) << round;
        ASSERT_EQ(atOnce.selectionLength, stepwise.selectionLength) << round;
        // The observer must be called exactly once for each replacement.
        ASSERT_EQ(static_cast<int>(observed.size()), count) << round;
    }
}

TEST(ReplaceAll, messageGivesTheCountEvenWhenNothingWasReplaced) {
    EXPECT_EQ(replaceAllMessage(3), "3 replacements made.");
    EXPECT_EQ(replaceAllMessage(0), "0 replacements made.");
}

}  // namespace
}  // namespace tovin
