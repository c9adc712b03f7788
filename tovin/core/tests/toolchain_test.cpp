/*
 * Pins the command lines and batch files with which Java programs are compiled, run and debugged.
 * A ToolchainState describes the source file, the Java system and the settings; the line builders
 * turn it into one command, and the plan functions add the working folder, file names and
 * messages, or a refusal. Planning comes first, and only writeCompileWorkFiles and writeRunBatch
 * then put a plan on disk. The path flavour is passed in, so Windows and POSIX results are both
 * checked on one machine. No Java program is started here.
 */
#include "toolchain.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "messages.h"
#include "temp_folder.h"

namespace tovin {
namespace {

constexpr auto kWin = PathFlavour::Windows;
constexpr auto kPosix = PathFlavour::Posix;

// The Java system's folder must end with a separator, because lib and bin are appended to it
// directly. The start folder has none. The classes archive counts as present and -Xlint is off
// unless a test changes those fields.
ToolchainState windowsState(const char* javaFileName, bool networked = false) {
    return {javaFileName, R"(C:\j2sdk1.4.2\)", R"(C:\Tovin)", networked, false, kWin};
}

ToolchainState posixState(const char* javaFileName, bool networked = false) {
    return {javaFileName, "/usr/lib/jvm/java-17/", "/opt/tovin", networked, false, kPosix};
}

TEST(TovinWorkingDir, isTheSourceFolderWhenNetworkedElseTheStartFolder) {
    struct Case {
        bool useFileFolder;
        const char* javaFileName;
        PathFlavour flavour;
        const char* expected;
    };
    // A root keeps its separator, since D: alone would not name the drive's root folder. A bare
    // file name has no folder and gives an empty string. When the flag is false the start folder
    // comes back unchanged, whatever the flavour.
    const Case cases[] = {
        {true, R"(C:\work\Hello.java)", kWin, R"(C:\work)"},
        {true, R"(D:\Hello.java)", kWin, R"(D:\)"},
        {false, R"(D:\Hello.java)", kWin, R"(C:\Tovin)"},
        {true, "Hello.java", kWin, ""},
        {true, "/home/ann/work/Hello.java", kPosix, "/home/ann/work"},
        {true, "/Hello.java", kPosix, "/"},
        {false, "/home/ann/work/Hello.java", kPosix, R"(C:\Tovin)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TovinWorkingDir(c.useFileFolder, c.javaFileName, R"(C:\Tovin)", c.flavour),
                  c.expected)
            << c.javaFileName << " " << c.useFileFolder;
    }
}

TEST(ClassPaths, baseClassPathStartsWithTheJavaSystemsClassesArchive) {
    EXPECT_EQ(baseClassPath(R"(C:\j2sdk1.4.2\)", R"(C:\Tovin)", kWin),
              R"(C:\j2sdk1.4.2\lib\classes.zip;C:\Tovin)");
    EXPECT_EQ(baseClassPath("/usr/lib/jvm/java-17/", "/opt/tovin", kPosix),
              "/usr/lib/jvm/java-17/lib/classes.zip:/opt/tovin");
    // The .exe ending is added for Windows only.
    EXPECT_EQ(javaToolPath(R"(C:\j2sdk1.4.2\)", "appletviewer", kWin),
              R"(C:\j2sdk1.4.2\bin\appletviewer.exe)");
    EXPECT_EQ(javaToolPath("/usr/lib/jvm/java-17/", "javac", kPosix),
              "/usr/lib/jvm/java-17/bin/javac");
}

TEST(ClassPaths, theClassesArchiveIsNamedOnlyWhenTheJavaSystemHoldsIt) {
    const tovin::testing::TempFolder temp("tovin-classes-archive");
    const auto jdk = temp.path();
    std::filesystem::create_directories(jdk / "lib");
    const std::string dir = jdk.string() + "/";
    EXPECT_FALSE(javaSystemHasClassesArchive(dir, kPosix));
    // The name alone is not enough, so a folder called classes.zip must still give false. It has
    // to be removed again before a file of that name can be written.
    std::filesystem::create_directories(jdk / "lib" / "classes.zip");
    EXPECT_FALSE(javaSystemHasClassesArchive(dir, kPosix)) << "a folder of that name is no archive";
    std::filesystem::remove(jdk / "lib" / "classes.zip");
    // Two bytes are enough, because the check asks whether the file is there and does not read it
    // as an archive.
    writeFileBytes(dir + "lib/classes.zip", "PK");
    EXPECT_TRUE(javaSystemHasClassesArchive(dir, kPosix));
    EXPECT_FALSE(javaSystemHasClassesArchive("", kPosix));
    std::filesystem::remove_all(jdk);

    EXPECT_EQ(classesArchivePath(R"(C:\j2sdk1.4.2\)", kWin), R"(C:\j2sdk1.4.2\lib\classes.zip)");
    // The last argument says whether the archive exists. Without it the class path begins with the
    // start folder, with no empty entry or separator left in front.
    EXPECT_EQ(baseClassPath(R"(C:\j2sdk1.4.2\)", R"(C:\Tovin)", kWin, false), R"(C:\Tovin)");
    EXPECT_EQ(baseClassPath("/usr/lib/jvm/java-17/", "/opt/tovin", kPosix, false), "/opt/tovin");
}

TEST(ClassPaths, withoutTheArchiveEveryLineLosesOnlyItsEntry) {
    auto state = posixState("/home/ann/work/Hello.java");
    // Compared with the full lines in the tests below, just the classes.zip entry and its
    // separator disappear. xlintOn affects the compiler's line and leaves both run lines alone.
    state.hasClassesArchive = false;
    state.xlintOn = true;
    EXPECT_EQ(
        compileBatchLine(state),
        R"("/usr/lib/jvm/java-17/bin/javac"  -Xlint -classpath "/opt/tovin:/home/ann/work:.:"  "/home/ann/work/Hello.java" 2> "/opt/tovin/comperrs.txt")");
    EXPECT_EQ(
        applicationRunLine(state, true),
        R"("/usr/lib/jvm/java-17/bin/java" -classpath "/opt/tovin:/home/ann/work/:.:" "Hello" 2>runerrs.txt)");
    EXPECT_EQ(
        appletRunLine(state),
        R"("/usr/lib/jvm/java-17/bin/appletviewer" -J-classpath -J"/opt/tovin:/home/ann/work:.:/home/ann/work"  "file:///home/ann/work/Hello.html" 2>runerrs.txt)");
}

// name is printed when a case fails, as the long lines are hard to tell apart.
struct LineCase {
    const char* name;
    ToolchainState state;
    const char* expected;
};

TEST(CompileBatchLine, joinsCompilerClassPathSourceAndRedirectionWithExactSpacing) {
    auto xlint = windowsState(R"(C:\work\Hello.java)");
    xlint.xlintOn = true;
    auto posixXlint = posixState("/home/ann/work/Hello.java", true);
    posixXlint.xlintOn = true;
    // The class path lists the archive, the start folder, the source folder and the current
    // folder, and ends with a separator. Two spaces stand before -Xlint and before the source.
    // Errors go to comperrs.txt in the working folder, which is the source folder when networked.
    // A separator is put in between even after a root, hence D:\\comperrs.txt and //comperrs.txt.
    const LineCase cases[] = {
        {"plain", windowsState(R"(C:\work\Hello.java)"),
         R"("C:\j2sdk1.4.2\bin\javac.exe" -classpath "C:\j2sdk1.4.2\lib\classes.zip;C:\Tovin;C:\work;.;"  "C:\work\Hello.java" 2> "C:\Tovin\comperrs.txt")"},
        {"xlint", xlint,
         R"("C:\j2sdk1.4.2\bin\javac.exe"  -Xlint -classpath "C:\j2sdk1.4.2\lib\classes.zip;C:\Tovin;C:\work;.;"  "C:\work\Hello.java" 2> "C:\Tovin\comperrs.txt")"},
        {"networked drive root", windowsState(R"(D:\Hello.java)", true),
         R"("C:\j2sdk1.4.2\bin\javac.exe" -classpath "C:\j2sdk1.4.2\lib\classes.zip;C:\Tovin;D:\;.;"  "D:\Hello.java" 2> "D:\\comperrs.txt")"},
        {"upper-case extension passed unchanged", windowsState(R"(C:\work\HELLO.JAVA)"),
         R"("C:\j2sdk1.4.2\bin\javac.exe" -classpath "C:\j2sdk1.4.2\lib\classes.zip;C:\Tovin;C:\work;.;"  "C:\work\HELLO.JAVA" 2> "C:\Tovin\comperrs.txt")"},
        {"posix", posixState("/home/ann/work/Hello.java"),
         R"("/usr/lib/jvm/java-17/bin/javac" -classpath "/usr/lib/jvm/java-17/lib/classes.zip:/opt/tovin:/home/ann/work:.:"  "/home/ann/work/Hello.java" 2> "/opt/tovin/comperrs.txt")"},
        {"posix networked xlint", posixXlint,
         R"("/usr/lib/jvm/java-17/bin/javac"  -Xlint -classpath "/usr/lib/jvm/java-17/lib/classes.zip:/opt/tovin:/home/ann/work:.:"  "/home/ann/work/Hello.java" 2> "/home/ann/work/comperrs.txt")"},
        {"posix root", posixState("/Hello.java", true),
         R"("/usr/lib/jvm/java-17/bin/javac" -classpath "/usr/lib/jvm/java-17/lib/classes.zip:/opt/tovin:/:.:"  "/Hello.java" 2> "//comperrs.txt")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compileBatchLine(c.state), c.expected) << c.name;
}

TEST(RunBatchLines, followTheProgramsKind) {
    const auto hello = windowsState(R"(C:\work\Hello.java)");
    const auto root = windowsState(R"(D:\Hello.java)");
    const auto posix = posixState("/home/ann/work/Hello.java");
    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {"console", applicationRunLine(hello, false),
         R"("C:\j2sdk1.4.2\bin\java.exe" -classpath "C:\j2sdk1.4.2\lib\classes.zip;C:\Tovin;C:\work\;.;" "Hello")"},
        {"windowed", applicationRunLine(hello, true),
         R"("C:\j2sdk1.4.2\bin\java.exe" -classpath "C:\j2sdk1.4.2\lib\classes.zip;C:\Tovin;C:\work\;.;" "Hello" 2>runerrs.txt)"},
        {"drive root doubles the backslash", applicationRunLine(root, true),
         R"("C:\j2sdk1.4.2\bin\java.exe" -classpath "C:\j2sdk1.4.2\lib\classes.zip;C:\Tovin;D:\\;.;" "Hello" 2>runerrs.txt)"},
        {"applet", appletRunLine(hello),
         R"("C:\j2sdk1.4.2\bin\appletviewer.exe" -J-classpath -J"C:\j2sdk1.4.2\lib\classes.zip;C:\Tovin;C:\work;.;C:\work"  "FILE:/C:/work/Hello.html" 2>runerrs.txt)"},
        {"posix windowed", applicationRunLine(posix, true),
         R"("/usr/lib/jvm/java-17/bin/java" -classpath "/usr/lib/jvm/java-17/lib/classes.zip:/opt/tovin:/home/ann/work/:.:" "Hello" 2>runerrs.txt)"},
        {"posix applet", appletRunLine(posix),
         R"("/usr/lib/jvm/java-17/bin/appletviewer" -J-classpath -J"/usr/lib/jvm/java-17/lib/classes.zip:/opt/tovin:/home/ann/work:.:/home/ann/work"  "file:///home/ann/work/Hello.html" 2>runerrs.txt)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(DebugBatch, isTheRunWithTheAgentAndALightJvmRightAfterTheJavaProgram) {
    const auto hello = windowsState(R"(C:\work\Hello.java)");
    const auto posix = posixState("/home/ann/work/Hello.java");
    struct Case {
        const char* name;
        ToolchainState state;
        bool windowed;
        const char* expected;
    };
    // JVM options must stand before the class name, because java hands whatever follows it to the
    // program. With server=n the JVM connects to a debugger already listening on the port, and
    // suspend=y holds the program until the debugger lets it go on.
    const Case cases[] = {
        {"console", hello, false,
         R"("C:\j2sdk1.4.2\bin\java.exe" -agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:5005 -XX:+UseSerialGC -XX:TieredStopAtLevel=1 -XX:-UsePerfData -classpath "C:\j2sdk1.4.2\lib\classes.zip;C:\Tovin;C:\work\;.;" "Hello")"
         "\r\npause\r\n"},
        {"posix windowed", posix, true,
         R"("/usr/lib/jvm/java-17/bin/java" -agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:5005 -XX:+UseSerialGC -XX:TieredStopAtLevel=1 -XX:-UsePerfData -classpath "/usr/lib/jvm/java-17/lib/classes.zip:/opt/tovin:/home/ann/work/:.:" "Hello" 2>runerrs.txt)"
         "\r\n"},
    };
    for (const auto& c : cases) {
        const auto plan = planDebugRun(c.state, c.windowed, 5005);
        ASSERT_TRUE(plan.ok()) << c.name;
        EXPECT_EQ(plan->batchBytes, c.expected) << c.name;
        // Apart from the command, a debug run must behave like the ordinary run of the same
        // program, so messages, error display and working folder are compared with planRun.
        const auto run = planRun(c.state, false, c.windowed);
        EXPECT_EQ(plan->waitMessage, run->waitMessage) << c.name;
        EXPECT_EQ(plan->showRunErrors, run->showRunErrors) << c.name;
        EXPECT_EQ(plan->workingDir, run->workingDir) << c.name;
    }
    // Debugging goes through the same path check: a double quote in the source path makes the plan
    // a refusal.
    auto unsafe = posix;
    unsafe.javaFileName = "/home/ann/a\"b/Hello.java";
    EXPECT_FALSE(planDebugRun(unsafe, false, 5005).ok());
}

TEST(ClassFile, isDerivedWithCaseSignificantReplacementAndNeverEqualsTheSource) {
    struct Case {
        const char* javaFileName;
        const char* classFile;
        bool mayDelete;
    };
    // Only lower-case .java is replaced, and a folder name containing it changes too:
    // C:\my.java\Hello.java gives C:\my.class\Hello.class. When nothing is replaced, the result is
    // the source's own name, and deleting it would destroy the student's program. mayDelete is
    // false for exactly those cases.
    const Case cases[] = {
        {R"(C:\work\Hello.java)", R"(C:\work\Hello.class)", true},
        {R"(C:\work\Hello.JAVA)", R"(C:\work\Hello.JAVA)", false},
        {R"(C:\my.java\Hello.java)", R"(C:\my.class\Hello.class)", true},
        {"/home/ann/Hello", "/home/ann/Hello", false},
        {"/home/ann/Hello.java", "/home/ann/Hello.class", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classFileName(c.javaFileName), c.classFile) << c.javaFileName;
        EXPECT_EQ(mayDeleteClassFile(c.javaFileName), c.mayDelete) << c.javaFileName;
    }
}

TEST(CompilePlan, holdsTheBatchBytesItsPathAndTheClassFileDecision) {
    const auto plan = planCompile(windowsState(R"(C:\work\Hello.java)", true));
    ASSERT_TRUE(plan.ok()) << plan.refusal();
    EXPECT_EQ(plan->workingDir, R"(C:\work)");
    EXPECT_EQ(plan->batchPath, R"(C:\work\docomp.bat)");
    // The batch is the compile line plus one CR LF.
    EXPECT_EQ(plan->batchBytes,
              compileBatchLine(windowsState(R"(C:\work\Hello.java)", true)) + "\r\n");
    EXPECT_EQ(plan->classFileName, R"(C:\work\Hello.class)");
    EXPECT_TRUE(plan->deleteClassFile);

    // Not networked, so the batch goes to the start folder and not next to the source. The
    // upper-case extension leaves the class name equal to the source, which rules out deletion.
    const auto upper = planCompile(posixState("/home/ann/HELLO.JAVA"));
    ASSERT_TRUE(upper.ok());
    EXPECT_EQ(upper->workingDir, "/opt/tovin");
    EXPECT_EQ(upper->batchPath, "/opt/tovin/docomp.bat");
    EXPECT_FALSE(upper->deleteClassFile);
}

TEST(RunPlan, consoleAddsPauseWindowedAndAppletCaptureErrors) {
    const auto state = windowsState(R"(C:\work\Hello.java)");
    struct Case {
        const char* name;
        bool isApplet;
        bool isGUIApplic;
        std::string batch;
        std::string_view waitMessage;
        bool showRunErrors;
        std::string_view doneMessage;
    };
    // A console program gets a pause line, which waits for a key so that the output can be read
    // before the window closes. The other two kinds redirect their errors to a file, so
    // showRunErrors is true for them. An applet has no wait message but a done message, and its
    // result is the same whatever isGUIApplic says.
    const Case cases[] = {
        {"console", false, false, applicationRunLine(state, false) + "\r\npause\r\n", msg::kRunDone,
         false, ""},
        {"windowed", false, true, applicationRunLine(state, true) + "\r\n", msg::kRunDone, true,
         ""},
        {"applet ignores the windowed flag", true, true, appletRunLine(state) + "\r\n", "", true,
         msg::kAppletDone},
    };
    for (const auto& c : cases) {
        const auto plan = planRun(state, c.isApplet, c.isGUIApplic);
        ASSERT_TRUE(plan.ok()) << c.name;
        EXPECT_EQ(plan->workingDir, R"(C:\Tovin)") << c.name;
        EXPECT_EQ(plan->batchBytes, c.batch) << c.name;
        EXPECT_EQ(plan->waitMessage, c.waitMessage) << c.name;
        EXPECT_EQ(plan->showRunErrors, c.showRunErrors) << c.name;
        EXPECT_EQ(plan->doneMessage, c.doneMessage) << c.name;
    }
}

TEST(BatchPathSafety, refusesPathsThatCouldChangeTheCommand) {
    struct Case {
        const char* name;
        ToolchainState state;
        // The path that the refusal must quote. It may be the source, the Java system's folder or
        // the start folder, since each of them ends up in the batch.
        std::string unsafePath;
    };
    // A double quote would close the quoted path early, and what follows could be read as further
    // commands.
    auto quoteInSource = posixState("/home/ann/a\" & rm -rf ~ & \"/Hello.java");
    // A line end inside a path would start a new line in the batch.
    auto lfInSource = posixState("/home/ann/x\nrm -rf ~\n/Hello.java");
    auto crInJava = windowsState(R"(C:\work\Hello.java)");
    crInJava.javaSystemDir = "C:\\jdk\rdel *\r\\";
    auto eofInStart = posixState("/home/ann/Hello.java");
    eofInStart.startDir = std::string("/opt/to\x1avin");
    // The helper takes a C string, which ends at the first zero byte, so the name is set
    // afterwards with its length: 11 characters, the zero and 12 more make 24.
    auto nulInSource = posixState("");
    nulInSource.javaFileName = std::string("/home/ann/a\0b/Hello.java", 24);
    const Case cases[] = {
        {"double quote", quoteInSource, quoteInSource.javaFileName},
        {"line feed", lfInSource, lfInSource.javaFileName},
        {"carriage return", crInJava, crInJava.javaSystemDir},
        {"end-of-file byte", eofInStart, eofInStart.startDir},
        {"nul", nulInSource, nulInSource.javaFileName},
    };
    for (const auto& c : cases) {
        const std::string expected = fillPercentS(msg::kUnsafeBatchPath, c.unsafePath);
        const auto compile = planCompile(c.state);
        // Compile and run must refuse with the same text, whichever path is at fault.
        const auto run = planRun(c.state, false, true);
        EXPECT_FALSE(compile.ok()) << c.name;
        EXPECT_EQ(compile.refusal(), expected) << c.name;
        EXPECT_EQ(run.refusal(), expected) << c.name;
        EXPECT_FALSE(batchLineSafe(c.unsafePath)) << c.name;
    }
}

TEST(BatchPathSafety, readingARefusedPlanThrowsTheRefusal) {
    const auto plan = planRun(posixState("/tmp/\"x.java"), true, false);
    try {
        (void)plan->batchBytes;
        // Reached only if reading through the refused plan did not throw.
        FAIL() << "a refused plan gave its bytes";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), plan.refusal());
    }
}

TEST(BatchPathSafety, acceptsOrdinaryPathsWithSpacesAndSymbols) {
    // The empty path passes as well: a missing program name is reported by compileRefusal and not
    // by this check.
    for (const char* path : {R"(C:\My Documents\it's & 100%\Hello.java)",
                             "/home/ann/Java work/(copy) $HOME;x/Hello.java", ""}) {
        EXPECT_TRUE(batchLineSafe(path)) << path;
        EXPECT_TRUE(planCompile(posixState(path)).ok()) << path;
    }
}

TEST(CommandRefusals, areCheckedInOrderAndStopAtTheFirst) {
    struct Case {
        const char* javaSystemDir;
        const char* javaFileName;
        bool modified;
        bool compiledSinceChange;
        int errorItems;
        std::string_view compile;
        std::string_view run;
    };
    // The order is Java system, program name, need to compile, compile errors. Only the first two
    // can stop a compile. Unsaved changes outrank errors: modified with three error items asks for
    // a new compile, since those errors belong to an older text. Errors count only when the
    // compile is newer than the last change.
    const Case cases[] = {
        {"", "", true, false, 3, msg::kJavaUnconfigured, msg::kJavaUnconfigured},
        {"/jdk/", "", true, false, 3, msg::kNoJavaProgram, msg::kNoJavaProgram},
        {"/jdk/", "/a/A.java", true, true, 3, "", msg::kMustCompile},
        // Saved since the compile: the flag is clear, but the class is older than the text.
        {"/jdk/", "/a/A.java", false, false, 0, "", msg::kMustCompile},
        {"/jdk/", "/a/A.java", false, false, 1, "", msg::kMustCompile},
        {"/jdk/", "/a/A.java", false, true, 1, "", msg::kNotCompiledCorrectly},
        {"/jdk/", "/a/A.java", false, true, 0, "", ""},
    };
    for (const auto& c : cases) {
        ToolchainState state{c.javaFileName, c.javaSystemDir, "/opt/tovin", false, false, kPosix};
        EXPECT_EQ(compileRefusal(state), c.compile) << c.javaSystemDir << c.javaFileName;
        EXPECT_EQ(runRefusal(state, c.modified, c.compiledSinceChange, c.errorItems), c.run)
            << c.modified << c.compiledSinceChange << c.errorItems;
    }
}

TEST(BatchPathSafety, refusesAFileNameThatJavaWouldTakeForAnOption) {
    // The run line names the class without its folder, so /w/-version.java would put -version on
    // the command line, where java takes it for an option. The same refusal applies to compiling
    // and to applets.
    for (const char* path : {"/w/-version.java", "/w/-cp.java", "-x.java"}) {
        const std::string expected = fillPercentS(msg::kDashFileName, path);
        EXPECT_EQ(planCompile(posixState(path)).refusal(), expected) << path;
        EXPECT_EQ(planRun(posixState(path), false, false).refusal(), expected) << path;
        EXPECT_EQ(planRun(posixState(path), true, false).refusal(), expected) << path;
        // Run says why before it says "compile first", so the student is not sent in a circle.
        EXPECT_EQ(runRefusal(posixState(path), true, false, 0), expected) << path;
    }
    // A dash elsewhere in the path or the name is harmless.
    for (const char* path : {"/w/-old/Hello.java", "/w/My-Prog.java"})
        EXPECT_TRUE(planRun(posixState(path), false, false).ok()) << path;
    // On Windows the backslash separates folders, so the dash is found at the start of the name
    // here too.
    EXPECT_EQ(planCompile(windowsState(R"(C:\w\-version.java)")).refusal(),
              fillPercentS(msg::kDashFileName, R"(C:\w\-version.java)"));
}

}  // namespace
}  // namespace tovin

namespace tovin {
namespace {

// GoogleTest builds a new fixture object for each test, so files written by one test are not left
// in the members of the next.
class WorkFolder : public ::testing::Test {
protected:
    std::string path(const char* name) const { return temp_.at(name); }
    // networked is true, which makes the temporary folder the working folder. Otherwise the work
    // files would go to /opt/tovin. The Java folder need not exist, as nothing is started.
    ToolchainState networkedState(const char* source) const {
        return {path(source), "/usr/lib/jvm/java-17/", "/opt/tovin", true, false, kPosix};
    }

    tovin::testing::TempFolder temp_{"tovin-toolchain"};
    std::filesystem::path folder_ = temp_.path();
};

TEST_F(WorkFolder, compileDeletesTheOldClassFileAndWritesBothWorkFiles) {
    writeFileBytes(path("Hello.class"), "old");
    const auto plan = planCompile(networkedState("Hello.java"));
    // The old class file goes before the compiler runs, so a failed compile cannot leave a stale
    // class behind to be run. comperrs.txt starts with a placeholder, which the batch's own
    // redirection replaces once it runs.
    writeCompileWorkFiles(plan.value(), kPosix);
    EXPECT_FALSE(fileExists(path("Hello.class")));
    EXPECT_EQ(readFileBytes(path("comperrs.txt")), "empty\r\n");
    EXPECT_EQ(readFileBytes(path("docomp.bat")), plan->batchBytes);
}

TEST_F(WorkFolder, aClassFileNamedLikeTheSourceOrAFolderIsNeverDeleted) {
    writeFileBytes(path("Hello.JAVA"), "class Hello {}\r\n");
    // The class name equals the source name here, so the plan itself says not to delete.
    writeCompileWorkFiles(planCompile(networkedState("Hello.JAVA")).value(), kPosix);
    EXPECT_EQ(readFileBytes(path("Hello.JAVA")), "class Hello {}\r\n");

    std::filesystem::create_directories(path("A.class"));
    // This plan does allow deletion, as A.class differs from A.java. The writing step therefore
    // has to notice that the name belongs to a folder and leave it alone.
    writeCompileWorkFiles(planCompile(networkedState("A.java")).value(), kPosix);
    EXPECT_TRUE(std::filesystem::is_directory(path("A.class")));
}

TEST_F(WorkFolder, runWritesItsBatchAndAnUnnamedWorkingFolderFails) {
    const auto plan = planRun(networkedState("Hello.java"), false, false);
    writeRunBatch(plan.value(), kPosix);
    EXPECT_EQ(readFileBytes(path("doapplic.bat")), plan->batchBytes);

    // A bare file name with networked set gives an empty working folder, so there is no place for
    // the batch and both writers must fail with FileError.
    ToolchainState bare{"Hello.java", "/jdk/", "/opt/tovin", true, false, kPosix};
    EXPECT_THROW(writeRunBatch(planRun(bare, false, false).value(), kPosix), FileError);
    EXPECT_THROW(writeCompileWorkFiles(planCompile(bare).value(), kPosix), FileError);
}

}  // namespace
}  // namespace tovin
