// The helpers' class-data archive with the real JDK 17: made once in the user's cache folder,
// then mapped by the resident compiler's JVM and by a debug helper started on its own; a broken
// one never stops a helper, and a cache folder others could write to is not used.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "compile_batches.h"
#include "debug_helper.h"
#include "helper_jvm.h"
#include "resident_compile.h"
#include "resident_compiler.h"

namespace tovin {
namespace {

using namespace tovin::testing;

// Starts real helper JVMs against a private cache folder and checks when the class-data archive
// there is made, mapped, replaced or refused. The fixture points XDG_CACHE_HOME at a temporary
// folder before any helper starts, so the path from archive() lies inside it, and TearDown puts
// the variable back. Tests bring up a ResidentCompiler, compile Hello.java through it and ask
// jvmMapsFile whether a process has the archive mapped. The archive may appear only some time
// after a helper is up, so such checks poll through eventually, which gives up after about two
// minutes.
bool eventually(const std::function<bool()>& condition) {
    for (int waited = 0; waited < 120000; waited += 50) {
        if (condition())
            return true;
        // Waits by running the event loop, so the signals of running QProcesses are still handled;
        // a plain sleep would hold them up.
        QTest::qWait(50);
    }
    return condition();
}

// Each test gets new temporary folders, so no archive exists when it begins.
class HelperClassArchive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cache.isValid() && work.isValid());
        ASSERT_FALSE(helpersJar().isEmpty()) << "the build has no helpers' jar";
        before = qgetenv("XDG_CACHE_HOME");
        // An unset variable and an empty one both read as empty bytes, so this flag is needed to
        // restore the right one of the two.
        hadBefore = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        source = work.filePath("Hello.java");
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "public class Hello {\n    public static void main(String[] a) {\n"
            "        System.out.println(\"hi\");\n    }\n}\n");
    }
    void TearDown() override {
        if (hadBefore)
            qputenv("XDG_CACHE_HOME", before);
        else
            qunsetenv("XDG_CACHE_HOME");
    }
    // Worked out anew at each call; an empty result means the cache folder is not used.
    QString archive() const { return helperClassArchive(kJdk17Folder, helpersJar()); }
    /// A compile through the resident compiler gives the class file.
    void expectCompiles(ResidentCompiler& resident) {
        const auto result = runCompileBatch(compileState(source, work.path(), false), &resident);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->exitCode, 0) << result->errors;
        EXPECT_TRUE(QFile::exists(work.filePath("Hello.class")));
    }

    /// The compiler's classes a compile loaded from the Java system's modules instead of the
    /// archive, read from the JVM's own class-loading log.
    QStringList compilerClassesNotFromTheArchive(const QString& made) {
        // Runs the compiler's JVM directly, not through ResidentCompiler, so that the logging
        // option can be added to the helper's usual ones. A failure comes back as a one-line list,
        // so the caller's check for an empty list fails and prints the reason.
        const QString log = work.filePath("classes.log");
        QProcess java;
        java.setWorkingDirectory(work.path());
        java.start(kJdk17Folder + "/bin/java",
                   helperJvmOptions(made) + QStringList{"-Xlog:class+load=info:file=" + log,
                                                        "-cp", helpersJar(), "tovin.compiler.Main"});
        if (!java.waitForStarted())
            return {"java did not start"};
        java.write(QByteArray::fromStdString(
            compileRequestLine(1, {"-d", work.path().toStdString(), source.toStdString()})));
        QByteArray answers;
        while (!answers.contains("compiled\t1") && java.waitForReadyRead(60000))
            answers += java.readAllStandardOutput();
        // The JVM is given its end of input and time to exit before the log is read, so the log is
        // complete.
        java.closeWriteChannel();
        java.waitForFinished(30000);
        if (!answers.contains("compiled\t1\t0"))
            return {"no clean compile: " + QString::fromUtf8(answers)};
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return {"no class-loading log"};
        QStringList loose;
        // Classes taken from the archive are logged with another source, so these lines are the
        // ones it lacks.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.contains("source: jrt:/jdk.compiler"))
                loose << QString::fromUtf8(line);
        return loose;
    }

    QTemporaryDir cache;
    QTemporaryDir work;
    QString source;
    QByteArray before;
    bool hadBefore = false;
};

TEST_F(HelperClassArchive, isMadeOnceAndMappedByTheResidentCompilerAndTheDebugHelper) {
    const QString made = archive();
    ASSERT_TRUE(made.startsWith(cache.path() + "/tovin/")) << made.toStdString();
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(cache.path() + "/tovin").constData(), &folder), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the cache folder is not the user's alone";
    {
        // The scope ends this compiler before the next one starts. It came up before there was an
        // archive, so it cannot have it mapped.
        ResidentCompiler first;
        ASSERT_TRUE(residentUp(first, work.path()));
        EXPECT_FALSE(jvmMapsFile(first.processId(), made));
        ASSERT_TRUE(eventually([&] { return QFile::exists(made); })) << "no archive was made";
        // Once the archive stands under its final name, no partly written file may be left beside
        // it.
        EXPECT_TRUE(QDir(cache.path() + "/tovin").entryList({"*.part-*"}, QDir::Files).isEmpty());
    }
    ResidentCompiler resident;
    ASSERT_TRUE(residentUp(resident, work.path()));
    EXPECT_TRUE(jvmMapsFile(resident.processId(), made)) << "the next helper runs without it";
    expectCompiles(resident);
    const QStringList loose = compilerClassesNotFromTheArchive(made);
    EXPECT_TRUE(loose.isEmpty()) << "the archive misses classes every compile loads:\n"
                                 << loose.mid(0, 5).join('\n').toStdString();
    DebugHelper helper;
    ASSERT_TRUE(helper.start(kJdk17Folder)) << helper.startError().toStdString();
    // Polled, because start can return before the JVM has come far enough to map the file.
    EXPECT_TRUE(eventually([&] { return jvmMapsFile(helper.processId(), made); }))
        << "the debug helper runs without it";
}

TEST_F(HelperClassArchive, aBrokenArchiveNeverStopsTheHelperAndIsMadeAgain) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"not an archive", QByteArray(70000, 'x')},
        {"an archive's header cut short", QByteArray::fromHex("a8ab0bf0") + QByteArray(200, 0)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QString broken = archive();
        ASSERT_FALSE(broken.isEmpty());
        // From the second round on, the path holds the whole archive made in the round before.
        QFile::remove(broken);
        QFile file(broken);
        // Opening works only if archive() has made the folder as well as named the path.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(each.bytes);
        file.close();
        ResidentCompiler resident;
        ASSERT_TRUE(residentUp(resident, work.path())) << "the helper did not come up";
        expectCompiles(resident);
        // The largest broken file has 70000 bytes, so a size above 1000000 shows a replacement. A
        // new QFileInfo for each try avoids a remembered size.
        EXPECT_TRUE(eventually([&] { return QFileInfo(broken).size() > 1000000; }))
            << "no whole archive in the broken one's place";
    }
}

TEST_F(HelperClassArchive, aCacheFolderOthersCanWriteToOrALinkIsNotUsed) {
    const QString folder = cache.path() + "/tovin";
    const QString elsewhere = cache.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"writable by all",
         [&] {
             // The mode is set with chmod because the umask limits what mkpath gives.
             return QDir().mkpath(folder) &&
                    ::chmod(QFile::encodeName(folder).constData(), 0777) == 0;
         }},
        {"a link to another folder", [&] { return QFile::link(elsewhere, folder); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The first call removes a link but not a folder, the second a folder. The link has to go
        // first, so that the recursive removal never works on the folder it points to.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(each.make());
        // Refusing the folder costs only the archive: the helper must still come up and compile.
        EXPECT_TRUE(archive().isEmpty());
        ResidentCompiler resident;
        ASSERT_TRUE(residentUp(resident, work.path()));
        expectCompiles(resident);
    }
    // Shows that nothing was written through the link.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

}  // namespace
}  // namespace tovin
