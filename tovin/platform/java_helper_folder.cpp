/*
 * Locates a Java helper's classes, prepares its JVM's environment and normalises paths, with no
 * state kept between calls.
 */
#include "java_helper_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tovin {

QString javaHelperFolder(const QString& name, const QString& marker, const QString& buildFolder) {
    // An empty buildFolder is skipped, or the marker would be looked up from the filesystem root.
    for (const QString& folder : {QCoreApplication::applicationDirPath() + "/" + name, buildFolder})
        if (!folder.isEmpty() && QFileInfo::exists(folder + "/" + marker))
            return folder;
    return {};
}

QProcessEnvironment javaHelperEnvironment(const QStringList& alsoWithout) {
    // A copy, so the removals leave Tovin's own environment unchanged.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"JDK_JAVAC_OPTIONS", "JDK_JAVA_OPTIONS", "JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& name : alsoWithout)
        environment.remove(name);
    return environment;
}

QString canonicalHelperPath(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // For a missing path cleanPath works on the text alone: "/a/../b" becomes "/b".
    return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
}

}  // namespace tovin
