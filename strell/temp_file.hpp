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
    /// Flushes and closes the stream and notes the size written; false when that failed.
    bool close();
    /// True when the name still names the file that create made.
    bool still_ours() const;

    /// The file's name, relative to the current folder.
    const char* name() const { return name_; }
    /// A descriptor of the file create made, open for reading and writing until the end,
    /// whatever happens to its name.
    int descriptor() const { return kept_; }
    /// The device the file lies on.
    dev_t device() const { return device_; }
    /// Bytes in the file when close succeeded.
    off_t size() const { return size_; }
    /// Gives the file the mode (permission bits) of the file it is to replace.
    bool set_mode(mode_t mode) const;
    /// Deletes the file under its name, unless another file has taken the name; false when
    /// our file could not be deleted.
    bool remove() const;

private:
    const char* name_;
    std::FILE* stream_ = nullptr;
    // Device and inode of the file created. A descriptor of it is kept open until the end,
    // so that its inode number cannot pass to another file while we compare, and so that a
    // linked source can be written from it.
    int kept_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    off_t size_ = 0;  // set by close: the length of the text written
};

}  // namespace strell
