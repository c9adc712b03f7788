#pragma once
// Which classes of a folder hold JUnit tests, read from their sources (comments and strings
// hold no code), and the facts about their test methods that decide whether JUnit runs them:
// the facts behind every "no tests" a student can meet.

#include <string>
#include <string_view>
#include <vector>

namespace tovin::junit {

/// Which JUnit a test annotation belongs to, by the source's imports.
enum class Framework {
    Unknown,  // "@Test" with no import that says whose it is (the source does not compile)
    JUnit4,   // org.junit.Test
    JUnit5,   // org.junit.jupiter.api.Test and Jupiter's other test annotations
};

/// A method marked as a test.
struct TestMethodFacts {
    std::string name;
    int line = 0;  // of the method's name, from 1
    Framework framework = Framework::Unknown;
    bool isStatic = false;
    bool isPrivate = false;
    bool isPublic = false;
    bool returnsVoid = true;
    std::string returnType = "void";  // as written, without blanks: "int", "String[]"
    bool operator==(const TestMethodFacts&) const = default;
};

/// A class of a source, top-level or nested, with its test methods.
struct TestClassFacts {
    std::string name;       // the binary name: "AccountTest", "AccountTest$Deposits"
    int line = 0;           // of the class's name, from 1
    bool isNested = false;  // declared inside another class
    bool isStatic = false;  // a static nested class
    bool isPublic = false;
    bool isAbstract = false;
    bool markedNested = false;               // carries Jupiter's @Nested
    bool constructorWithParameters = false;  // declares constructors, none without parameters
    bool importsJUnit4 = false;              // imports from org.junit but not org.junit.jupiter
    bool importsJUnit5 = false;              // imports from org.junit.jupiter
    std::vector<TestMethodFacts> tests;
    bool operator==(const TestClassFacts&) const = default;
};

/// The classes source declares (UTF-8), in the order they open, with the facts above. The
/// imports count for every class of the source.
std::vector<TestClassFacts> classesOfSource(std::string_view source);

/// A class that holds at least one method marked as a test.
inline bool isTestClass(const TestClassFacts& facts) {
    return !facts.tests.empty();
}

/// The names a run of "every test class" selects, from the classes of a folder's sources:
/// each top-level test class, each static nested one, and the top-level class around a
/// Jupiter @Nested class (which runs with it).
std::vector<std::string> classesToSelect(const std::vector<TestClassFacts>& classes);

/// Why JUnit will not run a test method the class marks, in one sentence; empty when it runs.
/// Jupiter skips a static, private or non-void test without a word; JUnit 4 fails a method that
/// is not public.
std::string skippedMethodReason(const TestClassFacts& owner, const TestMethodFacts& method);

/// What stops a whole test class from running, in one sentence; empty when nothing does.
std::string classProblem(const TestClassFacts& facts);

}  // namespace tovin::junit
