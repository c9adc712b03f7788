#pragma once
// The settings every command that runs Java shares: where Tovin started, the Java system, the
// lines of "tovin.ini" and the -Xlint switch. Filled in at start; Configure Java and the
// Xlint items change them.

#include <string>

#include "user_folder.h"

struct ToolchainSettings {
    /// The folder that was current at start; templates, help files, strell and the settings
    /// file live there. Fixed for the whole run.
    std::string startDir;
    /// Folder of the configured Java system, ending with a separator; empty = unconfigured.
    std::string javaSystemDir;
    /// javaSystemDir was found on the machine at start, not configured; Configure Java clears it.
    bool javaSystemFound = false;
    /// Work files go beside the source instead of into startDir (settings line 2).
    bool networked = false;
    /// Initial folder of the Open and Save dialogs (settings line 3).
    std::string userDir;
    /// Where "tovin.ini" is read and written and standalone work files go: startDir, or the
    /// user's own Tovin folder when startDir is not writable. Set once at start.
    tovin::WritePlaces filePlaces;
    /// Pass -Xlint to the compiler; lives for one run.
    bool xlintOn = false;
};

/// The settings at start in startDir: "tovin.ini" read from where it lives, an installed JDK
/// when it names no Java system (nothing is written for it), the user's own folder made when
/// work files go there.
ToolchainSettings toolchainSettingsAtStart(const std::string& startDir);
