#pragma once
// The IDE's only configuration: the three-line settings file in the start folder, and the
// fixed list of font sizes the toolbar offers.

#include <array>
#include <string>
#include <string_view>

#include "paths.h"

namespace tovin {

/// What the settings file holds. Default values are those of an unconfigured IDE.
struct Settings {
    /// Folder of the configured Java system, ending with a separator; empty when unconfigured.
    std::string javaSystemDir;
    /// Work files of compiling and running go beside the source instead of the start folder.
    bool networked = false;
    /// Initial folder of the Open and Save dialogs; may be empty.
    std::string userDir;

    bool operator==(const Settings&) const = default;
};

/// Second line of the settings file for each value of networked.
inline constexpr std::string_view kNetworkedWord = "networked";
inline constexpr std::string_view kStandaloneWord = "standalone";

/// Sizes in points offered by the font-size box, in list order; there is no 14.
inline constexpr std::array<int, 15> FontSizes = {8,  9,  10, 11, 12, 16, 18, 20,
                                                  22, 24, 26, 28, 36, 48, 72};

/// Text with the characters of code 32 or less removed from both ends.
std::string trimControlsAndBlanks(std::string_view text);

/// Settings from the file's bytes: each line trimmed; line 2 sets networked only when it is
/// exactly "networked"; missing lines read as empty; lines after the third are ignored.
/// CR LF, CR and LF all end a line, and a byte 26 ends the file.
Settings parseSettings(std::string_view bytes);

/// The file's bytes: javaSystemDir, "networked" or "standalone", userDir, each ended by CR LF.
/// Throws FileError when a value holds a line break, which would shift the lines after it.
std::string settingsFileBytes(const Settings& settings);

/// Full path of "tovin.ini" in startDir; a root start folder gets no second separator.
std::string settingsFilePath(std::string_view startDir, PathFlavour flavour);

/// Settings read from "tovin.ini" in startDir; the defaults when there is no such file.
/// Throws FileError when the file exists but cannot be read.
Settings readSettingsFile(std::string_view startDir, PathFlavour flavour);

/// Creates "tovin.ini" in startDir anew with the three lines; throws FileError on failure,
/// leaving any old file whole.
void writeSettingsFile(std::string_view startDir, const Settings& settings, PathFlavour flavour);

}  // namespace tovin
