/*
 * Checks the text side of serving a javac run from a resident compiler, with tables of literal
 * inputs and expected values. The steps follow the path of one compile: option text from the
 * environment is split into words, the words and the environment are judged for whether the
 * resident compiler may serve them, the request is written as one line of tab-separated fields,
 * and the answer line is parsed into a variant of kinds. The cases share no state, and the
 * environment is passed in as a lookup function, so the real one is not read here.
 */
#include "resident_compile.h"

#include <gtest/gtest.h>

#include <map>

#include "batch_script.h"

namespace tovin {
namespace {

using Words = std::vector<std::string>;

// An empty list and nullopt mean different things: the first says there was nothing to split, the
// second that the text cannot be split, as with the quote left open in the last case. Quotes group
// and then vanish, also inside a word, so x'y z'w is the single option xy zw. Blanks alone give no
// option at all, although a blank before -g gives an empty one.
TEST(ResidentCompile, environmentOptionsAreSplitAsTheJavacLauncherSplitsThem) {
    struct Case {
        const char* value;
        std::optional<Words> options;
    } cases[] = {
        {"", Words{}},
        {"  \t ", Words{}},
        {"-g", Words{"-g"}},
        {"-Xlint  -g", Words{"-Xlint", "-g"}},
        {"-Xlint\t-g\n", Words{"-Xlint", "-g"}},
        // The launcher ends an option at every first separator, even an empty one.
        {" -g", Words{"", "-g"}},
        {"-cp \"a b\" -g", Words{"-cp", "a b", "-g"}},
        {"-cp 'a \"b' -g", Words{"-cp", "a \"b", "-g"}},
        {"-d x'y z'w", Words{"-d", "xy zw"}},
        {"-d \"open", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launcherEnvironmentOptions(c.value), c.options) << c.value;
}

// Ties two rules together: the option string the program makes itself must split cleanly and then
// pass the check on served arguments. If one side changed alone, compiles with that option would
// no longer reach the resident compiler.
TEST(ResidentCompile, ourOwnDebugOptionIsOneTheResidentCompilerServes) {
    const auto options = launcherEnvironmentOptions(javacOptionsWithDebugInfo(std::nullopt));
    // Must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(options);
    Words arguments = *options;
    arguments.insert(arguments.end(), {"-classpath", "/s:/w/:.:", "/w/Hello.java"});
    EXPECT_TRUE(residentCompilerServes(arguments));
}

// An argument list is served only if each part of it is known and complete. Refused are a list
// without a .java source, an option whose value is missing (-d at the end), an empty entry in a
// list (-g: or all,,x), a second class path and a class path with a wildcard.
TEST(ResidentCompile, onlyArgumentShapesItReproducesAreServed) {
    struct Case {
        Words arguments;
        bool served;
    } cases[] = {
        {{"-Xlint", "-classpath", "/s:/w/:.:", "/w/Hello.java"}, true},
        {{"-g", "-Xlint:all,-serial", "-nowarn", "-deprecation", "A.java", "B.java"}, true},
        {{"-g:source,lines", "-encoding", "UTF-8", "--release", "11", "-d", "out", "A.java"}, true},
        {{"-cp", "lib/x.jar", "A.java"}, true},
        {{"A.java"}, true},
        {{}, false},
        {{"-Xlint"}, false},
        {{"-version"}, false},
        {{"-help", "A.java"}, false},
        {{"--help"}, false},
        {{"-J-Xmx1g", "A.java"}, false},
        {{"@args", "A.java"}, false},
        {{"-processor", "p.P", "A.java"}, false},
        {{"-processorpath", "x", "A.java"}, false},
        {{"-proc:only", "A.java"}, false},
        {{"-Akey=value", "A.java"}, false},
        {{"--module-path", "m", "A.java"}, false},
        {{"-verbose", "A.java"}, false},
        {{"-g:", "A.java"}, false},
        {{"-Xlint:all,,x", "A.java"}, false},
        {{"-cp", "lib/*", "A.java"}, false},
        {{"-cp", "a", "-classpath", "b", "A.java"}, false},
        {{"A.java", "-d"}, false},
        {{"Hello.class"}, false},
        {{""}, false},
    };
    for (const auto& c : cases) {
        // The brackets make an empty argument visible in a failure message: {""} is shown as [],
        // an empty list as nothing.
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += "[" + argument + "]";
        EXPECT_EQ(residentCompilerServes(c.arguments), c.served) << shown;
    }
}

TEST(ResidentCompile, javaOptionsOrAWildcardClassPathInTheEnvironmentLeaveItToTheProcess) {
    using Environment = std::map<std::string, std::string, std::less<>>;
    struct Case {
        Environment environment;
        bool allowed;
    } cases[] = {
        {{}, true},
        {{{"CLASSPATH", "/x:/y.jar"}, {"JDK_JAVAC_OPTIONS", "-g"}}, true},
        {{{"JAVA_TOOL_OPTIONS", "-Xmx1g"}}, false},
        {{{"_JAVA_OPTIONS", ""}}, false},
        {{{"CLASSPATH", "/lib/*"}}, false},
    };
    for (const auto& c : cases) {
        // Returns nullopt for an unset variable and an empty string for one set to nothing; the
        // _JAVA_OPTIONS case depends on that difference. The map's std::less<> lets find take the
        // string_view directly.
        const auto lookup = [&](std::string_view name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            if (found == c.environment.end())
                return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(environmentAllowsResidentCompile(lookup), c.allowed)
            << (c.environment.empty() ? "empty" : c.environment.begin()->first);
    }
}

TEST(ResidentCompile, requestFieldsCarryAnyTextAndComeBackWhole) {
    // Holds each character that could break the line format: tab, LF, CR and backslash. The
    // backslash followed by a plain n stands right before a real line break, so mixing up the two
    // shows, and the one at the end would swallow the next separator if it were not escaped.
    const std::string awkward = "a\tb\\n\nc\r\nd\\";
    const std::string line = compileRequestLine(7, {"-cp", awkward, "x y.java"});
    ASSERT_EQ(line.back(), '\n');
    // The first line break must also be the last byte, because a raw one inside a field would end
    // the request early.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(protocolFields(std::string_view(line).substr(0, line.size() - 1)),
              (Words{"compile", "7", "-cp", awkward, "x y.java"}));

    // The flag travels as 0 ahead of the text, and the other sources follow as pairs of path and
    // text, so their number needs no field of its own.
    CheckRequest request{"/w/A.java", "class A {\r\n\tB b;\n}", {{"/w/B.java", "class B {}"}}, false};
    const std::string check = checkRequestLine(9, request);
    EXPECT_EQ(protocolFields(std::string_view(check).substr(0, check.size() - 1)),
              (Words{"check", "9", "/w/A.java", "0", request.text, "/w/B.java", "class B {}"}));
}

TEST(ResidentCompile, answersAreReadIntoTheirKinds) {
    using namespace resident;
    const auto ready = parseResidentAnswer("ready\t17.0.9\t/home/s/my java");
    ASSERT_TRUE(std::holds_alternative<Ready>(ready));
    EXPECT_EQ(std::get<Ready>(ready).folder, "/home/s/my java");

    const auto unavailable = parseResidentAnswer("error\tno-compiler\tNo compiler module.");
    ASSERT_TRUE(std::holds_alternative<Unavailable>(unavailable));
    EXPECT_EQ(std::get<Unavailable>(unavailable).code, "no-compiler");

    // "Hé\n" in UTF-8, and a compile that wrote nothing.
    const auto compiled = parseResidentAnswer("compiled\t12\t1\tSMOpCg==");
    ASSERT_TRUE(std::holds_alternative<Compiled>(compiled));
    EXPECT_EQ(std::get<Compiled>(compiled).id, 12u);
    EXPECT_EQ(std::get<Compiled>(compiled).exitCode, 1);
    EXPECT_EQ(std::get<Compiled>(compiled).errorOutput, "H\xc3\xa9\n");
    // The tab at the end still delimits an empty output field; the same line without it is
    // malformed, as the next test shows.
    const auto quiet = parseResidentAnswer("compiled\t13\t0\t");
    ASSERT_TRUE(std::holds_alternative<Compiled>(quiet));
    EXPECT_EQ(std::get<Compiled>(quiet).errorOutput, "");

    const auto refused = parseResidentAnswer("refused\t14\tannotation processor in lib.jar");
    ASSERT_TRUE(std::holds_alternative<Refused>(refused));
    EXPECT_EQ(std::get<Refused>(refused).id, 14u);

    // Problems follow the id in groups of five fields: kind, three numbers and message. The second
    // message carries an escaped tab, which must be a real one after parsing.
    const auto checked = parseResidentAnswer(
        "checked\t15\terror\t3\t14\t15\t';' expected\twarning\t1\t1\t6\t[serial] no\\tid");
    ASSERT_TRUE(std::holds_alternative<Checked>(checked));
    EXPECT_EQ(std::get<Checked>(checked).problems,
              (std::vector<SourceProblem>{{3, 14, 15, true, "';' expected"},
                                          {1, 1, 6, false, "[serial] no\tid"}}));
    const auto clean = parseResidentAnswer("checked\t16");
    ASSERT_TRUE(std::holds_alternative<Checked>(clean));
    EXPECT_TRUE(std::get<Checked>(clean).problems.empty());
}

// One bad field spoils the whole line, so a caller does not get a partial list of problems.
// Besides missing fields and words in place of numbers, this covers an unknown kind (note), a
// first number of 0 and a range that ends where it starts (5 to 5).
TEST(ResidentCompile, brokenAnswersAreMalformedNeverHalfRead) {
    for (const char* line :
         {"", "ready", "compiled\tx\t0\t", "compiled\t1\tone\t", "compiled\t1\t0\tnot base64!",
          "compiled\t1\t0", "checked\t2\terror\t3\t14", "checked\t2\tnote\t3\t1\t2\tm",
          "checked\t2\terror\t0\t1\t2\tm", "checked\t2\terror\t3\t5\t5\tm", "hello\t3"})
        EXPECT_TRUE(std::holds_alternative<resident::Malformed>(parseResidentAnswer(line))) << line;
}

// Text that cannot be decoded gives nullopt, while empty text gives empty bytes. Refused are a
// length that is not a multiple of four (YQ=), too much padding (Y===), padding before the end
// (YQ=a) and blanks. The AP8= case needs the string constructor with a length, as its first byte
// is zero.
TEST(ResidentCompile, base64IsDecodedWithItsPadding) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", ""},
        {"YQ==", "a"},
        {"YWI=", "ab"},
        {"YWJj", "abc"},
        {"AP8=", std::string("\0\xff", 2)},
        {"YQ=", std::nullopt},
        {"Y===", std::nullopt},
        {"YQ=a", std::nullopt},
        {"Y Q=", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromBase64(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace tovin
