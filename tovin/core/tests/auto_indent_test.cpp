/*
 * Checks how many blanks the editor adds or removes around one line: the indent of a new line, the
 * step back for a closing brace, and the outdent. Each test runs a table of short lines, with a
 * level being four blanks.
 */
#include "auto_indent.h"

#include <gtest/gtest.h>

#include <string>

namespace tovin {
namespace {

// Narrows each unit to a char so that failures print readably; the tables hold only ASCII, so
// nothing is lost.
std::string shown(std::u16string_view text) {
    return {text.begin(), text.end()};
}

TEST(AutoIndent, newLineTakesTheLeadingBlanksAndOneLevelAfterABrace) {
    struct Case {
        std::u16string_view before;
        std::u16string_view indent;
    } cases[] = {
        {u"", u""},
        {u"int x;", u""},
        {u"    int x;", u"    "},
        {u"class A {", u"    "},
        {u"    void f() {  ", u"        "},
        {u"\tif (x) {", u"\t    "},
        {u"      ", u"      "},
        {u"  s = \"{\"", u"  "},
        {u"{}", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(newLineIndent(c.before)), shown(c.indent)) << shown(c.before);
}

// Only blanks may stand before the brace: "  x " removes 0. A tab counts as one character removed,
// and two blanks give just 2.
TEST(AutoIndent, closingBraceAtLineStartTakesOneLevelOff) {
    struct Case {
        std::u16string_view before;
        int removed;
    } cases[] = {
        {u"", 0},   {u"        ", 4}, {u"    ", 4}, {u"  ", 2},
        {u"\t", 1}, {u"  x ", 0},     {u"x", 0},    {u"      ", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(closingBraceOutdent(c.before), c.removed) << shown(c.before);
}

TEST(AutoIndent, outdentRemovesOneLevelOrOneTab) {
    struct Case {
        std::u16string_view line;
        int removed;
    } cases[] = {
        {u"", 0}, {u"x", 0}, {u"  x", 2}, {u"        x", 4}, {u"\t  x", 1}, {u"    ", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outdentWidth(c.line), c.removed) << shown(c.line);
}

}  // namespace
}  // namespace tovin
