#pragma once
// Choosing the Java system: from the launcher the user picked to the folder that Compile and
// Run put in front of "bin" and "lib".

#include <string>
#include <string_view>

#include "paths.h"

namespace tovin {

/// True for the launcher's file name: "java.exe" in any letter case on Windows; exactly "java"
/// or "java.exe" on POSIX.
bool isJavaLauncherName(std::string_view fileName, PathFlavour flavour);

/// The Java system folder for a launcher path: its folder without any "\bin" folder
/// ("/bin" on POSIX, letter case significant), plus one separator. Only whole folder names
/// are removed, so a folder such as "binaries" stays intact.
std::string javaSystemDirFromLauncher(std::string_view launcherPath, PathFlavour flavour);

/// The outcome of a chosen launcher file.
struct JavaConfiguration {
    bool accepted = false;
    std::string javaSystemDir;  // the new folder when accepted
    std::string message;        // the report on success, the refusal otherwise
};

/// Configure Java after the file dialog: accept or refuse the chosen path; the report names
/// the launcher's own folder, not the new Java system folder. A path that a batch line cannot
/// hold (a double quote or a line break) is refused with the batch path refusal.
JavaConfiguration configureJavaFromLauncher(std::string_view launcherPath, PathFlavour flavour);

/// "Current Java System"'s message for the folder in use; empty means not configured.
std::string currentJavaSystemText(std::string_view javaSystemDir);

}  // namespace tovin
