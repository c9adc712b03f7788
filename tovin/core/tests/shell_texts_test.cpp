// What the Java shell's transcript says for values of each kind, declarations, compiler
// messages with Compile's hints, exceptions with the student's first frame, and Enter.
#include "shell_texts.h"

#include <gtest/gtest.h>

#include <set>

namespace tovin::shell {
namespace {

using Kind = ShellValue::Kind;

// The defaults suit a value without length, own toString or elements. An Object built without the
// flag therefore counts as one that has no toString of its own.
ShellValue value(Kind kind, std::string type, std::string text, std::int64_t length = 0,
                 bool ownToString = false, std::vector<ShellValue> elements = {}) {
    return ShellValue{kind,   std::move(type), std::move(text),
                      length, ownToString,     std::move(elements)};
}

TEST(ShellTexts, valuesOfEachKindAreWrittenAsJavaWritesThem) {
    struct Case {
        const char* name;
        ShellValue value;
        std::string text;
    } cases[] = {
        {"an int", value(Kind::Primitive, "int", "3"), "3"},
        {"a double", value(Kind::Primitive, "double", "3.5"), "3.5"},
        {"a boolean", value(Kind::Primitive, "boolean", "true"), "true"},
        {"a char", value(Kind::Char, "char", "a", 1), "'a'"},
        {"a quote char", value(Kind::Char, "char", "'", 1), "'\\''"},
        {"a line feed char", value(Kind::Char, "char", "\n", 1), "'\\n'"},
        {"a string", value(Kind::String, "String", "bc", 2), "\"bc\""},
        {"a string with escapes", value(Kind::String, "String", "a\t\"b\"\\\n\x01", 8),
         "\"a\\t\\\"b\\\"\\\\\\n\\u0001\""},
        {"a string beyond ASCII", value(Kind::String, "String", "Grüße", 5), "\"Grüße\""},
        {"a string cut by the helper", value(Kind::String, "String", "abc", 5000), "\"abc\"..."},
        {"null", value(Kind::Null, "", ""), "null"},
        {"an array",
         value(Kind::Array, "int[]", "", 3, false,
               {value(Kind::Primitive, "int", "1"), value(Kind::Primitive, "int", "2"),
                value(Kind::Primitive, "int", "3")}),
         "int[3] { 1, 2, 3 }"},
        {"an empty array", value(Kind::Array, "String[]", "", 0), "String[0] { }"},
        {"an array of arrays and strings",
         value(
             Kind::Array, "String[][]", "", 2, false,
             {value(Kind::Array, "String[]", "", 1, false, {value(Kind::String, "String", "x", 1)}),
              value(Kind::Null, "", "")}),
         "String[2][] { String[1] { \"x\" }, null }"},
        {"a long array shows its first elements",
         value(Kind::Array, "int[]", "", 100, false, {value(Kind::Primitive, "int", "0")}),
         "int[100] { 0, ... }"},
        {"an object with toString", value(Kind::Object, "Dog", "Rex (a dog)", 11, true),
         "Rex (a dog)"},
        {"an object without", value(Kind::Object, "Dog", "Dog@1b6d3586", 12, false),
         "Dog@1b6d3586"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueText(c.value), c.text) << c.name;
}

// The line has the form name ==> value (type). A hint follows for an Object whose own-toString
// flag is false, and another kind of second line follows when the variable still waits for a type.
TEST(ShellTexts, aValueIsShownWithItsTypeAndAnObjectWithoutToStringGetsAHint) {
    const auto lines = valueLines(ValueResult{
        1, "temporary", "$1", "double", value(Kind::Primitive, "double", "3.5"), "created", {}});
    // The size is asserted before indexing, since reading past the end of the vector would be
    // undefined behaviour instead of a failed test.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "$1 ==> 3.5 (double)");
    EXPECT_EQ(lines[0].kind, TranscriptLine::Kind::Result);
    EXPECT_EQ(
        valueLines(ValueResult{
            1, "variable", "s", "String", value(Kind::String, "String", "bc", 2), "created", {}})[0]
            .text,
        "s ==> \"bc\" (String)");

    // The flag is left at its default of false here, and that is what brings the second line. The
    // same variable with the flag set gives one line.
    const auto plain = valueLines(ValueResult{
        2, "variable", "d", "Dog", value(Kind::Object, "Dog", "Dog@1b6d3586", 12), "created", {}});
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].text, "d ==> Dog@1b6d3586 (Dog)");
    EXPECT_EQ(plain[1].kind, TranscriptLine::Kind::Hint);
    EXPECT_NE(plain[1].text.find("Dog has no toString method"), std::string::npos);
    EXPECT_EQ(valueLines(ValueResult{2,
                                     "variable",
                                     "d",
                                     "Dog",
                                     value(Kind::Object, "Dog", "Rex", 3, true),
                                     "created",
                                     {}})
                  .size(),
              1u)
        << "an object with its own toString needs no hint";

    // An absent value differs from Java's null: it is written as (no value), and the pending list
    // supplies the name for the second line.
    const auto waiting =
        valueLines(ValueResult{3, "variable", "f", "Foo", std::nullopt, "created", {"Foo"}});
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].text, "f ==> (no value) (Foo)");
    EXPECT_EQ(waiting[1].text, "f cannot be used until Foo is declared.");
}

// A method keeps its parentheses even without parameters, and an import is said as "imported"
// whatever its status field holds. Pending names are joined with "and", and the wording depends on
// the kind: a method cannot be called, a class cannot be used.
TEST(ShellTexts, declarationsSayWhatTheyDeclared) {
    struct Case {
        Declared declared;
        std::string text;
    } cases[] = {
        {{1, "method", "twice", {"int"}, "created", {}}, "created method twice(int)"},
        {{1, "method", "area", {"double", "double"}, "replaced", {}},
         "replaced method area(double, double)"},
        {{1, "method", "none", {}, "created", {}}, "created method none()"},
        {{1, "class", "Node", {}, "created", {}}, "created class Node"},
        {{1, "interface", "Shape", {}, "created", {}}, "created interface Shape"},
        {{1, "import", "java.awt.Point", {}, "created", {}}, "imported java.awt.Point"},
        {{1, "method", "f", {}, "created", {"variable bar", "class Baz"}},
         "created method f(), which cannot be called until variable bar and class Baz is declared"},
        {{1, "class", "Cat", {}, "created", {"class Pet"}},
         "created class Cat, which cannot be used until class Pet is declared"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(declaredText(c.declared), c.text);
}

// The numbers in CompileError are line, column and length, with line and column counted from 1.
// The lines come in a fixed order that the indexes below rely on: message, any further message
// lines, source line, caret row, hint.
TEST(ShellTexts, aCompilerMessageShowsItsColumnAndCompilesHint) {
    const auto lines = compileErrorLines(
        CompileError{1, true, 1, 9, 3,
                     "incompatible types: java.lang.String cannot be converted to int"},
        "int y = \"s\";");
    ASSERT_EQ(lines.size(), 4u);
    // The package is dropped from java.lang.String in the shown message, so the text is shorter
    // than the compiler's own.
    EXPECT_EQ(lines[0].text,
              "Error at line 1, column 9: incompatible types: String cannot be converted to int");
    EXPECT_EQ(lines[0].kind, TranscriptLine::Kind::Problem);
    EXPECT_EQ(lines[1].text, "int y = \"s\";");
    // Column 9 puts eight spaces before the caret, the width of "int y = ", so that it stands
    // under the opening quote.
    EXPECT_EQ(lines[2].text, "        ^");
    EXPECT_EQ(lines[3].kind, TranscriptLine::Kind::Hint);
    EXPECT_NE(lines[3].text.find("drop the quotes"), std::string::npos) << lines[3].text;

    // A second line of a snippet, after a tab and a character beyond the BMP (two UTF-16 units).
    const auto second = compileErrorLines(
        CompileError{2, true, 2, 5, 1,
                     "cannot find symbol\n  symbol:   variable y\n  location: class "},
        "int x = 1;\n\t\xF0\x9F\x90\xB6 y = 2;");
    // A lower bound is enough here, as the lines up to the hint's first are read by index and a
    // longer hint would do no harm.
    ASSERT_GE(second.size(), 5u);
    EXPECT_EQ(second[0].text, "Error at line 2, column 5: cannot find symbol");
    // The message arrives with three lines but shows two: the location line names an empty class
    // and is left out, which is why the source line follows at index 2.
    EXPECT_EQ(second[1].text, "  symbol:   variable y")
        << "the snippet's class has no name to show";
    EXPECT_EQ(second[2].text, "\t\xF0\x9F\x90\xB6 y = 2;");
    // The tab counts as column 1, the emoji as 2 and 3, the space as 4, so y is at 5. The caret
    // row copies the tab to keep the same indentation and gives the emoji one space, not two, so
    // two spaces follow the tab.
    EXPECT_EQ(second[3].text, "\t  ^");
    EXPECT_EQ(second[4].kind, TranscriptLine::Kind::Hint);
    EXPECT_NE(second[4].text.find("no variable 'y'"), std::string::npos) << second[4].text;

    // The three lines are the message, the source line and the caret row.
    EXPECT_EQ(compileErrorLines(CompileError{3, true, 1, 1, 1, "something new"}, "zz").size(), 3u)
        << "a message without a hint has none";
}

// A frame leads to a place when its file exists in the open folder. Frames written as #number:line
// belong to snippets and are said in words without a place. Frames that fit neither, such as the
// one in Math.java, are passed over.
TEST(ShellTexts, anExceptionNamesTheFirstFrameInTheStudentsCode) {
    const std::set<std::string> files = {"/home/ada/dogs/Dog.java"};
    // The lookup goes to a set in place of the disk, so the test does not depend on real files.
    // The paths asked for are the folder, a slash and the file name from the frame.
    const FileExists exists = [&](const std::string& path) { return files.count(path) > 0; };
    const ExceptionThrown inFolder{1,
                                   "java.lang.ArithmeticException",
                                   "/ by zero",
                                   {"\tat java.base/java.lang.Math.floorDiv(Math.java:1)",
                                    "\tat Dog.fail(Dog.java:5)", "\tat .(#11:1)"}};
    const auto lines = exceptionLines(inFolder, "/home/ada/dogs", exists);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Exception java.lang.ArithmeticException: / by zero");
    EXPECT_EQ(lines[1].text, "  at Dog.fail(Dog.java:5)");
    EXPECT_EQ(lines[1].place, (SourcePlace{"/home/ada/dogs/Dog.java", 5}));
    EXPECT_EQ(lines[2].text, "  at line 1 of the snippet");
    EXPECT_FALSE(lines[2].place.has_value());
    EXPECT_EQ(lines[3].kind, TranscriptLine::Kind::Hint);
    EXPECT_NE(lines[3].text.find("Line 5 of Dog.java divides by zero"), std::string::npos)
        << lines[3].text;
    // The hint carries the same place as the frame it explains.
    EXPECT_EQ(lines[3].place, (SourcePlace{"/home/ada/dogs/Dog.java", 5}));

    // A frame with a method name before the # is said with that name, and one without is the
    // snippet's top level. The Dog.java frame after "Caused by" adds no line although its file
    // exists, so four lines result: exception, two snippet frames, hint.
    const ExceptionThrown inSnippet{
        2,
        "java.lang.ArithmeticException",
        "/ by zero",
        {"\tat .twice(#12:3)", "\tat .(#13:1)", "Caused by: x", "\tat Dog.fail(Dog.java:5)"}};
    const auto own = exceptionLines(inSnippet, "/home/ada/dogs", exists);
    ASSERT_EQ(own.size(), 4u);
    EXPECT_EQ(own[1].text, "  at twice, line 3 of its snippet");
    EXPECT_NE(own[3].text.find("Line 3 of the snippet divides by zero"), std::string::npos)
        << own[3].text;

    // The same exception with another folder: Dog.java is not found under cats, so the snippet's
    // frame moves up to index 1.
    const auto gone = exceptionLines(inFolder, "/home/ada/cats", exists);
    EXPECT_EQ(gone[1].text, "  at line 1 of the snippet")
        << "a frame of a file not in the folder leads nowhere";
    // An empty message leaves out the colon as well, and an empty frame list still yields the
    // first line.
    EXPECT_EQ(
        exceptionLines(ExceptionThrown{3, "java.lang.IllegalStateException", "", {}}, "", exists)[0]
            .text,
        "Exception java.lang.IllegalStateException");
}

// The words match the lower-case names of JShell's Completeness values. An "unknown" input, which
// JShell reports for text it cannot parse, is evaluated; treating it as incomplete would make
// Enter add lines without end. An empty input does nothing.
TEST(ShellTexts, enterEvaluatesOnlyACompleteInput) {
    struct Case {
        const char* completeness;
        EnterAction action;
    } cases[] = {
        {"complete", EnterAction::Evaluate},
        {"complete_with_semi", EnterAction::Evaluate},
        {"unknown", EnterAction::Evaluate},
        {"definitely_incomplete", EnterAction::NextLine},
        {"considered_incomplete", EnterAction::NextLine},
        {"empty", EnterAction::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enterAction(c.completeness), c.action) << c.completeness;
}

// After the answer come the snippet's text, the folder and the file lookup, each needed by just
// some kinds of answer; the others get empty strings. A statement that ran and a piece of output
// return no lines here.
TEST(ShellTexts, eachResultGetsItsLinesAndOtherAnswersNone) {
    const FileExists none = [](const std::string&) { return false; };
    EXPECT_EQ(resultLines(Declared{1, "class", "Node", {}, "created", {}}, "", "", none),
              (std::vector<TranscriptLine>{
                  {TranscriptLine::Kind::Result, "created class Node", std::nullopt}}));
    // Using at(0) makes an empty result throw and fail the test, where plain indexing would be
    // undefined.
    EXPECT_EQ(resultLines(Unresolved{1, "twice", {"variable bar"}}, "", "", none).at(0).kind,
              TranscriptLine::Kind::Problem);
    EXPECT_EQ(resultLines(CompileError{1, true, 1, 1, 1, "';' expected"}, "x", "", none).at(0).kind,
              TranscriptLine::Kind::Problem);
    EXPECT_TRUE(resultLines(StatementRan{1}, "", "", none).empty());
    EXPECT_TRUE(resultLines(Output{1, false, "hi"}, "", "", none).empty());
}

// An ordinary end and the first start return an empty text, meaning there is nothing to say. For
// the other reasons the test asks for some text without fixing its wording, so the sentences can
// be reworded freely.
TEST(ShellTexts, theShellsOwnEventsAreSaid) {
    EXPECT_EQ(doneText(Done::How::Ok), "");
    EXPECT_EQ(doneText(Done::How::Stopped), "Stopped.");
    EXPECT_NE(doneText(Done::How::Ended).find("System.exit"), std::string::npos);
    EXPECT_EQ(freshText("start"), "");
    for (const char* reason : {"reset", "folder", "killed", "died"})
        EXPECT_NE(freshText(reason), "") << reason;
    EXPECT_EQ(unresolvedText(Unresolved{1, "twice", {"variable bar"}}),
              "twice cannot be used until variable bar is declared.");
}

}  // namespace
// The first line gets "> " and later lines two spaces, which keeps the snippet's own indentation
// aligned: four spaces before i++ become six. A final line feed adds no empty line, yet an empty
// input still echoes one line with the bare mark.
TEST(ShellTexts, theEchoOfATypedSnippetMarksItsFirstLineAndIndentsTheRest) {
    const struct {
        const char* input;
        std::vector<std::string> echoed;
    } cases[] = {
        {"x * 1.5", {"> x * 1.5"}},
        {"for (int i = 0; i < 3; i++) {\n    i++;\n}",
         {"> for (int i = 0; i < 3; i++) {", "      i++;", "  }"}},
        {"a;\n", {"> a;"}},
        {"", {"> "}},
    };
    for (const auto& c : cases) {
        // The texts are gathered first and compared as a whole, so a missing or surplus line fails
        // as a readable difference and no index can run past the end.
        std::vector<std::string> echoed;
        for (const TranscriptLine& line : echoLines(c.input)) {
            EXPECT_EQ(line.kind, TranscriptLine::Kind::Input) << c.input;
            echoed.push_back(line.text);
        }
        EXPECT_EQ(echoed, c.echoed) << c.input;
    }
}

}  // namespace tovin::shell
