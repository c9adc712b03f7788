#pragma once
// Where the Open and Save dialogs start.

#include <string>
#include <string_view>

#include "paths.h"

namespace tovin {

/// The folder the Open and Save dialogs start in: the settings' user folder when one is set.
/// Without one, the POSIX flavour starts in the folder last used in this session, or in the
/// home folder before any use, never in the install folder; the Windows flavour leaves it to
/// the dialog (empty).
std::string dialogStartFolder(std::string_view userDir, std::string_view lastUsedFolder,
                              std::string_view homeFolder, PathFlavour flavour);

/// The folder Configure Java's dialog starts in. POSIX: the "bin" folder of the Java system in
/// use, or else the folder where Debian and most Linux systems install every JDK, so the
/// student starts one or two clicks from the launcher rather than in Tovin's own folder. The
/// Windows flavour leaves it to the dialog (empty).
std::string javaLauncherStartFolder(std::string_view javaSystemDir, PathFlavour flavour);

/// The name Configure Java's dialog starts with, inside javaLauncherStartFolder: the launcher
/// of a Java system Tovin found by itself, so that Open confirms it at once; empty otherwise.
std::string javaLauncherStartName(bool javaSystemFound, PathFlavour flavour);

}  // namespace tovin
