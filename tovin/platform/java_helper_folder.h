#pragma once
// Where one of our Java helpers (the applet viewer, the debug helper) is: installed beside the
// tovin executable, or, in a build that is not installed, in the build's own folder.

#include <QProcessEnvironment>
#include <QString>

namespace tovin {

/// The folder name beside the executable when it holds the class file marker (a path inside
/// the folder), else buildFolder when that holds it; empty when neither does.
QString javaHelperFolder(const QString& name, const QString& marker, const QString& buildFolder);

/// Tovin's environment for one of our Java helpers: without JDK_JAVAC_OPTIONS (the resident
/// compiler gets those options with each request, and javac would add them a second time) and
/// without the options meant for the student's JVMs (JDK_JAVA_OPTIONS, JAVA_TOOL_OPTIONS,
/// _JAVA_OPTIONS), which would change the helper and make its JVM print that it took them.
QProcessEnvironment javaHelperEnvironment();

}  // namespace tovin
