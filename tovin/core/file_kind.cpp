/*
 * Sorts paths into plain files, folders, pipes, devices and sockets, and reads bytes from plain
 * files alone. The same mapping of mode bits judges a path and an already open descriptor, and one
 * function words the complaint for both. Reading in pieces does the real work, and reading a whole
 * file just joins the pieces. Read failures are thrown as FileError, while the check of a list of
 * cases returns its complaint as text.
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
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

// stat follows symbolic links, so a link is judged by its target, and a link to nothing counts as
// Missing.
FileKind fileKindOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return FileKind::Missing;
    return kindOfMode(info.st_mode);
}

// Empty text means there is nothing to complain about; unreadableCheckFile relies on that.
std::string fileKindProblem(std::string_view role, std::string_view path, FileKind kind) {
    const std::string named = "The " + std::string(role) + " " + std::string(path);
    switch (kind) {
        case FileKind::PlainFile:
            return {};
        case FileKind::Missing:
            return named + " does not exist.";
        case FileKind::Folder:
            return named + " is a folder, not a file.";
        case FileKind::NamedPipe:
            return named + " is a named pipe, not a file.";
        case FileKind::Device:
            return named + " is a device, not a file.";
        case FileKind::Socket:
            return named + " is a socket, not a file.";
        case FileKind::Other:
            break;
    }
    return named + " is not a plain file.";
}

// Stops at the first problem in case order, the input file before the expected output. An empty
// path passes without a look at the disk.
std::string unreadableCheckFile(const std::vector<CheckCase>& cases) {
    const auto problemOf = [](std::string_view role, const std::string& path) {
        return path.empty() ? std::string() : fileKindProblem(role, path, fileKindOf(path));
    };
    for (const CheckCase& files : cases) {
        for (std::string problem : {problemOf("input file", files.input),
                                    problemOf("expected output file", files.expected)}) {
            if (!problem.empty())
                return problem;
        }
    }
    return {};
}

std::string readPlainFileBytes(const std::string& path, std::string_view role) {
    std::string bytes;
    readPlainFilePieces(path, role, std::size_t(1) << 16,
                        [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

void readPlainFilePieces(const std::string& path, std::string_view role, std::size_t pieceBytes,
                         const std::function<void(std::string_view)>& take) {
    // Without O_NONBLOCK the open itself would wait for a writer when path is a named pipe.
    Descriptor in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) {
        // Saved at once, because later calls may overwrite errno.
        const int why = errno;
        // ENXIO is what opening a socket gives, so the path is looked up again to name what is
        // really there.
        if (why == ENOENT || why == ENXIO)
            throw FileError(fileKindProblem(role, path, fileKindOf(path)));
        throw FileError("Cannot open file " + path);
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0)
        throw FileError("Cannot read file " + path);
    // Asks the open descriptor, not the path, so the file judged is the file read even if the path
    // is replaced meanwhile.
    if (const FileKind kind = kindOfMode(info.st_mode); kind != FileKind::PlainFile)
        throw FileError(fileKindProblem(role, path, kind));
    // At least one byte, because a read of zero bytes returns 0 and would look like the end of the
    // file.
    std::string piece(std::max<std::size_t>(pieceBytes, 1), '\0');
    for (;;) {
        const ssize_t got = ::read(in.fd, piece.data(), piece.size());
        if (got == 0)
            break;
        if (got < 0) {
            // A signal arrived before any data did; nothing is lost by reading again.
            if (errno == EINTR)
                continue;
            throw FileError("Cannot read file " + path);
        }
        // A read may fill only part of the buffer. The view is good only during the call, since
        // the next read overwrites it.
        take(std::string_view(piece.data(), static_cast<std::size_t>(got)));
    }
}

}  // namespace tovin
