/*
 * Turns the runner's text lines into typed messages, and a list of selectors into one request
 * line. The first field and the exact number of fields together pick the message. Numbers, flags
 * and status words are checked before a message is built, and one bad field makes the whole line
 * Malformed with a reason. No state is kept between lines, so the order of messages is not checked
 * here.
 */
#include "test_protocol.h"

#include <charconv>

#include "resident_compile.h"

namespace tovin::junit {
namespace {

// The whole text must be a number from 0 up: "12x" stops early and is refused, as are "", "-5" and
// a value too large for long. After a refusal number may hold the part already read.
bool readNumber(const std::string& text, long& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= 0;
}

bool readFlag(const std::string& text, bool& flag) {
    if (text != "0" && text != "1")
        return false;
    flag = text == "1";
    return true;
}

// Exited has no word here, because a JVM shutting down is told by the separate exiting message.
bool readStatus(const std::string& word, TestStatus& status) {
    if (word == "passed")
        status = TestStatus::Passed;
    else if (word == "failed")
        status = TestStatus::Failed;
    else if (word == "error")
        status = TestStatus::Error;
    else if (word == "skipped")
        status = TestStatus::Skipped;
    else if (word == "timedout")
        status = TestStatus::TimedOut;
    else
        return false;
    return true;
}

// Reads up to f[11], so the caller must have counted 12 fields first.
RunnerMessage finished(const std::vector<std::string>& f) {
    TestResult result;
    result.id = f[1];
    if (!readStatus(f[2], result.status))
        return Malformed{"unknown status " + f[2]};
    if (!readNumber(f[3], result.millis))
        return Malformed{"bad time " + f[3]};
    result.exceptionClass = f[4];
    result.message = f[5];
    if (!readFlag(f[6], result.hasValues) || !readFlag(f[11], result.outputCut))
        return Malformed{"bad flag"};
    result.expected = f[7];
    result.actual = f[8];
    result.trace = f[9];
    result.output = f[10];
    return Finished{std::move(result)};
}

}  // namespace

RunnerMessage parseRunnerLine(std::string_view line) {
    const std::vector<std::string> f = protocolFields(line);
    const std::string& word = f[0];
    const std::size_t n = f.size();
    if (word == "ready" && n == 2)
        return RunnerReady{f[1]};
    if (word == "unavailable" && n == 2)
        return RunnerUnavailable{f[1]};
    if (word == "planned" && n == 5)
        return Planned{f[1], f[2], f[3], f[4]};
    if (word == "started" && n == 3) {
        long limit = 0;
        if (!readNumber(f[2], limit))
            return Malformed{"bad limit " + f[2]};
        return Started{f[1], limit};
    }
    if (word == "finished" && n == 12)
        return finished(f);
    if (word == "problem" && n == 5)
        return Problem{f[1], f[2], f[3], f[4]};
    if (word == "output" && n == 4) {
        bool cut = false;
        if (!readFlag(f[3], cut))
            return Malformed{"bad flag"};
        return OutputSoFar{f[1], f[2], cut};
    }
    if (word == "exiting" && n == 4) {
        bool cut = false;
        if (!readFlag(f[3], cut))
            return Malformed{"bad flag"};
        return Exiting{f[1], f[2], cut};
    }
    if (word == "done" && n == 1)
        return Done{};
    if (word == "error" && n == 3)
        return RunnerError{f[1], f[2]};
    // A known word with the wrong field count ends here too, such as started with only 2 fields.
    return Malformed{"not a runner message: " + word + " with " + std::to_string(n) + " fields"};
}

std::string runRequestLine(const std::vector<std::string>& selectors) {
    if (selectors.empty())
        return {};
    std::string line = "run";
    // Escaping each selector keeps the tabs between them the only separators.
    for (const std::string& selector : selectors)
        line += '\t' + protocolField(selector);
    return line + '\n';
}

}  // namespace tovin::junit
