#include "safe_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>

#include "text_files.h"

namespace tovin {

namespace {

constexpr std::size_t kMaxNameBytes = 255;

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Replaced only by tests; empty means random letters.
std::function<std::string()>& namePartsForTesting() {
    static std::function<std::string()> next;
    return next;
}

std::string randomLetters(std::size_t count) {
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string letters;
    for (std::size_t i = 0; i < count; ++i)
        letters += kLetters[pick(device)];
    return letters;
}

/// Write permission as the kernel will judge it; a file without any write bit counts as
/// read-only even for the administrator, whom the kernel would let through.
bool userMayWrite(const std::string& path, const struct stat& info) {
    if ((info.st_mode & 0222) == 0)
        return false;
    return ::access(path.c_str(), W_OK) == 0;
}

bool writeAll(int fd, std::string_view bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                       offset + static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

/// The canonical path of an existing file, so that a link is written through; the path itself
/// for a name that does not exist yet (a dangling link is then replaced, never followed).
std::string resolvedTarget(const std::string& path) {
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    return target;
}

void replaceThroughTemporary(const std::string& path, const std::string& target,
                             std::string_view bytes, const struct stat* old) {
    const std::string folder = folderOf(target);
    std::string temp;
    int fd = -1;
    // A name someone else planted is never opened: the create is exclusive and follows no link.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const auto& next = namePartsForTesting();
        temp = folder + "/" + temporaryNameFor(nameOf(target), next ? next() : randomLetters(8));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    old ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw FileError("Cannot create file " + path);
    bool written = writeAll(fd, bytes, 0) && ::fsync(fd) == 0;
    // A new file gets the usual mode through the umask at the create; an old one keeps its
    // own mode and group, set only after the text is in, while the name is still private.
    if (written && old) {
        (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
        written = ::fchmod(fd, old->st_mode & 07777) == 0;
    }
    if (::close(fd) != 0)
        written = false;
    if (!written) {
        ::unlink(temp.c_str());
        throw FileError("Cannot write file " + path);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw FileError("Cannot create file " + path);
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        (void)::fsync(folderFd);
        ::close(folderFd);
    }
}

void writeInPlace(const std::string& path, const std::string& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw FileError("Cannot create file " + path);
    // Reserving the space first means a full disk is found before the old text is touched.
    const int reserved =
        bytes.empty() ? 0 : ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    bool written = reserved == 0 && writeAll(fd, bytes, 0) &&
                   ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        written = false;
    if (!written)
        throw FileError("Cannot write file " + path);
}

}  // namespace

void setTemporaryNamePartsForTesting(std::function<std::string()> next) {
    namePartsForTesting() = std::move(next);
}

WriteMethod chooseWriteMethod(const WriteTargetFacts& facts) {
    if (!facts.exists)
        return WriteMethod::Replace;
    if (!facts.userMayWriteFile)
        return WriteMethod::Refuse;
    if (!facts.userMayWriteFolder || facts.hasOtherHardLinks || facts.ownedByOtherUser)
        return WriteMethod::InPlace;
    return WriteMethod::Replace;
}

std::string temporaryNameFor(std::string_view fileName, std::string_view randomPart) {
    const std::size_t room = kMaxNameBytes - randomPart.size() - 2;
    std::size_t keep = std::min(fileName.size(), room);
    // Back off over UTF-8 continuation bytes so that no character is cut in half.
    while (keep > 0 && keep < fileName.size() &&
           (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80)
        --keep;
    std::string name = ".";
    name += fileName.substr(0, keep);
    name += '.';
    name += randomPart;
    return name;
}

void writeFileSafely(const std::string& path, std::string_view bytes, AtALink atALink) {
    const bool throughLinks = atALink == AtALink::WriteThrough;
    const std::string target = throughLinks ? resolvedTarget(path) : path;
    struct stat old {};
    WriteTargetFacts facts;
    // Without following, a link counts as no file: the rename puts a new file in its place.
    facts.exists =
        (throughLinks ? ::stat(target.c_str(), &old) : ::lstat(target.c_str(), &old)) == 0 &&
        !S_ISLNK(old.st_mode);
    if (facts.exists && !S_ISREG(old.st_mode))
        throw FileError("Cannot create file " + path);
    if (facts.exists) {
        facts.userMayWriteFile = userMayWrite(target, old);
        // A file of Tovin's own has no links or owner worth keeping: one planted by someone
        // else is replaced rather than written into.
        facts.hasOtherHardLinks = throughLinks && old.st_nlink > 1;
        facts.ownedByOtherUser = throughLinks && old.st_uid != ::geteuid();
    }
    facts.userMayWriteFolder = ::access(folderOf(target).c_str(), W_OK | X_OK) == 0;
    switch (chooseWriteMethod(facts)) {
        case WriteMethod::Refuse:
            throw FileError("Cannot create file " + path);
        case WriteMethod::InPlace:
            writeInPlace(path, target, bytes);
            return;
        case WriteMethod::Replace:
            replaceThroughTemporary(path, target, bytes, facts.exists ? &old : nullptr);
            return;
    }
}

}  // namespace tovin
