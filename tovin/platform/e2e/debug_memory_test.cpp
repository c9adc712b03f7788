// The memory the debug helper sends with each stop, on the real JDK 17: every frame's
// variables and the objects they reach with identities that hold from step to step, what a
// stepped-over or stepped-out call returned, and the bounds that keep a stop with a big data
// structure small and quick.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "debugged_program.h"

// Qt's signal-and-slot keyword; this file reads the model's field of that name.
#undef slots

namespace tovin {
namespace {

using debug::HeapObject;
using debug::ObjectId;
using debug::Slot;
using debug::SlotValue;
using testing::DebugRun;
using testing::kJdk17;
using testing::lineWith;
using testing::StopSeen;

// Runs two small Java programs under the debug helper and checks the memory snapshot that comes
// with each stop: object identities, returned values and size bounds. Both sources are compiled
// once for the suite; each test then starts its own session with one breakpoint, placed by
// searching the source for an @ marker, and takes stops in order through stopOrFail and stopAfter.
// local and field pick single values out of a snapshot for comparison. Each step carries on from
// the one before, so the order of the Java statements in main is part of what the tests expect.
const QByteArray kAlias = R"(public class Alias {
    static class Node {
        int value; Node next;
        Node(int value) { this.value = value; }
    }
    static double average(int[] marks) {
        int total = 0;
        for (int m : marks) total += m;
        return (double) total / marks.length; // @return
    }
    static Node make(int value) { return new Node(value); }
    static void touch(Node node) { node.value++; }
    static String name(Node node) { return "node " + node.value; }
    static void report(Node node) { String said = name(node); }
    public static void main(String[] args) {
        int[] marks = {50, 60, 67};
        int[] same = marks;
        Node head = new Node(1);
        head.next = new Node(2); // @link
        double avg = average(marks); // @call
        touch(head); // @touch
        Node made = make(5); // @make
        System.out.println(name(made) + avg); // @print
        report(made); // @report
        System.out.println(made.value); // @last
    }
}
)";

// The variables are sized to pass the bounds: Tree.grown(12) makes 2^12 - 1 = 4095 trees, the
// chain has 10000 nodes and text has 6000 characters. Each new node goes in front, so head ends
// with value 9999. TreeMap sorts its keys and LinkedHashSet keeps insertion order, which makes the
// expected contents below predictable although Map.of promises no order.
const QByteArray kChain = R"(import java.util.*;

public class Chain {
    static class Node {
        int value; Node next;
        Node(int value, Node next) { this.value = value; this.next = next; }
    }
    static class Tree {
        Tree left, right;
        static Tree grown(int levels) {
            Tree tree = new Tree();
            if (levels > 1) { tree.left = grown(levels - 1); tree.right = grown(levels - 1); }
            return tree;
        }
    }
    public static void main(String[] args) {
        Tree tree = Tree.grown(12);
        Node head = null;
        for (int i = 0; i < 10000; i++) head = new Node(i, head);
        int[] big = new int[100000];
        for (int i = 0; i < big.length; i++) big[i] = i;
        String text = "ab".repeat(3000);
        TreeMap<String, Integer> ages = new TreeMap<>(Map.of("Cy", 3, "Ada", 1, "Bo", 2));
        Set<Integer> seen = new LinkedHashSet<>(List.of(7, 5, 9));
        StringBuilder built = new StringBuilder("abc");
        System.out.println(head.value + big[7] + text.length() + ages.size() + seen.size()); // @look
    }
}
)";

class DebugMemoryTest : public ::testing::Test {
protected:
    // Without the JDK folder_ stays null, and SetUp takes that as the sign to skip.
    static void SetUpTestSuite() {
        if (!QFile::exists(kJdk17 + "/bin/javac"))
            return;
        folder_ = new QTemporaryDir();
        compiled_ =
            testing::compileJava(folder_->path(), {{"Alias.java", kAlias}, {"Chain.java", kChain}});
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    // compiled_ holds the compile's error text and is empty on success; a failure here keeps the
    // test's body from running.
    void SetUp() override {
        if (!folder_)
            GTEST_SKIP() << "JDK 17 is not installed";
        ASSERT_EQ(compiled_, QString());
    }
    // A line from the helper that could not be parsed fails the test even when every check in its
    // body passed.
    void TearDown() override {
        EXPECT_TRUE(run_.malformed.isEmpty()) << run_.malformed.join("\n").toStdString();
    }

    // Sends a plain step command such as over, into or out and waits for the stop it leads to. The
    // stop before it must have been taken already, or that older one would be returned instead.
    StopSeen stopAfter(const char* command) {
        run_.helper.send(debug::plainCommand(command));
        return stopOrFail();
    }
    // When no stop comes, the failure is recorded and an empty StopSeen returned, so the caller
    // runs on; local and field then give default values instead of reading frames that are not
    // there.
    StopSeen stopOrFail() {
        auto stop = run_.nextStop();
        if (!stop) {
            ADD_FAILURE() << "no stop came; helper's errors: " << run_.errorText.toStdString();
            return {};
        }
        return *stop;
    }
    /// The value of a variable of the stop's innermost frame.
    static SlotValue local(const StopSeen& stop, const std::string& name) {
        if (stop.memory.frames.empty())
            return {};
        const Slot* slot = StopSeen::slotIn(stop.memory.frames[0].locals, name);
        return slot ? slot->value : SlotValue{};
    }
    // An unknown id and a missing slot both give a default SlotValue, so a wrong snapshot shows up
    // as a failed comparison.
    static SlotValue field(const StopSeen& stop, ObjectId id, const std::string& name) {
        const HeapObject* object = stop.object(id);
        const Slot* slot = object ? StopSeen::slotIn(object->slots, name) : nullptr;
        return slot ? slot->value : SlotValue{};
    }
    // The object id is 0, as a primitive refers to no object.
    static SlotValue prim(const std::string& text) { return {SlotValue::Kind::Primitive, text, 0}; }

    // Shared by the suite's tests, so javac runs once; its being set also tells that the JDK was
    // found.
    static inline QTemporaryDir* folder_ = nullptr;
    static inline QString compiled_;
    // GoogleTest builds a new fixture for each test, so each has its own helper, program and
    // message list. DebugRun's destructor kills a program still waiting at a stop.
    DebugRun run_;
};

// The breakpoint stops before the @link line has run, so head.next is null at the first stop and a
// node at the second.
TEST_F(DebugMemoryTest, anObjectKeepsItsIdentityAcrossStepsAndAliasesShareIt) {
    ASSERT_TRUE(
        run_.begin(folder_->path(), "Alias", {{"Alias.java", lineWith(kAlias, "@link")}}, false));
    const StopSeen first = stopOrFail();
    const SlotValue marks = local(first, "marks");
    ASSERT_EQ(marks.kind, SlotValue::Kind::Reference);
    EXPECT_EQ(local(first, "same"), marks) << "two variables, one array";
    const HeapObject* array = first.object(marks.object);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->kind, HeapObject::Kind::Array);
    EXPECT_EQ(array->length, 3);
    // An array's slots are named by their index in brackets and carry the element type.
    EXPECT_EQ(array->slots, (std::vector<Slot>{{"[0]", "int", prim("50")},
                                               {"[1]", "int", prim("60")},
                                               {"[2]", "int", prim("67")}}));
    // Only the first stop has come: its lines hold one heading for the array.
    const auto headings = std::count_if(run_.messages.begin(), run_.messages.end(),
                                        [&](const debug::Message& m) {
                                            // marks and same both lead to the array, so sending it
                                            // once for each variable would count 2 here.
                                            const auto* heap = std::get_if<debug::HeapLine>(&m);
                                            return heap && heap->object.id == marks.object;
                                        });
    EXPECT_EQ(headings, 1) << "each object is sent once";
    const SlotValue head = local(first, "head");
    ASSERT_EQ(head.kind, SlotValue::Kind::Reference);
    EXPECT_EQ(field(first, head.object, "next").kind, SlotValue::Kind::Null);
    EXPECT_EQ(field(first, head.object, "value"), prim("1"));

    const StopSeen second = stopAfter("over");
    EXPECT_EQ(local(second, "marks"), marks) << "the array keeps its identity";
    EXPECT_EQ(local(second, "head"), head) << "the node keeps its identity";
    const SlotValue next = field(second, head.object, "next");
    ASSERT_EQ(next.kind, SlotValue::Kind::Reference);
    EXPECT_NE(next.object, head.object);
    EXPECT_EQ(field(second, next.object, "value"), prim("2"));
    EXPECT_EQ(second.object(next.object)->type, "Alias$Node");

    // Inside a call, the caller's frame is there too, holding the same array.
    const StopSeen inside = stopAfter("into");
    // Frames run from the innermost outwards: average is 0 and main, its caller, is 1.
    ASSERT_EQ(inside.memory.frames.size(), 2u);
    EXPECT_EQ(inside.memory.frames[0].method, "average");
    EXPECT_EQ(local(inside, "marks"), marks);
    // local looks only at frame 0, so the caller's variable is looked up directly.
    const Slot* callers = StopSeen::slotIn(inside.memory.frames[1].locals, "same");
    ASSERT_NE(callers, nullptr);
    EXPECT_EQ(callers->value, marks);
}

// Walks main from @call to @last by stepping over. What a stop reports as returned belongs to the
// line just left, not to the line it stands on.
TEST_F(DebugMemoryTest, aStepOverOfACallSaysWhatItReturnedAndAVoidCallSaysNothing) {
    ASSERT_TRUE(
        run_.begin(folder_->path(), "Alias", {{"Alias.java", lineWith(kAlias, "@call")}}, false));
    const StopSeen atCall = stopOrFail();
    EXPECT_FALSE(atCall.memory.returned) << "a breakpoint's stop ends no call";

    const StopSeen afterAverage = stopAfter("over");
    EXPECT_EQ(afterAverage.stopped.line, lineWith(kAlias, "@touch"));
    // The marks add up to 50 + 60 + 67 = 177, and 177 / 3 is 59.0.
    EXPECT_EQ(afterAverage.memory.returned, (debug::ReturnedValue{"average", prim("59.0")}));

    const StopSeen afterTouch = stopAfter("over");
    EXPECT_FALSE(afterTouch.memory.returned) << "touch is void";

    const StopSeen afterMake = stopAfter("over");
    // Must be an ASSERT, as the lines after it read through the optional.
    ASSERT_TRUE(afterMake.memory.returned);
    const SlotValue made = afterMake.memory.returned->value;
    EXPECT_EQ(afterMake.memory.returned->method, "make");
    ASSERT_EQ(made.kind, SlotValue::Kind::Reference);
    EXPECT_EQ(local(afterMake, "made"), made) << "the returned node is the one kept";
    EXPECT_EQ(field(afterMake, made.object, "value"), prim("5"));

    // A call inside the call (name's string concatenation is the Java system's) and a String.
    const StopSeen afterPrint = stopAfter("over");
    ASSERT_TRUE(afterPrint.memory.returned);
    EXPECT_EQ(afterPrint.memory.returned->method, "name");
    EXPECT_EQ(afterPrint.memory.returned->value.kind, SlotValue::Kind::Text);
    // The value is name's own result, not the longer text with avg added that the line prints.
    EXPECT_EQ(afterPrint.memory.returned->value.text, "node 5");

    // report is void: what name returned inside it is not the line's.
    const StopSeen afterReport = stopAfter("over");
    EXPECT_EQ(afterReport.stopped.line, lineWith(kAlias, "@last"));
    // The message reads through returned, which is fine because GoogleTest evaluates it only when
    // the check fails, and then there is a value.
    EXPECT_FALSE(afterReport.memory.returned)
        << afterReport.memory.returned->method << " returned inside the line's call";
}

TEST_F(DebugMemoryTest, aStepOutSaysWhatTheMethodReturned) {
    ASSERT_TRUE(
        run_.begin(folder_->path(), "Alias", {{"Alias.java", lineWith(kAlias, "@return")}}, false));
    // The breakpoint's stop has to be taken although nothing is read from it; otherwise stopAfter
    // would return it as the result of the step out.
    stopOrFail();
    const StopSeen back = stopAfter("out");
    EXPECT_EQ(back.stopped.method, "main");
    EXPECT_EQ(back.memory.returned, (debug::ReturnedValue{"average", prim("59.0")}));
    EXPECT_FALSE(stopAfter("into").memory.returned) << "Step Into ends no call";
}

TEST_F(DebugMemoryTest, tenThousandNodesStayWithinTheBoundsAndTheStopStaysQuick) {
    ASSERT_TRUE(
        run_.begin(folder_->path(), "Chain", {{"Chain.java", lineWith(kChain, "@look")}}, false));
    // Started once begin has returned, so the time covers the Java program building its data and
    // the helper sending the stop, but not the helper's own start.
    QElapsedTimer timer;
    timer.start();
    const StopSeen stop = stopOrFail();
    // The start of a session takes a few seconds; a walk of all the nodes would take far more.
    EXPECT_LT(timer.elapsed(), 30'000);
    const debug::MemorySnapshot& memory = stop.memory;
    // Breadth first: the tree's upper levels and the chain's first nodes, up to the bound.
    EXPECT_EQ(memory.objects.size(), 200u);
    // The cut must be reported, but the exact number left out is not fixed here.
    EXPECT_GE(memory.objectsLeftOut, 1);

    const HeapObject* big = stop.object(local(stop, "big").object);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->length, 100000);
    EXPECT_TRUE(big->cut);
    // A long array keeps its first 40 and last 10 elements: slots 0 to 39 are the same indexes,
    // and slot 40 is index 100000 - 10 = 99990.
    ASSERT_EQ(big->slots.size(), 50u);
    EXPECT_EQ(big->slots[39], (Slot{"[39]", "int", prim("39")}));
    EXPECT_EQ(big->slots[40], (Slot{"[99990]", "int", prim("99990")}));
    EXPECT_EQ(big->slots.back(), (Slot{"[99999]", "int", prim("99999")}));

    const SlotValue text = local(stop, "text");
    EXPECT_EQ(text.kind, SlotValue::Kind::Text);
    // 100 times "ab" is 200 characters, and the comparison is exact, so no mark of the cut may be
    // added to the text.
    std::string abs;
    for (int i = 0; i < 100; ++i)
        abs += "ab";
    EXPECT_EQ(text.text, abs) << "a text is cut to 200 characters";

    const HeapObject* ages = stop.object(local(stop, "ages").object);
    ASSERT_NE(ages, nullptr);
    EXPECT_EQ(ages->kind, HeapObject::Kind::Contents);
    // A map shows its entries rather than its inner nodes: the quoted key is the slot's name, and
    // the boxed Integer appears as a plain primitive.
    EXPECT_EQ(ages->slots, (std::vector<Slot>{{"\"Ada\"", "java.lang.Object", prim("1")},
                                              {"\"Bo\"", "java.lang.Object", prim("2")},
                                              {"\"Cy\"", "java.lang.Object", prim("3")}}));
    const HeapObject* seen = stop.object(local(stop, "seen").object);
    ASSERT_NE(seen, nullptr);
    // A set has no keys, so its elements are named by their position in iteration order.
    EXPECT_EQ(seen->slots, (std::vector<Slot>{{"[0]", "java.lang.Object", prim("7")},
                                              {"[1]", "java.lang.Object", prim("5")},
                                              {"[2]", "java.lang.Object", prim("9")}}));
    const HeapObject* built = stop.object(local(stop, "built").object);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->kind, HeapObject::Kind::LibraryValue);
    EXPECT_EQ(built->summary, "abc");

    // The nodes come in the order reached: head first, each node's next the one after it.
    const HeapObject* node = stop.object(local(stop, "head").object);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(StopSeen::slotIn(node->slots, "value")->value, prim("9999"));
}

}  // namespace
}  // namespace tovin
