/*
 * Checks how the helper's flat var lines become a tree of values and what is then read from that
 * tree. buildValueTree nests the lines by depth; valueText and variableRow turn a node into the
 * text of a row, changedByLastStep compares two trees, and canOpen and rowsToReopen decide which
 * rows unfold. Rows are matched between trees by the path of names from the root, not by position.
 * Since the lines pass through buildValueTree first, an error in the nesting can fail the later
 * tests as well.
 */
#include "debug_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovin::debug {
namespace {

// The count of children comes before ref here, the other way round from VarLine, and the body puts
// them back in order. Both are 64-bit integers, so a mix-up in a call would compile unnoticed.
VarLine v(int depth, std::string name, std::string type, std::string kind, std::string value = "",
          std::int64_t children = 0, std::int64_t ref = 0) {
    return VarLine{depth, std::move(name), std::move(type), std::move(kind), std::move(value),
                   ref,   children};
}

/// An element's name as the helper sends it: "[3]".
std::string elementName(int index) {
    std::string name = "[";
    name += std::to_string(index);
    name += ']';
    return name;
}

/// The names of a tree, each indented by its depth, one a line: the tree's shape at a glance.
std::string shapeOf(const std::vector<ValueNode>& nodes, int depth = 0) {
    // A node is written before its children, so the text keeps the order in which the lines were
    // sent.
    std::string out;
    for (const ValueNode& node : nodes) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += node.var.name;
        out += '\n';
        out += shapeOf(node.children, depth + 1);
    }
    return out;
}

struct ShapeCase {
    const char* what;
    std::vector<VarLine> lines;
    const char* shape;
    int dropped;
};

TEST(DebugValues, aVarsBlockBecomesATreeAndLinesWithoutAParentAreDropped) {
    // A line is attached only if there is a parent one level up. In the jump case, lost at depth 2
    // follows a at depth 0 and is dropped; under at depth 3 then finds no parent either, which
    // makes 2. The later kept at depth 1 still goes under a, because a dropped line doesn't close
    // the branch.
    const ShapeCase cases[] = {
        {"nothing", {}, "", 0},
        {"nested objects and an array",
         {v(0, "n", "int", "prim", "3"), v(0, "this", "Shop", "object", "", 2),
          v(1, "owner", "Person", "object", "", 1),
          v(2, "name", "java.lang.String", "string", "Al"),
          v(1, "prices", "double[]", "array", "", 2), v(2, "[0]", "double", "prim", "1.5"),
          v(2, "[1]", "double", "prim", "2.0"), v(0, "i", "int", "prim", "0")},
         "n\nthis\n  owner\n    name\n  prices\n    [0]\n    [1]\ni\n",
         0},
        {"a first line below the top",
         {v(1, "x", "int", "prim", "1"), v(0, "y", "int", "prim")},
         "y\n",
         1},
        {"a jump of two levels drops the line and its children",
         {v(0, "a", "A", "object", "", 1), v(2, "lost", "int", "prim", "1"),
          v(3, "under", "int", "prim", "1"), v(1, "kept", "int", "prim", "2"),
          v(0, "b", "int", "prim", "3")},
         "a\n  kept\nb\n",
         2},
        {"a negative depth", {v(0, "a", "int", "prim"), v(-1, "bad", "int", "prim")}, "a\n", 1},
    };
    for (const ShapeCase& c : cases) {
        const ValueTree tree = buildValueTree(c.lines);
        EXPECT_EQ(shapeOf(tree.roots), c.shape) << c.what;
        EXPECT_EQ(tree.droppedLines, c.dropped) << c.what;
    }
}

struct TextCase {
    const char* what;
    std::vector<VarLine> lines;
    std::string text;
};

// The line's kind picks the form, and among the prims the type char adds quotes and escapes. The
// NUL case is built as a string of length 1, since a plain literal would end at the NUL and arrive
// empty.
TEST(DebugValues, valuesReadAsAStudentWritesThem) {
    // The count changes meaning with the kind. For a string it is the full length, so abc with
    // 2345 was cut and gets the ellipsis and the length. For arrays, lists and maps it is the
    // size, and fewer child lines than that put an ellipsis at the end, as in the TreeMap of 3
    // with one entry sent. A map entry's name is its key as shown, quotes included.
    const TextCase cases[] = {
        {"int", {v(0, "n", "int", "prim", "-42")}, "-42"},
        {"double as Java prints it", {v(0, "d", "double", "prim", "1.0E10")}, "1.0E10"},
        {"boolean", {v(0, "ok", "boolean", "prim", "true")}, "true"},
        {"char", {v(0, "c", "char", "prim", "a")}, "'a'"},
        {"char line feed", {v(0, "c", "char", "prim", "\n")}, "'\\n'"},
        {"char quote", {v(0, "c", "char", "prim", "'")}, "'\\''"},
        {"char backslash", {v(0, "c", "char", "prim", "\\")}, "'\\\\'"},
        {"char double quote needs no escape", {v(0, "c", "char", "prim", "\"")}, "'\"'"},
        {"char NUL", {v(0, "c", "char", "prim", std::string(1, '\0'))}, "'\\u0000'"},
        {"char bell", {v(0, "c", "char", "prim", "\x07")}, "'\\u0007'"},
        {"char beyond ASCII", {v(0, "c", "char", "prim", "\u00e9")}, "'\u00e9'"},
        {"null", {v(0, "s", "java.lang.String", "null")}, "null"},
        {"string with escapes",
         {v(0, "s", "java.lang.String", "string", "a\"b\n", 4)},
         "\"a\\\"b\\n\""},
        {"empty string", {v(0, "s", "java.lang.String", "string", "")}, "\"\""},
        {"string with a tab, a quote and a line separator",
         {v(0, "s", "java.lang.String", "string", "\t'\u2028")},
         "\"\\t'\\u2028\""},
        {"string cut by the helper",
         {v(0, "s", "java.lang.String", "string", "abc", 2345)},
         "\"abc\"\u2026 (2,345 characters)"},
        {"array",
         {v(0, "a", "int[]", "array", "", 5), v(1, "[0]", "int", "prim", "1"),
          v(1, "[1]", "int", "prim", "2"), v(1, "[2]", "int", "prim", "3"),
          v(1, "[3]", "int", "prim", "4"), v(1, "[4]", "int", "prim", "5")},
         "int[5] {1, 2, 3, 4, 5}"},
        {"empty array", {v(0, "a", "int[]", "array", "", 0)}, "int[0] {}"},
        {"array of arrays",
         {v(0, "m", "int[][]", "array", "", 2), v(1, "[0]", "int[]", "array", "", 2),
          v(2, "[0]", "int", "prim", "1"), v(2, "[1]", "int", "prim", "2"),
          v(1, "[1]", "int[]", "null")},
         "int[2][] {{1, 2}, null}"},
        {"array of strings",
         {v(0, "w", "java.lang.String[]", "array", "", 2),
          v(1, "[0]", "java.lang.String", "string", "hi"), v(1, "[1]", "java.lang.String", "null")},
         "String[2] {\"hi\", null}"},
        {"array whose elements were not sent",
         {v(0, "a", "long[]", "array", "", 7)},
         "long[7] {\u2026}"},
        {"list",
         {v(0, "l", "java.util.ArrayList", "list", "", 3),
          v(1, "[0]", "java.lang.Integer", "prim", "7"),
          v(1, "[1]", "java.lang.Integer", "prim", "8"),
          v(1, "[2]", "java.lang.Integer", "prim", "9")},
         "ArrayList size 3 [7, 8, 9]"},
        {"map by its entries",
         {v(0, "m", "java.util.HashMap", "map", "", 2), v(1, "0", "java.lang.Integer", "prim", "0"),
          v(1, "1", "java.lang.Integer", "prim", "10")},
         "HashMap size 2 {0: 0, 1: 10}"},
        {"map with string keys, some not sent",
         {v(0, "m", "java.util.TreeMap", "map", "", 3),
          v(1, "\"Ada\"", "java.lang.String", "string", "x")},
         "TreeMap size 3 {\"Ada\": \"x\", \u2026}"},
        {"set by its elements",
         {v(0, "s", "java.util.HashSet", "list", "", 1),
          v(1, "[0]", "java.lang.String", "string", "s")},
         "HashSet size 1 [\"s\"]"},
        {"object",
         {v(0, "p", "geo.Point", "object", "", 2), v(1, "x", "int", "prim", "1"),
          v(1, "y", "int", "prim", "2")},
         "Point {x=1, y=2}"},
        {"object in an object",
         {v(0, "l", "Line", "object", "", 2), v(1, "from", "Point", "object", "", 2),
          v(2, "x", "int", "prim", "0"), v(2, "y", "int", "prim", "0"),
          v(1, "to", "Point", "cut", "", 2)},
         "Line {from=Point {x=0, y=0}, to=Point {\u2026}}"},
        {"cycle",
         {v(0, "n", "Node", "object", "", 2, 9), v(1, "value", "int", "prim", "1"),
          v(1, "next", "Node", "cycle", "", 0, 9)},
         "Node {value=1, next=(same object as above)}"},
        {"cut object", {v(0, "p", "Point", "cut", "", 2)}, "Point {\u2026}"},
        {"cut array", {v(0, "a", "int[]", "cut", "", 5)}, "int[5] {\u2026}"},
        {"an unknown kind shows its value", {v(0, "x", "Thing", "future", "odd")}, "odd"},
        {"a library object by its toString, without its package",
         {v(0, "in", "java.util.Scanner", "value", "java.util.Scanner[delimiters=\\s+]")},
         "Scanner[delimiters=\\s+]"},
        {"a library object in an object's preview",
         {v(0, "g", "Game", "object", "", 1),
          v(1, "dice", "java.util.Random", "value", "java.util.Random@1b6d3586")},
         "Game {dice=Random}"},
    };
    for (const TextCase& c : cases) {
        const ValueTree tree = buildValueTree(c.lines);
        // Calling front() on an empty vector is undefined, so the test ends here if a case has no
        // root.
        ASSERT_FALSE(tree.roots.empty()) << c.what;
        EXPECT_EQ(valueText(tree.roots.front()), c.text) << c.what;
    }
}

TEST(DebugValues, previewsShowTheFirstItemsThenAnEllipsis) {
    // Twelve elements go in and ten are shown before the ellipsis. Squares as values make a
    // skipped or repeated element visible.
    std::vector<VarLine> array = {v(0, "a", "int[]", "array", "", 12)};
    for (int i = 0; i < 12; ++i)
        array.push_back(v(1, elementName(i), "int", "prim", std::to_string(i * i)));
    EXPECT_EQ(valueText(buildValueTree(array).roots.front()),
              "int[12] {0, 1, 4, 9, 16, 25, 36, 49, 64, 81, \u2026}");

    // Fields are cut sooner than elements: 4 of the 6 are shown.
    std::vector<VarLine> object = {v(0, "o", "Many", "object", "", 6)};
    for (const char* field : {"a", "b", "c", "d", "e", "f"})
        object.push_back(v(1, field, "int", "prim", "0"));
    EXPECT_EQ(valueText(buildValueTree(object).roots.front()), "Many {a=0, b=0, c=0, d=0, \u2026}");
}

/// Characters (code points) of UTF-8 text.
std::size_t charsOf(const std::string& text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have 10 as their top two bits, so skipping those that give 0x80
    // under the mask counts one for each character: an accented e is C3 A9, two bytes but a count
    // of 1.
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

TEST(DebugValues, longValuesAreBoundedAndSayHowLongTheStringIs) {
    const std::string longText(300, 'x');
    // The line gives no count, so the 300 in the result comes from the text itself.
    const std::string text = valueText(
        buildValueTree({v(0, "s", "java.lang.String", "string", longText)}).roots.front());
    EXPECT_LE(charsOf(text), kMaxValueText);
    EXPECT_EQ(text.substr(0, 5), "\"xxxx");
    EXPECT_TRUE(text.ends_with("xx\"\u2026 (300 characters)")) << text;

    // Escapes count as shown, and a cut never splits one.
    const std::string quotes(150, '"');
    const std::string escaped =
        valueText(buildValueTree({v(0, "s", "java.lang.String", "string", quotes)}).roots.front());
    EXPECT_LE(charsOf(escaped), kMaxValueText);
    // The text sought is a whole escaped quote, the closing quote, the ellipsis and the length
    // before escaping. A cut within an escape would leave a lone backslash before the closing
    // quote and not match.
    EXPECT_NE(escaped.find("\\\"\"\u2026 (150 characters)"), std::string::npos) << escaped;

    // Here the limit applies to the preview as a whole: ten long strings overrun it together, and
    // the result has to fill it exactly, ellipsis included.
    std::vector<VarLine> words = {v(0, "w", "java.lang.String[]", "array", "", 10)};
    for (int i = 0; i < 10; ++i)
        words.push_back(v(1, elementName(i), "java.lang.String", "string", longText));
    const std::string preview = valueText(buildValueTree(words).roots.front());
    EXPECT_EQ(charsOf(preview), kMaxValueText);
    EXPECT_TRUE(preview.ends_with("\u2026")) << preview;
}

TEST(DebugValues, typesGoByTheirSimpleNames) {
    // Package, enclosing class and type arguments are dropped, while array brackets stay. Main$1
    // is kept whole, since the part after the dollar is just a number and would say nothing as a
    // name.
    const std::pair<const char*, const char*> cases[] = {
        {"int", "int"},
        {"java.lang.String", "String"},
        {"java.lang.String[][]", "String[][]"},
        {"Shop$Item", "Item"},
        {"Main$1", "Main$1"},
        {"java.util.ArrayList<java.lang.String>", "ArrayList"},
        {"Point", "Point"},
        {"", ""},
    };
    for (const auto& [java, simple] : cases)
        EXPECT_EQ(simpleTypeName(java), simple) << java;
    EXPECT_EQ(variableRow(ValueNode{v(0, "w", "java.lang.String", "null"), {}}),
              (VariableRow{"w", "String", "null"}));
}

TEST(DebugValues, thousandsAndJavaLengths) {
    EXPECT_EQ(withThousands(0), "0");
    EXPECT_EQ(withThousands(999), "999");
    EXPECT_EQ(withThousands(1000), "1,000");
    EXPECT_EQ(withThousands(1234567), "1,234,567");
    // The minus sign takes no part in the grouping.
    EXPECT_EQ(withThousands(-2345), "-2,345");
    // An emoji is two chars in Java, an accented letter one.
    EXPECT_EQ(javaLength("a\u00e9\U0001F600"), 4u);
}

struct ChangeCase {
    const char* what;
    std::vector<VarLine> before;
    std::vector<VarLine> now;
    // Each entry is a path of names from the root: a followed by [1] is that element's row, and a
    // alone is the array's own row.
    std::set<NamePath> changed;
};

TEST(DebugValues, theLastStepMarksChangedAndNewValuesInTheSameFrame) {
    const std::vector<VarLine> start = {
        v(0, "i", "int", "prim", "1"), v(0, "a", "int[]", "array", "", 2),
        v(1, "[0]", "int", "prim", "5"), v(1, "[1]", "int", "prim", "6"),
        v(0, "s", "java.lang.String", "string", "x")};
    // A change goes up to the parent: [1] going from 6 to 7 marks a as well, so it can be seen
    // while the array is closed. A new variable marks itself and what lies under it, since none of
    // those paths existed before.
    const ChangeCase cases[] = {
        {"nothing changed", start, start, {}},
        {"a counter",
         start,
         {v(0, "i", "int", "prim", "2"), v(0, "a", "int[]", "array", "", 2),
          v(1, "[0]", "int", "prim", "5"), v(1, "[1]", "int", "prim", "6"),
          v(0, "s", "java.lang.String", "string", "x")},
         {{"i"}}},
        {"an element marks its array too",
         start,
         {v(0, "i", "int", "prim", "1"), v(0, "a", "int[]", "array", "", 2),
          v(1, "[0]", "int", "prim", "5"), v(1, "[1]", "int", "prim", "7"),
          v(0, "s", "java.lang.String", "string", "x")},
         {{"a"}, {"a", "[1]"}}},
        {"a new variable and what is inside it",
         start,
         {v(0, "i", "int", "prim", "1"), v(0, "a", "int[]", "array", "", 2),
          v(1, "[0]", "int", "prim", "5"), v(1, "[1]", "int", "prim", "6"),
          v(0, "s", "java.lang.String", "string", "x"), v(0, "p", "Point", "object", "", 1),
          v(1, "x", "int", "prim", "0")},
         {{"p"}, {"p", "x"}}},
        {"a string set to null",
         start,
         {v(0, "i", "int", "prim", "1"), v(0, "a", "int[]", "array", "", 2),
          v(1, "[0]", "int", "prim", "5"), v(1, "[1]", "int", "prim", "6"),
          v(0, "s", "java.lang.String", "null")},
         {{"s"}}},
    };
    // The same identity is passed for both sides, because differing frames would give an empty set
    // whatever the values.
    const FrameIdentity frame{"Main", "main", 1};
    for (const ChangeCase& c : cases)
        EXPECT_EQ(changedByLastStep(frame, buildValueTree(c.before), frame, buildValueTree(c.now)),
                  c.changed)
            << c.what;
}

TEST(DebugValues, aLibraryObjectShowsItsShortToString) {
    struct Case {
        const char* type;
        const char* text;
        const char* shown;
    };
    // Just the package is taken off the front, not the whole type name, so java.io.Filename.txt
    // with type java.io.File gives Filename.txt. An at sign and hex digits after the name are
    // Object's hash and go too: @1b6d3586 is dropped, while @seed and a bare @ stay. Optional[5]
    // doesn't begin with the package and is left as it is. An empty text falls back to the simple
    // type name.
    const Case cases[] = {
        {"java.util.Scanner", "java.util.Scanner[delimiters=\\p{javaWhitespace}+][position=0]",
         "Scanner[delimiters=\\p{javaWhitespace}+][position=0]"},
        {"java.util.Random", "java.util.Random@1b6d3586", "Random"},
        {"java.lang.Object", "java.lang.Object@7a81197d", "Object"},
        {"java.lang.StringBuilder", "abc", "abc"},
        {"java.time.LocalDate", "2027-01-03", "2027-01-03"},
        {"java.util.Optional", "Optional[5]", "Optional[5]"},
        // A toString that could not run in time, or ran out of calls.
        {"java.util.Scanner", "", "Scanner"},
        {"java.util.concurrent.ConcurrentHashMap$KeySetView", "", "KeySetView"},
        // Not Object's hash: the text after the name is kept.
        {"java.util.Random", "java.util.Random@seed", "Random@seed"},
        {"java.util.Random", "java.util.Random@", "Random@"},
        {"java.io.File", "java.io.Filename.txt", "Filename.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(libraryValueText(c.type, c.text), c.shown) << c.type << " " << c.text;
}

TEST(DebugValues, aLibraryObjectIsChangedOnlyWhenItIsReplacedByAnotherType) {
    const auto scanner = [](const char* position) {
        return v(0, "in", "java.util.Scanner", "value",
                 std::string("java.util.Scanner[position=") + position + "]");
    };
    // For the kind value the text isn't compared, so a position going from 0 to 5 marks nothing. A
    // change of kind, as to or from null, or of type, as from Scanner to Object, does mark the
    // row.
    const ChangeCase cases[] = {
        {"reading moves the Scanner on inside: no change", {scanner("0")}, {scanner("5")}, {}},
        {"it appears", {}, {scanner("0")}, {{"in"}}},
        {"it becomes null", {scanner("0")}, {v(0, "in", "java.util.Scanner", "null")}, {{"in"}}},
        {"null becomes one", {v(0, "in", "java.util.Scanner", "null")}, {scanner("0")}, {{"in"}}},
        {"another type", {scanner("0")}, {v(0, "in", "java.lang.Object", "value", "")}, {{"in"}}},
    };
    const FrameIdentity frame{"Main", "main", 1};
    for (const ChangeCase& c : cases)
        EXPECT_EQ(changedByLastStep(frame, buildValueTree(c.before), frame, buildValueTree(c.now)),
                  c.changed)
            << c.what;
}

TEST(DebugValues, rowsThatCanOpen) {
    struct Case {
        const char* what;
        std::vector<VarLine> lines;
        bool opens;
    };
    // A row opens when there is something inside to show or still to fetch, so an int[] of 7 opens
    // though no element was sent. The count alone doesn't decide: a string's 3 is its length, and
    // the row of left-out elements has 50 but is no object.
    const Case cases[] = {
        {"an object with its fields",
         {v(0, "p", "Point", "object", "", 1), v(1, "x", "int", "prim", "1")},
         true},
        {"an object beyond the depth", {v(0, "n", "Node", "cut", "", 2, 41)}, true},
        {"a map whose entries were not sent", {v(0, "m", "java.util.HashMap", "map", "", 2)}, true},
        {"an empty map", {v(0, "m", "java.util.HashMap", "map", "", 0)}, false},
        {"an object a look back kept without its fields",
         {v(0, "n", "Node", "object", "", 2)},
         true},
        {"an array whose elements were not sent", {v(0, "a", "int[]", "array", "", 7)}, true},
        {"an empty array", {v(0, "a", "int[]", "array", "", 0)}, false},
        {"an object without fields", {v(0, "o", "Empty", "object", "", 0)}, false},
        {"the row of elements left out", {v(0, "...", "", "cut", "", 50)}, false},
        {"a primitive", {v(0, "i", "int", "prim", "3")}, false},
        {"a string", {v(0, "s", "java.lang.String", "string", "abc", 3)}, false},
        {"a library object by its value", {v(0, "in", "java.util.Scanner", "value", "x")}, false},
        {"null", {v(0, "p", "Point", "null")}, false},
        {"a cycle", {v(0, "p", "Node", "cycle", "", 0, 9)}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canOpen(buildValueTree(c.lines).roots.front()), c.opens) << c.what;
}

TEST(DebugValues, openedRowsStayOpenWhileTheyAreThere) {
    // The node next is cut: it has two children that are not in this tree, so paths below it can't
    // be looked up here.
    const ValueTree tree =
        buildValueTree({v(0, "a", "int[]", "array", "", 2), v(1, "[0]", "int", "prim", "5"),
                        v(1, "[1]", "int", "prim", "6"), v(0, "p", "Line", "object", "", 1),
                        v(1, "from", "Point", "object", "", 1), v(2, "x", "int", "prim", "0"),
                        v(0, "head", "Node", "object", "", 1),
                        v(1, "next", "Node", "cut", "", 2, 41), v(0, "none", "int[]", "null")});
    struct Case {
        const char* what;
        std::set<NamePath> open;
        std::set<NamePath> kept;
    };
    // A path is kept if its row exists and can open, even with a closed parent, as with from under
    // p. Paths below head, next name rows not fetched yet, so they are kept as long as head, next
    // is itself in the set; without it they are dropped.
    const Case cases[] = {
        {"an opened array", {{"a"}}, {{"a"}}},
        {"a variable gone out of scope", {{"a"}, {"gone"}}, {{"a"}}},
        {"an array that became null", {{"none"}}, {}},
        {"a closed parent keeps its opened child", {{"p", "from"}}, {{"p", "from"}}},
        {"a primitive cannot be open", {{"a", "[0]"}}, {}},
        {"rows opened inside an object still to be fetched wait for it",
         {{"head"}, {"head", "next"}, {"head", "next", "next"}, {"head", "next", "value"}},
         {{"head"}, {"head", "next"}, {"head", "next", "next"}, {"head", "next", "value"}}},
        {"but not when it is closed", {{"head"}, {"head", "next", "next"}}, {{"head"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsToReopen(c.open, tree), c.kept) << c.what;

    // Fetched insides lie under the row that was opened.
    const ValueTree insides =
        buildValueTree({v(0, "value", "int", "prim", "4"), v(0, "next", "Node", "object", "", 1),
                        v(1, "value", "int", "prim", "5")});
    const std::set<NamePath> open = {{"head", "next"}, {"head", "next", "next"}, {"a"}};
    // The third argument is the path that the fetched tree hangs under, so its root next is
    // matched as head, next, next. The row head, next itself and the unrelated a are not inside
    // that tree and don't come back.
    EXPECT_EQ(rowsToReopen(open, insides, {"head", "next"}),
              (std::set<NamePath>{{"head", "next", "next"}}));
}

// The number in a key counts frames from the outermost one: with 3 frames, row 0 gives 3, row 1
// gives 2 and main gives 1. Counting from the innermost would change main's key with each call
// made from it. The number also keeps the two calls of fact apart.
TEST(DebugValues, eachFrameKeepsItsOwnOpenedRows) {
    const std::vector<Frame> frames = {{0, "Main", "fact", "Main.java", 3},
                                       {1, "Main", "fact", "Main.java", 4},
                                       {2, "Main", "main", "Main.java", 9}};
    EXPECT_EQ(openRowsKey(frames, 0), "Main.fact#3");
    EXPECT_EQ(openRowsKey(frames, 1), "Main.fact#2");
    EXPECT_EQ(openRowsKey(frames, 2), "Main.main#1");
    // main keeps its key when a call is made from it, and after the call returns.
    EXPECT_EQ(openRowsKey({{0, "Main", "main", "Main.java", 10}}, 0), openRowsKey(frames, 2));
    // Row 3 lies one past the three frames and gives an empty key.
    EXPECT_EQ(openRowsKey(frames, 3), "");
}

TEST(DebugValues, anotherFrameMarksNothing) {
    const ValueTree before = buildValueTree({v(0, "n", "int", "prim", "3")});
    const ValueTree now = buildValueTree({v(0, "n", "int", "prim", "2")});
    const FrameIdentity outer{"Main", "fact", 1};
    // Each identity differs from outer in one part: the number, the method, then the class. One
    // difference is enough, so the n of another call is not shown as changed.
    const FrameIdentity others[] = {{"Main", "fact", 2}, {"Main", "main", 1}, {"Other", "fact", 1}};
    for (const FrameIdentity& other : others)
        EXPECT_TRUE(changedByLastStep(outer, before, other, now).empty()) << other.method;
    // The same two trees with equal identities do mark n, so the empty sets above come from the
    // frames and not from the values.
    EXPECT_EQ(changedByLastStep(outer, before, outer, now), (std::set<NamePath>{{"n"}}));
}

}  // namespace
}  // namespace tovin::debug
