/*
 * Pins down the decisions around checking a Java source while it is being typed: whether a check
 * may run, which files are its siblings, whether an answer still counts, which line is held back,
 * and how a problem is underlined, counted and worded. The functions get plain values, and
 * TypedLine is told the time as a number of milliseconds, so no test waits or starts a compiler.
 * Many tests are tables whose rows carry a label that is printed when an expectation fails.
 */
#include "typing_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_hints.h"

namespace tovin {
namespace {

// The conditions in ready must pass first, with the text exactly at kMostCheckedCharacters. Each
// row then spoils one of them, so a refusal can be traced to that one change. A new condition
// needs a row here and, if its default forbids the check, a value in ready.
TEST(TypingCheck, runsOnlyOnAnEditableJavaSourceWithACheckerThatCanAnswer) {
    TypingCheckConditions ready;
    ready.checkerReady = true;
    ready.path = "/home/s/Hello.java";
    ready.textLength = kMostCheckedCharacters;
    ASSERT_TRUE(typingCheckMayRun(ready));

    struct Row {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(TypingCheckConditions&);
    };
    const Row rows[] = {
        {"switched off", [](TypingCheckConditions& c) { c.switchedOn = false; }},
        {"no checker yet", [](TypingCheckConditions& c) { c.checkerReady = false; }},
        {"loading", [](TypingCheckConditions& c) { c.loading = true; }},
        {"long lines", [](TypingCheckConditions& c) { c.longLines = true; }},
        {"debugging", [](TypingCheckConditions& c) { c.debugging = true; }},
        {"too long a text", [](TypingCheckConditions& c) { ++c.textLength; }},
        {"no file", [](TypingCheckConditions& c) { c.path.clear(); }},
        {"Untitled", [](TypingCheckConditions& c) { c.path = "Untitled"; }},
        {"a bare name", [](TypingCheckConditions& c) { c.path = "Hello.java"; }},
        {"not Java", [](TypingCheckConditions& c) { c.path = "/home/s/notes.txt"; }},
        {"only the suffix", [](TypingCheckConditions& c) { c.path = "/home/s/.java"; }},
        {"capital suffix", [](TypingCheckConditions& c) { c.path = "/home/s/Hello.JAVA"; }},
    };
    for (const Row& row : rows) {
        // A fresh copy for each row keeps one row's change from hiding whether the next row's
        // change is refused by itself.
        TypingCheckConditions conditions = ready;
        row.change(conditions);
        EXPECT_FALSE(typingCheckMayRun(conditions)) << row.what;
    }
}

TEST(TypingCheck, siblingsAreTheOtherJavaFilesOfTheFolder) {
    const struct {
        const char* other;
        bool sibling;
    } rows[] = {
        {"/p/Dog.java", true},      {"/p/Hello.java", false},  // the file itself
        {"/p/sub/Dog.java", false}, {"/q/Dog.java", false},   {"/p/notes.txt", false}, {"", false},
        {"Untitled", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(isSiblingSource("/p/Hello.java", row.other, PathFlavour::Posix), row.sibling)
            << row.other;
    // The same rule with backslashes and a drive letter; the flavour is passed in, so Windows
    // paths can be tested on any platform.
    EXPECT_TRUE(isSiblingSource("C:\\p\\Hello.java", "C:\\p\\Dog.java", PathFlavour::Windows));
}

TEST(TypingCheck, onlyTheAnswerToTheLastRequestForTheTextAsItIsIsWanted) {
    // Request 7, made when the text was at revision 40. An answer needs both numbers to match: id
    // 6 fails at revision 40, and id 7 fails once the text is at 41.
    const AskedCheck asked{7, 40};
    const struct {
        const char* what;
        std::optional<AskedCheck> asked;
        std::uint64_t answerId;
        std::uint64_t revisionNow;
        bool wanted;
    } rows[] = {
        {"the answer to the text as it is", asked, 7, 40, true},
        {"typed on since the request", asked, 7, 41, false},
        {"an older request's answer", asked, 6, 40, false},
        {"nothing asked (switched off meanwhile)", std::nullopt, 7, 40, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(answerIsCurrent(row.answerId, row.asked, row.revisionNow), row.wanted)
            << row.what;
}

TEST(TypingCheck, theLineTypedOnWaitsUntilTheCaretLeavesItOrTheGraceIsOver) {
    constexpr int kGrace = 2000;
    TypedLine typed;
    EXPECT_EQ(typed.sparedLine(0, kGrace), 0);
    EXPECT_EQ(typed.msUntilShown(0, kGrace), -1);

    typed.edited(5, 1000);
    EXPECT_EQ(typed.sparedLine(1000, kGrace), 5);
    EXPECT_EQ(typed.sparedLine(2999, kGrace), 5);
    // Typed at 1000 with a grace of 2000, the line is due at 3000, so 500 remain at 2500.
    EXPECT_EQ(typed.msUntilShown(2500, kGrace), 500);
    // The end of the grace is exclusive: 2999 still spares the line, 3000 does not.
    EXPECT_EQ(typed.sparedLine(3000, kGrace), 0) << "two seconds without typing";
    EXPECT_EQ(typed.msUntilShown(3000, kGrace), -1);

    // Typing on starts the grace again; moving along the same line keeps the line waiting.
    typed.edited(5, 3500);
    typed.caretOn(5);
    EXPECT_EQ(typed.sparedLine(4000, kGrace), 5);
    typed.caretOn(6);
    EXPECT_EQ(typed.sparedLine(4000, kGrace), 0) << "the caret left the line";
    typed.caretOn(5);
    EXPECT_EQ(typed.sparedLine(4000, kGrace), 0) << "coming back is not typing";

    // Enter takes the typing to the new line.
    typed.edited(6, 5000);
    EXPECT_EQ(typed.sparedLine(5100, kGrace), 6);
}

// Problem columns count from 1 and spans from 0, both with an exclusive end, so 5 to 9 becomes {4,
// 8}. A span is kept inside the line and at least one column wide where the line has any: columns
// 10 to 11 on a line of 9 fall back to its last character, {8, 9}. An empty line gives the empty
// span {0, 0}.
TEST(TypingCheck, anUnderlineCoversTheProblemsColumnsWithinItsLine) {
    const struct {
        const char* what;
        int column, endColumn, lineLength;
        ColumnSpan span;
    } rows[] = {
        {"a word", 5, 9, 20, {4, 8}},
        {"the first column", 1, 2, 20, {0, 1}},
        {"a missing ';' just past the end", 10, 11, 9, {8, 9}},
        {"far past the end", 40, 44, 9, {8, 9}},
        {"running past the end", 7, 30, 9, {6, 9}},
        {"no width given", 3, 0, 9, {2, 3}},
        {"a column before the first", 0, 0, 9, {0, 1}},
        {"an empty line", 1, 2, 0, {0, 0}},
    };
    for (const auto& row : rows) {
        SourceProblem problem;
        problem.line = 1;
        problem.column = row.column;
        problem.endColumn = row.endColumn;
        EXPECT_EQ(underlineColumns(problem, row.lineLength), row.span) << row.what;
    }
}

TEST(TypingCheck, theStatusCountsProblemsAndSaysNothingForNone) {
    EXPECT_EQ(problemCountText(0), "");
    EXPECT_EQ(problemCountText(1), "1 problem");
    EXPECT_EQ(problemCountText(2), "2 problems");
    EXPECT_EQ(problemCountText(100000), "100000 problems");
}

TEST(TypingCheck, aProblemsNoteIsTheCompilersMessageThenItsHint) {
    SourceProblem missing{3, 18, 19, true, "';' expected"};
    // The expected hint comes from compileHint itself, so rewording a hint does not break this
    // test.
    EXPECT_EQ(problemNote(missing), "';' expected\nHint: " + compileHint("';' expected", {}));

    // The details under the message pick the hint that names the variable.
    SourceProblem unknown{4, 9, 14, true, "cannot find symbol\n  symbol:   variable total"};
    // The first line of the message goes to compileHint as the message and the lines below it as
    // details, while the note keeps the whole text unchanged.
    const std::string note = problemNote(unknown);
    EXPECT_EQ(note, "cannot find symbol\n  symbol:   variable total\nHint: " +
                        compileHint("cannot find symbol", {"  symbol:   variable total"}));
    // The comparison above would also hold if compileHint ignored the details; this makes sure
    // that they reach the hint.
    EXPECT_NE(note.find("'total'"), std::string::npos) << note;

    SourceProblem warning{2, 1, 5, false, "[serial] serializable class Hello has no definition"};
    // The false flag puts "warning: " in front of the message, and no hint line follows here.
    EXPECT_EQ(problemNote(warning), "warning: [serial] serializable class Hello has no definition");
    SourceProblem noHint{2, 1, 5, true, "something javac says that has no hint"};
    EXPECT_EQ(problemNote(noHint), "something javac says that has no hint");
}

}  // namespace
}  // namespace tovin
