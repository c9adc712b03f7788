/*
 * Checks the rules behind the shell pane as plain functions, without opening a window: the colours
 * of transcript lines, what a completion inserts and lists, and what is spoken after an input.
 * Transcript lines carry a kind, and both the colour and the spoken text depend on it. Completion
 * runs in two steps, where planCompletion makes the list and chosenCompletionText turns a listed
 * entry back into the text to insert.
 */
#include "shell_pane_rules.h"

#include <gtest/gtest.h>

namespace tovin::shell {
namespace {

using Kind = TranscriptLine::Kind;

// The colour is worked out from the palette given, so each kind is tried on each background and
// must reach a contrast ratio of 4.5.
TEST(TranscriptColour, everyKindIsReadableOnLightDarkAndHighContrastBackgrounds) {
    const struct {
        Rgb background;
        Rgb text;
    } palettes[] = {{{255, 255, 255}, {0, 0, 0}},
                    {{30, 30, 30}, {230, 230, 230}},
                    {{0, 0, 0}, {255, 255, 255}},
                    {{239, 239, 239}, {20, 20, 20}}};
    // Listed by hand: a kind added to the enum is not covered until it is added here too.
    const Kind kinds[] = {Kind::Input,   Kind::Result, Kind::Output, Kind::ErrorOutput,
                          Kind::Problem, Kind::Detail, Kind::Hint,   Kind::Note};
    for (const auto& palette : palettes)
        for (const Kind kind : kinds)
            EXPECT_GE(contrastRatio(transcriptColour(kind, palette.background, palette.text),
                                    palette.background),
                      4.5)
                << int(kind) << " on " << palette.background.red;
}

// Error output shares its colour with compile problems, while results, output and errors must be
// told apart on a light and on a dark background.
TEST(TranscriptColour, outputAndErrorsAndResultsDifferFromEachOther) {
    const Rgb white{255, 255, 255};
    const Rgb black{0, 0, 0};
    for (const Rgb background : {white, Rgb{30, 30, 30}}) {
        const Rgb text = background == white ? black : Rgb{230, 230, 230};
        const Rgb out = transcriptColour(Kind::Output, background, text);
        const Rgb err = transcriptColour(Kind::ErrorOutput, background, text);
        const Rgb result = transcriptColour(Kind::Result, background, text);
        EXPECT_NE(out, err);
        EXPECT_NE(out, result);
        EXPECT_NE(err, result);
        EXPECT_EQ(err, transcriptColour(Kind::Problem, background, text));
        EXPECT_GT(out.green, out.red) << "System.out green";
        EXPECT_GT(err.red, err.green) << "System.err red";
    }
}

// The insert is the longest start the choices share, so substring( and subSequence( turn "su" into
// "sub", as the next letters differ in case. The list has one entry for each signature, with the
// return type and class cut off, or the choice's own text if it has no signature. A single choice
// is inserted whole and leaves the list empty.
TEST(PlanCompletion, oneIsPutInWholeSeveralTheirCommonStartAndAListWithParameterNames) {
    const std::vector<CompletionChoice> substrings = {
        {"substring(",
         {"String String.substring(int beginIndex)",
          "String String.substring(int beginIndex, int endIndex)"}},
        {"subSequence(", {"CharSequence String.subSequence(int beginIndex, int endIndex)"}}};
    const struct {
        std::string typed;
        std::vector<CompletionChoice> choices;
        CompletionPlan plan;
    } cases[] = {
        {"len", {{"length()", {}}}, {"length()", {}}},
        {"x", {}, {"x", {}}},
        {"su",
         substrings,
         {"sub",
          {"substring(int beginIndex)", "substring(int beginIndex, int endIndex)",
           "subSequence(int beginIndex, int endIndex)"}}},
        // Nothing in common beyond what is typed: the list only.
        {"", {{"x", {}}, {"y", {}}}, {"", {"x", "y"}}},
        {"to",
         {{"toString()", {}}, {"toUpperCase(", {"String String.toUpperCase()"}}},
         {"to", {"toString()", "toUpperCase()"}}},
        // A signature that does not name the method is listed as it is.
        {"f", {{"foo(", {"odd"}}, {"far", {}}}, {"f", {"odd", "far"}}},
        // A choice that does not extend what is typed changes nothing typed.
        {"abc", {{"xyz", {}}}, {"abc", {}}},
    };
    for (const auto& c : cases) {
        const CompletionPlan plan = planCompletion(c.typed, c.choices);
        EXPECT_EQ(plan.insert, c.plan.insert) << c.typed;
        EXPECT_EQ(plan.list, c.plan.list) << c.typed;
    }
}

// The parts are joined by a full stop and a blank. Input and Detail lines are left out, and an
// empty Note adds neither text nor a separator.
TEST(SpokenResult, saysResultsOutputAndHintsButNotTheEchoOrTheCaretRow) {
    const struct {
        std::vector<TranscriptLine> lines;
        std::string said;
    } cases[] = {
        {{{Kind::Input, "x * 1.5", {}}, {Kind::Result, "$2 ==> 4.5 (double)", {}}},
         "$2 ==> 4.5 (double)"},
        {{{Kind::Input, "int y = ;", {}},
          {Kind::Problem, "illegal start of expression", {}},
          {Kind::Detail, "int y = ;", {}},
          {Kind::Detail, "        ^", {}},
          {Kind::Hint, "A value is missing here.", {}}},
         "illegal start of expression. A value is missing here."},
        {{{Kind::Output, "hi", {}}, {Kind::ErrorOutput, "oops", {}}, {Kind::Note, "", {}}},
         "hi. oops"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spokenResult(c.lines), c.said);
}

}  // namespace
// Takes entries in the form planCompletion lists them. Text after the opening bracket is dropped
// only if there are parameters, so length() keeps its closing bracket, and a name without brackets
// stays as it is.
TEST(ShellPaneRules, aListedChoicePutsInAMethodsNameAndBracketButNotItsParameters) {
    const struct {
        const char* listed;
        const char* put;
    } cases[] = {
        {"substring(int beginIndex, int endIndex)", "substring("},
        {"length()", "length()"},
        {"toUpperCase(Locale locale)", "toUpperCase("},
        {"CASE_INSENSITIVE_ORDER", "CASE_INSENSITIVE_ORDER"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chosenCompletionText(c.listed), c.put) << c.listed;
}

}  // namespace tovin::shell
