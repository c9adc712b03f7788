/*
 * Tells whether a file changed on disk by comparing stat results, without reading its content.
 * KnownDiskCopy keeps one path and its stamp from remember, and changeOf takes a fresh stamp to
 * hold against it.
 */
#include "disk_copy.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <memory>

namespace tovin {

DiskStamp diskStampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::string realPathOf(const std::string& path) {
    if (path.empty())
        return {};
    // Given a null buffer, realpath allocates the result with malloc, so it must be released with
    // free, not delete.
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    return real ? std::string(real.get()) : std::string();
}

void KnownDiskCopy::remember(const std::string& path) {
    path_ = path;
    stamp_ = diskStampOf(path);
}

DiskChange KnownDiskCopy::changeOf(const std::string& path) const {
    // Paths are compared as text, and a file that was absent when remembered counts as unchanged
    // even if it exists now.
    if (path != path_ || !stamp_.exists)
        return DiskChange::Unchanged;
    const DiskStamp now = diskStampOf(path);
    if (!now.exists)
        return DiskChange::Gone;
    return now == stamp_ ? DiskChange::Unchanged : DiskChange::Changed;
}

}  // namespace tovin
