#pragma once
// Path parts and string replacement shared by every command.
// Each path rule takes the conventions as a value, so that the Windows rules stay
// testable word for word while the Linux build uses Linux paths.

#include <string>
#include <string_view>

namespace tovin {

/// Which platform's path conventions a rule follows.
enum class PathFlavour { Windows, Posix };

/// The conventions of the running build.
constexpr PathFlavour nativeFlavour() {
    return PathFlavour::Posix;
}

/// True for a character that ends a folder part: backslash and colon on Windows, slash on POSIX.
bool isFolderSeparator(char c, PathFlavour flavour);

/// The separator a caller puts between a folder and a name: "\" or "/".
char folderSeparator(PathFlavour flavour);

/// Everything after the last separator of path; the whole path when it has none.
std::string fileNamePart(std::string_view path, PathFlavour flavour);

/// The folder of path; a root keeps its separator ("C:\", "/"), "C:Hello.java" gives "C:",
/// a bare name gives "".
std::string folderPart(std::string_view path, PathFlavour flavour);

/// Separator of a class path list: ';' on Windows, ':' on POSIX.
char classPathSeparator(PathFlavour flavour);

/// A Java tool's file name: "javac" gives "javac.exe" on Windows and "javac" on POSIX.
std::string toolFileName(std::string_view tool, PathFlavour flavour);

/// Every occurrence of find in source replaced by replacement, left to right, without
/// overlaps, letter case significant; inserted text is never searched again; an empty find
/// returns source.
std::string ReplaceIn(std::string_view find, std::string_view replacement, std::string_view source);

}  // namespace tovin
