// Files handled by descriptor for the final step: private files made beside a name, and
// bytes copied from one open file over another with the space reserved first.
#pragma once

#include <sys/types.h>

#include <string>

namespace strell {

/// An open descriptor, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor();
    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    /// Closes now; false when closing reported an error (a late write failure, say).
    bool close();

private:
    int fd_;
};

/// The folder part of a path as the system sees it: everything before its last "/", "/" for
/// a file at the root and "." for a bare name.
std::string folder_of(const std::string& path);

/// Creates an empty file only this user may read, beside path, under a hidden name made of
/// path's own name and random letters (cut to fit the longest name a folder takes); never
/// opens a file that is there already. Returns the descriptor (-1 on failure) and the name.
int create_beside(const std::string& path, std::string& created_name);

/// How a copy over an existing file ended.
enum class Overwrite {
    done,         // to holds the size bytes, on the disk
    not_started,  // no room could be reserved: not a byte of to changed
    failed,       // a write failed or from ended early: to may hold part of the new bytes
};

/// Writes the first size bytes of from over the start of to, then cuts to to size and waits
/// until it is on the disk. The space is reserved first, so that a full disk is found before a
/// byte of to changes.
Overwrite overwrite_file(int to, int from, off_t size);

}  // namespace strell
