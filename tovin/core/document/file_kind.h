#pragma once
// What a path the student typed names, found without opening it (opening a named pipe waits
// until something writes to it), and why a check cannot read it when it is not a plain file.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "output_check.h"

namespace tovin {

/// The kinds of thing a path can name, as far as reading it as a file goes.
enum class FileKind { Missing, PlainFile, Folder, NamedPipe, Device, Socket, Other };

/// The kind of what path names, symbolic links followed; never opens it, so never blocks.
FileKind fileKindOf(const std::string& path);

/// What a path of kind is, in words that follow the path: "is a named pipe, not a file".
std::string fileKindWords(FileKind kind);

/// Why the file of role ("input file", "expected output file") at path cannot be read: "The
/// input file /w/x is a folder, not a file."; empty for a plain file.
std::string fileKindProblem(std::string_view role, std::string_view path, FileKind kind);

/// Why some file of cases cannot be read (the first such, inputs before expected outputs of
/// each case); empty when every named file is a plain file. Nothing is opened.
std::string unreadableCheckFile(const std::vector<CheckCase>& cases);

/// The bytes of the plain file at path, read without waiting on a named pipe, even one put
/// there after it was looked at. Throws FileError saying what path is when it is not a plain
/// file, or "Cannot open file ..." / "Cannot read file ...".
std::string readPlainFileBytes(const std::string& path, std::string_view role);

/// readPlainFileBytes a piece at a time: take gets each piece as it is read, none longer than
/// pieceBytes, and nothing of the file is kept. Throws as readPlainFileBytes does.
void readPlainFilePieces(const std::string& path, std::string_view role, std::size_t pieceBytes,
                         const std::function<void(std::string_view)>& take);

}  // namespace tovin
