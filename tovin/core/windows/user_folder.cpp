/*
 * Picks the folders Tovin reads and writes, and creates the user's own when needed.
 * userTovinFolder and writePlaces decide from their arguments alone; the functions around them ask
 * the environment, the password database and the file system.
 */
#include "user_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "text_files.h"

namespace tovin {

std::string userTovinFolder(std::string_view xdgConfigHome, std::string_view home) {
    // The base-directory rules ignore a relative XDG_CONFIG_HOME.
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/')
        return std::string(xdgConfigHome) + "/tovin";
    if (!home.empty())
        return std::string(home) + "/.config/tovin";
    return {};
}

std::string homeFolderFromEnvironment() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    // getpwuid_r puts the strings of the entry into this buffer, so pw_dir must be copied out
    // before it goes. An unknown user gives 0 with found still null.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

std::string userTovinFolderFromEnvironment() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    return userTovinFolder(xdg ? xdg : "", homeFolderFromEnvironment());
}

bool folderWritable(const std::string& folder) {
    // Creating or replacing an entry needs both write and search permission on the folder.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void makeUserFolder(const std::string& folder) {
    // Starts past the root slash: "/a/b" makes "/a", then, with slash at npos, "/a/b".
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw FileError("Cannot create folder " + folder);
        if (slash == std::string::npos)
            break;
    }
    // EEXIST also comes for a plain file of that name, which only this check catches.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw FileError("Cannot create folder " + folder);
}

WritePlaces writePlaces(std::string_view startDir, bool startDirWritable,
                        std::string_view userFolder, bool userHasSettings) {
    const std::string start(startDir);
    if (startDirWritable || userFolder.empty())
        return {start, start, start};
    const std::string user(userFolder);
    return {userHasSettings ? user : start, user, user};
}

}  // namespace tovin
