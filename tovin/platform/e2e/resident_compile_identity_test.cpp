// A compile handed to the resident compiler leaves exactly what the javac process leaves:
// comperrs.txt byte for byte, the same class files, the same exit status, for Compile's real
// docomp.bat lines run by the real interpreter on JDK 17.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "compile_batches.h"

namespace tovin {
namespace {

using namespace tovin::testing;

// Each row's files are written into sourceFolder under the work directory, and main names the one
// source handed to compileState. Other files of the row, such as Dog.java, are left for javac to
// find beside it.
struct IdentityCase {
    const char* name;
    std::map<QString, QByteArray> files;  // relative to the source folder
    QString main;
    bool xlint = false;
    const char* javacOptions = nullptr;  // JDK_JAVAC_OPTIONS, when set
    QString sourceFolder = "src";
};

const QByteArray kRawList =
    "import java.util.*;\npublic class Hello {\n    public static void main(String[] a) {\n"
    "        List names = new ArrayList();\n        names.add(\"x\");\n    }\n}\n";

// Gives the text as UTF-16 little-endian behind its byte order mark. Each QChar is one 16-bit
// unit, so U+00E9 becomes the bytes e9 00, and a character outside the 16-bit range would come out
// as its two surrogates.
QByteArray utf16(const QString& text) {
    QByteArray bytes("\xff\xfe");
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xff);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// One resident compiler serves these rows in this order, so a row also shows whether anything from
// the compile before it lingers in the helper.
const IdentityCase kCases[] = {
    {"clean", {{"Hello.java", "public class Hello {\n    public static void main(String[] a) {}\n}\n"}},
     "Hello.java"},
    {"errors",
     {{"Hello.java", "public class Hello {\n    void f() {\n        int x = 1\n        y = 2;\n    }\n}\n"}},
     "Hello.java"},
    {"warnings without -Xlint", {{"Hello.java", kRawList}}, "Hello.java"},
    {"warnings with -Xlint", {{"Hello.java", kRawList}}, "Hello.java", true},
    {"a missing class",
     {{"Hello.java", "public class Hello {\n    Missing m = new Missing();\n}\n"}}, "Hello.java", true},
    {"Unicode text in the source and its errors",
     {{"Hello.java", "public class Hello {\n    String gr\xc3\xbc\xc3\x9f = \"\xe2\x82\xac \xf0\x9f\x98\x80\";\n"
                     "    int \xc3\xa9t\xc3\xa9 = gr\xc3\xbc\xc3\x9f;\n}\n"}},
     "Hello.java"},
    {"a UTF-16 file", {{"Hello.java", utf16("public class Hello { int \u00e9 = \"x\"; }\n")}},
     "Hello.java"},
    {"a source in a folder with spaces",
     {{"Hello.java", "public class Hello {\n    int x = \"no\";\n}\n"}}, "Hello.java", false,
     nullptr, "my java programs"},
    {"a sibling class compiled along",
     {{"Hello.java", "public class Hello {\n    Dog d = new Dog();\n    int n = d.legs();\n}\n"},
      {"Dog.java", "public class Dog {\n    int legs() { return 4; }\n    class Tail {}\n}\n"}},
     "Hello.java", true},
    {"JDK_JAVAC_OPTIONS set",
     {{"Hello.java", "public class Hello {\n    @Deprecated void old() {}\n}\n"
                     "class User {\n    void f() { new Hello().old(); new java.util.Date(1, 2, 3); }\n}\n"}},
     "Hello.java", false, "-deprecation  -Xlint:rawtypes"},
};

class ResidentCompileIdentity : public ::testing::Test {
protected:
    // The variable belongs to the whole test process, so it is cleared here even when an ASSERT
    // left a test early. Otherwise the next test would start with its options.
    void TearDown() override { qunsetenv("JDK_JAVAC_OPTIONS"); }

    /// Compiles state's source in folder by the javac process, then by resident, and expects
    /// the same of both; the process's error output.
    static std::string expectSameAsTheProcess(ResidentCompiler& resident,
                                              const ToolchainState& state, const QString& folder) {
        // The process goes first to set the reference. Its class files are then deleted, so those
        // found after the second batch can only come from that batch.
        const auto byProcess = runCompileBatch(state, nullptr);
        removeClassFiles(folder);
        QSignalSpy answers(&resident, &ResidentCompiler::compiled);
        const auto byResident = runCompileBatch(state, &resident);
        // Both results are dereferenced below, so a batch that gave none ends the comparison here
        // with an empty string.
        if (!byProcess || !byResident) {
            ADD_FAILURE() << "a compile batch did not run";
            return {};
        }
        // One answer, marked as served, proves the resident did the work. Without this check, a
        // compile left to the process would compare javac with itself and pass.
        EXPECT_EQ(answers.size(), 1) << "the compile was not handed over";
        EXPECT_TRUE(answers.size() == 1 && answers.at(0).at(1).toBool())
            << "the resident compiler did not serve it";
        // Two batches in which javac never ran would agree with each other, so the reference must
        // differ from this text first.
        EXPECT_NE(byProcess->errors, "empty\r\n") << "javac did not run";
        EXPECT_TRUE(sameBytes(byResident->errors, byProcess->errors));
        EXPECT_EQ(byResident->classes, byProcess->classes);
        EXPECT_EQ(byResident->exitCode, byProcess->exitCode);
        removeClassFiles(folder);
        return byProcess->errors;
    }
};

TEST_F(ResidentCompileIdentity, aCompileGivesWhatTheJavacProcessGives) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ResidentCompiler resident;
    ASSERT_TRUE(residentUp(resident, work.path()));
    for (const IdentityCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Set or cleared for each row because the value outlives the row. The resident is already
        // up by then, so it can learn the options only along with the compile.
        if (c.javacOptions)
            qputenv("JDK_JAVAC_OPTIONS", c.javacOptions);
        else
            qunsetenv("JDK_JAVAC_OPTIONS");
        // Most rows share "src", so Hello.java is overwritten each time, while the Dog.java of an
        // earlier row stays there unused by the last one.
        const QString folder = work.filePath(c.sourceFolder);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto& [name, text] : c.files) {
            QFile file(folder + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        expectSameAsTheProcess(resident, compileState(folder + "/" + c.main, work.path(), c.xlint),
                               folder);
    }
}

TEST_F(ResidentCompileIdentity,
       optionsInTovinsEnvironmentReachTheHelpersCompilerOnlyWithEachRequest) {
    // Set when Tovin starts, as a student's shell would: the helper must not read them itself.
    qputenv("JDK_JAVAC_OPTIONS", "-deprecation");
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ResidentCompiler resident;
    ASSERT_TRUE(residentUp(resident, work.path()));
    // The process whose environment matters is the JVM itself. Zero means none was found, and no
    // /proc path could be built from it.
    const qint64 jvm = residentJvmOf(resident);
    ASSERT_NE(jvm, 0);
    QFile environ(QString("/proc/%1/environ").arg(jvm));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    // The kernel separates the entries with NUL bytes. The empty piece after the last one passes
    // the check.
    for (const QByteArray& entry : environ.readAll().split('\0'))
        EXPECT_FALSE(entry.startsWith("JDK_JAVAC_OPTIONS=")) << entry.toStdString();

    // The options still count, once, as the javac process counts them.
    const QString folder = work.filePath("src");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "/Hello.java");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("public class Hello {\n    void f() { new java.util.Date(1, 2, 3); }\n}\n");
    // This QFile lives until the test ends, so it is closed by hand to flush the source to disk
    // before javac reads it.
    file.close();
    const std::string errors = expectSameAsTheProcess(
        resident, compileState(folder + "/Hello.java", work.path(), false), folder);
    // The Date constructor used is deprecated, but javac names the tag only when -deprecation is
    // on. The text is the process's, and the helper above has already compared the resident's with
    // it.
    EXPECT_NE(errors.find("[deprecation]"), std::string::npos) << errors;
}

}  // namespace
}  // namespace tovin
