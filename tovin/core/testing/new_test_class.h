#pragma once
// File > New Test Class: a JUnit 5 test class for a class of the student's, one test per
// public method, each failing until the student writes what it should check.

#include <string>
#include <string_view>
#include <vector>

namespace tovin::junit {

/// A public method of a class, as its source declares it.
struct PublicMethod {
    std::string name;
    bool isStatic = false;
    bool hasParameters = false;
    std::string returnType;  // as written, blanks dropped: "int", "List<String>", "void"
    bool operator==(const PublicMethod&) const = default;
};

/// What a test class needs to know of the class it tests.
struct ClassOutline {
    std::string packageName;            // "" for the default package
    std::vector<PublicMethod> methods;  // in source order; main and constructors left out
    bool madeWithoutArguments = true;   // no constructor, or a public one without parameters
    bool operator==(const ClassOutline&) const = default;
};

/// The outline of the top-level class className of source (UTF-8); comments and strings hold
/// no code. A source without that class gives an empty outline.
ClassOutline outlineOfClass(std::string_view source, std::string_view className);

/// The name of the test class of className: "AccountTest".
std::string testClassName(std::string_view className);

/// The text of the test class of className (CR LF line ends): the package and JUnit 5's
/// imports, then per public method a test "testDeposit" (overloads numbered "testDeposit2")
/// with an object to test and an assertEquals of placeholders that fails until the student
/// fills it in; one such test for a class without public methods.
std::string newTestClassText(std::string_view className, const ClassOutline& outline);

/// Why New Test Class cannot make a test class for the tab's file (its full path, empty or
/// "Untitled" when it has none) with source text; empty when it can.
std::string newTestClassRefusal(std::string_view javaFileName, bool untitled,
                                std::string_view source);

/// Said when the test class is there already: it is opened instead of written.
std::string testClassExistsText(std::string_view testFileName);

}  // namespace tovin::junit
