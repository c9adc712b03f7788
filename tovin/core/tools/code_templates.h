#pragma once
// The fixed texts of the viewer windows: the code snippets, and where help and about live.

#include <string>
#include <string_view>
#include <vector>

#include "paths.h"

namespace tovin {

/// The eleven snippet lines a new code templates window starts with (two of them empty).
std::vector<std::string> codeTemplateLines();

/// The snippet lines joined by '\n', with no break after the last, for a plain-text memo.
std::string codeTemplateText();

/// The help file: startDir, a folder separator, "helpfile.rtf".
std::string helpFilePath(std::string_view startDir, PathFlavour flavour);

/// The about file: startDir, a folder separator, "aboutfile.rtf".
std::string aboutFilePath(std::string_view startDir, PathFlavour flavour);

}  // namespace tovin
