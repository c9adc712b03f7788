// The line protocol with the debug helper: messages read from its lines, escapes both ways, and
// the command lines Tovin writes.
#include "debug_protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tovin::debug;

// Each case pairs a raw line with the typed message it must become. The word before the first tab
// picks the type and the other fields fill it in order, so comparing whole messages checks both
// the type and the place of each field.
TEST(DebugProtocol, everyMessageIsReadWithItsFields) {
    struct Case {
        std::string line;
        Message expected;
    };
    // A tab inside a value travels as a backslash and a t, so splitting on real tabs leaves
    // Ada\tL. as one field. A tab at the end opens one more, empty field, which is how the
    // NullPointerException case carries an empty message. Ids such as 9000000000 don't fit in 32
    // bits. In a var line the object's id comes before the count of children, so -4 and 1200 must
    // not trade places.
    const Case cases[] = {
        {"ready\t17.0.9", Ready{"17.0.9"}},
        {"listening\t40123", Listening{40123}},
        {"refused\tnot the program's connection", Refused{"not the program's connection"}},
        {"connected", Connected{}},
        {"breakpoint\tAverage.java\t12\t0", BreakpointPlaced{"Average.java", 12, 0}},
        {"exception\tjava.lang.ArithmeticException\t/ by zero",
         ExceptionThrown{"java.lang.ArithmeticException", "/ by zero"}},
        {"exception\tjava.lang.NullPointerException\t",
         ExceptionThrown{"java.lang.NullPointerException", ""}},
        {"stopped\tstep\tAverage.java\t7\tAverage\tmain",
         Stopped{"step", "Average.java", 7, "Average", "main"}},
        {"frame\t2\tjava.lang.Integer\tparseInt\tInteger.java\t0",
         Frame{2, "java.lang.Integer", "parseInt", "Integer.java", 0}},
        {"vars\t1", VarsOf{1}},
        {"var\t0\ti\tint\tprim\t3\t0\t0", VarLine{0, "i", "int", "prim", "3", 0, 0}},
        {"var\t2\ts\tjava.lang.String\tstring\tsay \"hi\"\\n\\tbye\\\\\t9000000000\t0",
         VarLine{2, "s", "java.lang.String", "string", "say \"hi\"\n\tbye\\", 9000000000, 0}},
        {"var\t1\tfield\tint[]\tcut\t\t-4\t1200", VarLine{1, "field", "int[]", "cut", "", -4, 1200}},
        {"object\t9000000000", ObjectInsides{9000000000}},
        {"var\t0\tin\tjava.util.Scanner\tvalue\tjava.util.Scanner[position=0]\t12\t0",
         VarLine{0, "in", "java.util.Scanner", "value", "java.util.Scanner[position=0]", 12, 0}},
        {"returned\taverage\tprim\t59.0\t0",
         ReturnedLine{{"average", {SlotValue::Kind::Primitive, "59.0", 0}}}},
        {"returned\tmake\tref\t\t9000000000",
         ReturnedLine{{"make", {SlotValue::Kind::Reference, "", 9000000000}}}},
        {"memory\t12", MemoryStart{12}},
        {"locals\t3", LocalsOf{3}},
        {"heap\t41\tNode\tobject\t2\t0\t", HeapLine{{41, "Node", HeapObject::Kind::Object, "", {}, 2, false}}},
        {"heap\t42\tint[]\tarray\t1000\t1\t",
         HeapLine{{42, "int[]", HeapObject::Kind::Array, "", {}, 1000, true}}},
        {"heap\t43\tjava.util.ArrayList\tcontents\t3\t0\t",
         HeapLine{{43, "java.util.ArrayList", HeapObject::Kind::Contents, "", {}, 3, false}}},
        {"heap\t44\tjava.util.Scanner\tvalue\t0\t0\tjava.util.Scanner[delimiters=\\\\p{javaWhitespace}+]",
         HeapLine{{44, "java.util.Scanner", HeapObject::Kind::LibraryValue,
                   "java.util.Scanner[delimiters=\\p{javaWhitespace}+]", {}, 0, false}}},
        {"slot\tcount\tint\tprim\t3\t0", SlotLine{{"count", "int", {SlotValue::Kind::Primitive, "3", 0}}}},
        {"slot\tnext\tNode\tnull\t\t0", SlotLine{{"next", "Node", {SlotValue::Kind::Null, "", 0}}}},
        {"slot\t[7]\tNode\tref\t\t41", SlotLine{{"[7]", "Node", {SlotValue::Kind::Reference, "", 41}}}},
        {"slot\tname\tjava.lang.String\ttext\tAda\\tL.\t45",
         SlotLine{{"name", "java.lang.String", {SlotValue::Kind::Text, "Ada\tL.", 45}}}},
        {"end", End{}},
        {"ended", Ended{}},
        {"error\tno-jdi\tThis Java system has no debugger.",
         HelperError{"no-jdi", "This Java system has no debugger."}},
    };
    for (const Case& c : cases) {
        const auto parsed = parseMessage(c.line);
        // ASSERT leaves the test on failure, because taking a Message out of a Malformed result
        // below would throw. The streamed text is evaluated only when the check fails, so reading
        // the reason there does no harm on a good line.
        ASSERT_TRUE(std::holds_alternative<Message>(parsed))
            << c.line << ": " << std::get<Malformed>(parsed).why;
        EXPECT_EQ(std::get<Message>(parsed), c.expected) << c.line;
    }
}

// A line that can't be read in full gives a Malformed with a reason, not a message with default
// fields.
TEST(DebugProtocol, linesThatAreNoMessageSayWhatIsWrong) {
    struct Case {
        std::string line;
        std::string why;  // A piece of the reason given.
    };
    // An empty field still counts: connected with a tab after it has 1 field where 0 are due. A
    // number must take up its whole field and fit its type, so 12x and 99999999999 are refused,
    // not cut short. Escapes are undone in the message word too, so end followed by an escaped tab
    // is an unknown word. For slots, id 0 means no object: prim and null need 0, ref and text need
    // another id.
    const Case cases[] = {
        {"", "empty line"},
        {"hello\t1", "unknown message \"hello\""},
        {"Connected", "unknown message"},
        {"connected\t", "has 1 fields, not 0"},
        {"listening", "has 0 fields, not 1"},
        {"stopped\tstep\tA.java\t7\tA", "has 4 fields, not 5"},
        {"var\t0\ti\tint\tprim\t3\t0\t0\textra", "has 8 fields, not 7"},
        {"listening\tport", "not a number: \"port\""},
        {"listening\t", "not a number: \"(empty)\""},
        {"listening\t12x", "not a number: \"12x\""},
        {"listening\t99999999999", "not a number: \"99999999999\""},
        {"frame\t1\tA\tm\tA.java\t-", "not a number: \"-\""},
        {"var\t0\ti\tint\tprim\t3\t1.5\t0", "not a number: \"1.5\""},
        {"refused\tend with \\", "bad escape"},
        {"refused\tunknown \\x escape", "bad escape"},
        {"end\\q", "bad escape"},
        {"end\\t", "unknown message \"end\t\""},
        {"slot\tx\tint\tprimitive\t3\t0", "unknown slot kind \"primitive\""},
        {"slot\tx\tint\tprim\t3\t7", "a prim slot with an object"},
        {"slot\tx\tint\tnull\t\t7", "a null slot with an object"},
        {"slot\tn\tNode\tref\t\t0", "a ref slot without its object"},
        {"slot\ts\tjava.lang.String\ttext\thi\t0", "a text slot without its object"},
        {"slot\tn\tNode\tref\t\tx", "not a number: \"x\""},
        {"slot\tx\tint\tprim\t3", "has 4 fields, not 5"},
        {"heap\t0\tNode\tobject\t2\t0\t", "an object without its identity"},
        {"heap\t41\tNode\tthing\t2\t0\t", "unknown object kind \"thing\""},
        {"heap\t41\tint[]\tarray\t2\tyes\t", "not 0 or 1: \"yes\""},
        {"heap\t41\tint[]\tarray\tmany\t0\t", "not a number: \"many\""},
        {"returned\taverage\tprim\t59.0", "has 3 fields, not 4"},
        {"returned\tmake\tref\t\t0", "a ref slot without its object"},
        {"memory\t", "not a number: \"(empty)\""},
        {"locals\tmain", "not a number: \"main\""},
    };
    for (const Case& c : cases) {
        const auto parsed = parseMessage(c.line);
        ASSERT_TRUE(std::holds_alternative<Malformed>(parsed)) << c.line;
        EXPECT_NE(std::get<Malformed>(parsed).why.find(c.why), std::string::npos)
            << c.line << " gave: " << std::get<Malformed>(parsed).why;
    }
}

// Both directions are checked against written-out text, since two functions sharing one mistake
// would still round-trip.
TEST(DebugProtocol, escapingKeepsEveryFieldOnOneLineAndComesBackUnchanged) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // The backslash itself must be doubled. Sent as it is, C:\new\table would come back with a
    // line feed after the colon and a tab further on. The two bytes of an accented e pass through
    // unchanged.
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a\tb", "a\\tb"},
        {"line\nnext\r\n", "line\\nnext\\r\\n"},
        {"C:\\new\\table", "C:\\\\new\\\\table"},
        {"\\n is two characters", "\\\\n is two characters"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapeField(c.text), c.escaped) << c.text;
        EXPECT_EQ(unescapeField(c.escaped), c.text) << c.escaped;
    }
    // A backslash with nothing after it, or with a character that is no known escape, gives
    // nullopt for the whole field. Case matters, so a capital N doesn't stand for a line feed.
    for (std::string_view bad : {"\\", "ab\\", "\\a", "\\0", "\\N"})
        EXPECT_EQ(unescapeField(bad), std::nullopt) << bad;
}

TEST(DebugProtocol, commandLinesEscapeTheirFieldsAndEndWithALineFeed) {
    struct Case {
        std::string line;
        std::string expected;
    };
    // A tab within a file name has to go out escaped: raw, it would split odd and name.java into
    // two fields and push the line number out of its place. The flag of startCommand goes out as 1
    // or 0.
    const Case cases[] = {
        {expectCommand(4242), "expect\t4242\n"},
        {breakCommand("Average.java", 12), "break\tAverage.java\t12\n"},
        {breakCommand("odd\tname.java", 3), "break\todd\\tname.java\t3\n"},
        {clearCommand("Average.java", 12), "clear\tAverage.java\t12\n"},
        {startCommand("pkg.Main", true), "start\tpkg.Main\t1\n"},
        {startCommand("Main", false), "start\tMain\t0\n"},
        {plainCommand("over"), "over\n"},
        {plainCommand("stop"), "stop\n"},
        {frameCommand(3), "frame\t3\n"},
        {openCommand(9000000000), "open\t9000000000\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line, c.expected);
}

}  // namespace
