/*
 * Moves an older backup out of the way by renaming it, and later renames it back or deletes it.
 * aside_ links the calls: it is filled only after the rename has worked, and while it is empty the
 * other two have nothing to do.
 */
#include "older_backup.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "file_copy.hpp"

namespace strell {

bool OlderBackup::set_aside() {
    struct stat info {};
    if (::lstat(backup_.c_str(), &info) != 0) {
        return true;
    }
    std::string name;
    Descriptor placeholder(create_beside(backup_, name));
    if (!placeholder.is_open()) {
        return false;
    }
    // The rename takes the place of the empty file just made, which no one else uses.
    if (std::rename(backup_.c_str(), name.c_str()) != 0) {
        ::unlink(name.c_str());
        return false;
    }
    aside_ = name;
    return true;
}

bool OlderBackup::put_back() {
    if (aside_.empty()) {
        return true;
    }
    if (std::rename(aside_.c_str(), backup_.c_str()) != 0) {
        // aside_ keeps the name on failure, so the caller can still report where the older backup
        // is.
        return false;
    }
    aside_.clear();
    return true;
}

bool OlderBackup::discard() {
    if (aside_.empty()) {
        return true;
    }
    if (::unlink(aside_.c_str()) != 0) {
        return false;
    }
    aside_.clear();
    return true;
}

}  // namespace strell
