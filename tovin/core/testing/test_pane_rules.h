#pragma once
// What the Tests pane shows and says: a row per test and per class, the end of a run in words,
// where expected and actual first differ, which test the caret is in, and what Test runs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_classes.h"
#include "test_results.h"

namespace tovin::junit {

/// Test on a tab without a file.
inline constexpr std::string_view kSaveBeforeTesting =
    "Save the program first: Test runs the tests of the folder it is in.";
/// Test with no Java system configured.
inline constexpr std::string_view kNoJavaForTests =
    "Tovin has no Java system to compile the tests with: choose one with Configure Java.";
/// Test, or a run or Debug from the pane, while a debug session runs.
inline constexpr std::string_view kNoTestsWhileDebugging =
    "The program is being debugged. Stop debugging (Shift+F5) before you run the tests.";
/// The pane's top line when the tests did not compile.
inline constexpr std::string_view kTestsDoNotCompile =
    "The tests did not compile: the messages say why. Fix them and press Test again.";

/// source (UTF-8) with every byte of a comment, string, character literal or text block made a
/// blank, line breaks kept: what is left is code, at the same offsets.
std::string codeOnly(std::string_view source);

/// The name a test goes by in the pane: its method ("testAdd"), else JUnit's display name
/// ("[1] 3, 4" of a parameterized test).
std::string testName(const TestResult& result);

/// What went wrong, in one line: "expected 4 but was 5" for an assertion with values, else the
/// first line of the message, the exception's simple name before it for an error
/// ("ArithmeticException: / by zero"); empty for a passed test.
std::string resultDetail(const TestResult& result);

/// A test's row, as it reads on screen and to a screen reader: "testAdd, passed",
/// "testAdd, failed: expected 4 but was 5", "testSlow, timed out after 5 s".
std::string testRowText(const TestResult& result);

/// A class's row: "AccountTest, 4 of 5 passed".
std::string classRowText(std::string_view className, const RunCounts& counts);

/// What a screen reader hears at a run's end: "tests finished: 4 of 5 passed".
std::string runFinishedAnnouncement(std::string_view summary);

/// Where expected and actual first differ: line and column from 1, and the character of each
/// side there ("" past a side's end); none when they are equal.
struct FirstDifference {
    int line = 0;
    int column = 0;
    std::string expected;  // one UTF-8 character, or empty
    std::string actual;
    bool operator==(const FirstDifference&) const = default;
};
std::optional<FirstDifference> firstDifference(std::string_view expected, std::string_view actual);

/// "They first differ at character 3: expected 'l', but was 'x'." in words a student reads; line
/// named when the values have several; an end of text said as "the end".
std::string firstDifferenceText(const FirstDifference& difference, bool severalLines);

/// A test method and its class.
struct TestAt {
    std::string className;  // binary name: "AccountTest$Deposits"
    std::string method;
    bool operator==(const TestAt&) const = default;
};

/// The test method of source whose declaration or body holds line (from 1), with the
/// annotations just above it; none when line is in no test method.
std::optional<TestAt> testMethodAtLine(std::string_view source, int line);

/// The selector the runner takes for one test method: "AccountTest#testAdd".
std::string methodSelector(const TestAt& test);

/// What Test runs: the test classes of the current tab's source when it has any, else those of
/// the folder; empty when neither has one.
std::vector<std::string> selectorsForTest(const std::vector<TestClassFacts>& currentTab,
                                          const std::vector<TestClassFacts>& folder);

}  // namespace tovin::junit
