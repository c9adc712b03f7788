#pragma once
// Where Tovin keeps what it writes when it cannot write its install folder: the user's own
// Tovin folder. A writable install folder is used as before for everything.

#include <string>
#include <string_view>

namespace tovin {

/// The user's Tovin folder: xdgConfigHome + "/tovin" when that is an absolute path, else
/// home + "/.config/tovin"; empty when neither gives one.
std::string userTovinFolder(std::string_view xdgConfigHome, std::string_view home);

/// The user's home folder: HOME when it is set and not empty, else the one the password
/// database gives (a session started without HOME still has a home); empty when neither does.
std::string homeFolderFromEnvironment();

/// The user's Tovin folder from this process's environment.
std::string userTovinFolderFromEnvironment();

/// True when the user may create and replace files in folder.
bool folderWritable(const std::string& folder);

/// Creates folder and its missing parents, private to the user (0700); throws FileError
/// "Cannot create folder %s" when it cannot.
void makeUserFolder(const std::string& folder);

/// Where "tovin.ini" is read, where it is written, and where standalone work files go.
struct WritePlaces {
    std::string settingsToRead;
    std::string settingsToWrite;
    std::string workFiles;
};

/// The places for a start folder: all of them the start folder when it is writable (or there is
/// no user folder); else the user's folder, whose "tovin.ini" is read when it has one
/// (userHasSettings) and the administrator's one in the start folder otherwise.
WritePlaces writePlaces(std::string_view startDir, bool startDirWritable,
                        std::string_view userFolder, bool userHasSettings);

}  // namespace tovin
