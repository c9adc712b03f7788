// Whenever the resident compiler cannot serve a compile (not up, killed half way, a Java system
// without the compiler module, a processor on the class path), the javac process compiles, and
// the student sees exactly the process's result.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

#include "compile_batches.h"

namespace tovin {
namespace {

using namespace tovin::testing;

// Checks that a compile ends with the javac process's result whenever the resident helper cannot
// serve it. Most tests first take a baseline with processResult(), which runs the batch without a
// helper and clears its class files, then run the same ToolchainState with a ResidentCompiler and
// compare. A spy on the compiled signal tells two paths apart: no signal means the helper was not
// asked, while a signal with false as its second argument means it was asked and the process had
// to take over. The type error in this source gives the results an error text to compare.
const QByteArray kBroken = "public class Hello {\n    int x = \"no\";\n}\n";

// The test for zero matters: kill() with pid 0 would send SIGKILL to the test's own process group.
// SIGKILL cannot be caught, so the JVM gets no chance to finish or say goodbye.
void killJvmOf(const ResidentCompiler& resident) {
    if (const qint64 jvm = residentJvmOf(resident))
        ::kill(static_cast<pid_t>(jvm), SIGKILL);
}

class ResidentCompileFallback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        source = work.filePath("src/Hello.java");
        // The folder has to exist before write(), because QFile creates no missing folders.
        ASSERT_TRUE(QDir().mkpath(work.filePath("src")));
        write(source, kBroken);
    }
    static void write(const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    /// The process's own result for state, with the class files it left removed again.
    CompileResult processResult(const ToolchainState& state) {
        auto result = runCompileBatch(state, nullptr);
        EXPECT_TRUE(result);
        // Guards the baseline: if javac did not run here, an equal result later would prove
        // nothing.
        EXPECT_NE(result.value_or(CompileResult{}).errors, "empty\r\n") << "javac did not run";
        // Otherwise class files of this run could be taken for output of the run compared with it.
        removeClassFiles(work.filePath("src"));
        return result.value_or(CompileResult{});
    }
    /// A fake Java system: java is script, javac the real one.
    QString standInJdk(const QByteArray& script) {
        // The space in the name also makes the compile cope with a path that needs quoting.
        const QString jdk = work.filePath("standin jdk");
        EXPECT_TRUE(QDir().mkpath(jdk + "/bin"));
        write(jdk + "/bin/java", script);
        QFile::setPermissions(jdk + "/bin/java", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This makes a symbolic link and fails if the name is taken, so a second call needs the
        // old folder removed first.
        QFile::link(kJdk17Folder + "/bin/javac", jdk + "/bin/javac");
        return jdk;
    }

    QTemporaryDir work;
    QString source;
};

TEST_F(ResidentCompileFallback, aHelperNotUpYetLeavesTheCompileToTheProcess) {
    const ToolchainState state = compileState(source, work.path(), true);
    const CompileResult expected = processResult(state);
    struct Case {
        const char* name;
        bool start;
    } cases[] = {{"never started", false}, {"still starting", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResidentCompiler resident;
        if (c.start)
            resident.start(kJdk17Folder, work.path());
        // start() returns before the helper is up; this makes sure that the second case really
        // meets a helper still starting.
        ASSERT_FALSE(resident.isReady());
        QSignalSpy answers(&resident, &ResidentCompiler::compiled);
        const auto result = runCompileBatch(state, &resident);
        ASSERT_TRUE(result);
        EXPECT_TRUE(sameBytes(result->errors, expected.errors));
        EXPECT_EQ(*result, expected);
        EXPECT_EQ(answers.size(), 0) << "a compile was handed to a helper that was not up";
    }
}

TEST_F(ResidentCompileFallback, aHelperKilledDuringTheCompileLeavesItToTheProcessAndComesBack) {
    const ToolchainState state = compileState(source, work.path(), true);
    const CompileResult expected = processResult(state);
    ResidentCompiler resident;
    ASSERT_TRUE(residentUp(resident, work.path()));
    QSignalSpy answers(&resident, &ResidentCompiler::compiled);
    // Made after residentUp(), so the first start's ready signal is not counted as the comeback.
    QSignalSpy upAgain(&resident, &ResidentCompiler::ready);
    // The batch is run step by step here instead of through runCompileBatch(), since the test must
    // hook into the interpreter. The work files have to be written before load() reads the batch.
    const auto plan = planCompile(state);
    writeCompileWorkFiles(plan.value(), state.flavour);
    BatchInterpreter interpreter;
    interpreter.setResidentCompiler(&resident);
    // The kill lands before the event loop has even written the request to the helper.
    QObject::connect(&interpreter, &BatchInterpreter::programStarted, [&] {
        // Kills only a ready helper and only before the first answer. Once the compile has come
        // back unserved, later program starts leave the restarted helper alone.
        if (answers.isEmpty() && resident.isReady())
            killJvmOf(resident);
    });
    ASSERT_TRUE(interpreter.load(QString::fromStdString(plan->batchPath)));
    QSignalSpy finished(&interpreter, &BatchInterpreter::finished);
    interpreter.run(work.path());
    ASSERT_TRUE(finished.wait(120000));
    QFile errors(work.filePath("comperrs.txt"));
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sameBytes(errors.readAll().toStdString(), expected.errors));
    EXPECT_EQ(classFilesIn(work.filePath("src")), expected.classes);
    EXPECT_EQ(interpreter.lastExitCode(), expected.exitCode);
    // One answer, marked as not served: the request was handed over once and not tried again on
    // the restarted helper.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers.at(0).at(1).toBool()) << "the killed helper's compile counted as served";
    // The count is looked at first because wait() sees only signals still to come, and the helper
    // may have come back during the compile.
    EXPECT_TRUE(upAgain.size() > 0 || upAgain.wait(60000)) << "the helper did not start again";
}

TEST_F(ResidentCompileFallback, aJavaSystemTheHelperCannotRunOnCompilesByTheProcess) {
    struct Case {
        const char* name;
        QByteArray java;
    } cases[] = {
        {"without the compiler module",
         "#!/bin/sh\nexec " + kJdk17Folder.toUtf8() + "/bin/java --limit-modules java.base \"$@\"\n"},
        {"a java that dies at its start", "#!/bin/sh\nexit 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString jdk = standInJdk(c.java);
        const ToolchainState state = compileState(source, work.path(), false, jdk);
        // The baseline works for both cases because only java is replaced; javac is linked to the
        // real one.
        const CompileResult expected = processResult(state);
        ResidentCompiler resident;
        QSignalSpy ready(&resident, &ResidentCompiler::ready);
        resident.start(jdk, work.path());
        // Given up for this Java system: no helper runs any more.
        for (int waited = 0; resident.processId() != 0 && waited < 60000; waited += 50)
            QTest::qWait(50);
        // A process id of 0 shows that no helper is running, so the compile below cannot meet one
        // in the middle of a new attempt.
        ASSERT_EQ(resident.processId(), 0);
        EXPECT_EQ(ready.size(), 0);
        QSignalSpy answers(&resident, &ResidentCompiler::compiled);
        const auto result = runCompileBatch(state, &resident);
        ASSERT_TRUE(result);
        EXPECT_TRUE(sameBytes(result->errors, expected.errors));
        EXPECT_EQ(*result, expected);
        EXPECT_EQ(answers.size(), 0);
        // The next case builds its Java system at the same path, where the leftover javac link
        // would be in the way.
        QDir(jdk).removeRecursively();
    }
}

TEST_F(ResidentCompileFallback, aJavacOfAnotherJavaSystemIsLeftToItsProcess) {
    ResidentCompiler resident;
    ASSERT_TRUE(residentUp(resident, work.path()));
    // Another Java system's javac, which the helper's JDK would not imitate: its own words.
    const QString other = work.filePath("other jdk");
    ASSERT_TRUE(QDir().mkpath(other + "/bin"));
    write(other + "/bin/javac", "#!/bin/sh\necho 'the other javac ran' >&2\nexit 3\n");
    QFile::setPermissions(other + "/bin/javac",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The helper is up and working, so the refusal comes from the javac asked for; the next line
    // shows it accepts its own JDK's javac for the same folder.
    EXPECT_FALSE(resident.canCompile(other + "/bin/javac", work.path()));
    EXPECT_TRUE(resident.canCompile(kJdk17Folder + "/bin/javac", work.path()));

    QSignalSpy answers(&resident, &ResidentCompiler::compiled);
    const auto result = runCompileBatch(compileState(source, work.path(), false, other), &resident);
    ASSERT_TRUE(result);
    EXPECT_EQ(answers.size(), 0) << "the helper's JDK compiled for another javac";
    // This text and the exit code 3 come from the script alone, so together they show which javac
    // ran.
    EXPECT_EQ(result->errors, "the other javac ran\n");
    EXPECT_EQ(result->exitCode, 3);
}

TEST_F(ResidentCompileFallback, aProcessorOnTheClassPathIsLeftToTheProcess) {
    // The process runs processors it finds; this one's class is missing, which javac reports.
    ASSERT_TRUE(QDir().mkpath(work.filePath("src/META-INF/services")));
    write(work.filePath("src/META-INF/services/javax.annotation.processing.Processor"),
          "student.Missing\n");
    // Replaces the broken source with one that compiles, leaving the missing processor as the
    // thing to complain about.
    write(source, "public class Hello {}\n");
    const ToolchainState state = compileState(source, work.path(), false);
    const CompileResult expected = processResult(state);
    // Without this the test could pass although javac never looked for the processor.
    ASSERT_NE(expected.errors.find("student.Missing"), std::string::npos) << expected.errors;
    ResidentCompiler resident;
    ASSERT_TRUE(residentUp(resident, work.path()));
    QSignalSpy answers(&resident, &ResidentCompiler::compiled);
    const auto result = runCompileBatch(state, &resident);
    ASSERT_TRUE(result);
    EXPECT_TRUE(sameBytes(result->errors, expected.errors));
    EXPECT_EQ(*result, expected);
    // Unlike a helper that is not up, this one is given the compile and answers that it did not
    // serve it.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers.at(0).at(1).toBool());
}

}  // namespace
}  // namespace tovin

namespace tovin {
namespace {

TEST_F(ResidentCompileFallback, aCompileOrCheckPastItsTimeLimitIsCutOff) {
    const ToolchainState state = compileState(source, work.path(), true);
    const CompileResult expected = processResult(state);
    ResidentCompiler resident;
    ASSERT_TRUE(residentUp(resident, work.path()));
    // No compile takes a millisecond: each one runs into the limit.
    resident.setTimeLimits(1, 1);
    QSignalSpy answers(&resident, &ResidentCompiler::compiled);
    const auto result = runCompileBatch(state, &resident);
    ASSERT_TRUE(result);
    EXPECT_TRUE(sameBytes(result->errors, expected.errors));
    EXPECT_EQ(*result, expected);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers.at(0).at(1).toBool());

    // The check needs a running helper again after the compile that was cut off; the short limits
    // set above have not been changed back.
    ASSERT_TRUE(residentUp(resident, work.path()));
    QSignalSpy checks(&resident, &SourceChecker::checked);
    // kBroken has an error to find, yet the check must come back as not run rather than as
    // finished with or without problems.
    const quint64 id = resident.check({source.toStdString(), kBroken.toStdString(), {}, true});
    // wait() notices only signals emitted after it begins, so this relies on the answer coming
    // later, through the event loop.
    ASSERT_TRUE(checks.wait(60000));
    EXPECT_EQ(checks.at(0).at(0).toULongLong(), id);
    EXPECT_FALSE(checks.at(0).at(1).value<CheckResult>().ran);
}

}  // namespace
}  // namespace tovin
