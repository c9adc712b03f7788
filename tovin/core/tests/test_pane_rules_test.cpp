/*
 * Checks the texts and choices behind a pane of test results, and the making of a new test class.
 * The first group turns results and counts into rows and announcements, explains where two values
 * differ, and finds which test the caret is in or which classes to run. The second group reads an
 * outline from a class's source and writes a test class from it. One generated text is passed back
 * through classesOfSource, which ties the writer to the reader. The Java source in kAccountTest is
 * shared by tests of both groups.
 */
#include "test_pane_rules.h"

#include <gtest/gtest.h>

#include "new_test_class.h"

using namespace tovin::junit;

namespace {

// Makes a result of AccountTest with only the parts a row needs. The display name is the method
// with "()", as JUnit names a plain test, while the expected rows show the method without the
// parentheses.
TestResult result(const char* method, TestStatus status, const char* exceptionClass = "",
                  const char* message = "") {
    TestResult made;
    made.className = "AccountTest";
    made.method = method;
    made.displayName = std::string(method) + "()";
    made.status = status;
    made.exceptionClass = exceptionClass;
    made.message = message;
    return made;
}

TEST(TestPaneRules, aRowSaysTheTestAndWhatHappenedAsAReaderHearsIt) {
    // No separate values are set here, so the 4 and the 5 in the row have to be taken out of the
    // message, without their angle brackets.
    TestResult valued = result("testAdd", TestStatus::Failed, "org.opentest4j.AssertionFailedError",
                               "sum ==> expected: <4> but was: <5>");
    // Here the values come in their own fields and there is no message. A row is one line, so only
    // the first line of each value is said: "Ada\nLovelace" becomes "Ada".
    TestResult carried = result("testName", TestStatus::Failed);
    carried.hasValues = true;
    carried.expected = "Ada\nLovelace";
    carried.actual = "Ada";
    // With no method name the row falls back on the display name, which for a parameterized test
    // holds the number and arguments of the call.
    TestResult parameterized = result("", TestStatus::Passed);
    parameterized.displayName = "[1] 3, 4";
    // A failed row gives the message without the exception's class, while an error row puts the
    // class first, without its package. Only the first line of a message is used, so "not
    // yet\n\tat somewhere" ends at "not yet". A test that ended the JVM without a message still
    // gets a text.
    const struct {
        TestResult result;
        const char* row;
    } cases[] = {
        {result("testAdd", TestStatus::Passed), "testAdd, passed"},
        {valued, "testAdd, failed: expected 4 but was 5"},
        {carried, "testName, failed: expected Ada but was Ada"},
        {result("testFail", TestStatus::Failed, "org.opentest4j.AssertionFailedError",
                "not yet\n\tat somewhere"),
         "testFail, failed: not yet"},
        {result("testDivide", TestStatus::Error, "java.lang.ArithmeticException", "/ by zero"),
         "testDivide, error: ArithmeticException: / by zero"},
        {result("testNull", TestStatus::Error, "java.lang.NullPointerException"),
         "testNull, error: NullPointerException"},
        {result("testLater", TestStatus::Skipped, "", "not ready"),
         "testLater, skipped: not ready"},
        {result("testLoop", TestStatus::TimedOut, "", "timed out after 5 s"),
         "testLoop, timed out after 5 s"},
        {result("testExit", TestStatus::Exited, "", "called System.exit(3)"),
         "testExit, called System.exit(3)"},
        {result("testExit", TestStatus::Exited), "testExit, ended the JVM"},
        {parameterized, "[1] 3, 4, passed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testRowText(c.result), c.row) << c.row;
}

TEST(TestPaneRules, aClassRowAndTheEndOfARunSayTheCounts) {
    // Four passes and one failure make five in all, which is where "4 of 5" comes from; the total
    // is not passed separately.
    RunCounts counts;
    for (TestStatus status : {TestStatus::Passed, TestStatus::Passed, TestStatus::Passed,
                              TestStatus::Passed, TestStatus::Failed})
        counts.add(status);
    EXPECT_EQ(classRowText("AccountTest", counts), "AccountTest, 4 of 5 passed, 1 failed");
    EXPECT_EQ(runFinishedAnnouncement("4 of 5 passed"), "tests finished: 4 of 5 passed");
}

TEST(TestPaneRules, theFirstDifferenceOfExpectedAndActualIsFoundAndSaid) {
    const struct {
        const char* expected;
        const char* actual;
        // The fields are line, character, expected piece and actual piece, with line and character
        // counted from 1. "Hello" and "Help" share "Hel", so they differ at character 4, 'l'
        // against 'p'. An empty piece means that text has ended. The two accented letters share
        // their first UTF-8 byte, so the comparison must go by whole characters: the difference is
        // the fourth character, and both bytes of it are shown.
        std::optional<FirstDifference> difference;
        const char* said;
    } cases[] = {
        {"Hello", "Help", FirstDifference{1, 4, "l", "p"},
         "They first differ at character 4: expected 'l', but was 'p'."},
        {"Hello", "Hello!", FirstDifference{1, 6, "", "!"},
         "They first differ at character 6: expected the end, but was '!'."},
        {"a b", "ab", FirstDifference{1, 2, " ", "b"},
         "They first differ at character 2: expected a blank, but was 'b'."},
        {"one\ntwo", "one\ntwice", FirstDifference{2, 3, "o", "i"},
         "They first differ at character 3 of line 2: expected 'o', but was 'i'."},
        {"caf\xc3\xa9", "caf\xc3\xa8", FirstDifference{1, 4, "\xc3\xa9", "\xc3\xa8"},
         "They first differ at character 4: expected '\xc3\xa9', but was '\xc3\xa8'."},
        {"same", "same", std::nullopt, ""},
        {"", "", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto found = firstDifference(c.expected, c.actual);
        EXPECT_EQ(found, c.difference) << c.expected << " / " << c.actual;
        if (found) {
            // The line is named only when the expected text has more than one, so a one-line value
            // gets the shorter sentence.
            const bool severalLines =
                std::string_view(c.expected).find('\n') != std::string_view::npos;
            EXPECT_EQ(firstDifferenceText(*found, severalLines), c.said);
        }
    }
}

constexpr const char* kAccountTest =
    "import org.junit.jupiter.api.Test;\n"            // 1
    "import org.junit.jupiter.api.Nested;\n"          // 2
    "class AccountTest {\n"                           // 3
    "    @Test\n"                                     // 4
    "    void testDeposit() {\n"                      // 5
    "        String s = \"}\"; // a } here\n"         // 6
    "        /* } */ check(s);\n"                     // 7
    "    }\n"                                         // 8
    "\n"                                              // 9
    "    void helper() {\n"                           // 10
    "    }\n"                                         // 11
    "    @Nested\n"                                   // 12
    "    class Withdrawals {\n"                       // 13
    "        @Test void testTooMuch() { fail(); }\n"  // 14
    "    }\n"                                         // 15
    "}\n";                                            // 16

TEST(TestPaneRules, theTestTheCaretIsInIsFoundPastBracesInStringsAndComments) {
    const struct {
        int line;
        std::optional<TestAt> test;
    } cases[] = {
        {3, std::nullopt},
        {4, TestAt{"AccountTest", "testDeposit"}},
        {5, TestAt{"AccountTest", "testDeposit"}},
        {7, TestAt{"AccountTest", "testDeposit"}},
        {8, TestAt{"AccountTest", "testDeposit"}},
        {9, std::nullopt},
        {10, std::nullopt},
        {14, TestAt{"AccountTest$Withdrawals", "testTooMuch"}},
        {16, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testMethodAtLine(kAccountTest, c.line), c.test) << "line " << c.line;
    // A selector joins class and method with "#", the same form in which tests are selected for a
    // run.
    EXPECT_EQ(methodSelector({"AccountTest", "testDeposit"}), "AccountTest#testDeposit");
}

TEST(TestPaneRules, testRunsTheCurrentTabsTestClassesElseTheFolders) {
    const auto account = classesOfSource("class Account { int balance() { return 0; } }");
    const auto accountTest = classesOfSource(kAccountTest);
    // The folder's classes are put together in the order Account, AccountTest with its nested
    // class, OtherTest, and the expected selectors keep that order.
    std::vector<TestClassFacts> folder = account;
    folder.insert(folder.end(), accountTest.begin(), accountTest.end());
    const auto other = classesOfSource(
        "import org.junit.jupiter.api.Test;\nclass OtherTest { @Test void t() {} }\n");
    folder.insert(folder.end(), other.begin(), other.end());
    // The tab has tests, so OtherTest is left out although it is in the folder. The nested
    // Withdrawals gets no selector of its own, as it runs with AccountTest.
    EXPECT_EQ(selectorsForTest(accountTest, folder), std::vector<std::string>{"AccountTest"});
    // Account has no tests, so the choice falls back on the folder's test classes, and Account
    // itself is not among them.
    EXPECT_EQ(selectorsForTest(account, folder),
              (std::vector<std::string>{"AccountTest", "OtherTest"}));
    // An empty answer means that neither the tab nor the folder has a test class.
    EXPECT_TRUE(selectorsForTest(account, account).empty());
}

// The public text in the comment and in the string must not be read as methods, nor may a method
// of the inner class be counted as Account's. Point's public x() is listed though the class itself
// is not public.
TEST(NewTestClass, theOutlineHasThePublicMethodsNotMainNorConstructorsNorCommentsOrStrings) {
    const struct {
        const char* source;
        // An outline is the package, the methods, and whether the class can be made without
        // arguments. A method is its name, whether it is static, whether it takes parameters, and
        // its return type. The last flag is true for Account() and for Tool, which declares no
        // constructor and so gets Java's default one, but false for Point(int, int).
        ClassOutline outline;
    } cases[] = {
        {"package bank;\n"
         "/** public void inComment() {} */\n"
         "public class Account {\n"
         "    private int balance = 0;\n"
         "    public static final String NAME = \"public int fake() {\";\n"
         "    public Account() {}\n"
         "    @Override public String toString() { return \"x\"; }\n"
         "    public void deposit(int amount) { if (amount > 0) { balance += amount; } }\n"
         "    public int getBalance() { return balance; }\n"
         "    int hidden() { return 1; }\n"
         "    private void secret() {}\n"
         "    public static <T> java.util.List<T> listOf(T one) { return null; }\n"
         "    public static void main(String[] args) {}\n"
         "    class Inner { public void notMine() {} }\n"
         "}\n",
         {"bank",
          {{"toString", false, false, "String"},
           {"deposit", false, true, "void"},
           {"getBalance", false, false, "int"},
           {"listOf", true, true, "java.util.List<T>"}},
          true}},
        {"class Point { Point(int x, int y) {} public int x() { return 0; } }",
         {"", {{"x", false, false, "int"}}, false}},
        {"class Helper {} class Tool { public void use() {} }",
         {"", {{"use", false, false, "void"}}, true}},
        {"class Other { public void use() {} }", {}},
    };
    // The names go with the cases by position, and the loop runs by the size of cases, so a new
    // case needs a name here too. Tool is asked for twice: once behind another class in the same
    // source, and once in a source without it, which gives an empty outline.
    const char* names[] = {"Account", "Point", "Tool", "Tool"};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(outlineOfClass(cases[i].source, names[i]), cases[i].outline) << names[i];
}

TEST(NewTestClass, theTextHasOneFailingTestPerPublicMethod) {
    // The second deposit stands for an overload: Java would reject two test methods of one name
    // without parameters, so the later one becomes testDeposit2. The static max is called on the
    // class, so its test makes no Account object.
    const ClassOutline account{"bank",
                               {{"deposit", false, true, "void"},
                                {"getBalance", false, false, "int"},
                                {"deposit", false, true, "void"},
                                {"max", true, true, "int"}},
                               true};
    EXPECT_EQ(testClassName("Account"), "AccountTest");
    // The whole text is compared, line ends included, which are "\r\n" throughout. Each test
    // compares two different strings, so it compiles whatever the method returns and fails until
    // someone replaces that line.
    EXPECT_EQ(
        newTestClassText("Account", account),
        "package bank;\r\n"
        "\r\n"
        "import static org.junit.jupiter.api.Assertions.assertEquals;\r\n"
        "\r\n"
        "import org.junit.jupiter.api.Test;\r\n"
        "\r\n"
        "/** The tests of Account. Each fails until you write what it should check. */\r\n"
        "class AccountTest {\r\n"
        "\r\n"
        "    @Test\r\n"
        "    void testDeposit() {\r\n"
        "        Account account = new Account();\r\n"
        "        // Call account.deposit(...), then check what it changed, for example:\r\n"
        "        // assertEquals(what you expect, what it changed);\r\n"
        "        assertEquals(\"what you expect\", \"what it gives\", \"write this test\");\r\n"
        "    }\r\n"
        "\r\n"
        "    @Test\r\n"
        "    void testGetBalance() {\r\n"
        "        Account account = new Account();\r\n"
        "        // Check what account.getBalance() gives, for example:\r\n"
        "        // assertEquals(what you expect, account.getBalance());\r\n"
        "        assertEquals(\"what you expect\", \"what it gives\", \"write this test\");\r\n"
        "    }\r\n"
        "\r\n"
        "    @Test\r\n"
        "    void testDeposit2() {\r\n"
        "        Account account = new Account();\r\n"
        "        // Call account.deposit(...), then check what it changed, for example:\r\n"
        "        // assertEquals(what you expect, what it changed);\r\n"
        "        assertEquals(\"what you expect\", \"what it gives\", \"write this test\");\r\n"
        "    }\r\n"
        "\r\n"
        "    @Test\r\n"
        "    void testMax() {\r\n"
        "        // Check what Account.max(...) gives, for example:\r\n"
        "        // assertEquals(what you expect, Account.max(...));\r\n"
        "        assertEquals(\"what you expect\", \"what it gives\", \"write this test\");\r\n"
        "    }\r\n"
        "}\r\n");
}

// An empty refusal means that the test class may be made. The untitled flag counts by itself:
// "/home/ada/Untitled" has a path and still is to be saved first. The last case is refused for its
// source, which already holds tests.
TEST(NewTestClass, isRefusedForAFileWithoutANameOrATestClass) {
    const struct {
        const char* file;
        bool untitled;
        const char* source;
        const char* refusal;
    } cases[] = {
        {"/home/ada/Account.java", false, "class Account { public void a() {} }", ""},
        {"", false, "", "Save the class first: its test class is written beside it."},
        {"/home/ada/Untitled", true, "class A {}",
         "Save the class first: its test class is written beside it."},
        {"/home/ada/notes.txt", false, "",
         "New Test Class makes tests for a Java class, in a file whose name ends with .java."},
        {"/home/ada/AccountTest.java", false, kAccountTest,
         "This is a test class already: open the class it tests and choose New Test Class "
         "there."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(newTestClassRefusal(c.file, c.untitled, c.source), c.refusal) << c.file;
    EXPECT_EQ(testClassExistsText("AccountTest.java"),
              "AccountTest.java is there already: it is opened, and nothing in it changed.");
}

// With no method to test, the class's own name gives the one test, testPoint. Point has no
// constructor without parameters, so "new Point()" would not compile; the variable starts as null
// and a comment shows what to write.
TEST(NewTestClass, aClassWithoutPublicMethodsOrAnEmptyConstructorStillGetsATestThatCompiles) {
    const std::string text = newTestClassText("Point", {"", {}, false});
    EXPECT_NE(text.find("    void testPoint() {\r\n"
                        "        Point point = null; // make one: new Point(...)\r\n"),
              std::string::npos)
        << text;
    // An empty package name must leave out the whole package line, as Java has no package
    // statement without a name.
    EXPECT_EQ(text.find("package"), std::string::npos);
    // The generated class is a test class as the runner finds them.
    const auto facts = classesOfSource(text);
    ASSERT_EQ(facts.size(), 1u);
    ASSERT_EQ(facts[0].tests.size(), 1u);
    EXPECT_EQ(facts[0].tests[0].framework, Framework::JUnit5);
    // An object's name is the class's, lowered; a class the lowering cannot name gets "the".
    EXPECT_NE(newTestClassText("A", {"", {{"go", false, false, "void"}}, true})
                  .find("        A a = new A();\r\n"),
              std::string::npos);
    // The underscore has no lower case, so lowering the first letter would leave the variable with
    // the same name as its class.
    EXPECT_NE(newTestClassText("_Odd", {"", {{"go", false, false, "void"}}, true})
                  .find("        _Odd the_Odd = new _Odd();\r\n"),
              std::string::npos);
}

}  // namespace
