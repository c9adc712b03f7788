// The Java shell's line protocol: each answer of the helper read into its message, the
// nested value fields, and the commands written with their escapes.
#include "shell_protocol.h"

#include <gtest/gtest.h>

#include "resident_compile.h"

namespace tovin::shell {
namespace {

// The two zeros and the empty list stand for length, the own-toString flag and the elements, so
// the wire fields prim, int, 3, 0, 0 must read back equal to prim("int", "3").
ShellValue prim(std::string type, std::string text) {
    return ShellValue{ShellValue::Kind::Primitive, std::move(type), std::move(text), 0, false, {}};
}

// Raw tabs split an answer into fields, and each field is unescaped afterwards, so "hi\\n" on the
// wire becomes "hi" and a line feed. A whole value travels in one field with its own tabs escaped.
// An empty value field is read as no value, and an empty list field as an empty list, not as a
// list holding one empty string.
TEST(ShellProtocol, eachAnswerIsReadIntoItsMessage) {
    // Two levels of escaping meet here: valueFields joins the array's parts with tabs, and
    // protocolField then escapes them so that the outer split sees a single field.
    const ShellValue array{
        ShellValue::Kind::Array, "int[]", "", 2, false, {prim("int", "1"), prim("int", "2")}};
    struct Case {
        std::string line;
        Answer answer;
    } cases[] = {
        {"ready\t17.0.2", Ready{"17.0.2"}},
        {"fresh\texit", Fresh{"exit"}},
        {"out\t3\thi\\n", Output{3, false, "hi\n"}},
        {"err\t3\toops\\ttab", Output{3, true, "oops\ttab"}},
        {"cut\t9", OutputCut{9}},
        {"value\t1\tvariable\tx\tint\tprim\\tint\\t3\\t0\\t0\tcreated\t",
         ValueResult{1, "variable", "x", "int", prim("int", "3"), "created", {}}},
        {"value\t2\ttemporary\t$1\tint[]\t" + protocolField(valueFields(array)) + "\tcreated\t",
         ValueResult{2, "temporary", "$1", "int[]", array, "created", {}}},
        {"value\t4\tvariable\tf\tFoo\t\tcreated\tFoo",
         ValueResult{4, "variable", "f", "Foo", std::nullopt, "created", {"Foo"}}},
        {"declared\t5\tmethod\ttwice\tint,String\treplaced\tbar,Baz",
         Declared{5, "method", "twice", {"int", "String"}, "replaced", {"bar", "Baz"}}},
        {"declared\t6\tclass\tNode\t\tcreated\t", Declared{6, "class", "Node", {}, "created", {}}},
        {"statement\t7", StatementRan{7}},
        {"error\t8\terror\t2\t9\t3\tcannot find symbol\\n  symbol: x",
         CompileError{8, true, 2, 9, 3, "cannot find symbol\n  symbol: x"}},
        {"error\t8\twarning\t1\t1\t1\tunchecked", CompileError{8, false, 1, 1, 1, "unchecked"}},
        {"exception\t9\tjava.lang.ArithmeticException\t/ by zero\t\\tat Dog.f(Dog.java:5)\\n",
         ExceptionThrown{
             9, "java.lang.ArithmeticException", "/ by zero", {"\tat Dog.f(Dog.java:5)"}}},
        {"unresolved\t10\ttwice\tvariable bar", Unresolved{10, "twice", {"variable bar"}}},
        {"done\t11\tok", Done{11, Done::How::Ok}},
        {"done\t11\tstopped", Done{11, Done::How::Stopped}},
        {"done\t11\tended", Done{11, Done::How::Ended}},
        {"completeness\t12\tdefinitely_incomplete",
         CompletenessAnswer{12, "definitely_incomplete"}},
        {"suggestions\t13\t6\t2", Suggestions{13, 6, 2}},
        {"suggestion\t13\tsubstring(\t1\tString substring(int a)\\nString substring(int a, int b)",
         Suggestion{13,
                    "substring(",
                    true,
                    {"String substring(int a)", "String substring(int a, int b)"}}},
        {"snapshot\t14", SnapshotStart{14}},
        {"failed\t\tbad command x", Failed{"", "bad command x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseAnswer(c.line), c.answer) << c.line;
}

// Each line breaks one rule: no known first word, a missing or surplus field, a word outside its
// fixed set such as "later" or "bad", a number that is not one, a negative id, or a nested value
// with too few fields or an unknown kind.
TEST(ShellProtocol, linesThatDoNotFitAreMalformed) {
    for (const std::string line :
         {"", "hello\t1", "done\t1", "done\t1\tlater", "done\tx\tok", "out\t-1\thi",
          "error\t1\tbad\t1\t1\t1\tm", "error\t1\terror\tone\t1\t1\tm",
          "value\t1\tvariable\tx\tint\tprim\\tint\tcreated\t",
          "value\t1\tvariable\tx\tint\tnope\\tint\\t3\\t0\\t0\tcreated\t", "suggestions\t1\ta\t2",
          "statement\t1\textra"})
        EXPECT_TRUE(std::holds_alternative<Malformed>(parseAnswer(line))) << line;
}

// The text "a\tb\\n" holds a real tab and then a backslash before an n. Unescaping in the wrong
// order would turn that pair into a line feed.
TEST(ShellProtocol, valuesNestAndComeBackWithTheirEscapes) {
    const ShellValue nested{
        ShellValue::Kind::Array,
        "String[][]",
        "",
        1,
        false,
        {ShellValue{ShellValue::Kind::Array,
                    "String[]",
                    "",
                    2,
                    false,
                    {ShellValue{ShellValue::Kind::String, "String", "a\tb\\n", 4, false, {}},
                     ShellValue{ShellValue::Kind::Null, "", "", 0, false, {}}}}}};
    const auto back = parseValue(valueFields(nested));
    // The assertion ends the test here, because the next line dereferences the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, nested);
    EXPECT_FALSE(parseValue("object\tDog\tDog@1\t5\t2").has_value()) << "a flag is 0 or 1";
    EXPECT_FALSE(parseValue("array\tint[]\t\t1\t0\tbroken").has_value()) << "an element is a value";
}

// A command ends at its raw line feed, so one inside the snippet must be escaped or the rest would
// be read as another command. Backslashes are doubled to keep them apart from escapes, while
// spaces and quotes pass unchanged.
TEST(ShellProtocol, commandsEscapeWhatCouldBreakALine) {
    EXPECT_EQ(evalCommand(3, "for (;;) {\n\tx++;\n}"), "eval\t3\tfor (;;) {\\n\\tx++;\\n}\n");
    EXPECT_EQ(completeCommand(4, "a\\b"), "complete\t4\ta\\\\b\n");
    EXPECT_EQ(suggestCommand(5, "\"abc\".su", 9), "suggest\t5\t\"abc\".su\t9\n");
    EXPECT_EQ(folderCommand("/home/ada/my java"), "folder\t/home/ada/my java\n");
    EXPECT_EQ(memoryCommand(6), "memory\t6\n");
    EXPECT_EQ(plainCommand("stop"), "stop\n");
}

}  // namespace
}  // namespace tovin::shell
