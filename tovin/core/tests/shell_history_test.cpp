// The shell's history: Up and Down walk the inputs, what was typed comes back at the end, and
// each folder keeps its own.
#include "shell_history.h"

#include <gtest/gtest.h>

namespace tovin::shell {
namespace {

// Only the first Up of a walk stores the text it is given; later ones ignore theirs, which is why
// "half typed" comes back after the newest input. At either end the answer is nullopt, not a
// repeat of the last entry.
TEST(ShellHistory, upAndDownWalkTheInputsAndGiveBackWhatWasTyped) {
    ShellHistory history;
    EXPECT_FALSE(history.up("x").has_value()) << "nothing to walk yet";
    for (const char* input :
         {"int x = 7 / 2;", "x * 1.5", "x * 1.5", "   ", "for (int i = 0; i < 3; i++) {\n}"})
        history.add(input);
    EXPECT_EQ(history.entries().size(), 3u) << "a repeat and a blank input are not kept";
    EXPECT_FALSE(history.down().has_value()) << "Down before Up changes nothing";
    EXPECT_EQ(history.up("half typed"), "for (int i = 0; i < 3; i++) {\n}");
    EXPECT_EQ(history.up("ignored"), "x * 1.5");
    EXPECT_EQ(history.up("ignored"), "int x = 7 / 2;");
    EXPECT_FALSE(history.up("ignored").has_value()) << "the oldest is the end";
    EXPECT_EQ(history.down(), "x * 1.5");
    EXPECT_EQ(history.down(), "for (int i = 0; i < 3; i++) {\n}");
    EXPECT_EQ(history.down(), "half typed");
    EXPECT_FALSE(history.down().has_value());
    // Starts a walk so that add is called in the middle of one and has to reset the position.
    history.up("");
    history.add("Math.sqrt(2)");
    EXPECT_EQ(history.up(""), "Math.sqrt(2)") << "a new input starts the walk again at the newest";
}

// Each call to forFolder must lead to the same stored history, or the inputs added above would be
// lost. A folder not used before gets an empty one.
TEST(ShellHistory, eachFolderKeepsItsOwn) {
    ShellHistories histories;
    histories.forFolder("/home/ada/dogs").add("new Dog(\"Rex\").bark()");
    histories.forFolder("").add("7 / 2");
    EXPECT_EQ(histories.forFolder("/home/ada/dogs").up(""), "new Dog(\"Rex\").bark()");
    EXPECT_EQ(histories.forFolder("").up(""), "7 / 2");
    EXPECT_TRUE(histories.forFolder("/home/ada/cats").entries().empty());
}

}  // namespace
}  // namespace tovin::shell
