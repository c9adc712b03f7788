#pragma once
// Where one of our Java helpers (the applet viewer, the debug helper) is: installed beside the
// tovin executable, or, in a build that is not installed, in the build's own folder.

#include <QString>

namespace tovin {

/// The folder name beside the executable when it holds the class file marker (a path inside
/// the folder), else buildFolder when that holds it; empty when neither does.
QString javaHelperFolder(const QString& name, const QString& marker, const QString& buildFolder);

}  // namespace tovin
