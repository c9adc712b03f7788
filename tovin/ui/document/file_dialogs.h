#pragma once
// The Open and Save dialogs of the document: where they start (the folder of the file last
// chosen in either this session, else the folder "tovin.ini" names, else the home folder) and
// what they give back.

#include <optional>
#include <string>

#include "dialogs.h"

struct ToolchainSettings;

class DocumentFileDialogs {
public:
    /// The window keeps both dialogs' states; settings gives the folder "tovin.ini" names.
    DocumentFileDialogs(tovin::Dialogs& dialogs, tovin::FileDialogState& open,
                        tovin::FileDialogState& save, const ToolchainSettings& settings)
        : dialogs_(dialogs), open_(open), save_(save), settings_(settings) {}

    /// Notes the folder of a path chosen in the Open or Save dialog, where both dialogs start
    /// next (empty: just work the start folder out again).
    void rememberFolder(const std::string& chosenPath);
    /// Runs the Open dialog; the chosen path, or none.
    std::optional<std::string> runOpen();
    /// Runs the Save dialog preset with a name (when not empty); the chosen path, or none.
    std::optional<std::string> runSave(const std::string& presetName);

private:
    tovin::Dialogs& dialogs_;
    tovin::FileDialogState& open_;
    tovin::FileDialogState& save_;
    const ToolchainSettings& settings_;
    /// Folder of the file last chosen in the Open or Save dialog in this session; empty before.
    std::string lastFolder_;
};
