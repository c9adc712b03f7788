// The Java shell's engine against the real JDK 17, with no window: values with their types,
// declarations, a multi-line input, the folder's compiled classes, Stop, System.exit, compiler
// messages with their hints, Reset, the memory of a list built in the shell, and nothing of the
// shell left once its owner has gone.
#include "java_shell.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <set>

#include "process_tree_probe.h"
#include "shell_texts.h"

// The memory model has a field named as Qt's keyword; this test declares no Qt slots.
#undef slots

namespace tovin {
namespace {

using shell::Answer;
using shell::Done;

// Drives a JavaShell against the real JDK 17 and checks its answers, its output and what becomes
// of its processes. evaluate and completeness turn the shell's signals into plain calls: they
// connect, send the input, keep only signals with their own id and run the event loop in waitFor
// until the last one has come. valueLine and shown reduce an evaluation to one line of text. Each
// test has a new shell, but evaluations within a test share its state, so later inputs rely on
// earlier declarations. Tests that expect a replacement shell watch freshShell before they cause
// it.
const QString kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";
// An upper limit, not a delay: a wait ends as soon as its condition holds.
constexpr int kWaitMillis = 60000;

/// What one evaluation gave.
struct Evaluation {
    std::vector<Answer> answers;
    QString out;
    QString err;
    bool cut = false;
    // Empty until the evaluation has ended; its being set is what evaluate waits for.
    std::optional<Done::How> how;

    // Picks the answers of one kind in the order they came; empty when there are none.
    template <typename Kind>
    std::vector<Kind> all() const {
        std::vector<Kind> found;
        for (const Answer& answer : answers)
            if (const auto* one = std::get_if<Kind>(&answer))
                found.push_back(*one);
        return found;
    }
    /// The transcript's lines of every result, as the pane shows them.
    std::vector<std::string> texts(const QString& input) const {
        // One answer can give several lines, such as an error with its source line, caret and
        // hint. The input is passed along because answers do not bring the source text with them
        // here.
        std::vector<std::string> lines;
        const FileExists exists = [](const std::string& path) {
            return QFile::exists(QString::fromStdString(path));
        };
        for (const Answer& answer : answers)
            for (const auto& line : shell::resultLines(answer, input.toStdString(), folder, exists))
                lines.push_back(line.text);
        return lines;
    }
    // Set by evaluate, so that texts can look for source files in the test's folder.
    std::string folder;
};

// Reads the state letter from the process's stat line; a zombie that waits for its parent counts
// as gone.
bool isAlive(qint64 pid) {
    // A zombie has no command line; one that is gone has no folder.
    QFile status(QString("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = status.readAll();
    // The name in parentheses may itself hold spaces and a closing parenthesis, so the last one is
    // sought. In "42 (sleep) S 1" it is at index 9, and the state letter at 9 + 2 = 11.
    const int close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) != "Z";
}

// Owns one shell and one temporary folder per test. The folder reaches the shell only when a test
// calls setClassPath.
class JavaShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // A missing JDK fails these tests; it does not skip them.
        ASSERT_TRUE(QFile::exists(kJdk + "/bin/jshell")) << "JDK 17 is not installed";
        shell = std::make_unique<JavaShell>();
        shell->setJdkFolder(kJdk);
    }

    /// Writes Dog.java (and more) into the folder and compiles it with the JDK's javac.
    void compileDog(const QByteArray& says = "woof") {
        QFile dog(folder.filePath("Dog.java"));
        ASSERT_TRUE(dog.open(QIODevice::WriteOnly));
        dog.write(
            "public class Dog {\n"
            "    private final String name;\n"
            "    public Dog(String name) { this.name = name; }\n"
            "    public String bark() { return name + \" says " +
            says +
            "\"; }\n"
            "    public int perDog(int dogs) { return name.length() / dogs; }\n"
            "    Tail tail() { return new Tail(); }\n"
            "}\n"
            "class Tail { String wag() { return \"wag\"; } }\n");
        // Closing writes the buffered source to disk before javac reads it.
        dog.close();
        QProcess javac;
        javac.setWorkingDirectory(folder.path());
        javac.start(kJdk + "/bin/javac", {"Dog.java"});
        ASSERT_TRUE(javac.waitForFinished(kWaitMillis));
        ASSERT_EQ(javac.exitCode(), 0) << javac.readAllStandardError().toStdString();
    }

    // Sends one input and blocks until its evaluated signal, gathering what arrives meanwhile. Not
    // usable for input that must be stopped, since nothing after the call runs before the end.
    Evaluation evaluate(const QString& input) {
        Evaluation result;
        result.folder = folder.path().toStdString();
        // Held by reference in the lambdas, because they are connected before the number they
        // compare with is known.
        quint64 id = 0;
        const auto answered =
            QObject::connect(shell.get(), &JavaShell::answered, [&](quint64 of, const Answer& a) {
                if (of == id)
                    result.answers.push_back(a);
            });
        const auto output = QObject::connect(shell.get(), &JavaShell::output,
                                             [&](quint64 of, const QString& text, bool error) {
                                                 // Output can come in pieces, so each is added to the
                                                 // text of its own stream.
                                                 if (of == id)
                                                     (error ? result.err : result.out) += text;
                                             });
        const auto cut = QObject::connect(shell.get(), &JavaShell::outputCut,
                                          [&](quint64 of) { result.cut = result.cut || of == id; });
        const auto done =
            QObject::connect(shell.get(), &JavaShell::evaluated, [&](quint64 of, Done::How how) {
                if (of == id)
                    result.how = how;
            });
        id = shell->evaluate(input);
        waitFor([&] { return result.how.has_value(); }, "evaluated " + input);
        // The lambdas refer to local variables, so a connection left in place would write to them
        // after this method has returned.
        for (const QMetaObject::Connection& connection : {answered, output, cut, done})
            QObject::disconnect(connection);
        return result;
    }

    // Asks whether input is complete without evaluating it; the answer is the engine's word for
    // it, which enterAction understands. Empty when no answer came in time.
    QString completeness(const QString& input) {
        QString kind;
        // Kept apart from kind, so that even an empty answer would end the wait.
        bool known = false;
        quint64 id = 0;
        const auto connection = QObject::connect(shell.get(), &JavaShell::completenessKnown,
                                                 [&](quint64 of, const QString& k) {
                                                     if (of == id) {
                                                         kind = k;
                                                         known = true;
                                                     }
                                                 });
        id = shell->checkComplete(input);
        waitFor([&] { return known; }, "completeness of " + input);
        QObject::disconnect(connection);
        return kind;
    }

    // The ASSERT returns only from this method. After a timeout the test is marked failed but the
    // caller goes on, so what it reads next has to cope with a result that never came.
    void waitFor(const std::function<bool()>& done, const QString& what, int millis = kWaitMillis) {
        QElapsedTimer waited;
        waited.start();
        // The signals that make done() true are delivered while qWait runs the event loop.
        while (!done() && waited.elapsed() < millis)
            QTest::qWait(10);
        ASSERT_TRUE(done()) << "no end to: " << what.toStdString();
    }

    /// The text of the only value of an evaluation.
    std::string valueLine(const QString& input) {
        // Expects a normal end and exactly one value; anything else is recorded as a failure, and
        // several values or none give an empty string.
        const Evaluation got = evaluate(input);
        EXPECT_EQ(got.how, Done::How::Ok) << input.toStdString();
        const auto values = got.all<shell::ValueResult>();
        if (values.size() != 1) {
            ADD_FAILURE() << input.toStdString() << " gave " << got.answers.size() << " answers";
            return {};
        }
        return shell::valueLines(values.front()).front().text;
    }

    /// What follows "$N ==> " of an expression's value, whose number depends on what came before.
    std::string shown(const QString& input) {
        const std::string line = valueLine(input);
        const auto arrow = line.find(" ==> ");
        // The arrow with its spaces is 5 characters long, so "$3 ==> 4.5 (double)" becomes "4.5
        // (double)". A line without an arrow is returned whole.
        return arrow == std::string::npos ? line : line.substr(arrow + 5);
    }

    // Declared before shell and so destroyed after it: the folder is still there while the shell
    // shuts down.
    QTemporaryDir folder;
    // A pointer, so that a test can destroy the shell before its own end.
    std::unique_ptr<JavaShell> shell;
};

TEST_F(JavaShellTest, valuesComeWithTheirTypesAndDeclarationsSayWhatTheyDeclared) {
    // Division of two ints drops the fraction: 7 / 2 is 3. The next line needs this x, as 3 * 1.5
    // is 4.5.
    EXPECT_EQ(valueLine("int x = 7 / 2;"), "x ==> 3 (int)");
    EXPECT_EQ(shown("x * 1.5"), "4.5 (double)");
    EXPECT_EQ(valueLine("String s = \"abc\".substring(1);"), "s ==> \"bc\" (String)");
    // The shell gets the two characters of the tab escape and must show them as an escape again,
    // not as a real tab.
    EXPECT_EQ(shown("\"tab\\there\""), "\"tab\\there\" (String)");
    EXPECT_EQ(shown("'q'"), "'q' (char)");
    EXPECT_EQ(valueLine("int[] a = {1, 2, 3};"), "a ==> int[3] { 1, 2, 3 } (int[])");
    EXPECT_EQ(valueLine("Object nothing = null;"), "nothing ==> null (Object)");

    const Evaluation method = evaluate("int twice(int n) { return 2 * n; }");
    EXPECT_EQ(method.texts("int twice(int n) { return 2 * n; }"),
              std::vector<std::string>{"created method twice(int)"});
    EXPECT_EQ(shown("twice(21)"), "42 (int)");
    // The same name and parameter types replace the earlier method. The input can be left empty,
    // since no compiler message has to quote it.
    EXPECT_EQ(evaluate("int twice(int n) { return n + n; }").texts(""),
              std::vector<std::string>{"replaced method twice(int)"});

    const Evaluation printed = evaluate("System.out.print(\"out\"); System.err.print(\"err\");");
    EXPECT_EQ(printed.out, "out");
    EXPECT_EQ(printed.err, "err");
    // The snippet names the dog by two UTF-16 escapes, which must arrive as one character.
    EXPECT_EQ(evaluate("System.out.print(\"Grüße \\uD83D\\uDC36\");").out, QString("Grüße 🐶"))
        << "text beyond ASCII comes through whole";
    EXPECT_EQ(shown("\"Grüße\""), "\"Grüße\" (String)");
}

TEST_F(JavaShellTest, aMultiLineForIsIncompleteUntilItsBraceCloses) {
    const QString first = "for (int i = 0; i < 3; i++) {";
    // enterAction turns the engine's word into what the Enter key does, so the pair is tested as
    // the pane would use it.
    EXPECT_EQ(shell::enterAction(completeness(first).toStdString()), shell::EnterAction::NextLine);
    const QString whole = first + "\n    System.out.print(i);";
    EXPECT_EQ(shell::enterAction(completeness(whole).toStdString()), shell::EnterAction::NextLine);
    EXPECT_EQ(shell::enterAction(completeness(whole + "\n}").toStdString()),
              shell::EnterAction::Evaluate);
    // Input of spaces alone neither runs nor opens another line.
    EXPECT_EQ(shell::enterAction(completeness("   ").toStdString()), shell::EnterAction::Nothing);
    EXPECT_EQ(evaluate(whole + "\n}").out, "012");
}

TEST_F(JavaShellTest, theFoldersCompiledClassesAreThereAndTheirFramesLeadToTheirLines) {
    compileDog();
    shell->setClassPath(folder.path());
    EXPECT_EQ(shown("new Dog(\"Rex\").bark()"), "\"Rex says woof\" (String)");
    // tail(), Tail and wag() are all package-private, so this also covers access that is not
    // public.
    EXPECT_EQ(shown("new Dog(\"Rex\").tail().wag()"), "\"wag\" (String)")
        << "a class of the file that is not public is there too";

    const Evaluation thrown = evaluate("new Dog(\"Rex\").perDog(0)");
    const auto exceptions = thrown.all<shell::ExceptionThrown>();
    ASSERT_EQ(exceptions.size(), 1u);
    const auto lines = shell::exceptionLines(
        exceptions.front(), folder.path().toStdString(),
        [](const std::string& p) { return QFile::exists(QString::fromStdString(p)); });
    // At least the exception's heading, one frame and the hint; the checks below index into them.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Exception java.lang.ArithmeticException: / by zero");
    EXPECT_EQ(lines[1].text, "  at Dog.perDog(Dog.java:5)");
    // The frame leads to the source file in the class folder, so a click can open it at the line.
    EXPECT_EQ(lines[1].place, (SourcePlace{folder.filePath("Dog.java").toStdString(), 5}));
    EXPECT_NE(lines.back().text.find("Line 5 of Dog.java divides by zero"), std::string::npos)
        << lines.back().text;

    QSignalSpy changed(shell.get(), &JavaShell::classesChanged);
    shell->noteCompiled(folder.path());
    // No wait comes before the count, so the signal has to be sent within noteCompiled itself.
    EXPECT_EQ(changed.count(), 1);
    shell->noteCompiled(QDir::tempPath());
    EXPECT_EQ(changed.count(), 1) << "another folder's compile is not the shell's";
}

// Zoo.java gives several class files: nested types, an enum and a second top-level class. All of
// them must load and work together, with lambdas and a switch on the enum between them.
TEST_F(JavaShellTest, theFoldersEnumsLambdasAndGenericClassesWorkToo) {
    QFile zoo(folder.filePath("Zoo.java"));
    ASSERT_TRUE(zoo.open(QIODevice::WriteOnly));
    zoo.write(
        "import java.util.*;\nimport java.util.function.*;\n"
        "public class Zoo {\n"
        "    enum Kind { CAT, DOG }\n"
        "    static class Pen<T extends Animal> { List<T> in = new ArrayList<>(); }\n"
        "    private final Pen<Animal> pen = new Pen<>();\n"
        "    public Zoo add(Animal a) { pen.in.add(a); return this; }\n"
        "    public String names() {\n"
        "        Function<Animal, String> name = a -> a.name + \":\" + sound(a.kind);\n"
        "        StringBuilder out = new StringBuilder();\n"
        "        pen.in.forEach(a -> out.append(name.apply(a)).append(' '));\n"
        "        return out.toString().trim();\n"
        "    }\n"
        "    static String sound(Kind k) { switch (k) { case CAT: return \"meow\"; default: return "
        "\"woof\"; } }\n"
        "}\n"
        "class Animal { String name; Zoo.Kind kind; Animal(String n, Zoo.Kind k) { name = n; kind "
        "= k; } }\n");
    zoo.close();
    QProcess javac;
    javac.setWorkingDirectory(folder.path());
    javac.start(kJdk + "/bin/javac", {"Zoo.java"});
    ASSERT_TRUE(javac.waitForFinished(kWaitMillis));
    ASSERT_EQ(javac.exitCode(), 0) << javac.readAllStandardError().toStdString();
    shell->setClassPath(folder.path());
    EXPECT_EQ(shown("new Zoo().add(new Animal(\"Tom\", Zoo.Kind.CAT)).add(new Animal(\"Rex\", "
                    "Zoo.Kind.DOG)).names()"),
              "\"Tom:meow Rex:woof\" (String)");
    // A nested type is shown with a dot, as in source, not with the dollar sign of its class
    // file's name.
    EXPECT_EQ(shown("Zoo.Kind.valueOf(\"DOG\")"), "DOG (Zoo.Kind)");
}

TEST_F(JavaShellTest, afterANewCompileTheOldClassStaysUntilReset) {
    compileDog();
    shell->setClassPath(folder.path());
    ASSERT_EQ(shown("new Dog(\"Rex\").bark()"), "\"Rex says woof\" (String)");
    // Overwrites Dog.class on disk after the shell has already loaded the old one.
    compileDog("wuff");
    EXPECT_EQ(shown("new Dog(\"Rex\").bark()"), "\"Rex says woof\" (String)")
        << "the shell's objects keep their class until Reset";
    QSignalSpy fresh(shell.get(), &JavaShell::freshShell);
    shell->reset();
    waitFor([&] { return !fresh.isEmpty(); }, "the reset");
    // setClassPath is not called again, so this also shows that the class path survives a reset.
    EXPECT_EQ(shown("new Dog(\"Rex\").bark()"), "\"Rex says wuff\" (String)");
}

// All loops run in the same shell, and each leaves kept at 5, so every round can check for 5 + 1 =
// 6.
TEST_F(JavaShellTest, endlessLoopsAreStoppedOneAfterAnotherAndTheShellGoesOn) {
    ASSERT_EQ(evaluate("int kept = 5;").how, Done::How::Ok);
    // The first loop runs a while before Stop; the others are stopped as soon as they are
    // sent, while the shell still compiles them, as a student's quick Stop after Enter does.
    const struct {
        const char* loop;
        // How long the loop runs before Stop; 0 sends the stop straight after the input.
        int runsMillis;
    } cases[] = {
        {"while (true) { kept = kept + 0; }", 500},
        {"for (long n = 0; ; n++) { }", 0},
        {"while (true) { }", 0},
        {"while (kept > 0) { kept = kept * 1; }", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop);
        std::optional<Done::How> how;
        // Sent directly instead of through the evaluate helper, which would block until a loop
        // that has no end was over.
        const quint64 id = shell->evaluate(c.loop);
        const auto connection =
            QObject::connect(shell.get(), &JavaShell::evaluated, [&](quint64 of, Done::How h) {
                if (of == id)
                    how = h;
            });
        if (c.runsMillis > 0) {
            QTest::qWait(c.runsMillis);
            // Shows that the stop below acts on a loop still running, not on an evaluation that
            // ended early by itself.
            ASSERT_FALSE(how.has_value()) << "the loop runs";
        }
        QElapsedTimer stopping;
        stopping.start();
        shell->stop();
        waitFor([&] { return how.has_value(); }, "the stop");
        // how belongs to this round only, so the lambda must not outlive it.
        QObject::disconnect(connection);
        EXPECT_EQ(how, Done::How::Stopped) << "the engine's own stop did it, not the kill";
        EXPECT_LT(stopping.elapsed(), 1500) << "stopped well before the grace time is over";
        EXPECT_EQ(shown("kept + 1"), "6 (int)") << "the shell and its variables are still there";
    }
}

TEST_F(JavaShellTest, aLoopThatWillNotStopEndsTheShellAndAFreshOneComes) {
    // Shortens the time the engine's own stop gets before the process is killed.
    shell->setStopGraceMillis(500);
    QSignalSpy fresh(shell.get(), &JavaShell::freshShell);
    ASSERT_EQ(evaluate("int kept = 5;").how, Done::How::Ok);
    std::optional<Done::How> how;
    const quint64 id =
        shell->evaluate("while (true) { try { while (true) {} } catch (Throwable t) { } }");
    QObject::connect(shell.get(), &JavaShell::evaluated, [&](quint64 of, Done::How h) {
        if (of == id)
            how = h;
    });
    // Gives the snippet time to compile and enter its loop before Stop.
    QTest::qWait(500);
    shell->stop();
    waitFor([&] { return how.has_value(); }, "the kill");
    // Ended, unlike Stopped, means that the snippets' process went away and its variables with it.
    EXPECT_EQ(how, Done::How::Ended);
    // The signal's first argument is the reason for the new shell: killed here, exit and reset in
    // the tests below.
    waitFor([&] { return !fresh.isEmpty() && fresh.last().at(0).toString() == "killed"; },
            "a fresh shell");
    // A compile error for kept proves that the variable is gone, not just changed.
    EXPECT_FALSE(evaluate("kept").all<shell::CompileError>().empty())
        << "the fresh shell knows nothing";
    EXPECT_EQ(shown("1 + 1"), "2 (int)");
}

TEST_F(JavaShellTest, systemExitEndsTheShellAndAFreshOneStarts) {
    QSignalSpy fresh(shell.get(), &JavaShell::freshShell);
    ASSERT_EQ(evaluate("int kept = 5;").how, Done::How::Ok);
    // Ending the process gives Ended, although the snippet itself did nothing wrong.
    EXPECT_EQ(evaluate("System.exit(0);").how, Done::How::Ended);
    waitFor([&] { return !fresh.isEmpty() && fresh.last().at(0).toString() == "exit"; },
            "a fresh shell");
    EXPECT_FALSE(evaluate("kept").all<shell::CompileError>().empty());
    EXPECT_EQ(shown("2 * 3"), "6 (int)");
}

TEST_F(JavaShellTest, aCompilerMessageComesWithItsColumnAndHint) {
    const QString input = "int y = \"5\";";
    const std::vector<std::string> lines = evaluate(input).texts(input);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "Error at line 1, column 9: incompatible types: String cannot be converted to int");
    // Column 9 is the opening quote of "5", so the caret stands after 8 spaces.
    EXPECT_EQ(lines[2], "        ^");
    EXPECT_NE(lines.back().find("drop the quotes"), std::string::npos) << lines.back();

    const QString second = "int a = 1;\nint b = c;";
    const std::vector<std::string> later = evaluate(second).texts(second);
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later.back().substr(0, 16), "Java knows no va") << later.back();
    // c is the ninth character of its line but the twentieth of the whole input, since the first
    // line takes 11 with its line break. Counting from the start of the input would give the wrong
    // column.
    EXPECT_NE(
        std::find(later.begin(), later.end(), "Error at line 2, column 9: cannot find symbol"),
        later.end())
        << "the column of the second snippet counts from its own line: "
        << ::testing::PrintToString(later);
}

// Declares a variable and a class, as both kinds of name must be unknown after the reset.
TEST_F(JavaShellTest, resetForgetsEverything) {
    QSignalSpy fresh(shell.get(), &JavaShell::freshShell);
    ASSERT_EQ(evaluate("int z = 5;").how, Done::How::Ok);
    ASSERT_EQ(evaluate("class Cat {}").how, Done::How::Ok);
    shell->reset();
    waitFor([&] { return !fresh.isEmpty() && fresh.last().at(0).toString() == "reset"; },
            "the reset");
    EXPECT_FALSE(evaluate("z").all<shell::CompileError>().empty());
    EXPECT_FALSE(evaluate("new Cat()").all<shell::CompileError>().empty());
}

TEST_F(JavaShellTest, tabCompletionListsMethodsWithTheirParameterNames) {
    std::vector<shell::Suggestion> got;
    bool answered = false;
    quint64 id = 0;
    QObject::connect(shell.get(), &JavaShell::suggestionsReady,
                     [&](quint64 of, int anchor, const std::vector<shell::Suggestion>& s) {
                         if (of != id)
                             return;
                         // The anchor is where the completed word begins: the quoted abc takes 5
                         // characters and the dot one, so subs starts at 6. The cursor, 10, is at
                         // the end of the input.
                         EXPECT_EQ(anchor, 6);
                         got = s;
                         answered = true;
                     });
    id = shell->complete("\"abc\".subs", 10);
    waitFor([&] { return answered; }, "the suggestions");
    // Matching heeds case, so subSequence does not fit subs. Both forms of substring share one
    // suggestion, with a signature for each.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "substring(");
    ASSERT_EQ(got[0].signatures.size(), 2u);
    EXPECT_NE(got[0].signatures[1].find("int beginIndex, int endIndex"), std::string::npos)
        << got[0].signatures[1];
}

TEST_F(JavaShellTest, theMemoryOfATwoNodeListBuiltInTheShell) {
    ASSERT_EQ(
        evaluate(
            "class Node { int value; Node next; Node(int v, Node n) { value = v; next = n; } }")
            .how,
        Done::How::Ok);
    ASSERT_EQ(evaluate("Node list = new Node(1, new Node(2, null));").how, Done::How::Ok);
    // Taken between snippets with nothing running: the snapshot has a single frame whose locals
    // are the shell's variables.
    const auto memory = shell->memory();
    ASSERT_TRUE(memory.has_value());
    ASSERT_EQ(memory->frames.size(), 1u);
    const auto& locals = memory->frames[0].locals;
    // The class Node was declared too, but only variables count as locals.
    ASSERT_EQ(locals.size(), 1u);
    EXPECT_EQ(locals[0].name, "list");
    EXPECT_EQ(locals[0].type, "Node");
    ASSERT_EQ(locals[0].value.kind, debug::SlotValue::Kind::Reference);
    ASSERT_EQ(memory->objects.size(), 2u);
    // Objects come in the order reached from the variables, so the list's first node is first.
    // Slots follow the order of the fields: value, then next.
    const auto& first = memory->objects[0];
    const auto& second = memory->objects[1];
    EXPECT_EQ(first.id, locals[0].value.object);
    EXPECT_EQ(first.type, "Node");
    ASSERT_EQ(first.slots.size(), 2u);
    EXPECT_EQ(first.slots[0].value.text, "1");
    EXPECT_EQ(first.slots[1].name, "next");
    EXPECT_EQ(first.slots[1].value.object, second.id)
        << "the arrow from the first node to the second";
    EXPECT_EQ(second.slots[0].value.text, "2");
    EXPECT_EQ(second.slots[1].value.kind, debug::SlotValue::Kind::Null);

    const auto again = shell->memory();
    ASSERT_TRUE(again.has_value());
    // Identities hold from one call of memory to the next, so two snapshots can be compared object
    // by object.
    EXPECT_EQ(again->objects[0].id, first.id)
        << "an object keeps its identity from one snippet to the next";
}

TEST_F(JavaShellTest, nothingOfTheShellOutlivesItsOwner) {
    compileDog();
    shell->setClassPath(folder.path());
    // This process would run for 300 seconds by itself, far longer than the wait below, so its end
    // must come from the shell's.
    ASSERT_EQ(evaluate("Process p = new ProcessBuilder(\"sleep\", \"300\").start();").how,
              Done::How::Ok);
    // Collected while the shell lives, as the processes can no longer be found through their
    // parent once it has gone.
    const std::set<qint64> tree = testing::processesBelow(shell->processId());
    // The helper's temporary folder, where its copies of the folder's classes are.
    QString work;
    for (const qint64 pid : tree) {
        // The arguments in cmdline are separated by null bytes. The option's prefix is 17
        // characters long, and the folder's path is what follows.
        QFile command(QString("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly))
            for (const QByteArray& word : command.readAll().split('\0'))
                if (word.startsWith("-Djava.io.tmpdir="))
                    work = QString::fromUtf8(word.mid(17));
    }
    ASSERT_FALSE(work.isEmpty());
    // Makes sure the copies exist now; otherwise their absence at the end would prove nothing.
    EXPECT_FALSE(QDir(work).entryList({"tovin-shell-classes*"}, QDir::Dirs).isEmpty());
    std::set<qint64> all = tree;
    all.insert(shell->processId());
    EXPECT_GE(tree.size(), 3u) << "the helper's JVM, the snippets' JVM and the snippet's sleep";
    // Destroys the JavaShell through its unique_ptr. This is not JavaShell::reset, which would
    // start a fresh shell.
    shell.reset();
    QElapsedTimer waited;
    waited.start();
    const auto anyAlive = [&] {
        for (const qint64 pid : all)
            if (isAlive(pid))
                return true;
        return false;
    };
    // Processes may take a moment to go after the destructor, so they get up to 10 seconds.
    while (anyAlive() && waited.elapsed() < 10000)
        QTest::qWait(50);
    EXPECT_FALSE(anyAlive());
    EXPECT_FALSE(QFileInfo::exists(work)) << "the copies of the folder's classes are gone too";
}

TEST_F(JavaShellTest, aFloodOfOutputIsBounded) {
    // The loop prints 1088890 characters in all, more than five times the bound.
    const Evaluation flood =
        evaluate("for (int i = 0; i < 100000; i++) System.out.println(\"line \" + i);");
    // The cut limits what is passed on, not the run: the loop still ends normally, and the
    // beginning of its output is what is kept.
    EXPECT_EQ(flood.how, Done::How::Ok);
    EXPECT_TRUE(flood.cut);
    EXPECT_LE(flood.out.size(), 200000);
    EXPECT_TRUE(flood.out.startsWith("line 0\nline 1\n"));
}

}  // namespace
}  // namespace tovin
