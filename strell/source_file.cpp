#include "source_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace strell {
namespace {

using Clock = std::chrono::steady_clock;

/// What a file of this mode is, for a message; empty for a plain file.
std::string_view kind_of(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a plain file";
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Lock { held, busy, unsupported };

/// Takes the exclusive lock of the open file, trying again with growing pauses until the
/// deadline. A lock on the file itself, not on a name, so that runs through different links
/// meet; and flock, which a descriptor open only for reading may take (a read-only source is
/// renamed, never written).
Lock lock_until(int fd, Clock::time_point deadline) {
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return Lock::held;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return Lock::unsupported;
        }
        if (Clock::now() >= deadline) {
            return Lock::busy;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

}  // namespace

SourceFile::~SourceFile() {
    close_stream();
    if (locked_ >= 0) {
        ::close(locked_);
    }
}

int SourceFile::open_if_plain_file() {
    // Looked at before it is opened: opening a pipe waits for a writer, and opening some
    // devices acts on the device.
    struct stat named {};
    if (::stat(path_.c_str(), &named) != 0) {
        return -1;
    }
    kind_ = kind_of(named.st_mode);
    if (!kind_.empty()) {
        return -1;
    }
    // O_NONBLOCK: should a pipe take the name after the look, opening it does not wait.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &state_) != 0) {
        ::close(fd);
        return -1;
    }
    kind_ = kind_of(state_.st_mode);
    if (!kind_.empty()) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

SourceOpen SourceFile::open(std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        const int fd = open_if_plain_file();
        if (fd < 0) {
            return kind_.empty() ? SourceOpen::not_found : SourceOpen::not_a_file;
        }
        // A file system without locks leaves only the check of unchanged against other runs.
        if (lock_until(fd, deadline) == Lock::busy) {
            ::close(fd);
            return SourceOpen::locked;
        }
        // The state once locked: what the run that held the lock left is what this run reads.
        struct stat named {};
        if (::fstat(fd, &state_) == 0 && ::stat(path_.c_str(), &named) == 0 &&
            same_file(named, state_)) {
            locked_ = fd;
            // The stream reads through a copy, so that closing it keeps the lock.
            const int reading = ::dup(fd);
            stream_ = reading >= 0 ? ::fdopen(reading, "rb") : nullptr;
            if (stream_ == nullptr && reading >= 0) {
                ::close(reading);
            }
            return stream_ != nullptr ? SourceOpen::opened : SourceOpen::not_found;
        }
        ::close(fd);
        // The name has moved on to another file while this run waited: that one is the
        // source now. A name that keeps moving counts as held once the wait is over.
        if (Clock::now() >= deadline) {
            return SourceOpen::locked;
        }
    }
}

void SourceFile::close_stream() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
}

bool SourceFile::is_locked_file(const struct stat& info) const {
    return locked_ >= 0 && same_file(info, state_);
}

bool SourceFile::unchanged() const {
    struct stat now {};
    struct stat named {};
    return locked_ >= 0 && ::fstat(locked_, &now) == 0 && ::stat(path_.c_str(), &named) == 0 &&
           same_file(named, state_) && now.st_size == state_.st_size &&
           now.st_mtim.tv_sec == state_.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == state_.st_mtim.tv_nsec;
}

}  // namespace strell
