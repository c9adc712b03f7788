/*
 * Runs recorded javac and java output, and a few hand-written lines, through the hint functions
 * and pins the exact advice a student sees. Raw bytes first become list items through
 * compileErrorItems or runErrorItems; withCompileHints or withRunHints then returns those items
 * with hint entries put between or after them. Two small helpers split such a mixed list again, so
 * that a test can compare the hints and also prove that the original items came through unchanged.
 * The smaller functions beneath, such as compileHint, traceFrameLine and hintWords, are called
 * directly for inputs that the recordings do not cover.
 */
#include "compile_hints.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "compile_messages.h"
#include "text_files.h"

namespace tovin {
namespace {

// The fixtures hold paths with forward slashes, and both the shortening of the folder and the
// lookup of line numbers depend on the flavour.
constexpr auto kPosix = PathFlavour::Posix;
// The tests append "/compile_hints/" or "/run_hints/" to this, so the macro needs no slash at its
// end.
const std::string kData = TOVIN_CORE_TEST_DATA;
// The folder the fixtures' messages name, as javac wrote it for a student's file.
const std::string kStudentFolder = "/home/ann/java/";
// The tables below give hints without this lead and the comparisons put it in front, so a change
// of the marker is made here and in the hintWords test, not in each row.
const std::string kLead = "    Hint: ";

// Keeps the list's order, so front() of the result is the hint nearest the top of the list.
std::vector<std::string> hintTexts(const std::vector<HintedItem>& items) {
    std::vector<std::string> hints;
    for (const auto& item : items)
        if (item.isHint)
            hints.push_back(item.text);
    return hints;
}

// The counterpart of hintTexts. Comparing its result with the list that went in shows in one step
// that no item was dropped, altered, moved or wrongly flagged as a hint.
std::vector<std::string> withoutHints(const std::vector<HintedItem>& items) {
    std::vector<std::string> texts;
    for (const auto& item : items)
        if (!item.isHint)
            texts.push_back(item.text);
    return texts;
}

// One row per fixture folder. The rows are filled by position, so a new field has to go at the end
// or every row must be changed with it.
struct CompileCase {
    const char* folder;     // under compile_hints: the program and javac 17's messages
    const char* className;  // the program's file is this name with ".java"
    int line;               // the line the message names
    std::size_t hints;      // javac may report the error more than once
    // The words after kLead. When a fixture yields several hints, the test compares the first one
    // with this and checks the others by their number.
    const char* hint;
};

// javac 17's real messages for one small program per error give the hint with its names.
TEST(CompileHints, javacMessagesOfTheFixturesGetTheirHintsUnderTheirBlocks) {
    // A new row needs a folder with a javac17.txt whose messages name className's file in
    // kStudentFolder. Some rows are pairs that must stay apart: missing_import and unknown_class
    // both concern a class Java cannot find, but 'Scanner' gets the import line to add, while
    // 'Strng' gets advice on spelling. In the same way char_dereferenced and int_dereferenced
    // differ in the type's name and its article, "A char" against "An int".
    const CompileCase cases[] = {
        {"already_defined", "Twice", 4, 1,
         "There already is a variable 'i' here. Choose another name, or leave out the "
         "type to use the existing one."},
        {"bad_operands", "Oper", 4, 1,
         "'>' cannot be used with String and int. Check the types on both sides; Strings "
         "are compared with equals() or compareTo()."},
        {"bracket_expected", "Bracket", 3, 1,
         "A closing ']' is missing: every opening bracket needs its partner. Count the "
         "brackets on this line."},
        {"cannot_be_applied", "Apply", 6, 1,
         "The call does not match how 'square' is declared in Apply: it takes (int) but "
         "is given (int,int). Check the number, order and types of the arguments."},
        {"char_dereferenced", "CharDot", 4, 1,
         "A char is a plain value, not an object, so no method can be called on it with "
         "'.'. Use a String or a wrapper such as Integer if you need methods."},
        {"class_expected", "Outside", 3, 1,
         "This code stands outside the class. Check the '{' and '}' above: a '}' too "
         "many ends the class early, and every method must be inside it."},
        {"else_without_if", "Else", 6, 1,
         "This 'else' has no 'if' right before it. Look for a ';' after the if's "
         "condition, or for '{' '}' missing around the if's statements."},
        {"end_of_file", "Eof", 4, 1,
         "The file ends while a block is still open: a '}' is missing. Check that each "
         "'{' has its matching '}'."},
        {"identifier_expected", "Ident", 2, 1,
         "Java expected a name here. Check that this statement is inside a method and "
         "that every type is followed by a variable's name."},
        {"illegal_start", "Start", 3, 1,
         "Java did not expect this here. Often a bracket or ';' is missing just before "
         "it, or a method was started inside another method."},
        {"int_to_boolean", "Cond", 4, 1,
         "A condition must be true or false, and this is an int. To compare, write '==' "
         "instead of '='."},
        {"lossy_conversion", "Lossy", 3, 1,
         "A value of type double does not fit into type int without losing part of it. "
         "Write (int) before the value if you mean to cut it off, or make the variable a "
         "double."},
        {"missing_import", "Imp", 3, 2,
         "'Scanner' belongs to the package java.util. Add 'import java.util.Scanner;' at "
         "the top of the file."},
        {"missing_return", "Ret", 6, 1,
         "The method promises a value, but it can reach its end without a 'return'. Add "
         "a return at the end, or in every branch of the if."},
        {"not_a_statement", "NotStmt", 4, 1,
         "This line works out a value but does nothing with it. Did you mean to store it "
         "(x = x + 1) or print it?"},
        {"not_initialized", "Init", 4, 1,
         "'sum' may have no value yet when this line runs. Give it a first value where "
         "you declare it, or in every branch before this line."},
        {"paren_expected", "Paren", 3, 1,
         "A closing ')' is missing: every opening bracket needs its partner. Count the "
         "brackets on this line."},
        {"public_class_file", "Wrong", 1, 1,
         "A public class must be in a file of exactly its name. Save the file as "
         "Right.java, or rename the class to the file's name."},
        {"return_type_required", "NoType", 2, 1,
         "A method needs a return type before its name (void when it returns nothing). A "
         "constructor must be named exactly as its class."},
        {"semicolon_expected", "Semi", 3, 1,
         "Java expects a ';' here: every statement ends with one. Add it at the end of "
         "the statement, where the caret points."},
        {"static_method", "Stat", 5, 1,
         "A static method such as main cannot call 'greet' directly, because greet "
         "belongs to an object. Make greet static, or create an object and call greet on "
         "it."},
        {"static_variable", "StatVar", 4, 1,
         "A static method such as main cannot use 'count' directly, because count "
         "belongs to an object. Make count static, or create an object and use its "
         "count."},
        {"string_to_int", "Conv", 3, 1,
         "A String holds text, not a number of type int. Convert it with "
         "Integer.parseInt(...) or Double.parseDouble(...), or drop the quotes if you "
         "meant the number itself."},
        // No quotes to drop: the value is a String variable.
        {"string_to_int_call", "ReadNum", 4, 1,
         "A String holds text, not a number of type int. Convert it with "
         "Integer.parseInt(...) or Double.parseDouble(...)."},
        {"int_dereferenced", "IntDot", 4, 1,
         "An int is a plain value, not an object, so no method can be called on it with "
         "'.'. Use a String or a wrapper such as Integer if you need methods."},
        {"int_to_string", "IntText", 3, 1,
         "An int is given where a String is needed. Check the type of the variable and of "
         "the value you give it."},
        {"unclosed_string", "Str", 3, 1,
         "A text in double quotes is not closed. Add the closing '\"' on the same line."},
        {"unknown_class", "Klass", 3, 1,
         "Java knows no class or type 'Strng'. Check its spelling and capitals (String, "
         "not string), or import the package it comes from."},
        {"unknown_method", "Meth", 3, 1,
         "Java finds no method 'printn' that takes (String). Check the spelling and "
         "capitals of its name, and the number and types of the arguments."},
        {"unknown_variable", "Var", 4, 1,
         "Java knows no variable 'cuont' here. Check its spelling and capitals, and that "
         "it is declared before this line in this method or block."},
        {"unreachable", "Unreach", 4, 1,
         "This statement can never run: a return, break or endless loop comes before it. "
         "Remove it, or move it before that."},
        {"unreported_exception", "Unrep", 3, 1,
         "This call may throw InterruptedException, and Java wants you to handle it. Put "
         "it inside try { } catch (InterruptedException e) { }, or add 'throws "
         "InterruptedException' to the method's header."},
        {"void_return", "VoidRet", 3, 1,
         "This method is void, so its return cannot give back a value. Remove the value, "
         "or give the method a return type instead of void."},
    };
    for (const auto& c : cases) {
        // The checks below are the same source lines for all rows, so a failure could not be told
        // apart without the folder's name in its report.
        SCOPED_TRACE(c.folder);
        // For the first row this gives /home/ann/java/Twice.java. It has to equal the path inside
        // the recorded messages, because that is how a line is recognised as a message about the
        // student's file.
        const std::string javaFileName = kStudentFolder + c.className + ".java";
        const auto items =
            compileErrorItems(readFileBytes(kData + "/compile_hints/" + c.folder + "/javac17.txt"),
                              javaFileName, kPosix);
        // The file name is passed a second time because the items now carry the shortened path,
        // such as .../Twice.java, and the hints must match that form against the program's file.
        const auto hinted = withCompileHints(items, javaFileName, kPosix);
        EXPECT_EQ(withoutHints(hinted), items) << "the list's own items changed";
        const auto hints = hintTexts(hinted);
        // ASSERT is needed here: front() on an empty vector is undefined, and the scan below has
        // no end check of its own. As each row expects at least one hint, passing this line means
        // that the scan finds one. A failure leaves the whole test, so later rows are then not
        // run.
        ASSERT_EQ(hints.size(), c.hints);
        EXPECT_EQ(hints.front(), kLead + c.hint);
        // The hint follows the message's block: the message, javac's copy of the line, the
        // caret and the details; it points to the message's line.
        std::size_t at = 0;
        // Stops at the first hint, so in missing_import, which expects two, the checks on position
        // look at the upper one.
        while (!hinted[at].isHint)
            ++at;
        // The number is checked from two sides: here as the hint's own field, and next as the
        // number read back from the text of the message that opens the list.
        EXPECT_EQ(hinted[at].line, c.line);
        EXPECT_EQ(ErrorLineIn(hinted[0].text, javaFileName, kPosix), c.line);
        // The item above the hint must be the end of a block, which is an indented line. A caret
        // under the first column has no indent, so a bare "^" is accepted as well.
        EXPECT_TRUE(hinted[at - 1].text.starts_with(' ') || hinted[at - 1].text == "^");
        // Something must come after the hint, such as javac's closing "1 error", and this check
        // also keeps the index at + 1 inside the vector.
        ASSERT_LT(at + 1, hinted.size());
        // A hint placed straight after the caret would split the block of an unknown name, whose
        // indented details on symbol and location come below the caret. The next item would then
        // start with a space.
        EXPECT_FALSE(hinted[at + 1].text.starts_with(" ")) << "a detail line after the hint";
    }
}

TEST(CompileHints, messagesWithoutAPatternOrOnlyLookingLikeOneGetNoHint) {
    const std::string javaFileName = kStudentFolder + "NoHint.java";
    // This recording holds real messages, so it shows that an error without a pattern passes
    // through the whole path in silence instead of getting a near match.
    const auto items = compileErrorItems(
        readFileBytes(kData + "/compile_hints/no_hint/javac17.txt"), javaFileName, kPosix);
    EXPECT_TRUE(hintTexts(withCompileHints(items, javaFileName, kPosix)).empty());

    // A pattern must be the whole message, not a piece of it or a quoted name in it.
    const char* lookalikes[] = {
        "package \"';' expected\" does not exist",
        "cannot find symbol in \"missing return statement\"",
        "array required, but int found; not a statement",
        "",
    };
    // compileHint takes the message's words without path and line number, and an empty result
    // means no hint. The first two texts carry a pattern inside quotes, the third ends with one
    // after other words, and the last is empty, which must not match either.
    for (const char* message : lookalikes)
        EXPECT_EQ(compileHint(message, {}), "") << message;
}

TEST(CompileHints, onlyMessageLinesOfTheProgramsFilesAfterTheCaretAreRead) {
    const std::string javaFileName = "/home/ann/java/A.java";
    const std::vector<std::string> items = {
        ".../A.java:3: error: not a statement",
        // javac's copy of the source line, which here holds a message's text in a string.
        "String s = \".../A.java:4: error: ';' expected\";",
        "            ^",
        ".../B.java:7: error: ';' expected",
        "        int x",
        "             ^",
        "    .../A.java:9: error: ';' expected",
        "2 errors",
    };
    const auto hinted = withCompileHints(items, javaFileName, kPosix);
    // Eight items and two hints make ten. A third hint would mean that the quoted text in the
    // string or the indented line had been read as a message. ASSERT protects the fixed indexes 3
    // and 8 below.
    ASSERT_EQ(hinted.size(), items.size() + 2);
    EXPECT_TRUE(hinted[3].isHint);
    EXPECT_EQ(hinted[3].line, 3);
    // An empty file stands for the program's own file, and a name is given when the hint belongs
    // to another one, as with B.java below.
    EXPECT_EQ(hinted[3].file, "");
    // Another file of the program (javac compiled it as A needs it) gets its hint, naming it.
    EXPECT_TRUE(hinted[8].isHint);
    EXPECT_EQ(hinted[8].line, 7);
    EXPECT_EQ(hinted[8].file, "B.java");
    EXPECT_EQ(withoutHints(hinted), items);
    // A file outside the program's folder, shown by its full path, gets none.
    const std::vector<std::string> outside = {"/elsewhere/C.java:2: error: ';' expected",
                                              "int x", "     ^", "1 error"};
    EXPECT_TRUE(hintTexts(withCompileHints(outside, javaFileName, kPosix)).empty());
}

TEST(CompileHints, aCleanCompileAndTheListenerHintAreLeftAlone) {
    EXPECT_TRUE(withCompileHints({}, "/x/A.java", kPosix).empty());
    // The second item reads like a hint but is ordinary list text, put in by compileErrorItems
    // when a message speaks of an abstract method that is not overridden. Its spacing differs from
    // kLead, and it stands between the message and javac's copy of the source line.
    const std::vector<std::string> items = {
        ".../A.java:3: error: A is not abstract and does not override abstract method "
        "b(int) in B",
        "   Hint:  check spelling/capitalisation of listener methods.",
        "public class A implements B {",
        "       ^",
        "1 error",
    };
    // Were the listener line flagged as a hint, withoutHints would drop it and the lists would
    // differ. The check after this one shows that no second hint was added for the same message.
    EXPECT_EQ(withoutHints(withCompileHints(items, "/x/A.java", kPosix)), items);
    EXPECT_TRUE(hintTexts(withCompileHints(items, "/x/A.java", kPosix)).empty());
}

// One row per program folder. The folder's name is also the name of the source file that the trace
// mentions, so "Arr" goes with Arr.java.
struct RunCase {
    const char* program;  // under run_hints: the program and java 17's error output
    int line;             // the line of the program where it failed
    const char* hint;
};

// java 17's real error output: the hint follows the trace and names the student's line.
TEST(RunHints, exceptionsOfTheFixturesGetTheirHintsAfterTheTrace) {
    // Nul and Fld both fail on null, but one hint can name the variable and the other speaks of "a
    // variable". In Arr the numbers come from the exception: index 5 with length 5 is one past the
    // last valid index, 4.
    const RunCase cases[] = {
        {"Arr", 5,
         "Line 5 of Arr.java uses index 5 of an array of length 5, whose indexes go from "
         "0 up to, but not including, 5. A loop over an array usually needs '<' where it "
         "has '<='."},
        {"Cast", 4,
         "Line 4 of Cast.java casts a String to Integer, which it is not. Check the "
         "object's type with instanceof before the cast."},
        {"Conc", 8,
         "Line 8 of Conc.java changes a list while a for-each loop walks over it. "
         "Collect the changes and make them after the loop, or use an Iterator's "
         "remove()."},
        {"Deep", 3,
         "Line 3 of Deep.java calls a method that never stops calling itself. Check that "
         "the recursion reaches a case that returns without calling again."},
        {"Div", 5,
         "Line 5 of Div.java divides by zero. Check the divisor before dividing, for "
         "example with if."},
        {"End", 5,
         "Line 5 of End.java asks the Scanner for more input, but the input has ended. "
         "Check with hasNext() or hasNextLine() before reading."},
        {"Mem", 6,
         "Line 6 of Mem.java keeps taking memory until none is left, for example by "
         "adding to a list in a loop that never ends. Check the loop's condition."},
        {"Mis", 5,
         "Line 5 of Mis.java reads a number with the Scanner, but the input is not one. "
         "Check what was typed, or test it first with hasNextInt()."},
        {"Nul", 4,
         "Line 4 of Nul.java uses a variable that is null. Give it an object (with new, "
         "or a value) before using it."},
        {"Fld", 4,
         "Line 4 of Fld.java uses 'Fld.name', which is null. Give it an object (with new, "
         "or a value) before using it."},
        {"Num", 3,
         "Line 3 of Num.java turns \"abc\" into a number, but it is not one. Check the "
         "text (spaces count too) before converting it."},
        {"Sub", 4,
         "Line 4 of Sub.java uses a position outside the string; positions go from 0 to "
         "length() - 1. Check the index against the string's length."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // With kPosix a lone line feed ends an item, so each line of the trace can be read as a
        // frame of its own.
        const auto lines =
            runErrorItems(readFileBytes(kData + "/run_hints/" + c.program + "/java17.txt"), kPosix);
        const auto hinted = withRunHints(lines);
        EXPECT_EQ(withoutHints(hinted), lines);
        // One hint per trace, however many frames it has. ASSERT also makes sure that the list is
        // not empty before back() is used.
        ASSERT_EQ(hintTexts(hinted).size(), 1u);
        // Within the list's 99 lines the trace of a deep recursion is cut; the hint follows
        // what is there.
        EXPECT_TRUE(hinted.back().isHint);
        EXPECT_EQ(hinted.back().text, kLead + c.hint);
        EXPECT_EQ(hinted.back().line, c.line);

        // A console holds the program's own output before the trace, here a prompt and an empty
        // line. lastRunHint must look past both and give the same text and line as withRunHints
        // gave for the trace alone.
        std::vector<std::string> console = {"Your name? Ann", ""};
        console.insert(console.end(), lines.begin(), lines.end());
        const HintedItem last = lastRunHint(console);
        EXPECT_EQ(last.text, kLead + c.hint);
        EXPECT_EQ(last.line, c.line);
    }
}

TEST(RunHints, outputWithoutAnExceptionGetsNoHint) {
    // Each line has one part of a real trace and lacks the rest: an opening without an exception's
    // class, an error of the launcher, and a frame with no exception above it.
    const std::vector<std::string> lines = {"Exception in thread \"main\" is what I print",
                                            "Error: Could not find or load main class Hello",
                                            "\tat Hello.main(Hello.java:5)"};
    EXPECT_TRUE(hintTexts(withRunHints(lines)).empty());
    // lastRunHint has no separate sign for "nothing found"; a caller can tell it by the empty
    // text.
    EXPECT_EQ(lastRunHint(lines).text, "");
    // This line is a well-formed exception, but of a kind that has no advice, so the place given
    // as second argument must not produce a hint by itself.
    EXPECT_EQ(runtimeHint("Exception in thread \"main\" java.lang.IllegalStateException: x",
                          "line 3 of A.java"),
              "");
}

TEST(RunHints, aTraceWithoutTheStudentsFramesSaysTheProgram) {
    // The exception comes from the event thread instead of main, and its one frame lies in the
    // Java library, so there is no line of the student's to name.
    const std::vector<std::string> lines = {
        "Exception in thread \"AWT-EventQueue-0\" java.lang.ArithmeticException: / by zero",
        "\tat java.desktop/java.awt.EventQueue.dispatchEvent(EventQueue.java:750)"};
    const HintedItem hint = lastRunHint(lines);
    EXPECT_EQ(hint.text, kLead +
                             "The program divides by zero. Check the divisor before "
                             "dividing, for example with if.");
    // -1 marks a hint without a line, so test for it before using the number to go to a place in
    // the source.
    EXPECT_EQ(hint.line, -1);
}

TEST(TraceFrameLine, framesOfTheSourcesFileGiveTheirLine) {
    // A frame needs "at " in front, with or without indent, and the source's exact file name
    // followed by a number in the brackets. MyDiv.java therefore fails although it ends in
    // Div.java, while frames of inner classes and lambdas count because they name the same file.
    // -1 stands for no match.
    struct Case {
        const char* line;
        int expected;
    } cases[] = {
        {"\tat Div.main(Div.java:5)", 5},
        {"        at Div$Inner.run(Div.java:1234)", 1234},
        {"at Div.lambda$main$0(Div.java:12)", 12},
        {"\tat java.base/java.lang.Integer.parseInt(Integer.java:668)", -1},
        {"\tat Other.main(Other.java:5)", -1},
        {"\tat Div.main(Div.java)", -1},
        {"Div.main(Div.java:5)", -1},
        {"\tat Div.main(MyDiv.java:5)", -1},
        {"", -1},
    };
    // The source is given with its full path but a frame holds just the file's name, so the
    // comparison rests on the last part, Div.java.
    for (const auto& c : cases)
        EXPECT_EQ(traceFrameLine(c.line, "/home/ann/java/Div.java", kPosix), c.expected) << c.line;
}

TEST(CompileHints, aHintItemsWordsComeWithoutTheLeadThatMarksIt) {
    // The indent, the word "Hint:" and the blanks at both ends go; the full stop stays. The cases
    // below show that neither the indent nor the lead is required, and that a text of blanks
    // becomes empty.
    EXPECT_EQ(hintWords("    Hint: Add a ';'. "), "Add a ';'.");
    EXPECT_EQ(hintWords("Hint: Add a ';'."), "Add a ';'.");
    EXPECT_EQ(hintWords("  no lead here "), "no lead here");
    EXPECT_EQ(hintWords("    "), "");
}

}  // namespace
}  // namespace tovin
