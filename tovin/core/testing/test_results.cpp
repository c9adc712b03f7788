/*
 * Reads meaning out of test results and puts it into words. One part takes the expected and actual
 * values from a failure message, trying the JUnit 5 form before the JUnit 4 form. Another walks a
 * stack trace line by line until a frame outside the framework packages can be placed in the
 * program's folder. The rest turns statuses, counts, time limits and exits into short texts. The
 * functions share no changing state; only RunCounts::add alters an object, the counts it is called
 * on.
 */
#include "test_results.h"

#include <array>

namespace tovin::junit {
namespace {

// Prefixes of full class names. The closing dot matters: "java." matches java.util.List but not a
// student's package javalab.
constexpr std::array kFrameworkPackages = {"org.junit.",    "junit.",           "org.opentest4j.",
                                           "org.hamcrest.", "org.apiguardian.", "tovin.testrunner.",
                                           "java.",         "javax.",           "jdk.",
                                           "sun.",          "com.sun."};

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool isFrameworkClass(std::string_view className) {
    for (const char* package : kFrameworkPackages)
        if (startsWith(className, package))
            return true;
    return false;
}

// A value as JUnit 5 writes it after "expected: ": "<4>", or with its type when both values
// print alike: "java.lang.Integer@1b6d3586<4>". Nothing when it is not one.
std::optional<std::string> jupiterValue(std::string_view text) {
    const std::size_t open = text.find('<');
    // The last character must be '>' and a '<' must come before it, so the length taken below
    // cannot go under zero: "<4>" gives "4" and "<>" gives an empty value, which is still a value.
    if (open == std::string_view::npos || text.size() < 2 || text.back() != '>')
        return std::nullopt;
    // A type before the value is a Java name: no blank in it.
    if (text.substr(0, open).find(' ') != std::string_view::npos)
        return std::nullopt;
    return std::string(text.substr(open + 1, text.size() - open - 2));
}

// ComparisonFailure's compact form: "Hel[lo]" (with "..." for a cut shared start or end) is the
// value with the difference in brackets; the brackets go.
std::string withoutDifferenceMarks(std::string value) {
    const std::size_t open = value.find('[');
    const std::size_t close = value.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return value;
    // The later bracket goes first, so that the position of the earlier one still holds: "Hel[lo]"
    // loses index 6, then index 3, and becomes "Hello". A "..." stays in the text.
    value.erase(close, 1);
    value.erase(open, 1);
    return value;
}

bool isComparisonFailure(std::string_view exceptionClass) {
    return exceptionClass == "org.junit.ComparisonFailure" ||
           exceptionClass == "junit.framework.ComparisonFailure";
}

// Blanks are trimmed on both sides of the arrow: "balance ==> " becomes "balance". A lead without
// an arrow only loses its trailing blanks.
std::string trimmedLead(std::string_view lead) {
    while (!lead.empty() && lead.back() == ' ')
        lead.remove_suffix(1);
    if (lead.size() >= 3 && lead.substr(lead.size() - 3) == "==>")
        lead.remove_suffix(3);
    while (!lead.empty() && lead.back() == ' ')
        lead.remove_suffix(1);
    return std::string(lead);
}

std::optional<ExpectedActual> splitJupiter(std::string_view message) {
    static constexpr std::string_view kExpected = "expected: ";
    static constexpr std::string_view kButWas = " but was: ";
    const std::size_t start = message.find(kExpected);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = message.substr(start + kExpected.size());
    // A value may hold " but was: " itself: the split is where both sides are values.
    for (std::size_t at = rest.find(kButWas); at != std::string_view::npos;
         at = rest.find(kButWas, at + 1)) {
        // For "<a but was: b> but was: <c>" the first split leaves "<a", which has no closing '>',
        // so the search moves on; the second gives "a but was: b" and "c".
        const auto expected = jupiterValue(rest.substr(0, at));
        const auto actual = jupiterValue(rest.substr(at + kButWas.size()));
        if (expected && actual)
            return ExpectedActual{*expected, *actual, trimmedLead(message.substr(0, start))};
    }
    return std::nullopt;
}

std::optional<ExpectedActual> splitJUnit4(std::string_view message, bool comparison) {
    static constexpr std::string_view kExpected = "expected:<";
    static constexpr std::string_view kButWas = "> but was:<";
    const std::size_t start = message.find(kExpected);
    // The message is not empty once kExpected was found in it, so back() may be called. Text after
    // the closing '>' means this is not the JUnit 4 form.
    if (start == std::string_view::npos || message.back() != '>')
        return std::nullopt;
    const std::string_view rest = message.substr(start + kExpected.size());
    const std::size_t at = rest.find(kButWas);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string expected(rest.substr(0, at));
    // The final 1 drops the closing '>'. In "expected:<4> but was:<5>" rest is "4> but was:<5>",
    // 14 characters with the 11 of kButWas at 1, so 14 - 1 - 11 - 1 = 1 character is left: "5".
    std::string actual(rest.substr(at + kButWas.size(), rest.size() - at - kButWas.size() - 1));
    if (comparison) {
        expected = withoutDifferenceMarks(std::move(expected));
        actual = withoutDifferenceMarks(std::move(actual));
    }
    return ExpectedActual{std::move(expected), std::move(actual),
                          trimmedLead(message.substr(0, start))};
}

}  // namespace

// These words are for people and differ from the runner's own: "timed out" here is "timedout" on
// the wire.
std::string_view statusWord(TestStatus status) {
    switch (status) {
        case TestStatus::Passed:
            return "passed";
        case TestStatus::Failed:
            return "failed";
        case TestStatus::Error:
            return "error";
        case TestStatus::Skipped:
            return "skipped";
        case TestStatus::TimedOut:
            return "timed out";
        case TestStatus::Exited:
            return "ended the JVM";
    }
    return "";
}

std::optional<ExpectedActual> splitExpectedActual(std::string_view message,
                                                  std::string_view exceptionClass) {
    if (message.empty())
        return std::nullopt;
    // The two forms differ by the blank after "expected:", so a JUnit 4 message normally falls
    // through to the second reader. Only that one needs the exception class, to decide about the
    // brackets.
    if (auto values = splitJupiter(message))
        return values;
    return splitJUnit4(message, isComparisonFailure(exceptionClass));
}

std::optional<ExpectedActual> expectedAndActualOf(const TestResult& result) {
    // The message is read even when the failure carried its own values, because the student's lead
    // text is found only there.
    auto fromMessage = splitExpectedActual(result.message, result.exceptionClass);
    if (!result.hasValues)
        return fromMessage;
    return ExpectedActual{result.expected, result.actual, fromMessage ? fromMessage->lead : ""};
}

std::optional<UserFrame> firstUserFrame(std::string_view trace, std::string_view programFolder,
                                        PathFlavour flavour, const FileExists& exists) {
    std::size_t start = 0;
    bool first = true;
    while (start < trace.size()) {
        std::size_t end = trace.find('\n', start);
        if (end == std::string_view::npos)
            end = trace.size();
        std::string_view line = trace.substr(start, end - start);
        start = end + 1;
        // A trace printed with Windows line ends leaves a '\r' after the split at '\n'.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The causes' frames are where the first exception came from, not where it surfaced.
        if (!first && (startsWith(line, "Caused by:") || startsWith(line, "\tSuppressed:")))
            break;
        first = false;
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string_view::npos || !startsWith(line.substr(at), "at "))
            continue;
        // The text between "at " and '(' is class and method joined by a dot, such as
        // "AccountTest.depositAdds". The package test works on it unsplit, since it looks only at
        // the start.
        const std::string_view call = line.substr(at + 3, line.find('(') - at - 3);
        const std::size_t dot = call.rfind('.');
        if (dot == std::string_view::npos || isFrameworkClass(call))
            continue;
        // A frame that cannot be placed in the folder is passed over, not an end to the search: a
        // later one may still be the student's.
        const auto place = traceLinePlace(line, programFolder, flavour, exists);
        if (!place)
            continue;
        UserFrame frame{std::string(call.substr(0, dot)), std::string(call.substr(dot + 1)), false,
                        *place};
        // "lambda$depositTwice$0": the lambda written in depositTwice.
        if (startsWith(frame.method, "lambda$")) {
            // Index 7 is just past "lambda$". In "lambda$depositTwice$0" the next '$' is at 19, so
            // 12 characters are kept: "depositTwice". Without a second '$' the whole remainder is
            // kept.
            const std::size_t second = frame.method.find('$', 7);
            frame.method = frame.method.substr(
                7, second == std::string::npos ? std::string::npos : second - 7);
            frame.inLambda = true;
        }
        return frame;
    }
    return std::nullopt;
}

void RunCounts::add(TestStatus status) {
    switch (status) {
        case TestStatus::Passed:
            ++passed;
            break;
        case TestStatus::Failed:
            ++failed;
            break;
        case TestStatus::Error:
            ++errors;
            break;
        case TestStatus::Skipped:
            ++skipped;
            break;
        case TestStatus::TimedOut:
            ++timedOut;
            break;
        case TestStatus::Exited:
            ++exited;
            break;
    }
}

// Skipped tests leave the total but are still named at the end: 4 passed, 1 failed and 2 skipped
// give "4 of 5 passed, 1 failed, 2 skipped". Counts of zero are left out.
std::string runSummaryText(const RunCounts& counts) {
    std::string text = std::to_string(counts.passed) + " of " +
                       std::to_string(counts.total() - counts.skipped) + " passed";
    const auto part = [&text](int count, std::string_view one, std::string_view many) {
        if (count > 0)
            text += ", " + std::to_string(count) + " " + std::string(count == 1 ? one : many);
    };
    part(counts.failed, "failed", "failed");
    part(counts.errors, "error", "errors");
    part(counts.timedOut, "timed out", "timed out");
    part(counts.exited, "ended the JVM", "ended the JVM");
    part(counts.skipped, "skipped", "skipped");
    return text;
}

std::string timedOutText(long limitMillis) {
    std::string amount;
    // Whole seconds come first, so 5000 reads "5 s". Below a second, a limit that is not whole
    // tenths keeps its milliseconds: 250 reads "250 ms", while 500 goes on to "0.5 s".
    if (limitMillis % 1000 == 0)
        amount = std::to_string(limitMillis / 1000) + " s";
    else if (limitMillis < 1000 && limitMillis % 100 != 0)
        amount = std::to_string(limitMillis) + " ms";
    else {
        // Adding 50 rounds to the nearest tenth: 1260 gives 13 tenths, "1.3 s", and 1960 gives 20,
        // "2.0 s".
        const long tenths = (limitMillis + 50) / 100;
        amount = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
    }
    return "timed out after " + amount;
}

// exitCode counts only when calledExit is true; otherwise it is ignored.
std::string exitedText(bool calledExit, int exitCode) {
    if (calledExit)
        return "called System.exit(" + std::to_string(exitCode) + ")";
    return "ended the JVM without finishing";
}

std::string resultHint(const TestResult& result) {
    switch (result.status) {
        case TestStatus::Error: {
            // The package is cut off for reading: "java.lang.ArithmeticException" becomes
            // "ArithmeticException". With no class name at all the sentence says "an exception".
            const std::size_t dot = result.exceptionClass.rfind('.');
            const std::string simple = dot == std::string::npos
                                           ? result.exceptionClass
                                           : result.exceptionClass.substr(dot + 1);
            return "This is an error, not a failed assertion: the code threw " +
                   (simple.empty() ? std::string("an exception") : simple) +
                   " before the test could check its result.";
        }
        case TestStatus::TimedOut:
            return "The test ran past its time limit: look for a loop that never ends.";
        case TestStatus::Exited:
            return "System.exit ends the whole JVM, tests and all: return or throw instead.";
        // Passed, failed and skipped tests get no hint.
        default:
            return {};
    }
}

}  // namespace tovin::junit
