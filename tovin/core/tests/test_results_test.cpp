/*
 * Pins the text side of running JUnit tests: how a failure's message and stack trace become values
 * to show, how a run is summed up, how lines are exchanged with the test runner, and which jars
 * are needed. The functions take plain strings, and file lookups are passed in as predicates, so
 * the paths named here need not exist. parseRunnerLine fills a TestResult, the same type that
 * expectedAndActualOf and resultHint read. Expected texts are compared exactly, so a change of
 * wording or spacing has to be made here too.
 */
#include "test_results.h"

#include <gtest/gtest.h>

#include <set>

#include "test_protocol.h"
#include "test_setup.h"

using namespace tovin::junit;
using tovin::PathFlavour;

namespace {

// values is nullopt when the message holds no pair. Otherwise its third string is the text in
// front of the pair without a joining arrow, so "balance ==> expected: <4> but was: <5>" gives
// "balance".
struct SplitCase {
    const char* message;
    const char* exceptionClass;
    std::optional<ExpectedActual> values;
};

TEST(TestResults, splitsExpectedAndActualFromAssertionMessages) {
    // The exception class decides what square brackets mean. ComparisonFailure marks the differing
    // part with them, so Hel[lo] becomes Hello, while under AssertionError the brackets of [1, 2]
    // belong to the value and stay. A type and hash before the angle bracket are dropped, which
    // can leave two equal values, here 4 and 4. The words "but was:" inside a value must not split
    // it.
    const SplitCase cases[] = {
        {"expected: <4> but was: <5>", "", ExpectedActual{"4", "5", ""}},
        {"balance ==> expected: <4> but was: <5>", "", ExpectedActual{"4", "5", "balance"}},
        {"expected: java.lang.Integer@1b6d3586<4> but was: java.lang.Long@4554617c<4>", "",
         ExpectedActual{"4", "4", ""}},
        {"expected: <a but was: b> but was: <c>", "", ExpectedActual{"a but was: b", "c", ""}},
        {"expected: <Hello> but was: <null>", "", ExpectedActual{"Hello", "null", ""}},
        {"expected:<4> but was:<5>", "", ExpectedActual{"4", "5", ""}},
        {"balance expected:<4> but was:<5>", "", ExpectedActual{"4", "5", "balance"}},
        {"expected:<Hel[lo]> but was:<Hel[p]>", "org.junit.ComparisonFailure",
         ExpectedActual{"Hello", "Help", ""}},
        {"expected:<[1, 2]> but was:<[1, 3]>", "java.lang.AssertionError",
         ExpectedActual{"[1, 2]", "[1, 3]", ""}},
        {"negative amount", "java.lang.IllegalArgumentException", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(splitExpectedActual(c.message, c.exceptionClass), c.values) << c.message;
}

TEST(TestResults, theValuesAFailureCarriedWinOverItsMessage) {
    TestResult result;
    // ComparisonFailure shortens long texts with dots, so the full strings cannot be rebuilt from
    // this message. Only the separately carried fields have them, and hasValues says that they are
    // set.
    result.message = "expected:<...ab[c]d...> but was:<...ab[x]d...>";
    result.exceptionClass = "org.junit.ComparisonFailure";
    result.hasValues = true;
    result.expected = "a long text abcd and more";
    result.actual = "a long text abxd and more";
    EXPECT_EQ(expectedAndActualOf(result),
              (ExpectedActual{"a long text abcd and more", "a long text abxd and more", ""}));
}

// Assertions.java is in the set so that JUnit's own Assertions frame would match by file name
// alone. Its case passes only if a frame is also judged by its class.
const std::set<std::string> kFolderFiles = {"/w/AccountTest.java", "/w/Account.java",
                                            "/w/Assertions.java"};
bool inFolder(const std::string& path) {
    return kFolderFiles.count(path) != 0;
}

// frame holds the class, the method, whether the code was in a lambda, and the file with its line.
// It is nullopt when no frame qualifies.
struct FrameCase {
    const char* what;
    const char* trace;
    std::optional<UserFrame> frame;
};

TEST(TestResults, findsTheFirstFrameOfTheStudentsCode) {
    // The Java compiler names a lambda's method lambda$divides$0, which is reported as divides
    // with the flag set. A nested class keeps its binary name AccountTest$Deposits although its
    // file is AccountTest.java. Frames below "Caused by" do not count, so a student's frame found
    // only there gives nullopt.
    const FrameCase cases[] = {
        {"past JUnit's frames",
         "org.opentest4j.AssertionFailedError: expected: <4> but was: <5>\n"
         "\tat "
         "org.junit.jupiter.api.AssertionFailureBuilder.build(AssertionFailureBuilder.java:151)\n"
         "\tat org.junit.jupiter.api.Assertions.assertEquals(Assertions.java:528)\n"
         "\tat AccountTest.depositTwice(AccountTest.java:19)\n"
         "\tat java.base/jdk.internal.reflect.NativeMethodAccessorImpl.invoke0(Native Method)\n",
         UserFrame{"AccountTest", "depositTwice", false, {"/w/AccountTest.java", 19}}},
        {"the code under test first",
         "java.lang.IllegalArgumentException: negative amount\n"
         "\tat Account.deposit(Account.java:6)\n\tat "
         "AccountTest.negativeDeposit(AccountTest.java:24)\n",
         UserFrame{"Account", "deposit", false, {"/w/Account.java", 6}}},
        {"a JUnit frame whose file name the folder also has",
         "org.opentest4j.AssertionFailedError: x\n"
         "\tat org.junit.jupiter.api.Assertions.fail(Assertions.java:134)\n"
         "\tat AccountTest.a(AccountTest.java:3)\n",
         UserFrame{"AccountTest", "a", false, {"/w/AccountTest.java", 3}}},
        {"the JDK's and reflection's frames",
         "java.lang.NullPointerException\n\tat "
         "java.base/java.util.Objects.requireNonNull(Objects.java:208)\n"
         "\tat jdk.internal.reflect.GeneratedMethodAccessor1.invoke(Unknown Source)\n"
         "\tat AccountTest.b(AccountTest.java:8)\n",
         UserFrame{"AccountTest", "b", false, {"/w/AccountTest.java", 8}}},
        {"a nested class",
         "java.lang.AssertionError\n\tat AccountTest$Deposits.adds(AccountTest.java:41)\n",
         UserFrame{"AccountTest$Deposits", "adds", false, {"/w/AccountTest.java", 41}}},
        {"a lambda",
         "java.lang.ArithmeticException: / by zero\n"
         "\tat AccountTest.lambda$divides$0(AccountTest.java:30)\n"
         "\tat "
         "org.junit.jupiter.api.AssertDoesNotThrow.assertDoesNotThrow(AssertDoesNotThrow.java:49)"
         "\n",
         UserFrame{"AccountTest", "divides", true, {"/w/AccountTest.java", 30}}},
        {"only in a cause",
         "java.lang.RuntimeException: wrapped\n\tat org.junit.Foo.bar(Foo.java:1)\n"
         "Caused by: java.lang.IllegalStateException\n\tat Account.deposit(Account.java:6)\n",
         std::nullopt},
        {"a file of another folder", "java.lang.AssertionError\n\tat Other.a(Other.java:2)\n",
         std::nullopt},
    };
    // The folder and the file name in a frame are joined before inFolder is asked:
    // AccountTest.java:19 is looked up as /w/AccountTest.java.
    for (const FrameCase& c : cases)
        EXPECT_EQ(firstUserFrame(c.trace, "/w", PathFlavour::Posix, inFolder), c.frame) << c.what;
}

TEST(TestResults, summarisesARun) {
    RunCounts counts;
    for (int i = 0; i < 4; ++i)
        counts.add(TestStatus::Passed);
    counts.add(TestStatus::Failed);
    EXPECT_EQ(runSummaryText(counts), "4 of 5 passed, 1 failed");
    counts.add(TestStatus::Error);
    counts.add(TestStatus::Error);
    counts.add(TestStatus::Skipped);
    counts.add(TestStatus::TimedOut);
    counts.add(TestStatus::Exited);
    // The total is nine although ten results were added: 4 passed + 1 failed + 2 errors + 1 timed
    // out + 1 exited. The skipped test is named at the end but not counted in the total.
    EXPECT_EQ(runSummaryText(counts),
              "4 of 9 passed, 1 failed, 2 errors, 1 timed out, 1 ended the JVM, 1 skipped");
    // Kinds with a count of zero are left out of the text.
    EXPECT_EQ(runSummaryText(RunCounts{5, 0, 0, 0, 0, 0}), "5 of 5 passed");
}

TEST(TestResults, namesTimeLimitsAndExits) {
    EXPECT_EQ(timedOutText(5000), "timed out after 5 s");
    // Seconds show a decimal only when there is one, and 500 ms is already given in seconds while
    // 250 ms is not.
    EXPECT_EQ(timedOutText(1500), "timed out after 1.5 s");
    EXPECT_EQ(timedOutText(250), "timed out after 250 ms");
    EXPECT_EQ(timedOutText(500), "timed out after 0.5 s");
    EXPECT_EQ(exitedText(true, 3), "called System.exit(3)");
    // When the first argument is false there was no System.exit call to report, so the code 137
    // stays out of the text.
    EXPECT_EQ(exitedText(false, 137), "ended the JVM without finishing");
    TestResult error;
    error.status = TestStatus::Error;
    error.exceptionClass = "java.lang.IllegalArgumentException";
    // The hint shows the exception's class name without its package.
    EXPECT_EQ(resultHint(error),
              "This is an error, not a failed assertion: the code threw IllegalArgumentException "
              "before the test could check its result.");
}

TEST(TestProtocol, readsTheRunnersLines) {
    // Fields are separated by tabs, and the first one picks the type of message.
    EXPECT_EQ(parseRunnerLine("ready\t1"), RunnerMessage(RunnerReady{"1"}));
    EXPECT_EQ(parseRunnerLine("planned\t[engine:junit-jupiter]/[class:T]\tT\ta\ta()"),
              RunnerMessage(Planned{"[engine:junit-jupiter]/[class:T]", "T", "a", "a()"}));
    EXPECT_EQ(parseRunnerLine("started\tid\t2000"), RunnerMessage(Started{"id", 2000}));
    TestResult failed;
    failed.id = "id";
    failed.status = TestStatus::Failed;
    failed.millis = 12;
    failed.exceptionClass = "org.opentest4j.AssertionFailedError";
    failed.message = "expected: <4> but was: <5>";
    failed.hasValues = true;
    failed.expected = "4";
    failed.actual = "5";
    failed.trace = "trace\n\tat T.a(T.java:3)\n";
    failed.output = "a\tb\\c\n";
    failed.outputCut = true;
    // Tabs, newlines and backslashes inside a field travel escaped, so a raw tab is only ever a
    // separator. The 1 before the values 4 and 5 sets hasValues, and the closing 1 sets outputCut.
    EXPECT_EQ(
        parseRunnerLine("finished\tid\tfailed\t12\torg.opentest4j.AssertionFailedError\t"
                        "expected: <4> but was: <5>\t1\t4\t5\ttrace\\n\\tat T.a(T.java:3)\\n\t"
                        "a\\tb\\\\c\\n\t1"),
        RunnerMessage(Finished{failed}));
    EXPECT_EQ(parseRunnerLine("exiting\tid\tbye\\n\t0"),
              RunnerMessage(Exiting{"id", "bye\n", false}));
    EXPECT_EQ(parseRunnerLine("output\tid\tline 1\\n\t1"),
              RunnerMessage(OutputSoFar{"id", "line 1\n", true}));
    EXPECT_EQ(parseRunnerLine("done"), RunnerMessage(Done{}));
    // Two tabs in a row enclose an empty field. It has to be kept, or t would move one place
    // forward.
    EXPECT_EQ(parseRunnerLine("problem\tT\tjava.lang.ExceptionInInitializerError\t\tt"),
              RunnerMessage(Problem{"T", "java.lang.ExceptionInInitializerError", "", "t"}));
    // Each line breaks one rule: an unknown status, a negative time, a field too many, a flag that
    // is neither 0 nor 1, and an unknown first word. The answer is Malformed, not a partly filled
    // message.
    for (const char* bad : {"finished\tid\twon\t1\t\t\t0\t\t\t\t\t0", "started\tid\t-1", "done\tx",
                            "finished\tid\tpassed\t1\t\t\t2\t\t\t\t\t0", "hello"})
        EXPECT_TRUE(std::holds_alternative<Malformed>(parseRunnerLine(bad))) << bad;
}

TEST(TestProtocol, writesRunRequests) {
    EXPECT_EQ(runRequestLine({"AccountTest", "AccountTest#a"}),
              "run\tAccountTest\tAccountTest#a\n");
    // The tab inside the id is written as a backslash and a t. Sent raw, it would split one id
    // into two.
    EXPECT_EQ(runRequestLine({"[engine:x]/[method:a\tb]"}), "run\t[engine:x]/[method:a\\tb]\n");
    // Without ids there is no request at all, not a bare "run".
    EXPECT_EQ(runRequestLine({}), "");
}

TEST(TestSetup, findsDebiansJUnitJarsAndSaysWhenTheyAreMissing) {
    const std::set<std::string> all = {
        "/j/junit-jupiter-api.jar",       "/j/opentest4j.jar",
        "/j/junit-platform-commons.jar",  "/j/junit-platform-engine.jar",
        "/j/junit-platform-launcher.jar", "/j/junit-jupiter-engine.jar",
        "/j/apiguardian-api.jar",         "/j/junit4.jar",
        "/j/hamcrest-core.jar",           "/j/junit-vintage-engine.jar"};
    const auto jars = findJUnitJars("/j", [&](const std::string& p) { return all.count(p) != 0; });
    ASSERT_TRUE(jars);
    EXPECT_EQ(jars->compile.size(), 6u);
    EXPECT_EQ(jars->run.size(), 10u);
    EXPECT_EQ(jars->run.back(), "/j/junit-vintage-engine.jar");
    // Without JUnit 4 the vintage engine stays out: it would fail to start.
    auto noJUnit4 = all;
    noJUnit4.erase("/j/junit4.jar");
    const auto jupiterOnly =
        findJUnitJars("/j", [&](const std::string& p) { return noJUnit4.count(p) != 0; });
    ASSERT_TRUE(jupiterOnly);
    // Ten jars become seven: two more leave the run list together with junit4.jar.
    EXPECT_EQ(jupiterOnly->run.size(), 7u);
    auto noLauncher = all;
    noLauncher.erase("/j/junit-platform-launcher.jar");
    // The launcher is required, so its absence gives no lists at all, while a missing JUnit 4 only
    // shortens the run list.
    EXPECT_FALSE(
        findJUnitJars("/j", [&](const std::string& p) { return noLauncher.count(p) != 0; }));
    EXPECT_EQ(kJUnitMissingText, "JUnit is not installed: sudo apt install junit5");
    EXPECT_EQ(classPathOf({"/a.jar", "/b.jar"}), "/a.jar:/b.jar");
    // The class path is built from the first jar list, then the source folder, then the current
    // folder. The last argument asks for -Xlint.
    EXPECT_EQ(testCompileArguments("/w", {"/w/T.java"}, JUnitJars{{"/j/a.jar"}, {}}, true),
              (std::vector<std::string>{"-Xlint", "-classpath", "/j/a.jar:/w:.", "/w/T.java"}));
}

}  // namespace
