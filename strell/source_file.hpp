// The source as a run holds it: opened only when its name leads to a plain file, locked
// against other runs from before the first byte is read to the end of the final step, and
// checked before it is replaced, so that a text another program changed meanwhile is never
// taken for the one that was read.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace strell {

/// How opening the source ended.
enum class SourceOpen {
    opened,      // open for reading, and locked where the file system has locks
    not_found,   // the name leads to nothing that can be opened
    not_a_file,  // a folder, device, pipe or socket: never opened, so never waited on
    locked,      // another program held the file's lock for the whole wait
};

class SourceFile {
public:
    explicit SourceFile(std::string path) : path_(std::move(path)) {}
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile();

    /// Opens the file the name leads to and takes its exclusive lock, waiting up to wait for
    /// another run that holds it. When the name was given to another file meanwhile (a run
    /// on the file's own name renames it to its backup), that file is opened instead.
    SourceOpen open(std::chrono::milliseconds wait);
    /// The stream to read the text from; null before open and after close_stream.
    std::FILE* stream() const { return stream_; }
    /// Closes the stream; the lock is kept until the object ends.
    void close_stream();
    /// What the name leads to after not_a_file: "a folder", "a device", ...
    std::string_view kind() const { return kind_; }
    /// True when the name still leads to the file that was locked and no program has
    /// written it since (its size and modification time are as they were).
    bool unchanged() const;
    /// True when info (from stat or fstat) is of the file that was locked.
    bool is_locked_file(const struct stat& info) const;

    const std::string& path() const { return path_; }

private:
    /// A descriptor of the file the name leads to, with state_ set, when it is a plain file;
    /// else -1, with kind_ saying what it is (empty when there is nothing to open).
    int open_if_plain_file();

    std::string path_;
    // The descriptor that holds the lock, open from open to the end of the run; the stream
    // reads through a copy of it, so closing the stream does not let go of the lock.
    int locked_ = -1;
    std::FILE* stream_ = nullptr;
    struct stat state_ {};   // the file as it was once locked, for unchanged
    std::string_view kind_;  // what the name leads to when it is no plain file
};

}  // namespace strell
