#pragma once
// Running Compile's real docomp.bat through the real BatchInterpreter, with and without the
// resident compiler, and taking what it left: comperrs.txt, the class files, the exit status.
// Shared by the resident compiler's end-to-end tests and the compile benchmark.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "batch_interpreter.h"
#include "resident_compiler.h"
#include "toolchain.h"

namespace tovin::testing {

inline const QString kJdk17Folder = "/usr/lib/jvm/java-17-openjdk-amd64";

/// What a compile left behind.
struct CompileResult {
    std::string errors;                          // comperrs.txt
    std::map<std::string, std::string> classes;  // class file (relative path) -> size and hash
    int exitCode = -1;
    bool operator==(const CompileResult&) const = default;
};

inline std::map<std::string, std::string> classFilesIn(const QString& folder) {
    std::map<std::string, std::string> classes;
    QDirIterator it(folder, {"*.class"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        classes[QDir(folder).relativeFilePath(path).toStdString()] =
            std::to_string(bytes.size()) + " " +
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    }
    return classes;
}

inline void removeClassFiles(const QString& folder) {
    QDirIterator it(folder, {"*.class"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::remove(it.next());
}

/// The compile state of source with the work files in workFolder, as Compile builds it.
inline ToolchainState compileState(const QString& source, const QString& workFolder, bool xlint,
                                   const QString& jdk = kJdk17Folder) {
    ToolchainState state;
    state.javaFileName = source.toStdString();
    state.javaSystemDir = (jdk + "/").toStdString();
    state.startDir = workFolder.toStdString();
    state.xlintOn = xlint;
    state.flavour = PathFlavour::Posix;
    state.hasClassesArchive = false;
    return state;
}

/// Writes Compile's work files for state and runs docomp.bat in the work folder, through
/// resident when given; waits up to two minutes for the batch to end.
inline std::optional<CompileResult> runCompileBatch(const ToolchainState& state,
                                                    ResidentCompiler* resident) {
    const auto plan = planCompile(state);
    if (!plan.ok())
        return std::nullopt;
    writeCompileWorkFiles(plan.value(), state.flavour);
    BatchInterpreter interpreter;
    interpreter.setResidentCompiler(resident);
    if (!interpreter.load(QString::fromStdString(plan->batchPath)))
        return std::nullopt;
    QSignalSpy finished(&interpreter, &BatchInterpreter::finished);
    interpreter.run(QString::fromStdString(plan->workingDir));
    if (interpreter.isRunning() && !finished.wait(120000))
        return std::nullopt;
    CompileResult result;
    QFile errors(
        QString::fromStdString(pathInFolder(plan->workingDir, kCompileErrorsName, state.flavour)));
    if (errors.open(QIODevice::ReadOnly))
        result.errors = errors.readAll().toStdString();
    result.classes =
        classFilesIn(QString::fromStdString(folderPart(state.javaFileName, state.flavour)));
    result.exitCode = interpreter.lastExitCode();
    return result;
}

/// The process id of the JVM below a helper's supervisor (process id supervisor); 0 when none runs.
inline qint64 javaProcessUnder(qint64 supervisor) {
    std::vector<qint64> queue{supervisor};
    while (!queue.empty()) {
        const qint64 pid = queue.back();
        queue.pop_back();
        if (pid == 0)
            continue;
        if (QFileInfo(QString("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith("/java"))
            return pid;
        QFile children(QString("/proc/%1/task/%1/children").arg(pid));
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray& child : children.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    queue.push_back(child.trimmed().toLongLong());
    }
    return 0;
}

/// A JVM's resident size in MB, with its anonymous and file-backed parts (the latter the JVM's
/// library, the modules image and the class archive, shared with every JVM here), against a goal.
inline std::string jvmRssText(qint64 jvm, double goalMb) {
    QFile status(QString("/proc/%1/status").arg(jvm));
    if (jvm == 0 || !status.open(QIODevice::ReadOnly))
        return "not found";
    std::map<std::string, double> mb;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:") || line.startsWith("RssAnon:") || line.startsWith("RssFile:"))
            mb[line.left(line.indexOf(':')).toStdString()] =
                line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    char text[160];
    std::snprintf(text, sizeof text, "%5.1f MB (anonymous %.1f, file-backed %.1f; goal < %.0f MB)",
                  mb["VmRSS"], mb["RssAnon"], mb["RssFile"], goalMb);
    return text;
}

/// The process id of resident's JVM, below its supervisor; 0 when none runs.
inline qint64 residentJvmOf(const ResidentCompiler& resident) {
    return javaProcessUnder(resident.processId());
}

/// Whether two outputs are the same bytes; if not, their sizes and where they first differ, so
/// a failure never prints whole files.
inline ::testing::AssertionResult sameBytes(const std::string& actual,
                                            const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const auto around = [at](const std::string& text) {
        return ::testing::PrintToString(text.substr(at < 20 ? 0 : at - 20, 60));
    };
    return ::testing::AssertionFailure()
           << actual.size() << " bytes against " << expected.size() << ", first difference at "
           << at << ": " << around(actual) << " against " << around(expected);
}

/// Starts resident in folder and waits until it is up; false after a minute.
inline bool residentUp(ResidentCompiler& resident, const QString& folder,
                       const QString& jdk = kJdk17Folder) {
    QSignalSpy ready(&resident, &ResidentCompiler::ready);
    resident.start(jdk, folder);
    return resident.isReady() || ready.wait(60000);
}

}  // namespace tovin::testing
