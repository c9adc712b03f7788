#pragma once
// The start of a screenshot tool that compiles: Tovin's start folder, configured for the JDK
// the tool was given, with the one program the picture shows.

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "text_files.h"

/// Makes folder current, writes its "tovin.ini" for the JDK at jdkFolder (as typed on the
/// command line) and the program file name with text; the program's full path.
inline std::string prepareJdkStartFolder(const QTemporaryDir& folder, const char* jdkFolder,
                                         const std::string& name, const char* text) {
    QDir::setCurrent(folder.path());
    const std::string jdk = QDir(QString::fromLocal8Bit(jdkFolder)).absolutePath().toStdString();
    tovin::writeFileBytes(folder.filePath("tovin.ini").toStdString(),
                          jdk + "/\r\nstandalone\r\n\r\n");
    const std::string source = folder.filePath(QString::fromStdString(name)).toStdString();
    tovin::writeFileBytes(source, text);
    return source;
}
