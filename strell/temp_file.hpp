// The temporary output file: created new and exclusively, and known by its identity, so that
// a file that another run puts under the same name is never taken for ours.
#pragma once

#include <sys/types.h>

#include <cstdio>

namespace strell {

class TempFile {
public:
    explicit TempFile(const char* name) : name_(name) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    /// Creates the file for writing; false when it cannot be made or a file of the name
    /// exists already (that file is left as it is).
    bool create();
    /// The stream to write to; null before create and after close.
    std::FILE* stream() const { return stream_; }
    /// Flushes and closes the stream; false when that failed.
    bool close();
    /// True when the name still names the file that create made.
    bool still_ours() const;

private:
    const char* name_;
    std::FILE* stream_ = nullptr;
    // Device and inode of the file created. A descriptor of it is kept open until the end,
    // so that its inode number cannot pass to another file while we compare.
    int kept_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace strell
