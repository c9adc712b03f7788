/*
 * Checks what is read from Java source text about its test classes, and what is then decided and
 * said from those facts. classesOfSource turns source into one entry per class with its test
 * methods. The later tests feed those entries to classesToSelect, skippedMethodReason and
 * noTestsReason, so a failure in the reading tests can show up as failures further down too. The
 * sources are small string literals, and no Java is compiled or run.
 */
#include "test_classes.h"

#include <gtest/gtest.h>

#include "test_setup.h"

using namespace tovin::junit;

namespace {

// Flattens the facts to "Class#method" strings, so a case can list what it expects as plain text.
// A nested class appears under its binary name, as in "AccountTest$Deposits#inner", and a class
// without tests adds nothing.
std::vector<std::string> testNames(std::string_view source) {
    std::vector<std::string> names;
    for (const TestClassFacts& facts : classesOfSource(source))
        for (const TestMethodFacts& method : facts.tests)
            names.push_back(facts.name + "#" + method.name);
    return names;
}

// One source and the tests to be found in it; an empty list means that nothing in it may be taken
// for a test.
struct FoundCase {
    const char* what;
    const char* source;
    std::vector<std::string> tests;
};

TEST(TestClasses, findsTheTestMethodsOfEachKindOfSource) {
    const FoundCase cases[] = {
        {"JUnit 5",
         "import org.junit.jupiter.api.Test;\nclass AccountTest {\n  @Test void adds() {}\n"
         "  void helper() {}\n}\n",
         {"AccountTest#adds"}},
        {"JUnit 4",
         "import org.junit.Test;\npublic class AccountTest {\n  @Test public void adds() {}\n}\n",
         {"AccountTest#adds"}},
        {"both, each its own class",
         "import org.junit.jupiter.api.Test;\nclass A { @Test void a() {} }\n"
         "class B { @org.junit.Test public void b() {} }\n",
         {"A#a", "B#b"}},
        {"none", "public class Account {\n  public void deposit(int amount) {}\n}\n", {}},
        {"nested classes",
         "import org.junit.jupiter.api.*;\nclass AccountTest {\n  @Test void outer() {}\n"
         "  @Nested class Deposits {\n    @Test void inner() {}\n  }\n  @Test void after() {}\n}\n",
         {"AccountTest#outer", "AccountTest#after", "AccountTest$Deposits#inner"}},
        {"only in a comment and a string",
         "class Notes {\n  // @Test void commented() {}\n  /* @Test\n  void blocked() {} */\n"
         "  String s = \"@Test void quoted() {}\";\n  void plain() {}\n}\n",
         {}},
        {"annotations with arguments and other annotations",
         "import org.junit.jupiter.api.*;\nclass T {\n  @DisplayName(\"adds (two)\") @Test\n"
         "  @Timeout(2) void adds() {}\n  @RepeatedTest(3) void again() {}\n}\n",
         {"T#adds", "T#again"}},
        {"a method body with braces, a field with an anonymous class",
         "import org.junit.jupiter.api.Test;\nclass T {\n  Runnable r = new Runnable() { public "
         "void run() {} };\n"
         "  @Test void a() { if (true) { int[] x = {1}; } }\n  @Test void b() {}\n}\n",
         {"T#a", "T#b"}},
    };
    for (const FoundCase& c : cases) {
        // Both lists are sorted before they are compared, so a case does not fix the order in
        // which classes and methods are found. They stay vectors, so a test found twice still
        // fails the case.
        std::vector<std::string> found = testNames(c.source);
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = c.tests;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.what;
    }
}

// A method that JUnit would pass over is still listed, with the fact that rules it out, so that a
// reason can be given for it later. All four methods must therefore be found here, in source
// order, as the checks below go by index.
TEST(TestClasses, readsTheFactsThatDecideWhetherJUnitRunsAMethod) {
    const auto classes = classesOfSource(
        "import org.junit.jupiter.api.Test;\n"
        "class T {\n"
        "  @Test static void s() {}\n"
        "  @Test private void p() {}\n"
        "  @Test int counts() { return 1; }\n"
        "  @Test public void ok() {}\n"
        "}\n");
    // These two sizes are asserted, not just expected, because the lines below index into the
    // lists and must not run when an entry is absent.
    ASSERT_EQ(classes.size(), 1u);
    const auto& tests = classes[0].tests;
    ASSERT_EQ(tests.size(), 4u);
    EXPECT_TRUE(tests[0].isStatic);
    EXPECT_EQ(tests[0].line, 3);
    EXPECT_TRUE(tests[1].isPrivate);
    EXPECT_FALSE(tests[2].returnsVoid);
    EXPECT_EQ(tests[2].returnType, "int");
    EXPECT_TRUE(tests[3].isPublic);
    EXPECT_EQ(tests[3].framework, Framework::JUnit5);
    // An empty reason means that nothing keeps the method from running.
    EXPECT_EQ(skippedMethodReason(classes[0], tests[3]), "");
}

// JUnit can make the test object as long as one constructor takes no parameters. The flag is
// therefore set for T(int) alone, but not when T() stands beside it.
TEST(TestClasses, constructorsCountOnlyWhenNoneIsWithoutParameters) {
    const char* withParameters =
        "import org.junit.jupiter.api.Test;\nclass T {\n  T(int start) {}\n  @Test void a() "
        "{}\n}\n";
    const char* withBoth =
        "import org.junit.jupiter.api.Test;\nclass T {\n  T() {}\n  T(int start) {}\n  @Test void "
        "a() {}\n}\n";
    EXPECT_TRUE(classesOfSource(withParameters)[0].constructorWithParameters);
    EXPECT_FALSE(classesOfSource(withBoth)[0].constructorWithParameters);
}

// AccountTest has no test of its own and is selected for the sake of Inner, whose @Nested tests
// run through the outer class. Loose is static, so it is selected by itself under its "$" name.
// Helper has no tests and Base is abstract, so neither appears.
TEST(TestClasses, selectsTopLevelAndStaticNestedClassesAndTheOuterOfANestedOne) {
    const auto classes = classesOfSource(
        "import org.junit.jupiter.api.*;\n"
        "class Helper { }\n"
        "class AccountTest {\n"
        "  @Nested class Inner { @Test void a() {} }\n"
        "  static class Loose { @Test void b() {} }\n"
        "}\n"
        "abstract class Base { @Test void c() {} }\n");
    EXPECT_EQ(classesToSelect(classes),
              (std::vector<std::string>{"AccountTest", "AccountTest$Loose"}));
}

// A source from which no test runs, and the whole sentence the user is to read about it. The text
// is compared exactly, so a change of wording has to be made here too.
struct ReasonCase {
    const char* what;
    const char* source;
    const char* reason;
};

// Each source but the first has a method marked @Test and one thing that keeps it from running, so
// the case shows which reason is picked. The sentence names the class or method at fault and says
// what to change. Rules differ by framework: a method without public is fine for JUnit 5 but is a
// reason for JUnit 4.
TEST(TestClasses, saysWhyNothingRuns) {
    const ReasonCase cases[] = {
        {"no test class", "class Account { void deposit() {} }\n",
         "This folder has no test class: a test class has methods marked @Test (import "
         "org.junit.jupiter.api.Test)."},
        {"JUnit 4 @Test with JUnit 5 assertions",
         "import org.junit.Test;\nimport static org.junit.jupiter.api.Assertions.assertEquals;\n"
         "public class AccountTest { @Test public void a() {} }\n",
         "AccountTest marks its tests with JUnit 4's @Test (org.junit.Test) but imports JUnit 5: "
         "import org.junit.jupiter.api.Test instead."},
        {"JUnit 5 @Test with JUnit 4 assertions",
         "import org.junit.jupiter.api.Test;\nimport static org.junit.Assert.assertEquals;\n"
         "class AccountTest { @Test void a() {} }\n",
         "AccountTest marks its tests with JUnit 5's @Test but imports JUnit 4 (org.junit): use "
         "the org.junit.jupiter.api imports throughout."},
        {"static", "import org.junit.jupiter.api.Test;\nclass T { @Test static void a() {} }\n",
         "a is static: JUnit 5 runs only test methods that are not static, so remove static."},
        {"private", "import org.junit.jupiter.api.Test;\nclass T { @Test private void a() {} }\n",
         "a is private: JUnit 5 runs only test methods that are not private, so remove private."},
        {"not void",
         "import org.junit.jupiter.api.Test;\nclass T { @Test int a() { return 0; } }\n",
         "a returns int: JUnit 5 runs only test methods that return void, so make it void."},
        {"constructor with parameters",
         "import org.junit.jupiter.api.Test;\nclass T { T(int x) {} @Test void a() {} }\n",
         "T has a constructor with parameters: JUnit makes each test's object without any, so "
         "remove them and set things up in a @BeforeEach method."},
        {"JUnit 4 method not public",
         "import org.junit.Test;\npublic class T { @Test void a() {} }\n",
         "a is not public: JUnit 4 runs only public test methods, so make it public."},
        {"JUnit 4 class not public",
         "import org.junit.Test;\nclass T { @Test public void a() {} }\n",
         "T is not public: JUnit 4 runs only the tests of public classes, so make it public."},
        {"@Test not imported", "class T { @Test void a() {} }\n",
         "@Test on a is not imported: add import org.junit.jupiter.api.Test; at the top."},
        {"inner class without @Nested",
         "import org.junit.jupiter.api.Test;\nclass T { class In { @Test void a() {} } }\n",
         "T$In is an inner class: JUnit 5 runs its tests only when it is marked @Nested."},
    };
    // The empty second argument means that no class was selected, so the reason is sought in all
    // classes of the source.
    for (const ReasonCase& c : cases)
        EXPECT_EQ(noTestsReason(classesOfSource(c.source), {}), c.reason) << c.what;
}

TEST(TestClasses, aSelectedClassWithoutTestsIsNamed) {
    const auto classes = classesOfSource(
        "import org.junit.jupiter.api.Test;\nclass Account {}\nclass AccountTest { @Test void a() "
        "{} }\n");
    // With a selection the reason is about the selected class alone: AccountTest in the same
    // source has a test, yet the answer speaks of Account.
    EXPECT_EQ(noTestsReason(classes, {"Account"}),
              "Account has no methods marked @Test (import org.junit.jupiter.api.Test).");
    // Nothing in the source explains why this test would not run, so the general sentence is
    // given. The selector "AccountTest#a" is cut to its class name in it.
    EXPECT_EQ(noTestsReason(classes, {"AccountTest#a"}),
              "JUnit found no test to run in AccountTest.");
    EXPECT_EQ(doesNotCompileText("AccountTest"),
              "AccountTest does not compile: fix the errors in the message list, then press Test "
              "again.");
}

}  // namespace
