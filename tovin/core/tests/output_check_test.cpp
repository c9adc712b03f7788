/*
 * Checks how a program's printed output is judged against the expected output, from the comparison
 * of lines to the verdict shown for a run. A comparer is given the printed text first, is then fed
 * the expected text in pieces, and gives its result from finish. That result, together with how
 * the run ended, yields the verdict and whether the case passed. The remaining tests cover what
 * surrounds a run: progress and summary texts, finding the cases of a folder, splitting arguments
 * and building the launcher command.
 */
#include "output_check.h"

#include <gtest/gtest.h>

namespace tovin {
namespace {

using Lines = std::vector<int>;

// Each row is run whole, in two pieces at each possible cut, and byte by byte, and the outcome
// must be the same. A state the comparer fails to carry from one feed to the next shows up as a
// row that passes whole but fails at one cut.
TEST(OutputCheck, comparesLineByLineAndNamesWhiteSpaceAlone) {
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
        Lines differing;
        std::string note;
    };
    const Case cases[] = {
        {"identical", "Sum: 5\nDone\n", "Sum: 5\nDone\n", {}, ""},
        {"CR LF versus LF is no difference", "Sum: 5\r\nDone\r\n", "Sum: 5\nDone\n", {}, ""},
        {"one differing line", "Sum: 5\nDone\n", "Sum: 6\nDone\n", {1}, ""},
        {"a missing line", "a\nb\n", "a\nb\nc\n", {3}, ""},
        {"an extra line", "a\nb\nc\n", "a\nb\n", {3}, ""},
        {"a blank at a line's end", "a\nb\nSum: 5 \n", "a\nb\nSum: 5\n", {3},
         "line 3 has a blank at its end"},
        {"a blank missing at a line's end", "Sum: 5\n", "Sum: 5 \n", {1},
         "line 1 is missing a blank at its end"},
        {"other spacing", "Sum:  5\n", "Sum: 5\n", {1}, "line 1 has different spacing between words"},
        {"missing final line break", "a\nb", "a\nb\n", {2}, "missing line break at the end"},
        {"extra final line break", "a\nb\n", "a\nb", {2}, "extra line break at the end"},
        {"an extra empty line", "a\n\n", "a\n", {2}, "line 2 is an extra empty line"},
        {"white space and a real difference: no note", "a \nc\n", "a\nb\n", {1, 2}, ""},
        {"empty output", "", "Sum: 5\n", {1}, ""},
        {"both empty", "", "", {}, ""},
        {"a lone CR ends a line", "a\nb\n", "a\rb\r", {}, ""},
        {"CR LF after an empty line", "\n\nx\n", "\r\n\r\nx\r\n", {}, ""},
        {"an empty line missing", "a\n", "a\n  \n", {2}, "line 2 (an empty line) is missing"},
        {"a tab for a blank", "a\tb\n", "a b\n", {1}, "line 1 has different spacing between words"},
        {"blanks at the start", "  a\n", "a\n", {1}, "line 1 has different spacing between words"},
        {"a blank inside and at the end", "a b \n", "ab\n", {1},
         "line 1 has different spacing between words"},
        {"longer by more than blanks", "Sum: 5\n", "Sum: 55\n", {1}, ""},
        {"a prefix of the expected line", "Sum\n", "Sum: 5\n", {1}, ""},
        {"white space first, then a real difference", "a \nb\nc\n", "a\nb\nd\n", {1, 3}, ""},
        {"the first white space note is kept", "a \nb  c\n", "a\nb c\n", {1, 2},
         "line 1 has a blank at its end"},
    };
    const auto expectCase = [](const Case& c, const OutputComparison& result, const std::string& how) {
        EXPECT_EQ(result.matches, c.differing.empty()) << c.name << how;
        EXPECT_EQ(result.differingLines, c.differing) << c.name << how;
        // Lines count from 1, which leaves 0 free to mean that no line differs.
        EXPECT_EQ(result.firstDifference, c.differing.empty() ? 0 : c.differing.front())
            << c.name << how;
        EXPECT_EQ(result.whiteSpaceNote, c.note) << c.name << how;
    };
    for (const auto& c : cases) {
        expectCase(c, compareOutput(c.actual, c.expected), "");
        // The expected output read from a file comes in pieces cut anywhere: between the CR
        // and LF of a break, inside a blank run, just before or after a break.
        for (std::size_t cut = 0; cut <= c.expected.size(); ++cut) {
            ExpectedOutputComparer inTwo(c.actual);
            // At cut 0 the first piece is empty, and at the full size the second one is. An empty
            // feed must change nothing, least of all end a line.
            inTwo.feed(std::string_view(c.expected).substr(0, cut));
            inTwo.feed(std::string_view(c.expected).substr(cut));
            expectCase(c, inTwo.finish(), ", cut after byte " + std::to_string(cut));
        }
        ExpectedOutputComparer byteAtATime(c.actual);
        for (const char byte : c.expected)
            byteAtATime.feed(std::string_view(&byte, 1));
        // Here a CR and its LF always arrive in separate feeds, so the comparer must remember the
        // CR or it would count two line ends.
        expectCase(c, byteAtATime.finish(), ", a byte at a time");
    }
}

TEST(OutputCheck, differingLinesPastTheListedOnesAreCountedInTheVerdictButNotListed) {
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
        std::size_t listUpTo;
        Lines listed;
        int first;
        std::string note;
    };
    const Case cases[] = {
        {"expected lines past the list", "a\n", "a\nb\nc\nd\n", 2, {2}, 2, ""},
        {"the first difference past the list", "a\nb\nc\n", "a\nb\nx\n", 2, {}, 3, ""},
        {"empty lines missing past the list", "a\n", "a\n\n\n\n", 1, {}, 2,
         "line 2 (an empty line) is missing"},
        {"printed lines past the list", "a\nb\nc\n", "a\n", 2, {2}, 2, ""},
    };
    for (const auto& c : cases) {
        ExpectedOutputComparer comparer(c.actual, c.listUpTo);
        comparer.feed(c.expected);
        const OutputComparison result = comparer.finish();
        EXPECT_FALSE(result.matches) << c.name;
        EXPECT_EQ(result.differingLines, c.listed) << c.name;
        EXPECT_EQ(result.firstDifference, c.first) << c.name;
        EXPECT_EQ(result.whiteSpaceNote, c.note) << c.name;
    }
}

TEST(OutputCheck, aLongExpectedLineFedInPiecesIsComparedWithoutBeingKept) {
    // 64 MB of one line, in pieces of 64 KB, ending in the blanks and line the program printed.
    const std::string piece(64 * 1024, 'x');
    const std::string printed = std::string(64 * 1024 * 1024, 'x') + "\nend\n";
    ExpectedOutputComparer same(printed);
    ExpectedOutputComparer blankAtEnd(printed);
    // 1024 pieces of 64 KB add up to the 64 MB of the printed line, so neither comparer has seen a
    // line break when the loop ends.
    for (int i = 0; i < 1024; ++i) {
        same.feed(piece);
        blankAtEnd.feed(piece);
    }
    same.feed("\nend\n");
    // Three blanks follow the long line, yet the note speaks of "a blank": a run of blanks at the
    // end is reported as one.
    blankAtEnd.feed("   \nend\n");
    EXPECT_TRUE(same.finish().matches);
    const OutputComparison blank = blankAtEnd.finish();
    EXPECT_EQ(blank.differingLines, Lines{1});
    EXPECT_EQ(blank.whiteSpaceNote, "line 1 is missing a blank at its end");
}

// A comparison that matches does not rescue a run that ended badly: the rows for a timeout, capped
// output and exit code 3 all carry one and still fail.
TEST(OutputCheck, theVerdictPutsHowTheRunEndedBeforeTheComparison) {
    CheckedRunResult clean;
    clean.started = true;
    const auto matching = compareOutput("x\n", "x\n");
    const auto differing = compareOutput("x\ny\n", "x\nz\n");
    // Built from the default rather than from clean, because started must stay unset here.
    CheckedRunResult notStarted;
    notStarted.startError = "No such file";
    CheckedRunResult timedOut = clean;
    timedOut.timedOut = true;
    CheckedRunResult capped = clean;
    capped.outputCapped = true;
    // Exit code 1 comes with a Java exception text in errors, which gives the exception verdict.
    // The run below, with code 3 and no such text, is reported by its number instead.
    CheckedRunResult threw = clean;
    threw.exitCode = 1;
    threw.errors = "Exception in thread \"main\" java.util.NoSuchElementException\n";
    CheckedRunResult exited = clean;
    exited.exitCode = 3;
    // Cancel kills the program, so it has no exit code of its own.
    CheckedRunResult cancelled = clean;
    cancelled.cancelled = true;
    cancelled.exitCode = -1;
    // Cancel has to be looked at before started, or this run would be reported as one that could
    // not be started.
    CheckedRunResult cancelledBeforeStart;
    cancelledBeforeStart.cancelled = true;
    struct Case {
        CheckedRunResult run;
        std::optional<OutputComparison> comparison;
        std::string verdict;
        bool passed;
    };
    // A clean run without a comparison is "Program finished" and does not pass, since nothing was
    // shown to match.
    const Case cases[] = {
        {clean, matching, "Output matches", true},
        {clean, differing, "Output differs at line 2", false},
        {clean, std::nullopt, "Program finished", false},
        {notStarted, matching, "Program could not be started: No such file", false},
        {timedOut, matching, "Program did not finish in 10 s", false},
        {capped, matching, "Program printed more than 4 MB and was stopped", false},
        {threw, differing, "Program ended with an exception", false},
        {exited, matching, "Program ended with exit code 3", false},
        {cancelled, matching, "Stopped by Cancel", false},
        {cancelledBeforeStart, std::nullopt, "Stopped by Cancel", false},
    };
    for (const auto& c : cases) {
        // The limits are passed in seconds and bytes, and the text is built from them: 4 * 1024 *
        // 1024 reads as "4 MB".
        EXPECT_EQ(checkVerdict(c.run, c.comparison, 10, 4 * 1024 * 1024), c.verdict);
        EXPECT_EQ(checkPassed(c.run, c.comparison), c.passed) << c.verdict;
    }
}

// A single case gets the plain progress text without number or file name. After a cancel the
// passes are counted against the cases that ran, so 2 of 3 pass even though 500 were planned.
TEST(OutputCheck, progressAndSummaryCountTheCases) {
    const struct {
        int caseNumber, caseCount;
        const char* progress;
    } running[] = {
        {1, 1, "Running the program"},
        {1, 500, "Running case 1 of 500 (Sum-1.in)"},
        {500, 500, "Running case 500 of 500 (Sum-1.in)"},
    };
    for (const auto& c : running)
        EXPECT_EQ(checkProgressText(c.caseNumber, c.caseCount, "Sum-1.in"), c.progress);
    const struct {
        int passed, ran, count;
        bool cancelled;
        const char* summary;
    } summaries[] = {
        {2, 3, 3, false, "2 of 3 cases pass"},
        {2, 3, 500, true, "Stopped after 3 of 500 cases: 2 of 3 pass"},
        {0, 1, 500, true, "Stopped after 1 of 500 cases: 0 of 1 pass"},
    };
    for (const auto& c : summaries)
        EXPECT_EQ(checkSummary(c.passed, c.ran, c.count, c.cancelled), c.summary);
}

// Cases are ordered by number, so Sum-2 comes before Sum-10, which plain text order would reverse.
// Sum-x has no number and Summary is another name, so neither belongs to Sum.
TEST(OutputCheck, findsTheCasesOfAFolderByName) {
    const std::vector<std::string> names = {
        "Sum.in",   "Sum.out",   "Sum-2.in", "Sum-2.out", "Sum-10.in", "Sum-10.out",
        "Sum-3.in",  // no .out: not a case
        "Summary.in", "Summary.out", "Sum-x.in", "Sum-x.out", "Sum.java"};
    const std::vector<CheckCase> expected = {
        {"/w/Sum.in", "/w/Sum.out"}, {"/w/Sum-2.in", "/w/Sum-2.out"},
        {"/w/Sum-10.in", "/w/Sum-10.out"}};
    // Choosing a numbered case finds the same list as choosing Sum.in, even for Sum-3.in, which is
    // no case itself.
    for (const char* chosen : {"/w/Sum.in", "/w/Sum-2.in", "/w/Sum-3.in"}) {
        const auto cases = casesBeside(chosen, names, PathFlavour::Posix);
        ASSERT_EQ(cases.size(), expected.size()) << chosen;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(cases[i].input, expected[i].input) << chosen;
            EXPECT_EQ(cases[i].expected, expected[i].expected) << chosen;
        }
    }
    EXPECT_TRUE(casesBeside("/w/input.txt", names, PathFlavour::Posix).empty());
    EXPECT_EQ(casesBeside("/w/Summary.in", names, PathFlavour::Posix).size(), 1u);
}

TEST(OutputCheck, argumentsAreSplitByTheBatchWordsAndReachTheLauncherLast) {
    std::string reason;
    // Quotes group words but do not end them: x"y z" becomes the one word "xy z". Runs of blanks
    // part words without adding empty ones.
    const auto words = splitProgramArguments(R"(3  "two words" x"y z")", reason);
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (std::vector<std::string>{"3", "two words", "xy z"}));
    EXPECT_FALSE(splitProgramArguments("a > b", reason));
    EXPECT_FALSE(reason.empty());
    // A quote left open is refused rather than closed at the end of the text.
    EXPECT_FALSE(splitProgramArguments("\"open", reason));
    // Empty text is a valid split, so callers must test the optional and not whether there are
    // words.
    ASSERT_TRUE(splitProgramArguments("", reason));

    ToolchainState state{"/w/Sum.java", "/jdk/", "/opt/tovin", false, false, PathFlavour::Posix};
    const auto command = checkRunCommand(state, {"a", "b c"});
    ASSERT_TRUE(command.ok());
    EXPECT_EQ(command->program, "/jdk/bin/java");
    // The program's own arguments follow the class name, because the launcher reads what stands
    // before it as its own options. "b c" stays one entry, so its blank needs no quoting.
    EXPECT_EQ(command->arguments, (std::vector<std::string>{
                                      "-classpath", "/jdk/lib/classes.zip:/opt/tovin:/w/:.:",
                                      "Sum", "a", "b c"}));
    EXPECT_FALSE(command->errorTarget);
    // The class name would be -Sum, which the launcher would take for an option, so no command is
    // made.
    state.javaFileName = "/w/-Sum.java";
    EXPECT_FALSE(checkRunCommand(state, {}).ok());
}

}  // namespace
}  // namespace tovin
