#include "source_replacement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "file_copy.hpp"
#include "older_backup.hpp"

namespace strell {
namespace {

void run_hook(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

/// Where the older backup waits when it could not be put back, for a message; empty when it
/// is back under its name (or there was none).
std::string older_backup_note(const OlderBackup& older) {
    return older.aside_name().empty() ? "" : "; the older backup is in " + older.aside_name();
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// True when the source's folder is known to lie on another device than the temporary
/// file, where no rename can bring the temporary file to it.
bool on_other_device(const std::string& source, const TempFile& temp) {
    struct stat folder {};
    return ::stat(folder_of(source).c_str(), &folder) == 0 && folder.st_dev != temp.device();
}

/// The renames for a source with a single name: the source becomes the backup and the
/// temporary file the source. Either both happen or, as far as the system lets, neither.
Outcome rename_into_place(const std::string& source, const std::string& backup,
                          const struct stat& old, TempFile& temp, ByteSink& console,
                          const RunHooks& hooks) {
    const std::string temp_name = temp.name();
    // Found before anything is renamed, so that no file is touched.
    if (on_other_device(source, temp)) {
        write_text(console, "Could not rename " + temp_name + " to " + source +
                                ": it is on another file system than the current folder\n");
        return Outcome::rename_failed;
    }
    // The new text keeps the access rights of the file it replaces.
    if (!temp.set_mode(old.st_mode & 07777)) {
        write_text(console, "Could not give " + temp_name + " the access rights of " + source +
                                "; " + source + " is left unchanged\n");
        return Outcome::rename_failed;
    }
    OlderBackup older(backup);
    if (!older.set_aside() || std::rename(source.c_str(), backup.c_str()) != 0) {
        older.put_back();
        write_text(console, "Could not rename " + source + " to " + backup +
                                older_backup_note(older) + "\n");
        return Outcome::rename_failed;
    }
    run_hook(hooks.between_renames);
    if (std::rename(temp_name.c_str(), source.c_str()) != 0) {
        // The source must keep its old text under its own name.
        const bool moved_back = std::rename(backup.c_str(), source.c_str()) == 0;
        const bool kept = moved_back && older.put_back();
        write_text(console, "Could not rename " + temp_name + " to " + source +
                                (moved_back ? "" : "; the old text is in " + backup) +
                                (kept ? "" : older_backup_note(older)) + "\n");
        return Outcome::rename_failed;
    }
    if (!older.discard()) {
        write_text(console, "Could not delete the older backup " + older.aside_name() + "\n");
    }
    return Outcome::done;
}

/// A whole copy of the open file, with its mode, under a private name beside backup; not
/// open when it could not be made (nothing is left behind then).
Descriptor copy_beside(int file, const struct stat& old, const std::string& backup,
                       std::string& copy_name) {
    Descriptor copy(create_beside(backup, copy_name));
    if (!copy.is_open()) {
        return copy;
    }
    // The group is kept where the system lets this user give it; the mode always.
    (void)::fchown(copy.get(), static_cast<uid_t>(-1), old.st_gid);
    if (overwrite_file(copy.get(), file, old.st_size) != Overwrite::done ||
        ::fchmod(copy.get(), old.st_mode & 07777) != 0) {
        ::unlink(copy_name.c_str());
        return Descriptor();
    }
    return copy;
}

/// Makes the backup name as it was before this run put a copy there.
bool undo_backup(OlderBackup& older, const std::string& backup) {
    return older.aside_name().empty() ? ::unlink(backup.c_str()) == 0 : older.put_back();
}

/// After a failed write into the source's file: the old text goes back from its copy unless
/// not a byte changed, and the older backup goes back too; when the old text cannot go back,
/// the backup keeps it.
Outcome put_old_text_back(Overwrite failure, int file, int copy, const struct stat& old,
                          OlderBackup& older, const std::string& source, const std::string& backup,
                          ByteSink& console) {
    if (failure == Overwrite::failed &&
        overwrite_file(file, copy, old.st_size) != Overwrite::done) {
        write_text(console, "Could not write " + source + "; its old text is in " + backup +
                                older_backup_note(older) + "\n");
        return Outcome::rename_failed;
    }
    const bool restored = undo_backup(older, backup);
    write_text(console, "Could not write " + source + "; it is left unchanged" +
                            (restored ? "" : older_backup_note(older)) + "\n");
    return Outcome::rename_failed;
}

/// Puts a copy of the old text under the backup name, the older backup set aside; false when
/// that could not be done without changing the file the source leads to (then nothing has
/// changed).
bool place_backup_copy(const Descriptor& copy, const std::string& copy_name,
                       const std::string& source, const struct stat& old, OlderBackup& older,
                       const std::string& backup) {
    if (!copy.is_open()) {
        return false;
    }
    if (!older.set_aside() || std::rename(copy_name.c_str(), backup.c_str()) != 0) {
        older.put_back();
        ::unlink(copy_name.c_str());
        return false;
    }
    // A link that leads through the backup name would now lead to the copy.
    struct stat now {};
    if (::stat(source.c_str(), &now) != 0 || !same_file(now, old)) {
        undo_backup(older, backup);
        return false;
    }
    return true;
}

/// The end of a run whose source another program changed after it was locked: the text read
/// may be torn, so nothing of it is kept; note says where an older backup waits, if it could
/// not go back.
Outcome changed_by_another_program(const std::string& source, const TempFile& temp,
                                   ByteSink& console, const std::string& note = "") {
    temp.remove();
    write_text(console, "Could not read " + source +
                            ", the input file: another program changed it meanwhile" + note + "\n");
    return Outcome::io_failed;
}

/// The steps for a source that is a symbolic link or has other hard links: its own file is
/// written, so that the link and every name of the file see the new text.
Outcome write_through_links(const SourceFile& locked, const std::string& backup, TempFile& temp,
                            ByteSink& console, const RunHooks& hooks) {
    const std::string& source = locked.path();
    const Descriptor file(::open(source.c_str(), O_RDWR | O_CLOEXEC));
    struct stat old {};
    if (!file.is_open() || ::fstat(file.get(), &old) != 0 || !S_ISREG(old.st_mode)) {
        write_text(console, "Could not write " + source + "; it is left unchanged\n");
        return Outcome::rename_failed;
    }
    // The old text is whole and on the disk under the backup name before the file changes.
    std::string copy_name;
    const Descriptor copy = copy_beside(file.get(), old, backup, copy_name);
    OlderBackup older(backup);
    if (!place_backup_copy(copy, copy_name, source, old, older, backup)) {
        write_text(console, "Could not make the backup " + backup + "; " + source +
                                " is left unchanged" + older_backup_note(older) + "\n");
        return Outcome::rename_failed;
    }
    run_hook(hooks.before_source_overwritten);
    // The last look before a byte changes: the file written is the one read, as it was read.
    if (!locked.is_locked_file(old) || !locked.unchanged()) {
        const bool restored = undo_backup(older, backup);
        return changed_by_another_program(source, temp, console,
                                          restored ? "" : older_backup_note(older));
    }
    const Overwrite written = overwrite_file(file.get(), temp.descriptor(), temp.size());
    if (written != Overwrite::done) {
        return put_old_text_back(written, file.get(), copy.get(), old, older, source, backup,
                                 console);
    }
    if (!older.discard()) {
        write_text(console, "Could not delete the older backup " + older.aside_name() + "\n");
    }
    if (!temp.remove()) {
        write_text(console, "Could not delete " + std::string(temp.name()) + "\n");
    }
    return Outcome::done;
}

}  // namespace

Outcome replace_source(const SourceFile& locked, TempFile& temp, ByteSink& console,
                       const RunHooks& hooks) {
    const std::string& source = locked.path();
    if (!temp.still_ours()) {
        write_text(console, std::string(temp.name()) + " was replaced by another program; " +
                                source + " is left unchanged\n");
        return Outcome::rename_failed;
    }
    const std::string backup = backup_name(source);
    struct stat name {};
    if (::lstat(source.c_str(), &name) != 0) {
        write_text(console, "Could not find " + source + " any more; the new text is in " +
                                temp.name() + "\n");
        return Outcome::rename_failed;
    }
    if (!locked.unchanged()) {
        return changed_by_another_program(source, temp, console);
    }
    if (S_ISLNK(name.st_mode) || name.st_nlink > 1) {
        return write_through_links(locked, backup, temp, console, hooks);
    }
    return rename_into_place(source, backup, name, temp, console, hooks);
}

}  // namespace strell
