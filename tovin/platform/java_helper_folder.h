#pragma once
// Where one of our Java helpers (the applet viewer, the debug helper) is: installed beside the
// tovin executable, or, in a build that is not installed, in the build's own folder.

#include <QProcessEnvironment>
#include <QString>

namespace tovin {

/// The folder name beside the executable when it holds the class file marker (a path inside
/// the folder), else buildFolder when that holds it; empty when neither does.
QString javaHelperFolder(const QString& name, const QString& marker, const QString& buildFolder);

/// Tovin's environment for a helper's JVM: without the options meant for the student's JVMs
/// and compiles (JDK_JAVAC_OPTIONS, JDK_JAVA_OPTIONS, JAVA_TOOL_OPTIONS, _JAVA_OPTIONS), nor
/// alsoWithout.
QProcessEnvironment javaHelperEnvironment(const QStringList& alsoWithout = {});

/// The path with links resolved, so that two spellings of one folder compare equal; cleaned
/// only when it does not exist.
QString canonicalHelperPath(const QString& path);

}  // namespace tovin
