// The debug helper against small programs on the real JDK 17: breakpoints, steps, the stop at
// main and at an uncaught exception, how values are shown, and that the program never
// outlives a stop, nor lets a stranger in.
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>

#include "debugged_program.h"

namespace tovin {
namespace {

using testing::DebugRun;
using testing::StopSeen;
using testing::kJdk17;
using testing::lineWith;

// The trailing @ markers let the tests look a line up with lineWith, so lines may be added or
// moved without changing line numbers in the tests. The numbers matter too: 3+1+4+1+5 makes sum
// 14, twice makes doubled 28, and node points at itself to give a cycle.
const QByteArray kSum = R"(import java.util.ArrayList;
import java.util.List;

public class Sum {
    static class Node { Node next; int value = 7; }
    static int twice(int x) {
        int y = x * 2; // @twice
        return y;
    }
    public static void main(String[] args) {
        int[] numbers = {3, 1, 4, 1, 5}; // @first
        int sum = 0;
        for (int i = 0; i < numbers.length; i++) { // @for
            sum += numbers[i]; // @sum
        }
        String text = "say \"hi\"\nbye";
        String none = null;
        Node node = new Node();
        node.next = node;
        List<Integer> list = new ArrayList<>();
        list.add(10);
        list.add(20);
        int doubled = twice(sum); // @call
        System.out.println(sum + " " + doubled + text + none + list); // @print
        System.out.println("done"); // @done
    }
}
)";

// Without arguments, pick reads index 3 of a three-element array and throws in the student's own
// method. With the argument "a" the program reaches parseInt("xa") first, which throws inside
// java.lang.Integer.
const QByteArray kBoom = R"(public class Boom {
    static int pick(int[] data, int index) {
        return data[index]; // @pick
    }
    public static void main(String[] args) {
        int[] data = {1, 2, 3};
        if (args.length > 0) {
            int n = Integer.parseInt("x" + args[0]); // @parse
            System.out.println(n);
        }
        System.out.println(pick(data, 3)); // @call
    }
}
)";

// The values are sized to pass the limits the test expects: a string of 1400 characters, 150 array
// elements, and four boxes nested around an array. The list holds a null so that a null element is
// counted as well.
const QByteArray kShapes = R"(import java.util.LinkedList;

public class Shapes {
    static class Box { Object inside; Box(Object inside) { this.inside = inside; } }
    public static void main(String[] args) {
        String longText = "ab".repeat(700);
        int[] many = new int[150];
        for (int i = 0; i < many.length; i++) many[i] = i * i;
        Box deep = new Box(new Box(new Box(new Box(new int[] {1, 2}))));
        LinkedList<String> names = new LinkedList<>();
        names.add("Ada");
        names.add(null);
        Integer boxed = 42;
        char letter = 'q';
        System.out.println(longText.length() + many.length); // @look
    }
}
)";

// The runnable is an anonymous class, which the Java compiler names Later$1. Its code runs on
// AWT's event thread and not on the thread that runs main.
const QByteArray kLater = R"(import java.awt.EventQueue;

public class Later {
    public static void main(String[] args) {
        EventQueue.invokeLater(new Runnable() {
            public void run() {
                int clicks = 3; // @event
                System.out.println("clicked " + clicks);
            }
        });
    }
}
)";

// Blank lines, a comment, a closing brace and the class's own line hold no code.
const QByteArray kGaps = R"(public class Gaps { // @class
    public static void main(String[] args) {
        int a = 1; // @first

        // count up @comment
        a++; // @count
        if (a > 1) {
            a += 10;
        } // @brace
        System.out.println(a); // @print
    }
} // @last
)";

// Quiet is compiled without line numbers (-g:none), as a library without sources would be;
// it calls back into the student's code.
const QByteArray kQuiet = R"(import java.util.function.IntSupplier;

public class Quiet {
    static int plusOne(IntSupplier supplier) {
        int value = supplier.getAsInt();
        return value + 1;
    }
}
)";

// The static name is never assigned, so name.length() throws at @npe. The chain from head has five
// nodes, longer than the depth shown at a stop. The tree gets key 1 before key 0, so its entries
// show whether sorted order is kept.
const QByteArray kLibrary = R"(import java.util.*;

public class Library {
    static class Node {
        int value; Node next;
        Node(int value, Node next) { this.value = value; this.next = next; }
    }
    static String name;
    static int count = 3;
    public static void main(String[] args) {
        Scanner in = new Scanner("12 34");
        StringBuilder built = new StringBuilder("abc");
        Random random = new Random(1);
        Object plain = new Object();
        HashMap<String, Integer> map = new HashMap<>();
        map.put("a", 1);
        TreeMap<Integer, Integer> tree = new TreeMap<>();
        tree.put(1, 10);
        tree.put(0, 0);
        LinkedHashMap<Integer, Integer> linked = new LinkedHashMap<>(tree);
        HashSet<String> set = new HashSet<>(List.of("s"));
        ArrayList<String> list = new ArrayList<>(List.of("x"));
        Node head = new Node(1, new Node(2, new Node(3, new Node(4, new Node(5, null)))));
        int first = in.nextInt(); // @look
        System.out.println(first + name.length()); // @npe
    }
}
)";

// Quiet.plusOne calls seven through the method reference, so on the stack a frame without line
// numbers lies between seven and main. Compiling this class needs Quiet's class file on the class
// path.
const QByteArray kCaller = R"(public class Caller {
    static int seven() {
        return 7; // @seven
    }
    public static void main(String[] args) {
        int n = Quiet.plusOne(Caller::seven); // @call
        System.out.println(n); // @next
    }
}
)";

// A toString of the student's that never returns, reached from a library object's.
const QByteArray kStuck = R"(import java.util.Optional;

public class Stuck {
    static class Forever {
        public String toString() { for (;;) { Thread.onSpinWait(); } }
    }
    public static void main(String[] args) {
        Optional<Forever> held = Optional.of(new Forever());
        StringBuilder after = new StringBuilder("later");
        System.out.println(held.isPresent()); // @look
    }
}
)";

// The Java programs are compiled once for the whole suite into one shared folder, while googletest
// builds a new fixture, and with it a new DebugRun, for each test. A test must therefore leave the
// compiled classes as they are.
class DebugHelperTest : public ::testing::Test {
protected:
    // Without JDK 17 this returns early and leaves folder_ null, which SetUp reads as the reason
    // to skip.
    static void SetUpTestSuite() {
        if (!QFile::exists(kJdk17 + "/bin/javac"))
            return;
        folder_ = new QTemporaryDir();
        // An empty result means success. The later compilations run only while compiled_ is still
        // empty, so the first error text is the one SetUp reports. The order is needed: Quiet
        // takes other options than the first group, and Caller needs Quiet's class file in the
        // folder.
        compiled_ = testing::compileJava(folder_->path(), {{"Sum.java", kSum},
                                                            {"Boom.java", kBoom},
                                                            {"Shapes.java", kShapes},
                                                            {"Later.java", kLater},
                                                            {"Gaps.java", kGaps},
                                                            {"Library.java", kLibrary},
                                                            {"Stuck.java", kStuck}});
        if (compiled_.isEmpty())
            compiled_ = testing::compileJava(folder_->path(), {{"Quiet.java", kQuiet}},
                                             {"-g:none"});
        if (compiled_.isEmpty())
            compiled_ = testing::compileJava(folder_->path(), {{"Caller.java", kCaller}},
                                             {"-g", "-classpath", folder_->path()});
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the compiled classes from the disk. When the
        // suite was skipped the pointer is null, and deleting null does nothing.
        delete folder_;
        folder_ = nullptr;
    }
    // The folder has to be checked first: without a JDK compiled_ is empty as well, which alone
    // would look like a successful compilation.
    void SetUp() override {
        if (!folder_)
            GTEST_SKIP() << "JDK 17 is not installed";
        ASSERT_EQ(compiled_, QString());
        ASSERT_FALSE(DebugHelper::classesFolder().isEmpty());
    }
    // googletest calls this after a failed or skipped test too, so lines of the helper that could
    // not be parsed are reported even when the test body ended early.
    void TearDown() override {
        EXPECT_TRUE(run_.malformed.isEmpty()) << run_.malformed.join("\n").toStdString();
    }

    static QString folder() { return folder_->path(); }

    // ADD_FAILURE marks the test as failed but lets it run on, because the ASSERT macros cannot be
    // used in a function that returns a value. The caller then gets an empty StopSeen, so it must
    // check the size of frames before indexing them.
    StopSeen stopOrFail() {
        auto stop = run_.nextStop();
        if (!stop) {
            ADD_FAILURE() << "no stop came; helper's errors: " << run_.errorText.toStdString();
            return {};
        }
        return *stop;
    }

    // Joins kind and value into one string, so 3 in an int reads "prim 3". A variable that is not
    // there gives "<no sum>" or the like, so the comparison fails with a readable text instead of
    // following a null pointer.
    std::string prim(const StopSeen& stop, const std::string& name) {
        const debug::VarLine* v = stop.var(name);
        return v ? v->kind + " " + v->value : "<no " + name + ">";
    }

    bool programEnds() { return run_.programEnds(); }

    // Null means that JDK 17 was not found. SetUpTestSuite creates the folder and
    // TearDownTestSuite deletes it.
    static inline QTemporaryDir* folder_ = nullptr;
    // The error text of the first compilation that failed, or empty.
    static inline QString compiled_;
    DebugRun run_;
};

// A breakpoint stops before its line runs. At the first stop sum is still 0; at the second,
// numbers[0] has been added and the loop has counted up, so sum is 3 and i is 1.
TEST_F(DebugHelperTest, aBreakpointStopsAtItsLineWithTheValuesOfThatMoment) {
    const int line = lineWith(kSum, "@sum");
    ASSERT_TRUE(run_.begin(folder(), "Sum", {{"Sum.java", line}}, false));
    const auto placed = run_.waitFor<debug::BreakpointPlaced>();
    ASSERT_TRUE(placed);
    // The two numbers are the line asked for and the line used. They are equal here because the
    // line holds code.
    EXPECT_EQ(*placed, (debug::BreakpointPlaced{"Sum.java", line, line}));

    StopSeen first = stopOrFail();
    EXPECT_EQ(first.stopped, (debug::Stopped{"breakpoint", "Sum.java", line, "Sum", "main"}));
    ASSERT_EQ(first.frames.size(), 1u);
    EXPECT_EQ(first.frames[0], (debug::Frame{0, "Sum", "main", "Sum.java", line}));
    EXPECT_EQ(first.varsOf, 0);
    const debug::VarLine* numbers = first.var("numbers");
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->kind, "array");
    EXPECT_EQ(numbers->children, 5);
    std::string elements;
    for (const debug::VarLine& v : first.vars) {
        // Elements come as lines of depth 1 under their array. The program got no arguments, so
        // args is empty and these lines all belong to numbers.
        if (v.depth == 1)
            elements += v.name + "=" + v.value + " ";
    }
    EXPECT_EQ(elements, "[0]=3 [1]=1 [2]=4 [3]=1 [4]=5 ");
    EXPECT_EQ(prim(first, "sum"), "prim 0");
    EXPECT_EQ(prim(first, "i"), "prim 0");

    run_.helper.send(debug::plainCommand("continue"));
    StopSeen second = stopOrFail();
    EXPECT_EQ(second.stopped.line, line);
    EXPECT_EQ(prim(second, "sum"), "prim 3");
    EXPECT_EQ(prim(second, "i"), "prim 1");
}

// The order follows the running loop: the for line is reached again before i++ has run. So the
// first step shows i 0 with sum 3, the second i 1 with sum 3, and the third, after numbers[1] is
// added, i 1 with sum 4.
TEST_F(DebugHelperTest, stepOverFollowsTheLoopAsTheProgramRunsIt) {
    const int sumLine = lineWith(kSum, "@sum");
    const int forLine = lineWith(kSum, "@for");
    ASSERT_TRUE(run_.begin(folder(), "Sum", {{"Sum.java", sumLine}}, false));
    stopOrFail();
    struct Expected {
        int line;
        std::string i;
        std::string sum;
    };
    const Expected steps[] = {
        {forLine, "prim 0", "prim 3"}, {sumLine, "prim 1", "prim 3"}, {forLine, "prim 1", "prim 4"}};
    for (const Expected& expected : steps) {
        run_.helper.send(debug::plainCommand("over"));
        StopSeen stop = stopOrFail();
        EXPECT_EQ(stop.stopped.reason, "step");
        EXPECT_EQ(stop.stopped.line, expected.line);
        EXPECT_EQ(prim(stop, "i"), expected.i) << "at line " << expected.line;
        EXPECT_EQ(prim(stop, "sum"), expected.sum) << "at line " << expected.line;
    }
}

TEST_F(DebugHelperTest, stepIntoEntersOnlyTheStudentsMethodsAndStepOutReturns) {
    const int call = lineWith(kSum, "@call");
    ASSERT_TRUE(run_.begin(folder(), "Sum", {{"Sum.java", call}}, false));
    stopOrFail();

    run_.helper.send(debug::plainCommand("into"));
    StopSeen inside = stopOrFail();
    EXPECT_EQ(inside.stopped, (debug::Stopped{"step", "Sum.java", lineWith(kSum, "@twice"), "Sum",
                                              "twice"}));
    ASSERT_EQ(inside.frames.size(), 2u);
    EXPECT_EQ(inside.frames[1], (debug::Frame{1, "Sum", "main", "Sum.java", call}));
    EXPECT_EQ(prim(inside, "x"), "prim 14");

    run_.helper.send(debug::plainCommand("out"));
    StopSeen back = stopOrFail();
    EXPECT_EQ(back.stopped.method, "main");
    // Step Out ends on the calling line and not on the one after it, because the returned value
    // has yet to be stored in doubled. That is why one Step Over is needed to reach @print.
    EXPECT_EQ(back.stopped.line, call);
    ASSERT_EQ(back.frames.size(), 1u);

    // println is the Java system's: Step Into goes over it to the student's next line.
    run_.helper.send(debug::plainCommand("over"));
    EXPECT_EQ(stopOrFail().stopped.line, lineWith(kSum, "@print"));
    run_.helper.send(debug::plainCommand("into"));
    StopSeen after = stopOrFail();
    EXPECT_EQ(after.stopped.line, lineWith(kSum, "@done"));
    EXPECT_EQ(after.frames.size(), 1u);
    // The sum 14 doubled; the assignment left open when Step Out returned was finished by the
    // steps after it.
    EXPECT_EQ(prim(after, "doubled"), "prim 28");
}

// The last argument of begin asks for the stop at main. The reason sent is "main" and not
// "breakpoint", and args is already there to be shown.
TEST_F(DebugHelperTest, withoutBreakpointsTheProgramStopsAtMainsFirstLine) {
    ASSERT_TRUE(run_.begin(folder(), "Sum", {}, true));
    StopSeen stop = stopOrFail();
    EXPECT_EQ(stop.stopped, (debug::Stopped{"main", "Sum.java", lineWith(kSum, "@first"), "Sum",
                                            "main"}));
    ASSERT_NE(stop.var("args"), nullptr);
    EXPECT_EQ(stop.var("args")->kind, "array");
    run_.helper.send(debug::plainCommand("continue"));
    EXPECT_TRUE(run_.waitFor<debug::Ended>());
    EXPECT_TRUE(programEnds());
}

TEST_F(DebugHelperTest, anUncaughtExceptionStopsAtTheStudentsLine) {
    // The frame the stop names and the innermost frame differ when library code throws: for
    // parseInt, frame 0 is java.lang.Integer while the stop names main at @parse.
    struct Case {
        const char* what;
        QStringList arguments;
        std::string exception;
        int line;
        std::string method;
        std::string innermostClass;  // of frame 0
    };
    const Case cases[] = {
        {"thrown in the student's method", {}, "java.lang.ArrayIndexOutOfBoundsException",
         lineWith(kBoom, "@pick"), "pick", "Boom"},
        {"thrown inside the Java system", {"a"}, "java.lang.NumberFormatException",
         lineWith(kBoom, "@parse"), "main", "java.lang.Integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An uncaught exception ends the program, so each case needs a run of its own instead of
        // the fixture's run_.
        DebugRun run;
        ASSERT_TRUE(run.begin(folder(), "Boom", {}, false, c.arguments));
        // The exception message is read before the stop because it arrives first.
        const auto thrown = run.waitFor<debug::ExceptionThrown>();
        ASSERT_TRUE(thrown);
        EXPECT_EQ(thrown->className, c.exception);
        const auto stop = run.nextStop();
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->stopped,
                  (debug::Stopped{"exception", "Boom.java", c.line, "Boom", c.method}));
        ASSERT_FALSE(stop->frames.empty());
        EXPECT_EQ(stop->frames[0].className, c.innermostClass);
        EXPECT_EQ(stop->frames.back().method, "main");
        // The variables shown are those of the student's frame the stop names.
        ASSERT_GE(stop->varsOf, 0);
        // varsOf is an index into frames. In the parseInt case it has to point past the library's
        // frames to the student's one. The name data exists in both cases, as pick's parameter and
        // as main's local.
        EXPECT_EQ(stop->frames[stop->varsOf].line, c.line);
        EXPECT_NE(stop->var("data"), nullptr);
        run.helper.send(debug::plainCommand("continue"));
        EXPECT_TRUE(run.waitFor<debug::Ended>());
        ASSERT_TRUE(run.programEnds());
        EXPECT_EQ(run.program.exitCode(), 1);  // As the program ends without a debugger.
    }
}

TEST_F(DebugHelperTest, valuesShowStringsNullCyclesAndLists) {
    ASSERT_TRUE(run_.begin(folder(), "Sum", {{"Sum.java", lineWith(kSum, "@print")}}, false));
    StopSeen stop = stopOrFail();
    const debug::VarLine* text = stop.var("text");
    ASSERT_NE(text, nullptr);
    // For a string, children carries its length: the quotes and the line break count as one
    // character each, which makes 12. The ref is copied from the answer because its number cannot
    // be known beforehand; the check that it is not 0 follows separately.
    EXPECT_EQ(*text, (debug::VarLine{0, "text", "java.lang.String", "string", "say \"hi\"\nbye",
                                     text->ref, 12}));
    EXPECT_NE(text->ref, 0);
    const debug::VarLine* none = stop.var("none");
    ASSERT_NE(none, nullptr);
    // A null variable keeps its declared type and has ref 0, since there is no object to open.
    EXPECT_EQ(*none, (debug::VarLine{0, "none", "java.lang.String", "null", "", 0, 0}));

    const debug::VarLine* node = stop.var("node");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, "object");
    EXPECT_EQ(node->children, 2);
    const debug::VarLine* next = stop.var("next", 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->kind, "cycle");
    // The same ref tells that the field leads back to the object already shown, so the node's
    // fields are not listed a second time below it.
    EXPECT_EQ(next->ref, node->ref);

    const debug::VarLine* list = stop.var("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->kind, "list");
    EXPECT_EQ(list->children, 2);
    const auto at = std::find(stop.vars.begin(), stop.vars.end(), *list) - stop.vars.begin();
    // Makes sure that two more lines follow the list's own line before they are read by index.
    ASSERT_LE(at + 2, static_cast<long>(stop.vars.size()) - 1);
    const char* const names[] = {"[0]", "[1]"};
    for (int i = 0; i < 2; ++i) {
        // Elements stand directly below their list, in order. They are Integer objects in Java but
        // are shown as plain values, 10 and then 20.
        const debug::VarLine& element = stop.vars[at + 1 + i];
        EXPECT_EQ(element.name, names[i]);
        EXPECT_EQ(element.type, "java.lang.Integer");
        EXPECT_EQ(element.kind, "prim");
        EXPECT_EQ(element.value, std::to_string(10 * (i + 1)));
    }
}

TEST_F(DebugHelperTest, valuesAreBoundedInLengthCountAndDepth) {
    ASSERT_TRUE(run_.begin(folder(), "Shapes", {{"Shapes.java", lineWith(kShapes, "@look")}},
                           false));
    StopSeen stop = stopOrFail();
    const debug::VarLine* longText = stop.var("longText");
    ASSERT_NE(longText, nullptr);
    // Of the 1400 characters, the first 1000 are sent, which is "ab" 500 times. children still
    // tells the full length.
    EXPECT_EQ(longText->value, QByteArray("ab").repeated(500).toStdString());
    EXPECT_EQ(longText->children, 1400);

    // 150 squares: the first 100, then one line for the 50 left out.
    std::vector<debug::VarLine> squares;
    bool inMany = false;
    // The variables come as one flat list in which depth alone shows what belongs to what: a line
    // of depth 0 starts a new variable, and deeper lines belong to the last one started.
    for (const debug::VarLine& v : stop.vars) {
        if (v.depth == 0)
            inMany = v.name == "many";
        else if (inMany)
            squares.push_back(v);
    }
    ASSERT_EQ(squares.size(), 101u);
    // The last element shown is 99 * 99 = 9801. The cut line after it has no type or value, and
    // its children field holds the number left out, 150 - 100 = 50.
    EXPECT_EQ(squares[99], (debug::VarLine{1, "[99]", "int", "prim", "9801", 0, 0}));
    EXPECT_EQ(squares[100], (debug::VarLine{1, "...", "", "cut", "", 0, 50}));

    // deep -> inside -> inside -> inside: the fourth box is three levels down and is cut.
    std::vector<debug::VarLine> boxes;
    bool inDeep = false;
    for (const debug::VarLine& v : stop.vars) {
        if (v.depth == 0)
            inDeep = v.name == "deep";
        // Unlike the squares above, this also takes the variable's own line, so the four boxes
        // have the depths 0 to 3.
        if (inDeep)
            boxes.push_back(v);
    }
    ASSERT_EQ(boxes.size(), 4u);
    for (int depth = 0; depth < 3; ++depth)
        EXPECT_EQ(boxes[depth].kind, "object") << depth;
    EXPECT_EQ(boxes[3].depth, 3);
    EXPECT_EQ(boxes[3].kind, "cut");
    // A cut object still tells how many fields it has, here the one named inside.
    EXPECT_EQ(boxes[3].children, 1);

    const debug::VarLine* names = stop.var("names");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->kind + " " + std::to_string(names->children), "list 2");
    EXPECT_EQ(stop.var("[0]", 1) != nullptr, true);
    EXPECT_EQ(prim(stop, "boxed"), "prim 42");
    EXPECT_EQ(stop.var("boxed")->type, "java.lang.Integer");
    EXPECT_EQ(prim(stop, "letter"), "prim q");
}

/// The var lines of stop from the top-level variable name down to the next top-level one.
std::vector<debug::VarLine> linesOf(const StopSeen& stop, const std::string& name) {
    std::vector<debug::VarLine> found;
    bool inside = false;
    for (const debug::VarLine& v : stop.vars) {
        // The flag is set and cleared at depth 0, so the collecting ends at the next variable. If
        // no variable has that name, the result is empty.
        if (v.depth == 0)
            inside = v.name == name;
        if (inside)
            found.push_back(v);
    }
    return found;
}

TEST_F(DebugHelperTest, libraryObjectsShowTheirValueAndTheStudentsTheirFields) {
    ASSERT_TRUE(run_.begin(folder(), "Library", {{"Library.java", lineWith(kLibrary, "@look")}},
                           false));
    StopSeen stop = stopOrFail();
    // A count in lines is exact: a map with one entry takes 2 lines, its own and the entry's. For
    // head the count is 0, which asks just for more than 2 lines, because how deep a student's
    // object is shown is tested elsewhere.
    struct Case {
        const char* name;
        const char* kind;
        const char* valueStart;  // of VALUE; kinds other than value send none
        std::size_t lines;       // the variable's own line and those under it
    };
    const Case cases[] = {
        {"in", "value", "java.util.Scanner[delimiters=", 1},
        {"built", "value", "abc", 1},
        {"random", "value", "java.util.Random@", 1},
        {"plain", "value", "java.lang.Object@", 1},
        {"map", "map", "", 2},
        {"tree", "map", "", 3},
        {"linked", "map", "", 3},
        {"set", "list", "", 2},
        {"list", "list", "", 2},
        {"head", "object", "", 0},
        {"Library.count", "prim", "3", 1},
        {"Library.name", "null", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<debug::VarLine> lines = linesOf(stop, c.name);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].kind, c.kind);
        // rfind with position 0 tests whether the value starts with the text. A prefix is enough
        // because values such as java.util.Random@ end in a hash that changes from run to run.
        EXPECT_EQ(lines[0].value.rfind(c.valueStart, 0), 0u) << lines[0].value;
        if (c.lines > 0)
            EXPECT_EQ(lines.size(), c.lines);
        else
            EXPECT_GT(lines.size(), 2u) << "the student's object keeps its fields";
    }
    // Maps and sets by their entries, never their insides (table, modCount, threshold...).
    const auto entries = [&](const char* name) {
        // The name of an entry's line is its key and the value is the mapped value, so map gives
        // "a": 1 with the quotes around the string key. Elements of a set get an index as their
        // name.
        std::vector<std::string> seen;
        for (const debug::VarLine& line : linesOf(stop, name))
            if (line.depth == 1)
                seen.push_back(line.name + ": " + line.value);
        return seen;
    };
    EXPECT_EQ(entries("map"), std::vector<std::string>{"\"a\": 1"});
    // 1 was put in before 0, but a TreeMap is walked in key order. The LinkedHashMap was copied
    // from the tree, so its insertion order is the same.
    EXPECT_EQ(entries("tree"), (std::vector<std::string>{"0: 0", "1: 10"}));
    EXPECT_EQ(entries("linked"), (std::vector<std::string>{"0: 0", "1: 10"}));
    EXPECT_EQ(entries("set"), std::vector<std::string>{"[0]: s"});
    EXPECT_EQ(linesOf(stop, "tree")[0].children, 2);
}

// Nodes 1 to 3 are shown with their fields and node 4 is cut at depth 3. The cut line still
// carries a ref, and sending that ref back while the program is paused fetches what lies below it.
TEST_F(DebugHelperTest, anObjectBeyondTheDepthIsOpenedFromThePausedProgram) {
    ASSERT_TRUE(run_.begin(folder(), "Library", {{"Library.java", lineWith(kLibrary, "@look")}},
                           false));
    StopSeen stop = stopOrFail();
    const std::vector<debug::VarLine> head = linesOf(stop, "head");
    ASSERT_FALSE(head.empty());
    // next is the last field of a Node, so the deepest node is also the last line of head.
    const debug::VarLine& fourth = head.back();
    ASSERT_EQ(fourth.depth, 3);
    ASSERT_EQ(fourth.kind, "cut");
    ASSERT_NE(fourth.ref, 0);

    run_.helper.send(debug::openCommand(fourth.ref));
    const auto insides = run_.waitFor<debug::ObjectInsides>();
    ASSERT_TRUE(insides);
    EXPECT_EQ(insides->ref, fourth.ref);
    StopSeen opened;
    // The var lines follow the ObjectInsides message. Their depth starts again at 0, counted from
    // the opened object, so node 4's own fields stand at depth 0 and node 5's at depth 1.
    ASSERT_TRUE(run_.readUntilEnd(opened));
    std::vector<std::string> seen;
    for (const debug::VarLine& v : opened.vars)
        seen.push_back(std::to_string(v.depth) + " " + v.name + " " + v.kind + " " + v.value);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 value prim 4", "0 next object ",
                                              "1 value prim 5", "1 next null "}));

    // A ref that belongs to no object is answered with an error and leaves the pause as it was:
    // the Step Over below still works.
    run_.helper.send(debug::openCommand(fourth.ref + 100000));
    const auto error = run_.waitFor<debug::HelperError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, "unknown-object");
    run_.helper.send(debug::plainCommand("over"));
    EXPECT_EQ(stopOrFail().stopped.reason, "step");
}

TEST_F(DebugHelperTest, anExceptionBringsItsOwnHelpfulMessage) {
    ASSERT_TRUE(run_.begin(folder(), "Library", {{"Library.java", lineWith(kLibrary, "@npe")}},
                           false));
    StopSeen before = stopOrFail();
    // The stop comes before the line runs, but nextInt on the line before has already read 12 from
    // "12 34".
    EXPECT_EQ(prim(before, "first"), "prim 12");
    run_.helper.send(debug::plainCommand("continue"));
    const auto thrown = run_.waitFor<debug::ExceptionThrown>();
    ASSERT_TRUE(thrown);
    // The text is the one the Java system itself makes for a null pointer. It names the call that
    // failed and the field that was null, so the student can see the cause.
    EXPECT_EQ(*thrown, (debug::ExceptionThrown{
                           "java.lang.NullPointerException",
                           "Cannot invoke \"String.length()\" because \"Library.name\" is null"}));
    EXPECT_EQ(stopOrFail().stopped.reason, "exception");
}

// An Optional is shown by its toString, which calls the student's endless one. The helper has to
// give up waiting, and the kind stays "value" with an empty text.
TEST_F(DebugHelperTest, aToStringThatNeverReturnsFallsBackToTheTypeInBoundedTime) {
    ASSERT_TRUE(run_.begin(folder(), "Stuck", {{"Stuck.java", lineWith(kStuck, "@look")}},
                           false));
    QElapsedTimer clock;
    clock.start();
    StopSeen stop = stopOrFail();
    // Far above the bound of one call, far below a hang.
    EXPECT_LT(clock.elapsed(), 45000);
    const debug::VarLine* held = stop.var("held");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->kind + "/" + held->value, "value/");
    // No further call waits on the busy thread: the next value shows its type at once.
    const debug::VarLine* after = stop.var("after");
    ASSERT_NE(after, nullptr);
    // A StringBuilder otherwise shows its text, as built does in the library test. Here it stays
    // empty because the thread that would run its toString is still busy.
    EXPECT_EQ(after->kind + "/" + after->value, "value/");
    // Stop has to work even though the program's thread is still caught in the endless toString.
    run_.helper.send(debug::plainCommand("stop"));
    EXPECT_TRUE(run_.waitFor<debug::Ended>());
    EXPECT_TRUE(programEnds());
}

TEST_F(DebugHelperTest, aStopOnTheEventThreadShowsItsFramesAndTheProgramGoesOn) {
    const int line = lineWith(kLater, "@event");
    ASSERT_TRUE(run_.begin(folder(), "Later", {{"Later.java", line}}, false));
    StopSeen stop = stopOrFail();
    // The reported method is run of the anonymous class, so the class name is Later$1 and not
    // Later.
    EXPECT_EQ(stop.stopped, (debug::Stopped{"breakpoint", "Later.java", line, "Later$1", "run"}));
    ASSERT_GT(stop.frames.size(), 3u);
    bool eventThread = false;
    // The frames below the student's code are AWT's own. Finding the dispatch thread's class among
    // them proves that the stop was on the event thread and that library frames are kept in the
    // list.
    for (const debug::Frame& frame : stop.frames)
        eventThread = eventThread || frame.className == "java.awt.EventDispatchThread";
    EXPECT_TRUE(eventThread);
    ASSERT_NE(stop.var("this"), nullptr);
    EXPECT_EQ(stop.var("this")->kind, "object");
    run_.helper.send(debug::plainCommand("over"));
    EXPECT_EQ(stopOrFail().stopped.line, line + 1);
    run_.helper.send(debug::plainCommand("over"));
    EXPECT_EQ(stopOrFail().stopped.line, line + 2);  // The method's closing brace.
    // Stepping off the end of the student's code goes on to where it runs again: here the
    // program ends.
    run_.helper.send(debug::plainCommand("over"));
    EXPECT_TRUE(run_.waitFor<debug::Ended>());
    EXPECT_TRUE(programEnds());
}

// A line without code moves its breakpoint down to the next line with code, and 0 is reported when
// none follows. The blank line and the comment both move to @count.
TEST_F(DebugHelperTest, aBreakpointWithoutCodeStopsAtTheNextLineThatHasCode) {
    const int first = lineWith(kGaps, "@first");
    const int count = lineWith(kGaps, "@count");
    const int print = lineWith(kGaps, "@print");
    const int last = lineWith(kGaps, "@last");
    struct Case {
        const char* what;
        int asked;
        int actual;
    } cases[] = {{"the class's own line", lineWith(kGaps, "@class"), first},
                 {"a blank line", first + 1, count},
                 {"a comment", lineWith(kGaps, "@comment"), count},
                 {"a closing brace", lineWith(kGaps, "@brace"), print},
                 {"after the last code", last, 0}};
    std::vector<std::pair<std::string, int>> asked;
    for (const Case& c : cases)
        asked.emplace_back("Gaps.java", c.asked);
    ASSERT_TRUE(run_.begin(folder(), "Gaps", asked, false));
    const StopSeen stop = stopOrFail();
    EXPECT_EQ(stop.stopped, (debug::Stopped{"breakpoint", "Gaps.java", first, "Gaps", "main"}));
    std::map<int, int> placed;
    // The messages read up to the first stop are kept in run_.messages, so the answers to the
    // breakpoints can be looked up afterwards by the line asked for.
    for (const debug::Message& message : run_.messages)
        if (const auto* p = std::get_if<debug::BreakpointPlaced>(&message))
            placed[p->asked] = p->actual;
    for (const Case& c : cases)
        EXPECT_EQ(placed[c.asked], c.actual) << c.what;
    // Two breakpoints were moved to @count, but the program stops there once: the next continue
    // goes on to @print.
    run_.helper.send(debug::plainCommand("continue"));
    EXPECT_EQ(stopOrFail().stopped.line, count);
    run_.helper.send(debug::plainCommand("continue"));
    EXPECT_EQ(stopOrFail().stopped.line, print);
    run_.helper.send(debug::plainCommand("continue"));
    EXPECT_TRUE(run_.waitFor<debug::Ended>());
}

TEST_F(DebugHelperTest, aStepThatReturnsIntoCodeWithoutLineNumbersGoesOnToTheStudentsLine) {
    ASSERT_TRUE(run_.begin(folder(), "Caller", {{"Caller.java", lineWith(kCaller, "@seven")}},
                           false));
    EXPECT_EQ(stopOrFail().stopped.method, "seven");
    // Step Over off the end of seven returns into Quiet, which has no line to stop at.
    run_.helper.send(debug::plainCommand("over"));
    const StopSeen back = stopOrFail();
    // The stop must be in Caller and not in Quiet, although seven returns there first. The exact
    // line in main is left open; it just has to be a real one.
    EXPECT_EQ(back.stopped.className, "Caller") << "stopped in " << back.stopped.className;
    EXPECT_GT(back.stopped.line, 0);
    ASSERT_FALSE(back.frames.empty());
    EXPECT_EQ(back.frames[0].method, "main");
}

// Closing the helper's input is what happens when Tovin itself goes away. It must end the program
// just as the stop command does, or the program would stay paused with nobody to continue it.
TEST_F(DebugHelperTest, stopOrTheEndOfTovinsInputEndsTheProgram) {
    for (const bool closeInput : {false, true}) {
        SCOPED_TRACE(closeInput ? "input closed" : "stop");
        DebugRun run;
        ASSERT_TRUE(run.begin(folder(), "Sum", {}, true));
        ASSERT_TRUE(run.nextStop());
        // The process number is taken while the program still runs, because QProcess gives 0 once
        // it has ended, and kill with 0 would address the test's own process group.
        const pid_t pid = static_cast<pid_t>(run.program.processId());
        if (closeInput)
            run.helper.closeInput();
        else
            run.helper.send(debug::plainCommand("stop"));
        EXPECT_TRUE(run.waitFor<debug::Ended>());
        ASSERT_TRUE(run.programEnds());
        // Signal 0 sends nothing and just checks whether the process exists. ESRCH means that it
        // is gone, while a paused program would make kill return 0.
        EXPECT_EQ(::kill(pid, 0), -1);
        EXPECT_EQ(errno, ESRCH);
        // The helper ends on its own a little after the program, so its end is polled for up to 30
        // seconds. qWait lets Qt handle events meanwhile, which a plain sleep would not.
        for (int waited = 0; run.helper.isRunning() && waited < 30000; waited += 20)
            QTest::qWait(20);
        EXPECT_FALSE(run.helper.isRunning());
        EXPECT_EQ(run.helperExitCode, 0);
    }
}

TEST_F(DebugHelperTest, aSecondConnectionIsRefusedWhileTheSessionRuns) {
    ASSERT_TRUE(run_.begin(folder(), "Sum", {}, true));
    // The test waits until the program is connected, because before that the port still has to be
    // open for it.
    ASSERT_TRUE(run_.waitFor<debug::Connected>());
    stopOrFail();
    QTcpSocket second;
    second.connectToHost("127.0.0.1", static_cast<quint16>(run_.port));
    EXPECT_FALSE(second.waitForConnected(10000));
    // Refused means that nothing listens on the port any more, which is stricter than a connection
    // that is accepted and then closed.
    EXPECT_EQ(second.error(), QAbstractSocket::ConnectionRefusedError);
}

TEST_F(DebugHelperTest, aStrangersConnectionIsRefusedAndTheProgramStillGetsIn) {
    // The steps that begin does at once are done one by one here, so that the stranger can connect
    // after the helper listens and before the program starts.
    ASSERT_NE(run_.startHelper(), 0);
    // This test process is no part of the program's tree, so its connection is a stranger's.
    QTcpSocket stranger;
    stranger.connectToHost("127.0.0.1", static_cast<quint16>(run_.port));
    // This succeeds even though the helper will turn the stranger away: the operating system
    // completes a connection to a listening port before the helper has judged it.
    ASSERT_TRUE(stranger.waitForConnected(10000));
    ASSERT_TRUE(run_.startProgram(folder(), "Sum"));
    // The helper learns here which process it should expect. Connections are judged by whether
    // they come from that process's tree.
    run_.helper.send(debug::expectCommand(static_cast<long>(run_.program.processId())));
    run_.helper.send(debug::startCommand("Sum", true));
    EXPECT_TRUE(run_.waitFor<debug::Refused>());
    EXPECT_TRUE(run_.waitFor<debug::Connected>());
    EXPECT_EQ(stopOrFail().stopped.reason, "main");
    // Refused is the helper's report; this loop waits until the stranger's own socket notices that
    // it was closed.
    for (int waited = 0; stranger.state() == QAbstractSocket::ConnectedState && waited < 10000;
         waited += 20)
        QTest::qWait(20);
    EXPECT_NE(stranger.state(), QAbstractSocket::ConnectedState);
}

TEST_F(DebugHelperTest, malformedCommandsAreReportedAndTheSessionGoesOn) {
    ASSERT_TRUE(run_.begin(folder(), "Sum", {}, true));
    stopOrFail();
    // The list has an unknown word, a field too many, a word in place of a number, a missing
    // field, a negative line, a flag of 2 and an empty line. "frame\t99" is well formed but names
    // a frame that does not exist, hence the second error code.
    for (const char* bad : {"jump\n", "over\textra\n", "frame\tone\n", "break\tSum.java\n",
                            "break\tSum.java\t-3\n", "start\tSum\t2\n", "frame\t99\n", "\n"}) {
        run_.helper.send(bad);
        // One answer is read per command, so an error cannot be taken for the answer to the next
        // one.
        const auto error = run_.waitFor<debug::HelperError>();
        ASSERT_TRUE(error) << bad;
        EXPECT_TRUE(error->code == "bad-command" || error->code == "bad-frame") << bad;
    }
    run_.helper.send(debug::plainCommand("over"));
    EXPECT_EQ(stopOrFail().stopped.reason, "step");
}

TEST_F(DebugHelperTest, aJavaSystemWithoutTheDebugInterfaceGivesNoJdi) {
    QTemporaryDir standIn;
    ASSERT_TRUE(QDir().mkpath(standIn.path() + "/bin"));
    QFile java(standIn.path() + "/bin/java");
    ASSERT_TRUE(java.open(QIODevice::WriteOnly));
    // The script runs the real java but limits it to the module java.base, which leaves out the
    // debug interface. "$@" passes the helper's arguments on, and exec keeps the process number
    // the same.
    java.write("#!/bin/sh\nexec " + kJdk17.toUtf8() +
               "/bin/java --limit-modules java.base \"$@\"\n");
    java.close();
    // A file made by QFile has no execute permission, and without it the script could not be
    // started.
    ASSERT_TRUE(java.setPermissions(java.permissions() | QFileDevice::ExeOwner));
    DebugRun run(standIn.path());
    ASSERT_TRUE(run.helper.start(standIn.path()));
    const auto error = run.waitFor<debug::HelperError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, "no-jdi");
    for (int waited = 0; run.helper.isRunning() && waited < 30000; waited += 20)
        QTest::qWait(20);
    // Besides the error message, the failed start also shows in an exit code above 0.
    EXPECT_GT(run.helperExitCode, 0);
}

}  // namespace
}  // namespace tovin
