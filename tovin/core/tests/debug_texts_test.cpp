/*
 * Pins down the sentences and labels shown in a debug session: stops, returned values, stack
 * frames, steps looked back on and failures to start. The functions turn plain arguments into
 * text, and the tables compare that text in full, so a change of wording shows up here. The last
 * test hands an exception header and a trace line on to withRunHints, which has to recognise them
 * as it does the output of a run.
 */
#include "debug_texts.h"

#include <gtest/gtest.h>

#include "compile_hints.h"

namespace tovin::debug {
namespace {

// The stop's reason decides whether the exception is named: for a step, the class and message
// passed in are left out. For an exception the message goes on a second line, and an empty one
// leaves no line break behind.
TEST(DebugTexts, aStopSaysWhereAndAnExceptionSaysWhich) {
    struct Case {
        Stopped stop;
        const char* exceptionClass;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {{"breakpoint", "Sum.java", 14, "Sum", "main"}, "", "", "Stopped at line 14"},
        {{"step", "Sum.java", 7, "Sum", "twice"}, "", "", "Stopped at line 7"},
        // An exception seen earlier does not colour a later ordinary stop.
        {{"step", "Sum.java", 7, "Sum", "twice"}, "java.lang.Error", "boom", "Stopped at line 7"},
        {{"exception", "Boom.java", 3, "Boom", "pick"},
         "java.lang.ArrayIndexOutOfBoundsException", "",
         "Stopped: java.lang.ArrayIndexOutOfBoundsException at line 3"},
        {{"exception", "Npe.java", 5, "Npe", "main"}, "java.lang.NullPointerException",
         "Cannot invoke \"String.length()\" because \"Npe.name\" is null",
         "Stopped: java.lang.NullPointerException at line 5\n"
         "Cannot invoke \"String.length()\" because \"Npe.name\" is null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stopStatusText(c.stop, c.exceptionClass, c.message), c.expected) << c.expected;
}

TEST(DebugTexts, aReturnedValueSaysWhatTheCallGaveBack) {
    using Kind = SlotValue::Kind;
    MemorySnapshot memory;
    // A Reference slot has just an id, so returnedText looks the object up in this list to find
    // what to show.
    memory.objects = {{7, "Alias$Node", HeapObject::Kind::Object, "", {}, 2, false},
                      {8, "int[]", HeapObject::Kind::Array, "", {}, 3, false},
                      {9, "double[][]", HeapObject::Kind::Array, "", {}, 1200, true},
                      {10, "java.util.ArrayList", HeapObject::Kind::Contents, "", {}, 4, false},
                      {11, "java.util.Scanner", HeapObject::Kind::LibraryValue, "", {}, 0, false},
                      {12, "java.util.Random", HeapObject::Kind::LibraryValue, "rnd", {}, 0, false}};
    struct Case {
        SlotValue value;
        const char* expected;
    };
    // An array puts its length into the first pair of brackets, so double[][] with 1200 elements
    // becomes double[1,200][]. A library value shows its own text, as with rnd, or its simple type
    // name when that is empty. Id 99 is not in the snapshot and must still give a readable answer.
    const Case cases[] = {
        {{Kind::Primitive, "59.0", 0}, "average returned 59.0"},
        {{Kind::Null, "", 0}, "average returned null"},
        {{Kind::Text, "say \"hi\"\n", 5}, "average returned \"say \\\"hi\\\"\\n\""},
        {{Kind::Reference, "", 7}, "average returned Node"},
        {{Kind::Reference, "", 8}, "average returned int[3]"},
        {{Kind::Reference, "", 9}, "average returned double[1,200][]"},
        {{Kind::Reference, "", 10}, "average returned ArrayList of 4"},
        {{Kind::Reference, "", 11}, "average returned Scanner"},
        {{Kind::Reference, "", 12}, "average returned rnd"},
        {{Kind::Reference, "", 99}, "average returned an object"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(returnedText({"average", c.value}, memory), c.expected);
}

TEST(DebugTexts, lookingBackTheStatusNamesTheStepShownAndItsLine) {
    EXPECT_EQ(lookBackStatusText(3, 12, 7), "Step 3 of 12: stopped at line 7");
    EXPECT_EQ(lookBackStatusText(1, 2, 140), "Step 1 of 2: stopped at line 140");
    // It starts as the counter under the slider does, so the two never disagree.
    EXPECT_EQ(lookBackStatusText(4, 9, 1).rfind(stepCounterText(4, 9), 0), 0u);
}

TEST(DebugTexts, framesShowMethodFileAndLineAndOnlyTheSourcesAreTheStudents) {
    struct Case {
        Frame frame;
        const char* text;
        bool students;
    };
    const Case cases[] = {
        {{0, "Sum", "twice", "Sum.java", 7}, "twice (Sum.java:7)", true},
        {{1, "Sum", "main", "Sum.java", 23}, "main (Sum.java:23)", true},
        {{0, "java.lang.Integer", "parseInt", "Integer.java", 652}, "parseInt (Integer.java:652)",
         false},
        {{2, "jdk.internal.Foo", "run", "", 0}, "run (no source)", false},
        {{0, "Sum", "main", "Sum.java", 0}, "main (no source)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frameText(c.frame), c.text);
        EXPECT_EQ(isStudentsFrame(c.frame, "Sum.java"), c.students) << c.text;
    }
    // Two empty file names are equal, so comparing names alone would take this frame for the
    // student's.
    EXPECT_FALSE(isStudentsFrame({0, "Sum", "main", "", 3}, ""));
}

TEST(DebugTexts, lookBackCountsStepsFromOne) {
    EXPECT_EQ(stepCounterText(3, 12), "Step 3 of 12");
    EXPECT_EQ(lookingBackText(12), "Looking back: the program is at step 12");
}

TEST(DebugTexts, aJavaWithoutTheDebugInterfaceIsToldApartFromOtherFailures) {
    // The code no-jdi selects a fixed text and the detail is ignored, while for listen-failed the
    // detail must appear in the answer.
    EXPECT_EQ(startFailureText("no-jdi", "anything"), kNoDebuggerInJava);
    const std::string listen = startFailureText("listen-failed", "Address in use");
    EXPECT_NE(listen.find("Address in use"), std::string::npos);
    EXPECT_NE(listen.find("could not start"), std::string::npos);
    EXPECT_NE(startFailureText("", "").find("ended before it was ready"), std::string::npos);
}

TEST(DebugTexts, anExceptionsLinesEarnTheHintARunWouldGet) {
    const std::string header =
        exceptionHeader("java.lang.ArrayIndexOutOfBoundsException", "Index 3 out of bounds for length 3");
    EXPECT_EQ(header,
              "Exception in thread \"main\" java.lang.ArrayIndexOutOfBoundsException: Index 3 out "
              "of bounds for length 3");
    EXPECT_EQ(traceLine({0, "Boom", "pick", "Boom.java", 3}), "\tat Boom.pick(Boom.java:3)");
    // One hint anywhere among the items is enough, so the test doesn't depend on the hint's
    // wording or place.
    const auto items = withRunHints({header, traceLine({0, "Boom", "pick", "Boom.java", 3})});
    bool hinted = false;
    for (const auto& item : items)
        hinted = hinted || item.isHint;
    EXPECT_TRUE(hinted);
    // Without a message, the colon and space after the class go too.
    EXPECT_EQ(exceptionHeader("java.lang.NullPointerException", ""),
              "Exception in thread \"main\" java.lang.NullPointerException");
}

}  // namespace
}  // namespace tovin::debug
