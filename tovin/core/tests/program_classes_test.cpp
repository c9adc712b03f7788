/*
 * Checks how the class that Run starts is picked. One function looks for a usable main method in
 * source text, another picks between the current class, a sole candidate and an earlier choice.
 * The rest covers the sorted list of a folder's Java sources and the messages shown when the
 * current class has no main.
 */
#include "program_classes.h"

#include <gtest/gtest.h>

#include <string>

namespace tovin {
namespace {

// Widens byte by byte, which is right for ASCII alone; a UTF-8 sequence would turn into several
// wrong characters.
std::u16string u16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The rows that fail each break one condition: a missing modifier, another return type, a
// parameter list that is not one String array, or a place that is not code of the outer class.
// "String[] a[]" fails because the second brackets make it an array of arrays. The order of the
// modifiers is free.
TEST(DeclaresMainMethod, findsOnlyAMainTheLauncherCanStart) {
    const struct Case {
        const char* source;
        bool hasMain;
    } cases[] = {
        {"public class Main {\n    public static void main(String[] args) {\n    }\n}\n", true},
        {"class Main { static public void main(String args[]) {} }", true},
        {"class Main { public static final void main(final String... a) {} }", true},
        {"class Main { public static void main(java.lang.String[] args) {} }", true},
        {"class Main {\n  public\n  static void main ( String [ ] args ) { }\n}", true},
        {"class M { /* public static void main(String[] a) {} */ }", false},
        {"class M { // public static void main(String[] a) {}\n}", false},
        {"class M { String s = \"public static void main(String[] a) {}\"; }", false},
        {"class M { static void main(String[] a) {} }", false},
        {"class M { public void main(String[] a) {} }", false},
        {"class M { public static int main(String[] a) { return 0; } }", false},
        {"class M { public static void main() {} }", false},
        {"class M { public static void main(String a) {} }", false},
        {"class M { public static void main(String[] a, int b) {} }", false},
        {"class M { public static void main(String[] a[]) {} }", false},
        {"class M { public static void mainly(String[] a) {} }", false},
        {"class M { class Inner { public static void main(String[] a) {} } }", false},
        {"class Dog {\n    void bark() { System.out.println(\"Woof\"); }\n}\n", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(declaresMainMethod(u16(c.source)), c.hasMain) << c.source;
}

// The current class wins if it has a main, even over an earlier choice. A choice counts just while
// it is among the classes with main: "C" against {A, B} gives an empty name and MustChoose, so the
// reason must be checked before the name is used.
TEST(ClassToRun, theCurrentClassUnlessItHasNoMainAndTheFolderSaysWhichOne) {
    using R = ClassToRun::Reason;
    const struct Case {
        const char* what;
        bool currentHasMain;
        std::vector<std::string> withMain;
        const char* chosen;
        ClassToRun expected;
    } cases[] = {
        {"the tab has main", true, {"Main", "Dog"}, "Main", {"Dog", R::CurrentClass}},
        {"one class has main", false, {"Main"}, "", {"Main", R::OnlyMainClass}},
        {"none has main", false, {}, "", {"Dog", R::CurrentClass}},
        {"several, none chosen", false, {"A", "B"}, "", {"", R::MustChoose}},
        {"several, one chosen", false, {"A", "B"}, "B", {"B", R::ChosenClass}},
        {"chosen lost its main", false, {"A", "B"}, "C", {"", R::MustChoose}},
        {"chosen lost main, one left", false, {"A"}, "C", {"A", R::OnlyMainClass}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classToRun("Dog", c.currentHasMain, c.withMain, c.chosen), c.expected) << c.what;
}

// Order ignores letter case, with the capital first on a tie: Cat, cat, dog, Main. The extension
// must be lower case, which drops Apple.JAVA, and names that begin with a dot are left out.
TEST(FolderClassList, javaSourcesInReadingOrderUpToTheCap) {
    const std::vector<std::string> folder = {
        "dog.java",   "Main.java", "Main.class", "Zebra.java", ".#Main.java",
        "Apple.JAVA", "README",    "Cat.java",   ".java",      "cat.java"};
    EXPECT_EQ(
        folderClassList(folder, 100),
        (FolderClassList{{"Cat.java", "cat.java", "dog.java", "Main.java", "Zebra.java"}, 0}));
    // The second number counts the sources cut off by the cap: five qualify, two are listed, three
    // remain.
    EXPECT_EQ(folderClassList(folder, 2), (FolderClassList{{"Cat.java", "cat.java"}, 3}));
    EXPECT_EQ(folderClassList({}, 2), (FolderClassList{}));
}

// With no candidates the message must not send the user to the menu, as there would be nothing to
// choose.
TEST(MainClassTexts, nameTheClassesWithMainInReadingOrder) {
    EXPECT_EQ(
        noMainHereText("Dog", {}),
        "Dog has no main method, so Java cannot start it. No class of this folder has one yet.");
    EXPECT_EQ(
        noMainHereText("Dog", {"Game", "Main", "Test"}),
        "Dog has no main method, so Java cannot start it. These classes of this folder "
        "have one: Game, Main and Test. Choose the one Run starts with Tools > Main Class...");
    EXPECT_EQ(mainClassToRunPromptText("Dog"),
              "Dog has no main method. Which class should Run start? Tovin keeps your choice for "
              "this folder; Tools > Main Class... changes it.");
}

}  // namespace
}  // namespace tovin
