// The check while typing against the real JDK 17: problems of the text as typed, found with the
// open tabs' texts of its siblings, and nothing written.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "resident_compiler.h"
#include "typing_check.h"

namespace tovin {
namespace {

// Runs source checks through a live ResidentCompiler and compares the problems it reports. For
// each test the fixture makes a temporary folder holding Dog.java, starts the compiler on it and
// waits for its ready signal. A test then passes the text of Hello.java, which is never saved
// there, together with the texts of open siblings, to check(), which finds the asynchronous answer
// by the request's id. Tests look at ran before the problems, because an empty list tells
// something only when the check took place.
const QString kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";

class ResidentCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        write("Dog.java", "public class Dog {\n    void bark() {}\n}\n");
        QSignalSpy up(&compiler, &ResidentCompiler::ready);
        compiler.start(kJdk, folder.path());
        ASSERT_TRUE(up.wait(60000)) << "the resident compiler did not come up";
    }
    // The ASSERT leaves only this helper, so a caller goes on after a failed open. The text
    // reaches the disk when file goes out of scope.
    void write(const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Turns the asynchronous check into a blocking call. The spy exists before the request is
    // made, so even an immediate answer is recorded.
    CheckResult check(const CheckRequest& request) {
        QSignalSpy answers(&compiler, &SourceChecker::checked);
        const quint64 id = compiler.check(request);
        // At most 1200 rounds of 50 ms. A wait ends early when any answer arrives but still counts
        // as 50, so 60 seconds is the upper bound.
        for (int waited = 0; waited < 60000; waited += 50) {
            for (const auto& answer : answers)
                if (answer.at(0).toULongLong() == id)
                    return answer.at(1).value<CheckResult>();
            answers.wait(50);
        }
        ADD_FAILURE() << "no answer to the check";
        return {};
    }
    std::string path(const char* name) const { return folder.filePath(name).toStdString(); }

    // Declared before compiler and so destroyed after it: the folder is removed only once the
    // compiler object is gone.
    QTemporaryDir folder;
    ResidentCompiler compiler;
};

// Columns start at 1 and the end is exclusive. In the first case eight spaces and "int x = 1" fill
// columns 1 to 17, so the semicolon is missed at 18. In the second, 34 units come before the
// error, two of them the emoji's, which gives 35; counting code points would give 34.
TEST_F(ResidentCheck, aMissingSemicolonIsFoundAtItsLineAndColumn) {
    struct Case {
        const char* name;
        std::string text;
        SourceProblem problem;
    } cases[] = {
        {"plain", "public class Hello {\n    void f() {\n        int x = 1\n    }\n}\n",
         {3, 18, 19, true, "';' expected"}},
        // Columns count UTF-16 units: the emoji before the error takes two.
        {"after a character outside the BMP, CR LF line ends",
         "public class Hello {\r\n    void f() {\r\n        String s = \"\xF0\x9F\x98\x80\"; int y = 2\r\n"
         "    }\r\n}\r\n",
         {3, 35, 36, true, "';' expected"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckResult result = check({path("Hello.java"), c.text, {}, true});
        ASSERT_TRUE(result.ran);
        // Comparing the whole list also catches a surplus problem, such as a follow-on error.
        EXPECT_EQ(result.problems, std::vector<SourceProblem>{c.problem});
    }
}

// The details after the message's first line are what a plain-language hint reads.
TEST_F(ResidentCheck, aProblemKeepsTheDetailsItsHintReads) {
    const CheckResult result = check(
        {path("Hello.java"), "public class Hello {\n    int f() {\n        return totl;\n    }\n}\n",
         {}, true});
    ASSERT_TRUE(result.ran);
    ASSERT_EQ(result.problems.size(), 1u);
    const std::string& message = result.problems[0].message;
    // rfind from position 0 can match only at the start, so this is a prefix test that includes
    // the line break after the first line.
    EXPECT_EQ(message.rfind("cannot find symbol\n", 0), 0u) << message;
    EXPECT_NE(message.find("symbol:   variable totl"), std::string::npos) << message;
    EXPECT_NE(problemNote(result.problems[0]).find("Java knows no variable 'totl' here"),
              std::string::npos)
        << problemNote(result.problems[0]);
}

TEST_F(ResidentCheck, anOpenSiblingsUnsavedTextCountsInsteadOfItsFile) {
    const std::string hello =
        "public class Hello {\n    void f() {\n        new Dog().bark(3);\n    }\n}\n";
    const CheckResult fromDisk = check({path("Hello.java"), hello, {}, true});
    ASSERT_TRUE(fromDisk.ran);
    ASSERT_EQ(fromDisk.problems.size(), 1u);
    EXPECT_EQ(fromDisk.problems[0].line, 3);
    EXPECT_EQ(fromDisk.problems[0].message.rfind("method bark in class Dog cannot be applied", 0), 0u)
        << fromDisk.problems[0].message;

    const OpenSource dog{path("Dog.java"), "public class Dog {\n    void bark(int times) {}\n}\n"};
    // Hello's text is unchanged; only the open Dog, whose bark takes an int, makes the call fit.
    const CheckResult fromTab = check({path("Hello.java"), hello, {dog}, true});
    ASSERT_TRUE(fromTab.ran);
    EXPECT_EQ(fromTab.problems, std::vector<SourceProblem>{});

    // A class only in an open tab, never saved, is found too.
    const OpenSource cat{path("Cat.java"), "public class Cat {\n    int lives = 9;\n}\n"};
    const std::string usesCat =
        "public class Hello {\n    int n = new Cat().lives;\n    String s = new Cat().lives;\n}\n";
    const CheckResult withCat = check({path("Hello.java"), usesCat, {cat}, true});
    ASSERT_TRUE(withCat.ran);
    ASSERT_EQ(withCat.problems.size(), 1u);
    EXPECT_EQ(withCat.problems[0].line, 3);
    EXPECT_EQ(withCat.problems[0].message.rfind("incompatible types: int cannot be converted to", 0),
              0u)
        << withCat.problems[0].message;
}

TEST_F(ResidentCheck, aSiblingsOwnMistakeIsNotTheCheckedFilesProblem) {
    // Dog's open text has a syntax error of its own, on a line Hello also has.
    const OpenSource dog{path("Dog.java"),
                         "public class Dog {\n    void bark() {}\n    int legs = \n}\n"};
    const std::string hello =
        "public class Hello {\n    void f() {\n        new Dog().bark();\n    }\n}\n";
    const CheckResult result = check({path("Hello.java"), hello, {dog}, true});
    ASSERT_TRUE(result.ran);
    // The comparison below would fail too; this loop adds the line at which Dog's mistake turned
    // up.
    for (const SourceProblem& problem : result.problems)
        EXPECT_EQ(problem.message.find("illegal start of expression"), std::string::npos)
            << "Dog's mistake reported at line " << problem.line << " of Hello";
    EXPECT_EQ(result.problems, std::vector<SourceProblem>{});
}

TEST_F(ResidentCheck, aWarningComesWithLintAndNothingIsWritten) {
    // Path, size and modification time in milliseconds go into each entry, so a file rewritten
    // with the same content shows up too. Sorting is needed because QDirIterator promises no
    // order.
    const auto listing = [this] {
        QStringList entries;
        QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            entries << it.filePath() + " " + QString::number(it.fileInfo().size()) + " " +
                           it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
        }
        entries.sort();
        return entries;
    };
    const QStringList before = listing();
    // Using Dog makes the compiler read Dog.java, for which an ordinary javac run would also write
    // a class file.
    const std::string text =
        "import java.util.*;\npublic class Hello {\n    List raw = new ArrayList();\n"
        "    void f() { new Dog().bark(); }\n}\n";
    const CheckResult linted = check({path("Hello.java"), text, {}, true});
    ASSERT_TRUE(linted.ran);
    // The message's first line; the lines after it give details.
    std::vector<SourceProblem> firstLines = linted.problems;
    // A message without a line break stays whole, since find then gives npos.
    for (SourceProblem& problem : firstLines)
        problem.message = problem.message.substr(0, problem.message.find('\n'));
    EXPECT_EQ(firstLines,
              (std::vector<SourceProblem>{{3, 5, 9, false, "found raw type: java.util.List"},
                                          {3, 20, 29, false, "found raw type: java.util.ArrayList"}}));
    // The same text with the last field false: both raw type warnings must go.
    const CheckResult quiet = check({path("Hello.java"), text, {}, false});
    ASSERT_TRUE(quiet.ran);
    EXPECT_EQ(quiet.problems, std::vector<SourceProblem>{});
    EXPECT_EQ(listing(), before);
}

}  // namespace
}  // namespace tovin
