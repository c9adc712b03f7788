/*
 * Chooses the folder and name a file dialog opens with from the path flavour and what is already
 * known; an empty result leaves the choice to the dialog.
 */
#include "dialog_folders.h"

namespace tovin {

std::string dialogStartFolder(std::string_view userDir, std::string_view lastUsedFolder,
                              std::string_view homeFolder, PathFlavour flavour) {
    if (!userDir.empty() || flavour == PathFlavour::Windows)
        return std::string(userDir);
    return std::string(lastUsedFolder.empty() ? homeFolder : lastUsedFolder);
}

std::string javaLauncherStartFolder(std::string_view javaSystemDir, PathFlavour flavour) {
    if (flavour == PathFlavour::Windows)
        return {};
    if (javaSystemDir.empty())
        return "/usr/lib/jvm";
    // The folder must already end in its separator: "/opt/jdk/" gives "/opt/jdk/bin", while
    // "/opt/jdk" would give "/opt/jdkbin".
    return std::string(javaSystemDir) + "bin";
}

std::string javaLauncherStartName(bool javaSystemFound, PathFlavour flavour) {
    if (!javaSystemFound)
        return {};
    return flavour == PathFlavour::Windows ? "java.exe" : "java";
}

}  // namespace tovin
