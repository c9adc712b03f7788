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

}  // namespace tovin
