// The engine's rules, each row an input with the output it must give (indent 4, spaces).
#include <gtest/gtest.h>

#include <string>

#include "content_check.hpp"
#include "test_support.hpp"

namespace strell::testing {
namespace {

// Runs small sources through the engine and compares the whole output, byte for byte, with a
// hand-laid expectation. Rows of EngineCase go through the single test body of EngineRules in
// three suites: statements inside a method, comments, and odd or cut-off input. LiteralLimit does
// the same for literals that stop the run. The separate tests build long or deeply nested input,
// compare two runs, or use a source that fails. Expected lines come from at, which puts the given
// number of blanks before a text, and crlf_lines, which ends lines with CR LF as the engine does.
struct EngineCase {
    const char* name;
    std::string input;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
// messages; without it the struct would appear as a dump of its bytes.
void PrintTo(const EngineCase& c, std::ostream* os) {
    *os << c.name;
}

/// body placed inside a method of a class, so that its lines start at level 2.
std::string in_method(std::string_view body) {
    // The body must end with its own line break, or the method's closing brace would join its last
    // line.
    return "class A {\nvoid m() {\n" + std::string(body) + "}\n}\n";
}

/// The expected output of in_method: the given lines between the class and method lines.
std::string method_lines(std::initializer_list<std::string_view> lines) {
    // The lines bring their own blanks: text directly in the method stands at 8, two levels of 4.
    // A line written in two indented pieces is given as two at calls joined with +.
    return crlf_lines({"class A {", "    void m() {"}) + crlf_lines(lines) +
           crlf_lines({"    }", "}"});
}

class EngineRules : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineRules, reindentsAsExpectedAndKeepsTheContent) {
    const EngineCase& c = GetParam();
    const EngineRun run = reindent_text(c.input);
    // Input that simply runs out ends with end_mark as well, not just input that holds byte 26.
    EXPECT_EQ(run.result.end, EngineEnd::end_mark);
    EXPECT_EQ(run.output, c.expected);
    // Guards the table itself: a row whose expected text loses or adds a character fails here even
    // if the engine agrees with it. Stars are left out of the comparison because the engine may
    // put one before a comment line.
    EXPECT_TRUE(same_content(c.input, run.output));
    EXPECT_EQ(run.console, "");
}

// In forIfElseNesting the for puts the if at 12 and the if puts foo at 16. The semicolon drops
// both levels, but the else takes back the state its if began with and stands at 12, with bar at
// 16; the next semicolon brings u to 8. In elseAfterLineCommentIsRecognised the note between them
// stands at 8, while the else still returns to 12. Row names become test names, so they must be
// unique within a suite and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    InsideAMethod, EngineRules,
    ::testing::Values(
        EngineCase{"ifElseWithoutBraces", in_method("if (a)\nfoo();\nelse\nbar();\nbaz();\n"),
                   method_lines({at(8, "if (a)"), at(12, "foo();"), at(8, "else"), at(12, "bar();"),
                                 at(8, "baz();")})},
        EngineCase{"closingBraceEndsItsLineBeforeElse",
                   in_method("if (a) {\nx = 1;\n} else {\nx = 2;\n}\n"),
                   method_lines({at(8, "if (a) {"), at(12, "x = 1;"), at(8, "} "), at(8, "else {"),
                                 at(12, "x = 2;"), at(8, "}")})},
        EngineCase{"twoStatementsOnOneLine", in_method("y = 1; z = 2;\n"),
                   method_lines({at(8, "y = 1; "), at(8, "z = 2;")})},
        EngineCase{
            "elseIfChainOnOneLine", in_method("if (a) x(); else if (b) y(); else z();\n"),
            method_lines({at(8, "if (a) x(); "), at(8, "else if (b) y(); "), at(8, "else z();")})},
        EngineCase{
            "switchLabels",
            in_method("switch (x) {\ncase 1:\nx = 2;\nbreak;\ndefault: x = 3;\n}\n"),
            method_lines({at(8, "switch (x) {"), at(8, "case 1:"), at(12, "x = 2;"),
                          at(12, "break;"), at(8, "default: "), at(12, "x = 3;"), at(8, "}")})},
        EngineCase{"semicolonRightAfterLabel", in_method("switch (x) {\ndefault:;\n}\n"),
                   method_lines({at(8, "switch (x) {"), at(8, "default:;"), at(8, "}")})},
        EngineCase{"otherLabelsStandInColumnZero", in_method("outer:\nlabel: x = 1;\n"),
                   method_lines({"outer:", "label: ", at(8, "x = 1;")})},
        EngineCase{"ternaryAndScopeColonsAreCopied", in_method("x = a ? b : c;\nstd::cout << a;\n"),
                   method_lines({at(8, "x = a ? b : c;"), at(8, "std::cout << a;")})},
        EngineCase{"conditionOverTwoLines", in_method("if (a &&\nb)\nfoo();\n"),
                   method_lines({at(8, "if (a &&"), at(12, "b)"), at(12, "foo();")})},
        EngineCase{
            "continuedLineButNotAfterComma", in_method("x = alpha +\nbeta;\nq = f(a,\nb);\n"),
            method_lines({at(8, "x = alpha +"), at(12, "beta;"), at(8, "q = f(a,"), at(8, "b);")})},
        EngineCase{"initialiserList", in_method("int[] a = {1, 2};\n"),
                   method_lines({at(8, "int[] a = {"), at(12, "1, 2") + at(8, "};")})},
        EngineCase{"classicForHeader", in_method("for (i = 0; i < n; i++)\nx++;\n"),
                   method_lines({at(8, "for (i = 0; i < n; i++)"), at(12, "x++;")})},
        EngineCase{"enhancedForHeaderEndsAtItsParenthesis",
                   in_method("for (String s : list)\nf(s);\ng();\n"),
                   method_lines({at(8, "for (String s : list)"), at(12, "f(s);"), at(8, "g();")})},
        EngineCase{"enhancedForWithCallInHeaderAndBlock",
                   in_method("for (Entry e : map.entrySet()) {\nuse(e);\n}\ndone();\n"),
                   method_lines({at(8, "for (Entry e : map.entrySet()) {"), at(12, "use(e);"),
                                 at(8, "}"), at(8, "done();")})},
        EngineCase{"forIfElseNesting", in_method("for (;;)\nif (a)\nfoo();\nelse\nbar();\nu();\n"),
                   method_lines({at(8, "for (;;)"), at(12, "if (a)"), at(16, "foo();"),
                                 at(12, "else"), at(16, "bar();"), at(8, "u();")})},
        EngineCase{"braceOnItsOwnLineUnderIf", in_method("if (a)\n{\np();\n}\n"),
                   method_lines({at(8, "if (a)"), at(8, "{"), at(12, "p();"), at(8, "}")})},
        EngineCase{"elseBelongsToTheInnerIf",
                   in_method("if (a)\nif (b) {\nx();\n}\nelse\ny();\nz();\n"),
                   method_lines({at(8, "if (a)"), at(12, "if (b) {"), at(16, "x();"), at(12, "}"),
                                 at(12, "else"), at(16, "y();"), at(8, "z();")})},
        EngineCase{"blockUnderForKeepsTheIndentUntilItsBrace",
                   in_method("for (;;)\nwhile (c) {\nw();\n}\nv();\n"),
                   method_lines({at(8, "for (;;)"), at(12, "while (c) {"), at(16, "w();"),
                                 at(12, "}"), at(8, "v();")})},
        EngineCase{
            "doWhileWithBraces", in_method("do {\nx++;\n} while (x < 3);\n"),
            method_lines({at(8, "do {"), at(12, "x++;"), at(8, "} "), at(8, "while (x < 3);")})},
        EngineCase{"doWhileWithoutBraces", in_method("do\nx++;\nwhile (x < 3);\n"),
                   method_lines({at(8, "do"), at(12, "x++;"), at(8, "while (x < 3);")})},
        EngineCase{"preprocessorLineInColumnZero", in_method("    #define X 1\n"),
                   method_lines({"#define X 1"})},
        EngineCase{"lineOfBlanksAndTabsBecomesEmpty", in_method(" \t  \t\n"), method_lines({""})},
        EngineCase{"elseWithLineCommentGetsNoStatementIndent",
                   in_method("if (a)\nfoo();\nelse // other\nbar();\n"),
                   method_lines({at(8, "if (a)"), at(12, "foo();"), at(8, "else // other"),
                                 at(8, "bar();")})},
        EngineCase{"blanksAfterBlockCommentLeaveAnEmptyLine",
                   in_method("x = 1; /* c */  \ny = 2;\n"),
                   method_lines({at(8, "x = 1;") + at(8, "/* c */"), "", at(8, "y = 2;")})},
        EngineCase{"elseAfterLineCommentIsRecognised",
                   in_method("for (;;)\nif (a)\nfoo();\n// note\nelse\nbar();\n"),
                   method_lines({at(8, "for (;;)"), at(12, "if (a)"), at(16, "foo();"),
                                 at(8, "// note"), at(12, "else"), at(16, "bar();")})},
        EngineCase{"literalAtLineEndContinuesTheLine",
                   in_method("s = \"a\" +\n\"b\";\nt = 'c'\n+ d;\n"),
                   method_lines({at(8, "s = \"a\" +"), at(12, "\"b\";"), at(8, "t = 'c'"),
                                 at(12, "+ d;")})},
        EngineCase{"escapedQuoteStaysInTheLiteral", in_method("s = \"a\\\";b\";\n"),
                   method_lines({at(8, "s = \"a\\\";b\";")})},
        // The header's own line break marks the body as continued as well.
        EngineCase{"forHeaderOverTwoLinesKeepsItsLayout",
                   in_method("for (i = 0;\n     i < n; i++)\nx++;\ny++;\n"),
                   method_lines({at(8, "for (i = 0;"), "     i < n; i++)", at(16, "x++;"),
                                 at(8, "y++;")})}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Comments, EngineRules,
    ::testing::Values(
        EngineCase{
            "blockCommentOnLinesOfItsOwn", "class A {\n /* first\n     * second\n     */\n}\n",
            crlf_lines({"class A {", at(4, "/* first"), at(5, "* second"), at(5, "*/"), "}"})},
        EngineCase{"innerLineWithoutStarGetsOne", "class A {\n/* a\n  text\n*/\n}\n",
                   crlf_lines({"class A {", at(4, "/* a"), at(4, " *   text"), at(5, "*/"), "}"})},
        EngineCase{"starInFirstColumnIsKept", "class A {\n/* a\n* note */\n}\n",
                   crlf_lines({"class A {", at(4, "/* a"), at(5, "* note */"), "}"})},
        EngineCase{"blockCommentAfterStatement", "class A {\nreturn 0; /* done */\n}\n",
                   crlf_lines({"class A {", at(4, "return 0;") + at(4, "/* done */"), "}"})},
        EngineCase{"lineCommentAfterStatement", "class A {\nx = y; // why\n}\n",
                   crlf_lines({"class A {", at(4, "x = y; // why"), "}"})},
        EngineCase{
            "divisionAndCommentInsideAnExpression",
            "class A {\na = b / c;\na = b /*c*/ + d;\nx = 1 /* a */ + 2;\n}\n",
            crlf_lines({"class A {", at(4, "a = b / c;"), at(4, "a = b ") + at(4, "/*c*/ + d;"),
                        at(4, "x = 1 ") + at(4, "/* a */ + 2;"), "}"})},
        EngineCase{"shortestBlockComments", "/**/ x; /***/\n", crlf_lines({"/**/ x;/***/"})},
        EngineCase{"commentMarksInsideLiterals", "class A {\ns = \"// /*\"; c = '/';\n}\n",
                   crlf_lines({"class A {", at(4, "s = \"// /*\"; "), at(4, "c = '/';"), "}"})}),
    [](const auto& info) { return std::string(info.param.name); });

// Input that stops in the middle of code is written as it stands, with no line break added, but a
// line comment at the end does get CR LF. The strings with a zero byte are built with an explicit
// length, since construction from a plain literal would stop at the zero. Byte FF must not be
// mistaken for the end of input, though as a signed char it equals the usual EOF value. After
// surplus closing braces the next block starts again at level 0, so y stands at 4.
INSTANTIATE_TEST_SUITE_P(
    InputEdges, EngineRules,
    ::testing::Values(EngineCase{"emptyInput", "", ""},
                      EngineCase{"lastLineWithoutLineEndIsWrittenWhole", "class A {\nint x",
                                 crlf_lines({"class A {"}) + at(4, "int x")},
                      EngineCase{"crLfReadAsLf", "class A {\r\nx;\r\n}\r\n",
                                 crlf_lines({"class A {", at(4, "x;"), "}"})},
                      EngineCase{"loneCrIsSkipped", "a\r = 1;\n", crlf_lines({"a = 1;"})},
                      EngineCase{"byte26EndsTheInput", "x;\n\x1ay;\n", crlf_lines({"x;"})},
                      EngineCase{"byteFfIsAnOrdinaryCharacter", "s\xff;\n", crlf_lines({"s\xff;"})},
                      EngineCase{"zeroByteIsCopied", std::string("a\0b;\n", 5),
                                 std::string("a\0b;\r\n", 6)},
                      EngineCase{"backslashBeforeTheEnd", "x = \\", "x = \\"},
                      EngineCase{"backslashJoinsTheNextCharacter", "a \\\nb;\n", "a \\\r\nb;\r\n"},
                      EngineCase{"preprocessorLineAtTheEnd", "#if X", "#if X"},
                      EngineCase{"forHeaderAtTheEnd", "for (a; b", "for (a; b"},
                      EngineCase{"lineCommentAtTheEnd", "x; // end", "x; // end\r\n"},
                      EngineCase{"blockCommentOpenAtTheEnd", "x;\n/* open\n  still",
                                 crlf_lines({"x;", "/* open"}) + "  still"},
                      EngineCase{"surplusClosingBraces", "}}\nelse x;\n{\ny;\n}\n",
                                 crlf_lines({"}", "}", "else x;", "{", at(4, "y;"), "}"})},
                      EngineCase{"deepNestingBeyondTenLevels",
                                 "{{{{{{{{{{{{\nif (a)\nx;\nelse\ny;\n}}}}}}}}}}}}\n",
                                 crlf_lines({"{",
                                             at(4, "{"),
                                             at(8, "{"),
                                             at(12, "{"),
                                             at(16, "{"),
                                             at(20, "{"),
                                             at(24, "{"),
                                             at(28, "{"),
                                             at(32, "{"),
                                             at(36, "{"),
                                             at(40, "{"),
                                             at(44, "{"),
                                             at(48, "if (a)"),
                                             at(52, "x;"),
                                             at(48, "else"),
                                             at(52, "y;"),
                                             at(44, "}"),
                                             at(40, "}"),
                                             at(36, "}"),
                                             at(32, "}"),
                                             at(28, "}"),
                                             at(24, "}"),
                                             at(20, "}"),
                                             at(16, "}"),
                                             at(12, "}"),
                                             at(8, "}"),
                                             at(4, "}"),
                                             "}"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineInputs, moreThanTenOpenIfsAtOneDepthKeepTheirElse) {
    std::string input = "{\n";
    std::string expected = "{\r\n";
    // The brace already gives level 1, so the first if stands at 4 and the twelfth at 48.
    for (int i = 1; i <= 12; ++i) {
        input += "if (c)\n";
        expected += at(4 * i, "if (c)") + "\r\n";
    }
    input += "x;\nelse\ny;\nz;\n}\n";
    // The body of the twelfth if stands at 52 and the else returns to 48, the place of that if.
    // The semicolon after y ends all twelve one-statement indents at once, so z falls back to 4,
    // the level of the block.
    expected += crlf_lines({at(52, "x;"), at(48, "else"), at(52, "y;"), at(4, "z;"), "}"});
    EXPECT_EQ(reindent_text(input).output, expected);
}

TEST(EngineInputs, crLfAndLfGiveTheSameOutput) {
    const std::string lf = in_method("if (a)\nfoo();\nelse {\nbar();\n}\n");
    std::string crlf;
    for (const char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // Compares two runs with each other, so the test holds whatever the layout is; the rows above
    // fix the layout itself.
    EXPECT_EQ(reindent_text(lf).output, reindent_text(crlf).output);
}

TEST(EngineInputs, longCodeAndCommentLinesAreKeptWhole) {
    const std::string code(200'000, 'x');
    const std::string comment = "// " + std::string(150'000, 'c');
    const std::string input = "{\n" + code + ";\n" + comment + "\n/* " + code + " */\n}\n";
    // The long run of x is plain code, not a literal, so the 256 limit on literals does not apply,
    // and none of the three long lines may be split.
    const EngineRun run = reindent_text(input);
    EXPECT_EQ(run.result.end, EngineEnd::end_mark);
    EXPECT_FALSE(run.result.write_failed);
    EXPECT_EQ(run.output, crlf_lines({"{", at(4, code + ";"), at(4, comment),
                                      at(4, "/* " + code + " */"), "}"}));
}

TEST(EngineInputs, manyLeadingBlanksBeforeElseAreCountedNotStored) {
    const std::string input = "if (a)\nx;\nelse" + std::string(100'000, ' ') + "y;\n";
    const EngineRun run = reindent_text(input);
    // The content check ignores blanks, so this asks only that else and y both survive the long
    // gap, not where y is placed.
    EXPECT_TRUE(same_content(input, run.output));
}

TEST(EngineInputs, readFailureIsReportedNotTakenForTheEnd) {
    class FailingSource final : public ByteSource {
    public:
        // Zero bytes is also what a source gives at its end; failed is the only thing that tells
        // the two apart.
        std::size_t read(unsigned char*, std::size_t) override { return 0; }
        bool failed() const override { return true; }
    } source;
    std::string output;
    std::string console;
    StringSink sink(output);
    StringSink messages(console);
    EXPECT_TRUE(reindent(source, sink, messages, Options{}).read_failed);
}

// The unfinished line that holds the literal goes to the console as printed_line and not to the
// output; written holds just the lines completed before it.
struct LiteralCase {
    const char* name;
    std::string input;
    std::string printed_line;
    std::string written;
};

void PrintTo(const LiteralCase& c, std::ostream* os) {
    *os << c.name;
}

class LiteralLimit : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(LiteralLimit, stopsWithTheMessageAndKeepsWhatWasWritten) {
    const LiteralCase& c = GetParam();
    const EngineRun run = reindent_text(c.input);
    EXPECT_EQ(run.result.end, EngineEnd::literal_too_long);
    EXPECT_EQ(run.console, c.printed_line + "\n\nString exceeding MAXLEN=256\n");
    EXPECT_EQ(run.output, c.written);
}

// The first two rows stop with 247 characters in the line: 5 up to the quote plus 242 letters, or
// 7 plus 240 end marks. The second shows that past the end of input the literal goes on taking
// byte 26 until the limit stops it, so an unclosed quote cannot loop forever. In the third the
// printed line ends at the zero byte, and nothing is written because no line was finished.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiteralLimit,
    ::testing::Values(LiteralCase{"literalLongerThanTheBuffer",
                                  "x;\ns = \"" + std::string(300, 'a') + "\";\n",
                                  "s = \"" + std::string(242, 'a'), crlf_lines({"x;"})},
                      LiteralCase{"literalOpenAtTheEndTakesEndMarks", "x;\nc = 'ab",
                                  "c = 'ab" + std::string(240, '\x1a'), crlf_lines({"x;"})},
                      LiteralCase{"messageStopsAtAZeroByte",
                                  std::string("s = \"a\0", 7) + std::string(300, 'b') + "\"",
                                  "s = \"a", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LiteralLimit, literalOfExactlyTheLimitPasses) {
    // 246 characters are collected before the last check; up to 249 with escape and quote.
    const std::string input = "s = \"" + std::string(241, 'a') + "\\\"\";\n";
    // The 5 characters up to the quote and 241 letters make 246; one more letter would give 247,
    // the length at which the rows above stop.
    const EngineRun run = reindent_text(input);
    EXPECT_EQ(run.result.end, EngineEnd::end_mark);
    EXPECT_EQ(run.output, crlf_lines({input.substr(0, input.size() - 1)}));
}

TEST(LiteralLimit, lineBreakInsideALiteralStartsAnIndentedLine) {
    const EngineRun run = reindent_text("{\ns = \"a\\\nb\";\n}\n");
    // The part after the break gets the block's indent of 4 and no extra level, unlike a statement
    // continued between literals, whose next line stands one level deeper.
    EXPECT_EQ(run.output, crlf_lines({"{", at(4, "s = \"a\\"), at(4, "b\";"), "}"}));
}

}  // namespace
}  // namespace strell::testing
