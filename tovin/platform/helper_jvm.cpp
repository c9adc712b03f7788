#include "helper_jvm.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <memory>

#include "process_tree.h"
#include "resident_compile.h"
#include "supervised_process.h"

namespace tovin {
namespace {

// Chosen for memory: the serial collector with a small capped heap that is given back after
// each request, the first compiler tier only, on one compiler thread, and a small code cache. A
// compile too large for the heap ends the helper, and the process gives the answer. No
// performance-data file: in its PID namespace the helper has the same small process id as the
// student's programs in theirs, and a JVM that finds that id's file held warns. What the C library
// keeps of freed memory goes back to the system every two seconds; a JDK that does not know an
// option ignores it.
const QStringList kMemoryOptions = {
    "-XX:-UsePerfData",
    "-XX:+IgnoreUnrecognizedVMOptions",
    "-XX:TrimNativeHeapInterval=2000",
    "-XX:+UseSerialGC",
    "-Xms8m",
    "-Xmx160m",
    "-XX:MinHeapFreeRatio=10",
    "-XX:MaxHeapFreeRatio=20",
    "-XX:TieredStopAtLevel=1",
    "-XX:CICompilerCount=1",
    "-XX:ReservedCodeCacheSize=32m",
    "-XX:MaxMetaspaceSize=128m",
    "-Xss2m",
    "-XX:+ExitOnOutOfMemoryError",
    // The JVM's own warnings (an archive it cannot use, say) go to the error output: the
    // standard output carries the helper's lines only.
    "-Xlog:disable",
    "-Xlog:all=warning:stderr",
};

// A first compile, a check and a debugger's start, as a session of a student's: the classes
// they load are the archive's.
constexpr char kTrainingSource[] =
    "import java.util.*;\n"
    "public class Warmup {\n"
    "    public static void main(String[] args) {\n"
    "        List<String> words = new ArrayList<>(Arrays.asList(args));\n"
    "        for (String word : words)\n"
    "            System.out.println(word.length() + \" \" + word);\n"
    "    }\n"
    "}\n";
constexpr int kTrainingLimitMillis = 120000;
// Counted up whenever the training changes what it loads, so that archives made by an older
// one are made again.
constexpr char kTrainingEdition[] = "training 2\n";

QSet<QString>& archivesBeingMade() {
    static QSet<QString> made;
    return made;
}

QString hexOf(const QByteArray& bytes, int length) {
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(length));
}

QByteArray stampOf(const QString& path) {
    const QFileInfo file(path);
    return file.canonicalFilePath().toUtf8() + '\n' + QByteArray::number(file.size()) + '\n' +
           QByteArray::number(file.lastModified().toMSecsSinceEpoch()) + '\n';
}

// The user's own cache folder for Tovin, made private; empty when it is anyone else's or open
// to others (another user could then put an archive there for our JVMs to map).
QString privateCacheFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty() || !QDir().mkpath(base))
        return {};
    const QString folder = base + "/tovin";
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::getuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    return folder;
}

void removeOtherArchivesOfTheSameJava(const QString& archive) {
    const QFileInfo made(archive);
    const QString prefix = made.fileName().section('-', 0, 1) + '-';
    for (const QString& name : made.dir().entryList({prefix + "*.jsa"}, QDir::Files))
        if (name != made.fileName())
            QFile::remove(made.dir().filePath(name));
}

QByteArray trainingInput(const QString& folder) {
    const std::string source = (folder + "/Warmup.java").toStdString();
    CheckRequest check;
    check.path = source;
    check.text = std::string(kTrainingSource) + "class Broken { int x = \"text\"; }\n";
    std::string lines = compileRequestLine(1, {"-Xlint:all", "-d", folder.toStdString(), source});
    lines += checkRequestLine(2, check);
    lines += "debug\n";
    return QByteArray::fromStdString(lines);
}

// Runs java with the helpers' options and arguments in folder under the supervisor, in the
// background, with input as its standard input; done(true) once it ended well.
void runTrainingStep(const QString& java, const QStringList& arguments, const QString& folder,
                     const QByteArray& input, std::function<void(bool)> done) {
    auto* process = new QProcess;
    process->setWorkingDirectory(folder);
    superviseProgram(*process, java, helperJvmOptions() + arguments);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto reported = std::make_shared<bool>(false);
    const auto report = [process, done, reported](bool well) {
        if (*reported)
            return;
        *reported = true;
        process->deleteLater();
        done(well);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [report](int exitCode, QProcess::ExitStatus status) {
                         report(status == QProcess::NormalExit && exitCode == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [report](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             report(false);
                     });
    QTimer::singleShot(kTrainingLimitMillis, process, [process] {
        if (process->state() != QProcess::NotRunning)
            endProgramTree(*process);
    });
    process->start();
    process->write(input);
    process->closeWriteChannel();
}

}  // namespace

QStringList helperJvmOptions(const QString& archive) {
    QStringList options = kMemoryOptions;
    if (!archive.isEmpty() && QFileInfo::exists(archive))
        options << "-XX:SharedArchiveFile=" + archive << "-Xshare:auto";
    return options;
}

QString helpersJar() {
    const QString beside = QCoreApplication::applicationDirPath() + "/tovinhelpers.jar";
    if (QFileInfo::exists(beside))
        return beside;
#ifdef TOVIN_HELPERS_JAR
    if (QFileInfo::exists(QStringLiteral(TOVIN_HELPERS_JAR)))
        return QStringLiteral(TOVIN_HELPERS_JAR);
#endif
    return {};
}

QString helperClassArchive(const QString& jdkFolder, const QString& jar) {
    const QString java = QFileInfo(jdkFolder + "/bin/java").canonicalFilePath();
    const QString library = jdkFolder + "/lib/server/libjvm.so";
    if (java.isEmpty() || jar.isEmpty() || !QFileInfo::exists(jar) || !QFileInfo::exists(library))
        return {};
    const QString folder = privateCacheFolder();
    if (folder.isEmpty())
        return {};
    // An archive belongs to one JVM library, one jar and one training: a new JDK update, a new
    // Tovin or a training that loads other classes makes a new one, by name, instead of
    // running beside a stale one.
    return folder + "/helpers-" + hexOf(java.toUtf8(), 12) + "-" +
           hexOf(stampOf(library) + stampOf(jar) + kTrainingEdition, 16) + ".jsa";
}

void makeHelperClassArchive(const QString& jdkFolder, const QString& jar, const QString& archive) {
    if (archive.isEmpty() || QFileInfo::exists(archive) || archivesBeingMade().contains(archive))
        return;
    auto work = std::make_shared<QTemporaryDir>(QDir::tempPath() + "/tovin-archive-XXXXXX");
    if (!work->isValid())
        return;
    archivesBeingMade().insert(archive);
    const QString java = jdkFolder + "/bin/java";
    const QString classList = work->filePath("classes.txt");
    // Written under a name of this process's, then renamed: a JVM never maps a half-written
    // archive, and two Tovins making one at once each keep a whole one.
    const QString part = archive + ".part-" + QString::number(QCoreApplication::applicationPid());
    // The compile of the training needs its source on disk: without it javac stops before
    // attribution, and the archive would miss the classes of every later phase.
    QFile warmup(work->filePath("Warmup.java"));
    if (!warmup.open(QIODevice::WriteOnly) || warmup.write(kTrainingSource) < 0 ||
        !warmup.flush()) {
        archivesBeingMade().remove(archive);
        return;
    }
    warmup.close();
    const auto finish = [work, archive, part](bool made) {
        if (made && QFileInfo(part).size() > 0 && QFile::rename(part, archive))
            removeOtherArchivesOfTheSameJava(archive);
        QFile::remove(part);
        archivesBeingMade().remove(archive);
    };
    // First the classes a session loads are listed, then an archive of just those is written:
    // it takes the place of the JDK's own, so nothing of it is mapped that the helpers never
    // use (a JDK 11 can make it too).
    runTrainingStep(java,
                    QStringList{"-Xshare:off", "-XX:DumpLoadedClassList=" + classList, "-cp", jar,
                                "tovin.compiler.Main"},
                    work->path(), trainingInput(work->path()),
                    [java, jar, classList, part, work, finish](bool listed) {
                        if (!listed)
                            return finish(false);
                        runTrainingStep(
                            java,
                            QStringList{"-Xshare:dump", "-XX:SharedClassListFile=" + classList,
                                        "-XX:SharedArchiveFile=" + part, "-cp", jar},
                            work->path(), {}, finish);
                    });
}

bool jvmMapsFile(qint64 supervisor, const QString& file) {
    const QByteArray wanted = " " + QFile::encodeName(QFileInfo(file).absoluteFilePath());
    for (const qint64 pid : processTreeOf(supervisor)) {
        QFile maps(QString("/proc/%1/maps").arg(pid));
        if (maps.open(QIODevice::ReadOnly))
            for (const QByteArray& line : maps.readAll().split('\n'))
                if (line.endsWith(wanted))
                    return true;
    }
    return false;
}

qint64 residentBytesOfTree(qint64 root) {
    static const qint64 pageBytes = ::sysconf(_SC_PAGESIZE);
    qint64 bytes = 0;
    for (const qint64 pid : processTreeOf(root)) {
        // statm's second field: the pages resident, file-backed ones included, as RSS counts.
        QFile statm(QString("/proc/%1/statm").arg(pid));
        if (statm.open(QIODevice::ReadOnly))
            bytes += statm.readAll().split(' ').value(1).toLongLong() * pageBytes;
    }
    return bytes;
}

bool dropHelperClassArchive(const QString& archive) {
    return !archive.isEmpty() && QFile::remove(archive);
}

}  // namespace tovin
