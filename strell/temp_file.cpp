#include "temp_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace strell {

TempFile::~TempFile() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
    }
    if (kept_ >= 0) {
        ::close(kept_);
    }
}

bool TempFile::create() {
    // O_EXCL: a file that appeared after the old one was deleted (another run's) is refused,
    // not truncated; a planted link is refused too. Read access lets the kept descriptor
    // copy the text into a linked source at the end.
    const int fd = ::open(name_, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    kept_ = ::dup(fd);
    stream_ = kept_ >= 0 && ::fstat(fd, &info) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (stream_ == nullptr) {
        ::close(fd);
        return false;
    }
    device_ = info.st_dev;
    inode_ = info.st_ino;
    return true;
}

bool TempFile::close() {
    bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    struct stat info {};
    closed = closed && ::fstat(kept_, &info) == 0;
    size_ = info.st_size;
    return closed;
}

bool TempFile::still_ours() const {
    struct stat info {};
    return kept_ >= 0 && ::lstat(name_, &info) == 0 && info.st_dev == device_ &&
           info.st_ino == inode_;
}

bool TempFile::set_mode(mode_t mode) const {
    return ::fchmod(kept_, mode) == 0;
}

bool TempFile::remove() const {
    return !still_ours() || ::unlink(name_) == 0;
}

}  // namespace strell
