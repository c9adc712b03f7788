#include "file_copy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace strell {
namespace {

// The longest file name most Linux file systems take, in bytes.
constexpr std::size_t NAME_MAX_BYTES = 255;
constexpr std::string_view RANDOM_PART = ".XXXXXX";

/// Reads up to n bytes at offset, retrying an interrupted read; -1 on failure.
ssize_t read_at(int fd, unsigned char* buf, std::size_t n, off_t offset) {
    ssize_t got = 0;
    do {
        got = ::pread(fd, buf, n, offset);
    } while (got < 0 && errno == EINTR);
    return got;
}

bool write_all_at(int fd, const unsigned char* data, std::size_t n, off_t offset) {
    while (n > 0) {
        const ssize_t wrote = ::pwrite(fd, data, n, offset);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        data += wrote;
        n -= static_cast<std::size_t>(wrote);
        offset += wrote;
    }
    return true;
}

/// Makes room for size bytes in the open file: done, or not_started when there is none. A
/// reservation that failed half-way may have lengthened the file: it gets its old length back,
/// or the result is failed.
Overwrite reserve(int fd, off_t size) {
    struct stat before {};
    if (size == 0) {
        return Overwrite::done;
    }
    if (::fstat(fd, &before) != 0) {
        return Overwrite::not_started;
    }
    if (::posix_fallocate(fd, 0, size) == 0) {
        return Overwrite::done;
    }
    struct stat after {};
    if (::fstat(fd, &after) == 0 && after.st_size == before.st_size) {
        return Overwrite::not_started;
    }
    return ::ftruncate(fd, before.st_size) == 0 ? Overwrite::not_started : Overwrite::failed;
}

}  // namespace

Descriptor::~Descriptor() {
    close();
}

bool Descriptor::close() {
    if (fd_ < 0) {
        return true;
    }
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

int create_beside(const std::string& path, std::string& created_name) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name.resize(std::min(name.size(), NAME_MAX_BYTES - 1 - RANDOM_PART.size()));
    std::string pattern = folder + "." + name + std::string(RANDOM_PART);
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkstemp creates exclusively with mode 0600 and follows no planted link.
    const int fd = ::mkstemp(buffer.data());
    created_name = fd >= 0 ? std::string(buffer.data()) : std::string();
    return fd;
}

Overwrite overwrite_file(int to, int from, off_t size) {
    if (const Overwrite reserved = reserve(to, size); reserved != Overwrite::done) {
        return reserved;
    }
    // A fixed buffer, as everywhere in strell: memory does not grow with the file.
    std::array<unsigned char, 64 * 1024> chunk{};
    for (off_t done = 0; done < size;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<off_t>(size - done, chunk.size()));
        const ssize_t got = read_at(from, chunk.data(), want, done);
        if (got <= 0 || !write_all_at(to, chunk.data(), static_cast<std::size_t>(got), done)) {
            return Overwrite::failed;
        }
        done += got;
    }
    const bool on_disk = ::ftruncate(to, size) == 0 && ::fsync(to) == 0;
    return on_disk ? Overwrite::done : Overwrite::failed;
}

}  // namespace strell
