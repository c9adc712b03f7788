#pragma once
// What a test run gives a student to act on: each test's result, the expected and actual
// values of a failed assertion, the first line of the student's own code in a stack trace (not
// JUnit's, not the Java system's), and the run's counts in words.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "message_places.h"
#include "paths.h"

namespace tovin::junit {

enum class TestStatus {
    Passed,
    Failed,    // an assertion failed (an AssertionError, JUnit's or the student's)
    Error,     // the code under test threw something else: an error, not a failure
    Skipped,   // @Disabled, @Ignore or an assumption that did not hold
    TimedOut,  // ran past its time limit
    Exited,    // ended the JVM itself (System.exit), or the JVM died under it
};

/// One test's result.
struct TestResult {
    std::string id;           // JUnit's unique id of the test, as the runner gave it
    std::string className;    // the binary name: "AccountTest", "AccountTest$Deposits"
    std::string method;       // "depositAdds"; empty for a test that is no method
    std::string displayName;  // JUnit's: "depositAdds()", "[1] 3, 4"
    TestStatus status = TestStatus::Passed;
    long millis = 0;
    std::string exceptionClass;  // of the failure, "org.opentest4j.AssertionFailedError"
    std::string message;         // the failure's message, or the reason it was skipped
    bool hasValues = false;      // the failure carried expected and actual values
    std::string expected;
    std::string actual;
    std::string trace;       // the failure's stack trace, as Java prints it
    std::string output;      // what the test wrote to System.out and System.err
    bool outputCut = false;  // the test wrote more than the runner keeps
    bool operator==(const TestResult&) const = default;
};

/// "passed", "failed", "error", "skipped", "timed out", "ended the JVM".
std::string_view statusWord(TestStatus status);

/// Expected and actual values read from an assertion's message.
struct ExpectedActual {
    std::string expected;
    std::string actual;
    std::string lead;  // the student's own message before them ("balance ==> "), without "==>"
    bool operator==(const ExpectedActual&) const = default;
};

/// The values of a message of JUnit 5 ("expected: <4> but was: <5>", with a message before
/// " ==> " and a type before "<" when both print alike) or JUnit 4 ("expected:<4> but
/// was:<5>", and the ComparisonFailure form of strings that marks the difference with
/// "[...]" between a shared start and end, which is put back together); none when the message
/// holds no such values. The brackets are taken for ComparisonFailure's marks only when
/// exceptionClass names it: a list prints brackets of its own.
std::optional<ExpectedActual> splitExpectedActual(std::string_view message,
                                                  std::string_view exceptionClass = {});

/// The expected and actual values of a failed result: those the failure carried, else those
/// its message holds.
std::optional<ExpectedActual> expectedAndActualOf(const TestResult& result);

/// A frame of a stack trace that lies in the student's code.
struct UserFrame {
    std::string className;  // "AccountTest$Deposits"
    std::string method;     // as the student wrote it: a lambda's frame names the method around it
    bool inLambda = false;
    SourcePlace place;  // the source file of the folder and the line
    bool operator==(const UserFrame&) const = default;
};

/// The first frame of the trace's first exception (not its causes) in a file of the program's
/// folder, past the frames of JUnit, opentest4j, hamcrest, reflection, the Java system and our
/// runner; none when the trace never reaches the student's code.
std::optional<UserFrame> firstUserFrame(std::string_view trace, std::string_view programFolder,
                                        PathFlavour flavour, const FileExists& exists);

/// The counts of a run.
struct RunCounts {
    int passed = 0;
    int failed = 0;
    int errors = 0;
    int skipped = 0;
    int timedOut = 0;
    int exited = 0;
    int total() const { return passed + failed + errors + skipped + timedOut + exited; }
    void add(TestStatus status);
    bool operator==(const RunCounts&) const = default;
};

/// "4 of 5 passed", then what else happened: "4 of 5 passed, 1 failed";
/// "3 of 6 passed, 1 failed, 1 error, 1 skipped". Skipped tests are not counted as run.
std::string runSummaryText(const RunCounts& counts);

/// The message of a test the runner's JVM was ended for: "timed out after 5 s" (tenths shown
/// under ten seconds when the limit is not whole: "timed out after 0.5 s").
std::string timedOutText(long limitMillis);

/// The message of a test that ended the JVM: "called System.exit(3)"; a JVM that died without
/// its shutdown (killed, crashed) "ended the JVM without finishing".
std::string exitedText(bool calledExit, int exitCode);

/// The hint for a result, in plain words, or empty: an error is not an assertion's failure.
std::string resultHint(const TestResult& result);

}  // namespace tovin::junit
