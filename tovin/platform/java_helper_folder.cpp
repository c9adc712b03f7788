#include "java_helper_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tovin {

QString javaHelperFolder(const QString& name, const QString& marker, const QString& buildFolder) {
    for (const QString& folder : {QCoreApplication::applicationDirPath() + "/" + name, buildFolder})
        if (!folder.isEmpty() && QFileInfo::exists(folder + "/" + marker))
            return folder;
    return {};
}

QProcessEnvironment javaHelperEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"JDK_JAVAC_OPTIONS", "JDK_JAVA_OPTIONS", "JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

}  // namespace tovin
