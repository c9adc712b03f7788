#pragma once
// How our Java helpers' JVMs start (the resident compiler, and the debug helper it becomes or
// that starts on its own): sized for memory, from one jar of both helpers' classes, and with a
// class-data archive of the classes they load where this user's cache folder holds one for
// that Java system. The archive is made once per Java system and user, in the background: a
// JVM compiles, checks and starts the debugger once, listing the classes it loads, and another
// writes the archive of those.
// A missing, stale or broken archive only costs speed and memory: the JVM runs without it.

#include <QString>
#include <QStringList>

namespace tovin {

/// The options every helper JVM starts with, the archive's among them when archive is not
/// empty and exists; its JVM writes its warnings to its error output, never among the lines
/// of the helper's protocol.
QStringList helperJvmOptions(const QString& archive = {});

/// The jar with both helpers' classes: "tovinhelpers.jar" beside the executable, else the
/// build's own; empty when neither exists.
QString helpersJar();

/// Where the archive for the java of jdkFolder running jar lies in this user's cache folder
/// ("tovin" in XDG_CACHE_HOME or ~/.cache, made private to the user); empty when the folder
/// cannot be made or is not the user's alone, or when jar or the JDK's JVM library is missing.
QString helperClassArchive(const QString& jdkFolder, const QString& jar);

/// Makes archive (from helperClassArchive) in the background with the java of jdkFolder, unless
/// it exists or this process makes it already; archives of that java for other jars or JVM
/// libraries go once it is there.
void makeHelperClassArchive(const QString& jdkFolder, const QString& jar, const QString& archive);

/// Removes an archive its JVM could not start with, so that the next start goes without it;
/// false when there was none to remove.
bool dropHelperClassArchive(const QString& archive);

/// Whether the JVM below the supervisor of process id supervisor has file mapped.
bool jvmMapsFile(qint64 supervisor, const QString& file);

/// The memory resident in the process tree of root (its RSS, summed), in bytes; 0 when none.
qint64 residentBytesOfTree(qint64 root);

}  // namespace tovin
