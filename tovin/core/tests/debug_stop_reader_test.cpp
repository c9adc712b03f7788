/*
 * Feeds debug messages one at a time to a StopReader and checks what it hands back and when.
 * Messages gather inside the reader until an End completes a stop, a frame's variables or an
 * object's insides; before that, take returns a monostate. The order of messages carries meaning:
 * a var or slot line belongs to the block opened before it, and an exception to the stop that
 * follows it. Because the reader keeps state between calls, some tests go on with the same one to
 * see that nothing of an earlier stop is left in the next.
 */
#include "debug_stop_reader.h"

#include <gtest/gtest.h>

namespace {

using namespace tovin::debug;

// An int line without object id or children, so that a test states just depth, name and value.
VarLine var(int depth, std::string name, std::string value) {
    return VarLine{depth, std::move(name), "int", "prim", std::move(value), 0, 0};
}

const Stopped kAtLine7{"breakpoint", "Sum.java", 7, "Sum", "main"};
const Frame kMain{0, "Sum", "main", "Sum.java", 7};
// kInner and kOuter form one stack, with depth 0 as the innermost call; kMain is used as a stack
// of its own.
const Frame kInner{0, "Sum", "add", "Sum.java", 3};
const Frame kOuter{1, "Sum", "main", "Sum.java", 9};

/// Feeds every message; what each one completed, in order (monostate results left out).
std::vector<ReadResult> readAll(StopReader& reader, const std::vector<Message>& messages) {
    std::vector<ReadResult> results;
    // With the monostates dropped, the results can be counted as completed blocks, and an empty
    // vector means that nothing was finished.
    for (const Message& message : messages)
        if (ReadResult result = reader.take(message);
            !std::holds_alternative<std::monostate>(result))
            results.push_back(std::move(result));
    return results;
}

TEST(StopReader, aStopIsWholeOnlyAtItsEnd) {
    StopReader reader;
    const std::vector<Message> stop = {kAtLine7, kMain, VarsOf{0}, var(0, "i", "2"),
                                       var(0, "sum", "3")};
    EXPECT_TRUE(readAll(reader, stop).empty()) << "nothing is shown before the end";
    // Sent on its own, not through readAll, to show that this very message completes the stop.
    const ReadResult result = reader.take(End{});
    ASSERT_TRUE(std::holds_alternative<StopRead>(result));
    const StopRead& read = std::get<StopRead>(result);
    EXPECT_EQ(read.stop.reason, "breakpoint");
    EXPECT_EQ(read.stop.line, 7);
    EXPECT_EQ(read.stop.frames, std::vector<Frame>{kMain});
    EXPECT_EQ(read.stop.values, buildValueTree({var(0, "i", "2"), var(0, "sum", "3")}));
    EXPECT_FALSE(read.exception.has_value());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reader.take(End{})))
        << "a second end completes nothing";
}

TEST(StopReader, readsWhatEachRunOfMessagesComesTo) {
    const ExceptionThrown thrown{"java.lang.ArithmeticException", "/ by zero"};
    const Stopped atThrow{"exception", "Sum.java", 3, "Sum", "add"};
    struct Case {
        const char* name;
        bool askFrame;  // the student clicked a frame before the messages came
        std::vector<Message> messages;
        std::vector<std::string> completed;  // "stop", "stop+exception", "frame", "object N"
    } cases[] = {
        {"an exception goes with the stop after it, and with that one only",
         false,
         {thrown, atThrow, kInner, kOuter, VarsOf{0}, End{}, kAtLine7, kMain, VarsOf{0}, End{}},
         {"stop+exception", "stop"}},
        {"the variables of a frame asked for",
         true,
         {VarsOf{1}, var(0, "total", "5"), End{}},
         {"frame"}},
        {"a frame that is gone: no variables follow",
         true,
         {HelperError{"bad-frame", "no frame 4"}, End{}},
         {}},
        {"frames and ends outside a stop are no stop",
         false,
         {kMain, End{}, Ended{}, Connected{}},
         {}},
        {"an object's insides",
         false,
         {ObjectInsides{12}, var(0, "value", "4"), End{}},
         {"object 12"}},
        {"an object's insides before the frame asked for earlier",
         true,
         {ObjectInsides{12}, var(0, "value", "4"), End{}, VarsOf{1}, var(0, "total", "5"),
          End{}},
         {"object 12", "frame"}},
        {"an object that is not there: nothing follows and the stop after reads whole",
         false,
         {HelperError{"unknown-object", "no object 12"}, kAtLine7, kMain, VarsOf{0}, End{}},
         {"stop"}},
        {"a new stop starts afresh",
         false,
         {kAtLine7, kMain, VarsOf{0}, var(0, "i", "1"),
          Stopped{"step", "Sum.java", 8, "Sum", "main"}, kMain, VarsOf{0}, End{}},
         {"stop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StopReader reader;
        // The request has to be made before the messages, since the VarsOf that comes outside a
        // stop is the answer to it. After a bad-frame error the End completes nothing.
        if (c.askFrame)
            reader.expectFrameVariables();
        std::vector<std::string> completed;
        for (const ReadResult& result : readAll(reader, c.messages)) {
            // readAll has dropped the monostates, so what is neither a stop nor an object is a
            // frame's variables. The suffix for a root count other than 1 makes the comparison
            // fail when lines of a neighbouring block leak into an object.
            if (const auto* stop = std::get_if<StopRead>(&result))
                completed.push_back(stop->exception ? "stop+exception" : "stop");
            else if (const auto* object = std::get_if<ObjectRead>(&result))
                completed.push_back("object " + std::to_string(object->ref) +
                                    (object->values.roots.size() == 1 ? "" : " with more"));
            else
                completed.push_back("frame");
        }
        EXPECT_EQ(completed, c.completed);
    }
}

TEST(StopReader, aNewStopKeepsNothingOfTheOneItCutShort) {
    StopReader reader;
    // No End follows this batch, so i with value 1 is still held when the next Stopped comes. If
    // it were not cleared then, the second stop would show two main frames and the old i as well.
    readAll(reader, {kAtLine7, kMain, VarsOf{0}, var(0, "i", "1")});
    const auto results = readAll(reader, {Stopped{"step", "Sum.java", 8, "Sum", "main"}, kMain,
                                          VarsOf{0}, var(0, "i", "2"), End{}});
    ASSERT_EQ(results.size(), 1U);
    const StopSnapshot& stop = std::get<StopRead>(results[0]).stop;
    EXPECT_EQ(stop.line, 8);
    EXPECT_EQ(stop.frames, std::vector<Frame>{kMain});
    EXPECT_EQ(stop.values, buildValueTree({var(0, "i", "2")}));
}

TEST(StopReader, theNamedFrameIsTheOneAtTheStopsLine) {
    StopSnapshot inJdk{"exception", "Sum.java", 9, "Sum", "main", {}, {}, {}};
    inJdk.frames = {Frame{0, "java.lang.Integer", "parseInt", "Integer.java", 652}, kOuter};
    EXPECT_EQ(namedFrameRow(inJdk), 1);
    inJdk.line = 99;
    EXPECT_EQ(namedFrameRow(inJdk), 0) << "no match: the innermost frame";
    // Class and method come from the stop although the innermost frame is parseInt; the 2 agrees
    // with the two frames on the stack.
    EXPECT_EQ(frameIdentityOf(inJdk), (FrameIdentity{"Sum", "main", 2}));
}

}  // namespace

namespace {

SlotLine slot(std::string name, std::string type, SlotValue value) {
    return SlotLine{{std::move(name), std::move(type), std::move(value)}};
}
// The id links a slot to the heap object with the same id; the text stays empty because the object
// is described by its own block.
SlotValue ref(ObjectId id) {
    return {SlotValue::Kind::Reference, "", id};
}
SlotValue prim(std::string text) {
    return {SlotValue::Kind::Primitive, std::move(text), 0};
}
// The slot list starts empty, as an object's slots arrive in the slot lines after it.
HeapLine heap(ObjectId id, std::string type, std::int64_t length) {
    return HeapLine{{id, std::move(type), HeapObject::Kind::Object, "", {}, length, false}};
}

// The block for frame 1 comes before that of frame 0, yet the boxes must stand in stack order, so
// variables are filed by the frame's number and not by arrival. The second block for object 41 is
// discarded along with its slot, which must not end up in the first node or in object 42.
TEST(StopReader, aStopsMemoryGivesEachFrameItsVariablesAndEachObjectItsSlots) {
    StopReader reader;
    // Two frames; the inner and the outer variable hold one node, whose next is itself.
    const std::vector<Message> lines = {
        kAtLine7, kInner, kOuter, VarsOf{0}, var(0, "i", "2"),
        ReturnedLine{{"twice", prim("14")}},
        MemoryStart{3},
        slot("lost", "int", prim("1")),  // before any block: belongs to nothing
        LocalsOf{1}, slot("head", "Node", ref(41)),
        LocalsOf{0}, slot("i", "int", prim("2")), slot("n", "Node", ref(41)),
        LocalsOf{5}, slot("gone", "int", prim("0")),  // a frame the stop did not name
        heap(41, "Node", 2), slot("next", "Node", ref(41)), slot("value", "int", prim("7")),
        heap(41, "Node", 9), slot("twice", "int", prim("8")),  // one object is sent once
        heap(42, "Box", 0),
        End{}};
    const auto results = readAll(reader, lines);
    ASSERT_EQ(results.size(), 1u);
    const MemorySnapshot& memory = std::get<StopRead>(results[0]).stop.memory;

    ASSERT_EQ(memory.frames.size(), 2u);
    EXPECT_EQ(memory.frames[0], (FrameBox{"Sum", "add", "Sum.java", 3,
                                          {{"i", "int", prim("2")}, {"n", "Node", ref(41)}}}));
    EXPECT_EQ(memory.frames[1],
              (FrameBox{"Sum", "main", "Sum.java", 9, {{"head", "Node", ref(41)}}}));
    // Node 41 points to itself by id, so the cycle is stored without repeating the node.
    ASSERT_EQ(memory.objects.size(), 2u);
    EXPECT_EQ(memory.objects[0],
              (HeapObject{41, "Node", HeapObject::Kind::Object, "",
                          {{"next", "Node", ref(41)}, {"value", "int", prim("7")}}, 2, false}));
    EXPECT_EQ(memory.objects[1].id, 42);
    EXPECT_TRUE(memory.objects[1].slots.empty());
    // The count comes from MemoryStart, not from the blocks discarded above.
    EXPECT_EQ(memory.objectsLeftOut, 3);
    EXPECT_EQ(memory.returned, (ReturnedValue{"twice", prim("14")}));

    // The next stop starts from nothing: no object, no returned value of the last one.
    const auto next = readAll(reader, {kAtLine7, kMain, VarsOf{0}, End{}});
    ASSERT_EQ(next.size(), 1u);
    const MemorySnapshot& bare = std::get<StopRead>(next[0]).stop.memory;
    // Without any memory lines the frame still gets its box, with no variables in it.
    EXPECT_EQ(bare.frames, (std::vector<FrameBox>{{"Sum", "main", "Sum.java", 7, {}}}));
    EXPECT_TRUE(bare.objects.empty());
    EXPECT_FALSE(bare.returned);
}

}  // namespace
