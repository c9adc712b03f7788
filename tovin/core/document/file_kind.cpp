/*
 * Sorts paths by the kind of thing they name, words the reason when one is not a plain file, and
 * reads plain files. The lookups go by stat alone. The two readers share one path: openPlainFile
 * opens without waiting and checks the open descriptor, then readPieces loops until the end of the
 * file, handing each piece to a callback. Failures leave as FileError, and Descriptor closes the
 * file on the way out.
 */
#include "file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text_files.h"

namespace tovin {
namespace {

FileKind kindOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return FileKind::PlainFile;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

// Closes a descriptor however the read ends.
struct Descriptor {
    int fd;
    explicit Descriptor(int opened) : fd(opened) {}
    // The moved-from object gets -1, which the destructor skips, so the descriptor is closed once.
    Descriptor(Descriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

FileKind fileKindOf(const std::string& path) {
    struct stat info {};
    // Any failure of stat counts as Missing, a folder on the way that may not be searched
    // included.
    if (::stat(path.c_str(), &info) != 0)
        return FileKind::Missing;
    return kindOfMode(info.st_mode);
}

std::string fileKindWords(FileKind kind) {
    switch (kind) {
        case FileKind::PlainFile:
            return "is a file";
        case FileKind::Missing:
            return "does not exist";
        case FileKind::Folder:
            return "is a folder, not a file";
        case FileKind::NamedPipe:
            return "is a named pipe, not a file";
        case FileKind::Device:
            return "is a device, not a file";
        case FileKind::Socket:
            return "is a socket, not a file";
        case FileKind::Other:
            break;
    }
    return "is not a plain file";
}

std::string fileKindProblem(std::string_view role, std::string_view path, FileKind kind) {
    if (kind == FileKind::PlainFile)
        return {};
    return "The " + std::string(role) + " " + std::string(path) + " " + fileKindWords(kind) + ".";
}

std::string unreadableCheckFile(const std::vector<CheckCase>& cases) {
    const auto problemOf = [](std::string_view role, const std::string& path) {
        // An empty path means the case names no such file, which is no problem; without this test
        // stat would fail on it and report it missing.
        return path.empty() ? std::string() : fileKindProblem(role, path, fileKindOf(path));
    };
    for (const CheckCase& files : cases) {
        // Both paths of a case are looked at before either result is tested; the order in the list
        // makes the input's problem win.
        for (std::string problem : {problemOf("input file", files.input),
                                    problemOf("expected output file", files.expected)}) {
            if (!problem.empty())
                return problem;
        }
    }
    return {};
}

namespace {

// path opened for reading without waiting on a named pipe, checked to be a plain file; its
// size in size. Throws FileError as readPlainFileBytes does.
Descriptor openPlainFile(const std::string& path, std::string_view role, std::size_t& size) {
    // Without O_NONBLOCK the open itself would wait for a writer when path is a named pipe.
    Descriptor in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) {
        // Copied at once, because the stat inside fileKindOf can overwrite errno.
        const int why = errno;
        // ENXIO is what opening a socket gives, so the path is looked at again to name its kind;
        // other errors, such as a denied permission, get the general message.
        if (why == ENOENT || why == ENXIO)
            throw FileError(fileKindProblem(role, path, fileKindOf(path)));
        throw FileError("Cannot open file " + path);
    }
    struct stat info {};
    // Asks about the open descriptor, not the path: what is checked is then what gets read, even
    // if the path has since come to name something else.
    if (::fstat(in.fd, &info) != 0)
        throw FileError("Cannot read file " + path);
    if (const FileKind kind = kindOfMode(info.st_mode); kind != FileKind::PlainFile)
        throw FileError(fileKindProblem(role, path, kind));
    size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return in;
}

// Reads what is left of in into buffer, handing each read to take.
void readPieces(const Descriptor& in, const std::string& path, std::string& buffer,
                const std::function<void(std::string_view)>& take) {
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
        // Zero means end of file only because the buffer is never empty: a read of zero bytes
        // would also return 0 and end the loop with nothing read.
        if (got == 0)
            return;
        if (got < 0) {
            // A signal interrupted the read before any byte arrived, so it is simply tried again.
            if (errno == EINTR)
                continue;
            throw FileError("Cannot read file " + path);
        }
        // The view covers only the bytes just read, and the next read overwrites them, so take
        // must copy what it wants to keep.
        take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
}

}  // namespace

std::string readPlainFileBytes(const std::string& path, std::string_view role) {
    std::size_t size = 0;
    const Descriptor in = openPlainFile(path, role, size);
    std::string bytes;
    // Room for the whole file at once: a large file then costs no copying as it grows.
    bytes.reserve(size);
    std::string buffer(std::size_t(1) << 16, '\0');
    // The size found at opening only reserves room; reading goes on to the real end, so a file
    // that grew or shrank meanwhile still gives the bytes read.
    readPieces(in, path, buffer, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

void readPlainFilePieces(const std::string& path, std::string_view role, std::size_t pieceBytes,
                         const std::function<void(std::string_view)>& take) {
    std::size_t size = 0;
    const Descriptor in = openPlainFile(path, role, size);
    // At least one byte, so that a pieceBytes of 0 does not look like the end of the file in
    // readPieces.
    std::string buffer(std::max<std::size_t>(pieceBytes, 1), '\0');
    readPieces(in, path, buffer, take);
}

}  // namespace tovin
