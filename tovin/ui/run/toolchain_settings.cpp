/*
 * Works in a fixed order: the folders are settled first, since they decide which settings file is
 * read, and that file then decides where Java is looked for.
 */
#include "toolchain_settings.h"

#include "java_discovery.h"
#include "java_search_places.h"
#include "paths.h"
#include "settings.h"
#include "text_files.h"

using namespace tovin;

ToolchainSettings toolchainSettingsAtStart(const std::string& startDir) {
    constexpr PathFlavour flavour = nativeFlavour();
    const std::string userFolder = userTovinFolderFromEnvironment();
    const WritePlaces places =
        writePlaces(startDir, folderWritable(startDir), userFolder,
                    !userFolder.empty() && fileExists(settingsFilePath(userFolder, flavour)));
    const Settings ini = readSettingsFile(places.settingsToRead, flavour);
    const JavaSystemAtStart java = javaSystemAtStart(ini.javaSystemDir, jdkSearchPlaces());
    if (places.workFiles != startDir)
        makeUserFolder(places.workFiles);
    // Filled by position, so the values must follow the field order of ToolchainSettings; the last
    // is xlintOn.
    return {startDir, java.dir, java.found, ini.networked, ini.userDir, places, false};
}
