#pragma once
// The line protocol between Tovin and its test runner (a Java program of ours that drives the
// JUnit Platform Launcher). One message per line, UTF-8, fields separated by a tab, escaped as
// the debug helper's are (see debug_protocol.h).
//
// Tovin to the runner:
//   run SELECTOR...        run the tests selected: a class ("AccountTest", "AccountTest$Inner"),
//                          a method ("AccountTest#depositAdds") or a test's unique id as
//                          "planned" gave it (it starts with "[")
//   (end of input)         the runner ends
//
// The runner to Tovin:
//   ready VERSION          the launcher is loaded; requests are taken
//   unavailable TEXT       JUnit is not on the runner's class path; the runner ends
//   planned ID CLASS METHOD DISPLAY   one per test the request found, before any runs
//   started ID LIMIT       the test runs; LIMIT is its own time limit in milliseconds (from
//                          @Timeout, or JUnit 4's @Test(timeout)), 0 for Tovin's default
//   finished ID STATUS MILLIS EXCEPTION MESSAGE HASVALUES EXPECTED ACTUAL TRACE OUTPUT CUT
//                          STATUS: passed, failed, error, skipped, timedout. A skipped test
//                          has MESSAGE its reason and may come without started. HASVALUES 1:
//                          the failure carried EXPECTED and ACTUAL. OUTPUT is what the test
//                          wrote to System.out and System.err, CUT 1 when bounded
//   output ID TEXT CUT     what test ID, still running, wrote so far (sent while it runs, from
//                          a quarter second on); the finished or exiting line's OUTPUT follows
//                          it. CUT 1 once the test's bound was reached
//   problem CLASS EXCEPTION MESSAGE TRACE   a class (or the request) failed outside its tests:
//                          a @BeforeAll, a static initialiser, a class that cannot be loaded
//   exiting ID OUTPUT CUT  the JVM is shutting down while test ID runs (System.exit)
//   done                   the request is over
//   error CODE TEXT        CODE: bad-request

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "test_results.h"

namespace tovin::junit {

struct RunnerReady {
    std::string version;
    bool operator==(const RunnerReady&) const = default;
};
struct RunnerUnavailable {
    std::string text;
    bool operator==(const RunnerUnavailable&) const = default;
};
struct Planned {
    std::string id;
    std::string className;
    std::string method;
    std::string displayName;
    bool operator==(const Planned&) const = default;
};
struct Started {
    std::string id;
    long limitMillis = 0;
    bool operator==(const Started&) const = default;
};
/// A test's end; the result's class, method and display name are empty (they came with planned).
struct Finished {
    TestResult result;
    bool operator==(const Finished&) const = default;
};
struct Problem {
    std::string className;
    std::string exceptionClass;
    std::string message;
    std::string trace;
    bool operator==(const Problem&) const = default;
};
struct Exiting {
    std::string id;
    std::string output;
    bool outputCut = false;
    bool operator==(const Exiting&) const = default;
};
struct OutputSoFar {
    std::string id;
    std::string text;
    bool cut = false;
    bool operator==(const OutputSoFar&) const = default;
};
struct Done {
    bool operator==(const Done&) const = default;
};
struct RunnerError {
    std::string code;
    std::string text;
    bool operator==(const RunnerError&) const = default;
};
/// A line that is no message, and why.
struct Malformed {
    std::string why;
    bool operator==(const Malformed&) const = default;
};

using RunnerMessage = std::variant<RunnerReady, RunnerUnavailable, Planned, Started, Finished,
                                   Problem, Exiting, OutputSoFar, Done, RunnerError, Malformed>;

/// One line from the runner (without its line feed).
RunnerMessage parseRunnerLine(std::string_view line);

/// The request line (with its line feed) to run selectors; none gives no line (empty).
std::string runRequestLine(const std::vector<std::string>& selectors);

}  // namespace tovin::junit
