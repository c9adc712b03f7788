#pragma once
// What the current file looked like on disk when the editor last loaded or wrote it, so that a
// save notices when another program has changed the file since.

#include <cstdint>
#include <string>

namespace tovin {

/// The identity and last change of a file as the file system reports them.
struct DiskStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  ///< last change of the content, in nanoseconds
    bool operator==(const DiskStamp&) const = default;
};

/// The stamp of path, following a link as the writer does; exists is false when there is none.
DiskStamp diskStampOf(const std::string& path);

/// The real path of what path names, links followed and "." and ".." gone, byte for byte as
/// the file system spells it; empty when nothing is there.
std::string realPathOf(const std::string& path);

/// How the file at a path compares with the copy the editor knows.
enum class DiskChange { Unchanged, Changed, Gone };

/// The file the editor last loaded or wrote, and its stamp then.
class KnownDiskCopy {
public:
    /// Takes path's stamp now, after the editor loaded or wrote it.
    void remember(const std::string& path);
    /// Unchanged also for a path the editor never loaded or wrote (Save As to a new name, whose
    /// own question covers it); Gone when the file was deleted meanwhile.
    DiskChange changeOf(const std::string& path) const;

private:
    std::string path_;
    DiskStamp stamp_;
};

}  // namespace tovin
