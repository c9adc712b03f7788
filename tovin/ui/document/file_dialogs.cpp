/*
 * Runs the Open and Save dialogs; each accepted choice recomputes one start folder for both, so a
 * file opened also affects where the next save begins.
 */
#include "file_dialogs.h"

#include <QDir>

#include "dialog_folders.h"
#include "paths.h"
#include "toolchain_settings.h"

using namespace tovin;

void DocumentFileDialogs::rememberFolder(const std::string& chosenPath) {
    constexpr PathFlavour flavour = nativeFlavour();
    // An empty path keeps the last folder, yet the start is still worked out again from the
    // current userDir.
    if (!chosenPath.empty())
        lastFolder_ = folderPart(chosenPath, flavour);
    const std::string start =
        dialogStartFolder(settings_.userDir, lastFolder_, QDir::homePath().toStdString(), flavour);
    open_.initialFolder = start;
    save_.initialFolder = start;
}

std::optional<std::string> DocumentFileDialogs::runOpen() {
    if (!dialogs_.executeOpen(open_))
        return std::nullopt;
    rememberFolder(open_.fileName);
    return open_.fileName;
}

std::optional<std::string> DocumentFileDialogs::runSave(const std::string& presetName) {
    // Without a preset, save_ keeps whatever name it already holds.
    if (!presetName.empty())
        save_.fileName = presetName;
    if (!dialogs_.executeSave(save_))
        return std::nullopt;
    rememberFolder(save_.fileName);
    return save_.fileName;
}
