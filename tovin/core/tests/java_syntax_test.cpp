/*
 * Checks the colouring of Java source at three levels: the colour of single characters in a whole
 * snippet, the state that one line passes to the next, and the exact spans of one line. The line
 * functions take the state left by the line before, so a comment or text block can run over
 * several lines while each line is coloured alone. The quick function that computes only the end
 * state is held to the same answers as the full one.
 */
#include "java_syntax.h"

#include <gtest/gtest.h>

#include <string>

namespace tovin {
namespace {

/// The colour of the first character of marker's first occurrence in snippet.
JavaColour colourOf(std::u16string_view snippet, std::u16string_view marker) {
    // The marker has to occur in the snippet, since its position also indexes the colours, which
    // come one for each UTF-16 unit.
    const size_t at = snippet.find(marker);
    EXPECT_NE(at, std::u16string_view::npos);
    return javaColoursOf(snippet)[at];
}

TEST(JavaColours, classesOfChosenPositionsInSnippets) {
    // Many rows place int after a tricky construct: if the string or comment ended too early or
    // too late, int would get the wrong colour. In "a\"b; int c" the escaped quote keeps the
    // string open, so int is String, while an unclosed string stops at the line break and int is a
    // type again.
    struct Case {
        std::u16string_view snippet;
        // Only its first occurrence counts, so a longer marker such as "int four" is used where a
        // plain int would match earlier text.
        std::u16string_view marker;
        JavaColour expected;
    } cases[] = {
        {u"public class A {}", u"public", JavaColour::Keyword},
        {u"public class A {}", u"A", JavaColour::Plain},
        {u"int x = 0;", u"int", JavaColour::PrimitiveType},
        {u"internal = 1;", u"internal", JavaColour::Plain},
        {u"s = \"a\\\"b; int c\";", u"int", JavaColour::String},
        {u"s = \"a\\\"b\"; int c;", u"int", JavaColour::PrimitiveType},
        {u"c = '\"'; int d;", u"int", JavaColour::PrimitiveType},
        {u"c = '\"'; int d;", u"'", JavaColour::Char},
        {u"c = '\\''; int d;", u"int", JavaColour::PrimitiveType},
        {u"s = \"http://x\"; int y;", u"//", JavaColour::String},
        {u"s = \"http://x\"; int y;", u"int", JavaColour::PrimitiveType},
        {u"x = 1; // int y", u"int", JavaColour::Comment},
        {u"/* one\n int two\n three */ int four;", u"int two", JavaColour::Comment},
        {u"/* one\n int two\n three */ int four;", u"int four", JavaColour::PrimitiveType},
        {u"/** Doc\n * int */ int x;", u"int */", JavaColour::DocComment},
        {u"/**/ int x;", u"int", JavaColour::PrimitiveType},
        {u"/**/ int x;", u"/**/", JavaColour::Comment},
        {u"s = \"\"\"\n  int \" quoted\n  \"\"\"; int t;", u"int \"", JavaColour::String},
        {u"s = \"\"\"\n  int \" quoted\n  \"\"\"; int t;", u"int t", JavaColour::PrimitiveType},
        {u"s = \"\"\"\n  \\\"\"\" still\n  \"\"\"; int t;", u"still", JavaColour::String},
        {u"@Override void f() {}", u"@Override", JavaColour::Annotation},
        {u"@Override void f() {}", u"Override", JavaColour::Annotation},
        {u"public @interface Tag {}", u"@interface", JavaColour::Keyword},
        {u"x = 42;", u"42", JavaColour::Number},
        {u"x = 1.5e-3f + y;", u"-3f", JavaColour::Number},
        {u"x = 1.5e-3f + y;", u"+ y", JavaColour::Plain},
        {u"x = 0xFF_FFL;", u"FF_", JavaColour::Number},
        {u"x = a1 + 2;", u"1 +", JavaColour::Plain},
        {u"x = .5;", u".5", JavaColour::Number},
        {u"b = true; o = null;", u"null", JavaColour::Keyword},
        {u"s = \"open\nint y;", u"int", JavaColour::PrimitiveType},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourOf(c.snippet, c.marker), c.expected)
            << std::string(c.snippet.begin(), c.snippet.end());
}

TEST(JavaColours, aLineHandsItsOpenConstructToTheNext) {
    struct Case {
        std::u16string_view line;
        JavaLineState start;
        JavaLineState end;
    } cases[] = {
        {u"", JavaLineState::Code, JavaLineState::Code},
        {u"", JavaLineState::BlockComment, JavaLineState::BlockComment},
        {u"int x; /* open", JavaLineState::Code, JavaLineState::BlockComment},
        {u"/** open", JavaLineState::Code, JavaLineState::DocComment},
        {u"still */ x = 1;", JavaLineState::DocComment, JavaLineState::Code},
        {u"/* a */ b /* c", JavaLineState::Code, JavaLineState::BlockComment},
        {u"// /* not opened", JavaLineState::Code, JavaLineState::Code},
        {u"\"/* in a string\"", JavaLineState::Code, JavaLineState::Code},
        {u"s = \"\"\"", JavaLineState::Code, JavaLineState::TextBlock},
        {u"text /* not a comment", JavaLineState::TextBlock, JavaLineState::TextBlock},
        {u"  \"\"\";", JavaLineState::TextBlock, JavaLineState::Code},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colourJavaLine(c.line, c.start).endState, c.end)
            << std::string(c.line.begin(), c.line.end());
        // The cheap pass a large file's lines go through must agree with the full one.
        EXPECT_EQ(javaLineEndState(c.line, c.start), c.end)
            << std::string(c.line.begin(), c.line.end());
    }
}

TEST(JavaColours, spansCoverWholeRunsAndLeavePlainTextOut) {
    const ColouredLine line = colourJavaLine(u"int x = \"ab\"; // c", JavaLineState::Code);
    // Stops the test here on a wrong count, because the lines below index the spans.
    ASSERT_EQ(line.spans.size(), 3u);
    EXPECT_EQ(line.spans[0].start, 0);
    EXPECT_EQ(line.spans[0].length, 3);
    // The string span starts at its opening quote and includes both quotes, so "ab" covers 8 to
    // 11. The semicolon and space at 12 and 13 get no span, and the comment runs from 14 to the
    // end of the line.
    EXPECT_EQ(line.spans[1].start, 8);
    EXPECT_EQ(line.spans[1].length, 4);
    EXPECT_EQ(line.spans[1].colour, JavaColour::String);
    EXPECT_EQ(line.spans[2].start, 14);
    EXPECT_EQ(line.spans[2].length, 4);
    EXPECT_EQ(line.spans[2].colour, JavaColour::Comment);
}

}  // namespace
}  // namespace tovin
