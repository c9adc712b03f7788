/*
 * Picks one start folder from the candidates passed in, going by emptiness alone and never
 * checking the disk for them.
 */
#include "dialog_folders.h"

namespace tovin {

std::string dialogStartFolder(std::string_view userDir, std::string_view lastUsedFolder,
                              std::string_view homeFolder, PathFlavour flavour) {
    if (!userDir.empty() || flavour == PathFlavour::Windows)
        return std::string(userDir);
    return std::string(lastUsedFolder.empty() ? homeFolder : lastUsedFolder);
}

}  // namespace tovin
