/*
 * Holds the wording and lookup rules for showing test results and for finding the test at a line
 * of source. One group of functions turns a TestResult into row text, with expected and actual
 * values compared down to the first differing character. The other blanks comments and literals
 * from a source and matches a line against the extent of each test method that classesOfSource
 * reports.
 */
#include "test_pane_rules.h"

#include <algorithm>

#include "java_syntax.h"

namespace tovin::junit {

namespace {

// Without a line break, end is npos and substr takes the whole text.
std::string firstLineOf(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    return std::string(text.substr(0, end));
}

std::string simpleName(std::string_view qualified) {
    const std::size_t dot = qualified.rfind('.');
    return std::string(dot == std::string_view::npos ? qualified : qualified.substr(dot + 1));
}

/// Length in bytes of the UTF-8 character that starts with byte lead.
std::size_t characterLength(unsigned char lead) {
    if (lead >= 0xf0)
        return 4;
    if (lead >= 0xe0)
        return 3;
    if (lead >= 0xc0)
        return 2;
    return 1;
}

}  // namespace

// A byte above 0x7f never opens or closes a comment or a literal, so the bytes are coloured as
// they are.
std::string codeOnly(std::string_view source) {
    std::u16string wide(source.begin(), source.end());
    // Where char is signed, byte 0xC3 was widened to 0xFFC3; the cast brings it back to 0x00C3.
    for (char16_t& unit : wide)
        unit = static_cast<unsigned char>(unit);
    const std::vector<JavaColour> colours = javaColoursOf(wide);
    std::string code(source);
    // Blanks are written over the bytes and line breaks stay, so offsets and line numbers in the
    // result are those of the source.
    for (std::size_t i = 0; i < code.size() && i < colours.size(); ++i)
        if (!isCodeColour(colours[i]) && code[i] != '\n' && code[i] != '\r')
            code[i] = ' ';
    return code;
}

namespace {

/// Offset of the start of line (from 1) in text; text.size() past its end.
std::size_t lineStart(std::string_view text, int line) {
    std::size_t at = 0;
    for (int current = 1; current < line && at < text.size(); ++current) {
        const std::size_t next = text.find('\n', at);
        if (next == std::string_view::npos)
            return text.size();
        at = next + 1;
    }
    return at;
}

int lineOfOffset(std::string_view text, std::size_t offset) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

/// The line of the closing brace of the body of the method declared on line, or 0 when the
/// body never closes (or there is none).
int bodyEndLine(std::string_view code, int line) {
    const std::size_t open = code.find('{', lineStart(code, line));
    if (open == std::string_view::npos)
        return 0;
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        if (code[i] == '{')
            ++depth;
        else if (code[i] == '}' && --depth == 0)
            return lineOfOffset(code, i);
    }
    return 0;
}

/// The first line of the annotations and blank lines just above line, as far as the line with
/// "@Test" or another annotation reaches.
int annotationsStartLine(std::string_view code, int line) {
    int first = line;
    for (int above = line - 1; above >= 1; --above) {
        const std::size_t start = lineStart(code, above);
        const std::size_t end = code.find('\n', start);
        std::string_view text =
            code.substr(start, end == std::string_view::npos ? end : end - start);
        const std::size_t lead = text.find_first_not_of(" \t\r");
        if (lead == std::string_view::npos || text[lead] != '@')
            break;
        first = above;
    }
    return first;
}

}  // namespace

std::string testName(const TestResult& result) {
    return result.method.empty() ? result.displayName : result.method;
}

std::string resultDetail(const TestResult& result) {
    switch (result.status) {
        case TestStatus::Passed:
            return {};
        case TestStatus::Failed:
            // Only the first line of each value is used, which keeps the text to a single line
            // when the values span several.
            if (const auto values = expectedAndActualOf(result))
                return "expected " + firstLineOf(values->expected) + " but was " +
                       firstLineOf(values->actual);
            return firstLineOf(result.message);
        case TestStatus::Error: {
            const std::string name = simpleName(result.exceptionClass);
            const std::string message = firstLineOf(result.message);
            // Either part may be missing; with both, "java.lang.ArithmeticException" and "/ by
            // zero" give "ArithmeticException: / by zero".
            if (name.empty())
                return message;
            return message.empty() ? name : name + ": " + message;
        }
        case TestStatus::Skipped:
        case TestStatus::TimedOut:
        case TestStatus::Exited:
            return firstLineOf(result.message);
    }
    return {};
}

std::string testRowText(const TestResult& result) {
    std::string text = testName(result) + ", ";
    const std::string detail = resultDetail(result);
    // A timed-out or exited test's message already says what happened ("timed out after 5 s").
    if ((result.status == TestStatus::TimedOut || result.status == TestStatus::Exited) &&
        !detail.empty())
        return text + detail;
    text += statusWord(result.status);
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

std::string classRowText(std::string_view className, const RunCounts& counts) {
    return std::string(className) + ", " + runSummaryText(counts);
}

std::string runFinishedAnnouncement(std::string_view summary) {
    return "tests finished: " + std::string(summary);
}

std::optional<FirstDifference> firstDifference(std::string_view expected, std::string_view actual) {
    std::size_t at = 0;
    int line = 1;
    int column = 1;
    while (at < expected.size() && at < actual.size()) {
        const std::size_t length = characterLength(static_cast<unsigned char>(expected[at]));
        if (expected.substr(at, length) != actual.substr(at, length))
            break;
        if (expected[at] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        at += length;
    }
    if (at >= expected.size() && at >= actual.size())
        return std::nullopt;
    // The two texts agree up to at, so it is a character boundary in both. An ended side gives an
    // empty string: "ab" against "abc" yields "" and "c", and firstDifferenceText words the first
    // as "the end".
    const auto characterAt = [at](std::string_view side) {
        if (at >= side.size())
            return std::string();
        return std::string(side.substr(at, characterLength(static_cast<unsigned char>(side[at]))));
    };
    return FirstDifference{line, column, characterAt(expected), characterAt(actual)};
}

std::string firstDifferenceText(const FirstDifference& difference, bool severalLines) {
    // Blanks, tabs and line breaks get words, since between quotes they would be hard to see.
    const auto said = [](const std::string& character) {
        if (character.empty())
            return std::string("the end");
        if (character == " ")
            return std::string("a blank");
        if (character == "\n" || character == "\r")
            return std::string("a line break");
        if (character == "\t")
            return std::string("a tab");
        return "'" + character + "'";
    };
    std::string where = "character " + std::to_string(difference.column);
    if (severalLines)
        where += " of line " + std::to_string(difference.line);
    return "They first differ at " + where + ": expected " + said(difference.expected) +
           ", but was " + said(difference.actual) + ".";
}

// A test reaches from its first annotation to its closing brace, so a line on "@Test" finds it
// too; the first match wins.
std::optional<TestAt> testMethodAtLine(std::string_view source, int line) {
    const std::string code = codeOnly(source);
    for (const TestClassFacts& owner : classesOfSource(source))
        for (const TestMethodFacts& method : owner.tests) {
            const int end = bodyEndLine(code, method.line);
            // bodyEndLine gives 0 for a body that never closes, as while typing; the maximum then
            // still lets the method's own line match.
            if (line >= annotationsStartLine(code, method.line) &&
                line <= std::max(end, method.line))
                return TestAt{owner.name, method.name};
        }
    return std::nullopt;
}

std::string methodSelector(const TestAt& test) {
    return test.className + "#" + test.method;
}

// Test classes of the current tab take precedence, and the folder's are used only when the tab has
// none to select.
std::vector<std::string> selectorsForTest(const std::vector<TestClassFacts>& currentTab,
                                          const std::vector<TestClassFacts>& folder) {
    if (std::vector<std::string> own = classesToSelect(currentTab); !own.empty())
        return own;
    return classesToSelect(folder);
}

}  // namespace tovin::junit
