/*
 * Checks that a watch expression typed by the user is evaluated against a recorded memory snapshot
 * with Java's rules for types, precedence, overflow and casts. Most cases are table rows that go
 * through one parameterised test, which compares either the value and its type or the exact reason
 * for a refusal. The snapshot is data and not a running program, so calls and assignments are
 * refused and values that were not recorded are reported as such. The last tests cover the choice
 * of frame, values missing from the history, and turning a path in the variables tree into an
 * expression.
 */
#include "watch_expression.h"

#include <gtest/gtest.h>

#include "memory_fixtures.h"

namespace tovin::debug {
namespace {

using namespace fixtures;

/// main of a program with numbers, an array a (b the same one), a list p of two nodes, a
/// string, a null, its own object with a field and a static field.
MemorySnapshot watchedStop() {
    // The innermost frame comes first: main, and below it run with an i of its own. Both a and b
    // refer to object 10, and p leads to node 20 and on to node 21, whose next is null. The static
    // field is a slot of the frame under its qualified name, Main.total.
    MemorySnapshot memory;
    memory.frames = {frame("main", 12,
                           {slot("i", "int", prim("3")), slot("n", "int", prim("7")),
                            slot("big", "int", prim("2147483647")),
                            slot("l", "long", prim("5")), slot("d", "double", prim("2.5")),
                            slot("c", "char", prim("'a'")), slot("flag", "boolean", prim("true")),
                            slot("a", "int[]", ref(10)), slot("b", "int[]", ref(10)),
                            slot("p", "Node", ref(20)), slot("s", "java.lang.String", text("abc", 30)),
                            slot("empty", "Node", null()), slot("this", "Main", ref(40)),
                            slot("Main.total", "int", prim("42"))}),
                     frame("run", 3, {slot("i", "int", prim("99"))})};
    memory.objects = {intArray(10, {9, 2, 3, 4}), node(20, 3, ref(21)), node(21, 5, null()),
                      HeapObject{40, "Main", HeapObject::Kind::Object, "",
                                 {slot("count", "int", prim("10"))}, 1, false}};
    return memory;
}

struct Case {
    const char* expression;
    const char* text;  ///< the value shown, or the reason when type is nullptr
    const char* type;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.expression;
}

class WatchValue : public ::testing::TestWithParam<Case> {};

TEST_P(WatchValue, isWorkedOutAsJavaWould) {
    const Case& c = GetParam();
    const WatchResult result = evaluateWatch(c.expression, watchedStop());
    // A row without a type expects a refusal, so its text is compared with the error instead of
    // the value.
    if (c.type == nullptr) {
        EXPECT_FALSE(result.ok) << result.text;
        EXPECT_EQ(result.error, c.text);
    } else {
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.type, c.type);
    }
}

// With i at 3, a[i - 3] + a[1] is 9 + 2. The bare name count is found as a field of this, and
// total by its unqualified name. References are compared by object, so a == b holds for the shared
// array 10, while p and p.next are nodes 20 and 21. An object inside another is shown by its class
// alone, which keeps the text short and finite.
INSTANTIATE_TEST_SUITE_P(
    NamesFieldsAndCells, WatchValue,
    ::testing::Values(Case{"i", "3", "int"}, Case{"a[i]", "4", "int"},
                      Case{"a[i - 3] + a[1]", "11", "int"}, Case{"a.length", "4", "int"},
                      Case{"p.next.value", "5", "int"}, Case{"count", "10", "int"},
                      Case{"total", "42", "int"}, Case{"Main.total", "42", "int"},
                      Case{"s", "\"abc\"", "String"}, Case{"c", "'a'", "char"},
                      Case{"a", "int[4] {9, 2, 3, 4}", "int[]"},
                      Case{"p", "Node {value: 3, next: Node}", "Node"},
                      Case{"a == b", "true", "boolean"}, Case{"p == p.next", "false", "boolean"},
                      Case{"empty == null", "true", "boolean"}));

// int results wrap at 32 bits: big + 1 becomes -2147483648, and so does -2147483648 / -1, a
// division that is undefined for int in C++. Shift counts use their low five bits, so 1 << 33
// shifts by 1. -8 >>> 28 brings in zeros and leaves the top four bits, 15. Since + works from left
// to right, s + i + 1 joins text, whereas i + 1 + s adds 3 + 1 first.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, WatchValue,
    ::testing::Values(Case{"7 / 2", "3", "int"}, Case{"-7 / 2", "-3", "int"},
                      Case{"-7 % 3", "-1", "int"}, Case{"1 + 2 * 3", "7", "int"},
                      Case{"(1 + 2) * 3", "9", "int"}, Case{"10 - 4 - 3", "3", "int"},
                      Case{"big + 1", "-2147483648", "int"},
                      Case{"-2147483648 / -1", "-2147483648", "int"},
                      Case{"big * 2", "-2", "int"}, Case{"l * big", "10737418235", "long"},
                      Case{"d * 2", "5.0", "double"}, Case{"n / 2.0", "3.5", "double"},
                      Case{"0.1 + 0.2", "0.30000000000000004", "double"},
                      Case{"1e7", "1.0E7", "double"}, Case{"0.5f / 4", "0.125", "float"},
                      Case{"d / 0", "Infinity", "double"}, Case{"c + 1", "98", "int"},
                      Case{"1 << 33", "2", "int"}, Case{"-8 >>> 28", "15", "int"},
                      Case{"s + i + 1", "\"abc31\"", "String"},
                      Case{"i + 1 + s", "\"4abc\"", "String"}));

// The right side of && must stay unevaluated when the left is false, or empty.value would be
// refused because empty is null. Casts bind tighter than * and /, so (long) i * big is computed as
// a long: 3 * 2147483647 = 6442450941. Casting to byte keeps the low eight bits, 200 - 256 = -56,
// while a double too large for an int stops at the largest int.
INSTANTIATE_TEST_SUITE_P(
    ComparisonsLogicAndCasts, WatchValue,
    ::testing::Values(Case{"n % 2 == 1 && flag", "true", "boolean"},
                      Case{"i < n == flag", "true", "boolean"},
                      Case{"!flag || i >= 3", "true", "boolean"},
                      Case{"empty != null && empty.value > 0", "false", "boolean"},
                      Case{"i > 2 ? n : 0", "7", "int"}, Case{"(int) d", "2", "int"},
                      Case{"(int) -d", "-2", "int"}, Case{"(double) n / 2", "3.5", "double"},
                      Case{"(char) (c + 1)", "'b'", "char"}, Case{"(byte) 200", "-56", "byte"},
                      Case{"(int) 1e10", "2147483647", "int"}, Case{"(long) i * big", "6442450941", "long"}));

// The reasons quote the part of the expression that failed, so the user can find it in a longer
// watch. 2147483648 is refused here although -2147483648 is accepted above: as in Java, the number
// fits an int only directly after a minus sign.
INSTANTIATE_TEST_SUITE_P(
    Refused, WatchValue,
    ::testing::Values(
        Case{"x", "`x` is not defined here", nullptr},
        Case{"x + 1", "`x` is not defined here", nullptr},
        Case{"p.toString()",
             "method calls are not evaluated, so that watching never changes the program", nullptr},
        Case{"Math.max(i, n)",
             "method calls are not evaluated, so that watching never changes the program", nullptr},
        Case{"i = 4", "assignments are not evaluated, so that watching never changes the program",
             nullptr},
        Case{"i++", "assignments are not evaluated, so that watching never changes the program",
             nullptr},
        Case{"n / 0", "`n / 0` divides by zero (Java would throw an ArithmeticException)", nullptr},
        Case{"n % (i - 3)",
             "`n % (i - 3)` divides by zero (Java would throw an ArithmeticException)", nullptr},
        Case{"a[4]", "index 4 is out of range for `a`, which has 4 cells (0 to 3)", nullptr},
        Case{"a[i - 4]", "index -1 is out of range for `a`, which has 4 cells (0 to 3)", nullptr},
        Case{"a[l]", "the index `l` is a long, not an int", nullptr},
        Case{"p.next.next.value",
             "`p.next.next` is null, so `p.next.next.value` has no value (Java would throw a "
             "NullPointerException)",
             nullptr},
        Case{"p.nothing", "`Node` has no field `nothing`", nullptr},
        Case{"i.length", "`i` is an int, which has no fields", nullptr},
        Case{"flag + 1", "`+` needs numbers, but `flag` is a boolean", nullptr},
        Case{"i && flag", "`&&` needs true or false on both sides, but `i` is an int", nullptr},
        Case{"(Node) p",
             "casts to classes are not evaluated in a watch, only casts to primitive types such "
             "as (int) or (double)",
             nullptr},
        Case{"2147483648",
             "the number `2147483648` is too large for an int (`2147483648L` is a long)", nullptr},
        Case{"(i + 1", "the watch ends too soon", nullptr}, Case{"", "the watch is empty", nullptr},
        Case{"i ] 2", "`]` is not expected here", nullptr}));

TEST(WatchExpression, readsTheInnermostFrameOnly) {
    // The caller's own i (99) is not the i of the frame the stop is in.
    EXPECT_EQ(evaluateWatch("i", watchedStop()).text, "3");
    MemorySnapshot inner = watchedStop();
    // With the frames swapped, run is the innermost, so i is 99. The name n exists only in main,
    // and it must be reported as undefined rather than looked up in the caller.
    std::swap(inner.frames[0], inner.frames[1]);
    EXPECT_EQ(evaluateWatch("i", inner).text, "99");
    EXPECT_EQ(evaluateWatch("n", inner).error, "`n` is not defined here");
}

TEST(WatchExpression, aCellTheHistoryDidNotKeepSaysSo) {
    MemorySnapshot memory = watchedStop();
    HeapObject& array = memory.objects[0];
    // The array now claims 1000 cells but still holds four slots, and cut marks it as shortened.
    // Index 500 is therefore within range yet not recorded, which needs a different message from
    // an index out of range.
    array.length = 1000;
    array.cut = true;
    EXPECT_EQ(evaluateWatch("a[500]", memory).error, "`a[500]` was not recorded at this step");
    EXPECT_EQ(evaluateWatch("a[3]", memory).text, "4");
    // Slot 1 of main is n. It keeps its name but loses its value, so the answer is that it was not
    // recorded, not that it is undefined.
    memory.frames[0].locals[1].value = SlotValue{};
    EXPECT_EQ(evaluateWatch("n", memory).error, "`n` was not recorded at this step");
}

// Names are joined with dots, while parts already in brackets are attached directly, so the text
// can be read again as a watch expression.
TEST(WatchExpression, aPlaceInTheVariablesTreeBecomesItsJavaText) {
    EXPECT_EQ(watchTextOfPath({"p", "next", "value"}), "p.next.value");
    EXPECT_EQ(watchTextOfPath({"grid", "[2]", "[3]"}), "grid[2][3]");
    EXPECT_EQ(watchTextOfPath({"total"}), "total");
}

}  // namespace
}  // namespace tovin::debug
