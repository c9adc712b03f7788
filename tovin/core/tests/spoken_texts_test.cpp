/*
 * Checks the sentences that turn editor marks, caret positions, compiler results, debugger stops
 * and program output into speech. Each test passes plain values to a function and compares the
 * full sentence, so a changed comma or word order fails. A table of cases shares one loop where a
 * function has several branches. The second half checks the order in which F6 moves between
 * regions and the factor by which texts grow with the desktop font. No state passes from one test
 * to another.
 */
#include "spoken_texts.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

// The path and line number at the front of a compiler message are dropped, since the sentence
// already starts with the line. Of a message with several lines the first is said. The marks are
// joined by "and" in a fixed order: problem, breakpoint, stop, failed test. A message without the
// compiler's form is said whole as an error.
TEST(SpokenTexts, aGutterLineSaysItsMarksInOrder) {
    const struct {
        LineMarks marks;
        const char* said;
    } cases[] = {
        {{7, "/tmp/p/Dog.java:7: error: ';' expected", false, false, false, "", false, ""},
         "line 7: error, ';' expected"},
        {{7, "", false, true, false, "", false, ""}, "line 7: breakpoint"},
        {{3, "", false, false, false, "", false, ""}, "line 3"},
        {{9, ".../A.java:9: warning: [rawtypes] found raw type\n.../A.java:9: error: x", true, true,
          true, "", false, ""},
         "line 9: warning, [rawtypes] found raw type and breakpoint and stopped here"},
        {{2, "not a compiler message", false, false, true, "", false, ""},
         "line 2: error, not a compiler message and stopped here"},
        {{12, "", false, true, false, "", false, "test testAdd failed"},
         "line 12: breakpoint and test testAdd failed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spokenLineMarks(c.marks), c.said);
}

// The line's text is passed on with its leading spaces, and a line of spaces alone is said as
// "blank". The marks use the same wording as the gutter's but follow "marked with". Column 40 is
// said as given although the text has three characters.
TEST(SpokenTexts, theCaretSaysLineColumnTextAndMarks) {
    EXPECT_EQ(spokenCaret(7, 3, "    int x = 5", {7, "", false, false, false, "", false, ""}),
              "line 7, column 3:     int x = 5");
    EXPECT_EQ(spokenCaret(1, 1, "   ", {1, "", false, false, false, "", false, ""}),
              "line 1, column 1: blank");
    EXPECT_EQ(
        spokenCaret(8, 40, "x()",
                    {8, ".../H.java:8: error: ';' expected", false, true, false, "", false, ""}),
        "line 8, column 40: x(), marked with error, ';' expected and breakpoint");
}

// The problem found while typing has its own field beside the compiler's message, and it is said
// with the words "found while typing" in front. Its second line, "more detail", is not spoken.
TEST(SpokenTexts, aProblemFoundWhileTypingIsSaidWithTheLinesOtherMarks) {
    LineMarks marks{4, "", false, true, false, "';' expected\n  more detail", false, ""};
    EXPECT_EQ(spokenLineMarks(marks),
              "line 4: found while typing, error, ';' expected and breakpoint");
    // The same marks are changed in place: the flag swaps "error" for "warning", and without the
    // breakpoint the "and" disappears too.
    marks.problemIsWarning = true;
    marks.breakpoint = false;
    // A line that ends in ";" is not followed by another sign.
    EXPECT_EQ(spokenCaret(4, 1, "in.nextInt();", marks),
              "line 4, column 1: in.nextInt();, marked with found while typing, warning, ';' "
              "expected");
}

// The column is the caret's position counted from 1, with a tab as one character: a tab and two
// spaces put it at column 4. Blanks after the caret are allowed. A second caret or any other
// character gives no value, so that ordinary source lines are not mistaken for a caret row.
TEST(SpokenTexts, javacsCaretRowIsSaidAsTheColumnItPointsAt) {
    const struct {
        const char* row;
        std::optional<std::string> said;
    } cases[] = {
        {"                                ^", "pointing at column 33"},
        {"^", "pointing at column 1"},
        {"\t  ^  ", "pointing at column 4"},
        {"        System.out.println(1)", std::nullopt},
        {"  ^ ^", std::nullopt},
        {"x ^", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spokenCaretRow(c.row), c.said) << c.row;
}

// The flag tells whether the line has a breakpoint after the change.
TEST(SpokenTexts, aBreakpointSaysItsLineWhenSetAndWhenRemoved) {
    EXPECT_EQ(spokenBreakpoint(7, true), "breakpoint on line 7");
    EXPECT_EQ(spokenBreakpoint(12, false), "breakpoint removed from line 12");
}

// A count of 1 takes the singular, and at 0 the line argument is not spoken.
TEST(SpokenTexts, theTypingChecksCountNamesItsFirstLine) {
    EXPECT_EQ(spokenProblemCount(2, 4), "2 problems, first on line 4");
    EXPECT_EQ(spokenProblemCount(1, 12), "1 problem, first on line 12");
    EXPECT_EQ(spokenProblemCount(0, 0), "no problems");
}

// An empty type or value is left out together with its comma, so no pause is heard for a missing
// part. A line of 0 means that the step has no line to name.
TEST(SpokenTexts, aVariableRowAndTheLookBackStep) {
    EXPECT_EQ(spokenVariable("total", "int", "85", true), "total, int, 85, changed");
    EXPECT_EQ(spokenVariable("args", "String[]", "", false), "args, String[]");
    EXPECT_EQ(spokenVariable("[0]", "", "3", false), "[0], 3");
    EXPECT_EQ(spokenStep(3, 12, 7), "step 3 of 12, line 7");
    EXPECT_EQ(spokenStep(1, 1, 0), "step 1 of 1");
    EXPECT_EQ(spokenOutputLine(3, true, "Total: 84"), "line 3, differs: Total: 84");
    EXPECT_EQ(spokenOutputLine(4, false, "Bye"), "line 4: Bye");
}

// The items are the raw rows of the message list, in which source lines, caret rows and the
// closing count also occur. The place comes from the first error and is cut to the file name, for
// slashes and backslashes alike. In C:\work\Hi.java:12 the drive's colon must not be taken for the
// one before the line number. Warnings are counted apart and get no place.
TEST(SpokenTexts, aCompileSaysHowManyErrorsAndWhereTheFirstIs) {
    const struct {
        std::vector<std::string> items;
        const char* said;
    } cases[] = {
        {{}, "compilation finished: no errors"},
        {{".../Dog.java:7: error: ';' expected", "        bark()", "              ^",
          ".../Main.java:3: error: cannot find symbol", "2 errors"},
         "compilation finished: 2 errors, first on line 7 of Dog.java"},
        {{"C:\\work\\Hi.java:12: error: x", "1 error"},
         "compilation finished: 1 error, first on line 12 of Hi.java"},
        {{".../A.java:4: warning: [rawtypes] found raw type", "1 warning"},
         "compilation finished: no errors, 1 warning"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spokenCompileResult(c.items), c.said);
}

// The changed variables are said in the order given, and an empty list is stated in words, not
// passed over in silence.
TEST(SpokenTexts, aStopSaysItsLineAndWhatChanged) {
    EXPECT_EQ(spokenStop("Loop.java", 10, {{"sum", "3"}, {"i", "1"}}),
              "stopped at line 10 of Loop.java; changed: sum 3, i 1");
    EXPECT_EQ(spokenStop("Loop.java", 9, {}), "stopped at line 9 of Loop.java; nothing changed");
}

// Lines are trimmed and blank ones skipped, for \r\n as well as \n. A line that already ends in a
// sentence mark is followed by a space, another by a full stop: "3" and "4" become "3. 4". With a
// limit of 20, the tail of the flood would begin with nine x's from the middle of a line, and
// those are dropped.
TEST(SpokenTexts, newOutputIsSaidAsLinesAndAFloodOnlyByItsEnd) {
    const struct {
        std::string output;
        std::size_t most;
        const char* said;
    } cases[] = {
        {"Your name? ", 200, "Your name?"},
        {"Hello, Ann!\r\n\r\nBye\n", 200, "Hello, Ann! Bye"},
        {"3\n4\n", 200, "3. 4"},
        {"\n  \n", 200, ""},
        // A flood: only its last lines, from a line's start.
        {std::string(5000, 'x') + "\nlast line\n", 20, "last line"},
        // One long line: its last characters.
        {std::string(100, 'y'), 10, "yyyyyyyyyy"},
    };
    // The output is cut to 30 characters in a failure message, since one case is over 5000 long.
    for (const auto& c : cases)
        EXPECT_EQ(spokenOutput(c.output, c.most), c.said) << c.output.substr(0, 30);
}

}  // namespace
}  // namespace tovin

#include "font_size.h"
#include "regions.h"

namespace tovin {
namespace {

// The order is Editor, Messages, Console, DebugPane, ClassList and back to Editor, or the reverse.
// The editor is not listed in the shown sets, yet it can be reached in every case, so with nothing
// else shown F6 stays there. The starting region may itself be hidden, as its position in the
// order is enough to find the next.
TEST(Regions, f6GoesRoundTheRegionsShownAndSkipsTheHiddenOnes) {
    using R = Region;
    const std::set<R> all{R::Messages, R::Console, R::DebugPane, R::ClassList};
    const struct {
        R from;
        std::set<R> shown;
        bool forward;
        R to;
    } cases[] = {
        {R::Editor, all, true, R::Messages},
        {R::Messages, all, true, R::Console},
        {R::ClassList, all, true, R::Editor},
        {R::Editor, all, false, R::ClassList},
        {R::Messages, {R::Messages}, true, R::Editor},
        {R::Messages, {R::Messages, R::DebugPane}, true, R::DebugPane},
        {R::DebugPane, {R::Messages, R::DebugPane}, false, R::Messages},
        // The console closed while it had the focus: on to the next one shown.
        {R::Console, {R::Messages, R::ClassList}, true, R::ClassList},
        {R::Editor, {}, true, R::Editor},
    };
    // The regions are cast to int so that a failure prints their numbers.
    for (const auto& c : cases)
        EXPECT_EQ(nextRegion(c.from, c.shown, c.forward), c.to)
            << int(c.from) << (c.forward ? " forward" : " back");
}

// The factor is the font size divided by 10 and never below 1: size 15 gives 1.5, while 9 gives
// 1.0 and not 0.9.
TEST(DesktopText, textsGrowWithADesktopFontAboveTheUsualSizeOnly) {
    EXPECT_DOUBLE_EQ(desktopTextFactor(9), 1.0);
    EXPECT_DOUBLE_EQ(desktopTextFactor(10), 1.0);
    EXPECT_DOUBLE_EQ(desktopTextFactor(15), 1.5);
    EXPECT_DOUBLE_EQ(desktopTextFactor(20), 2.0);
}

}  // namespace
}  // namespace tovin
