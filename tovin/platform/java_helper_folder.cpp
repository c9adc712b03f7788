/*
 * Returns the first of two candidate folders in which marker exists, trying the one beside the
 * executable before buildFolder.
 */
#include "java_helper_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tovin {

QString javaHelperFolder(const QString& name, const QString& marker, const QString& buildFolder) {
    // An empty buildFolder must be skipped, as the test would otherwise look for "/" + marker at
    // the file system's root.
    for (const QString& folder : {QCoreApplication::applicationDirPath() + "/" + name, buildFolder})
        if (!folder.isEmpty() && QFileInfo::exists(folder + "/" + marker))
            return folder;
    return {};
}

}  // namespace tovin
