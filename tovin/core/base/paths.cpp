/*
 * Cuts a path at its last separator and replaces exact text inside strings. fileNamePart and
 * folderPart both rely on lastSeparator, so they agree on where the cut falls. Nothing here
 * touches the disk or keeps state: the rules follow only the flavour passed in.
 */
#include "paths.h"

namespace tovin {

bool isFolderSeparator(char c, PathFlavour flavour) {
    if (flavour == PathFlavour::Windows)
        return c == '\\' || c == ':';
    return c == '/';
}

char folderSeparator(PathFlavour flavour) {
    return flavour == PathFlavour::Windows ? '\\' : '/';
}

static std::string_view::size_type lastSeparator(std::string_view path, PathFlavour flavour) {
    // i stays one above the index it tests, so the unsigned counter stops at 0 instead of
    // wrapping, and an empty path goes straight to npos.
    for (auto i = path.size(); i > 0; --i) {
        if (isFolderSeparator(path[i - 1], flavour))
            return i - 1;
    }
    return std::string_view::npos;
}

std::string fileNamePart(std::string_view path, PathFlavour flavour) {
    const auto sep = lastSeparator(path, flavour);
    if (sep == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(sep + 1));
}

std::string folderPart(std::string_view path, PathFlavour flavour) {
    const auto sep = lastSeparator(path, flavour);
    if (sep == std::string_view::npos)
        return {};
    std::string_view folder = path.substr(0, sep + 1);
    const char slash = folderSeparator(flavour);
    // The trailing separator goes, except where it is the root itself: the first character,
    // after a drive colon, or doubled (a network path's "\\").
    if (folder.back() == slash && sep > 0) {
        const char before = folder[sep - 1];
        // For "C:\src\A.java" sep is 6 and the character before is "c", so the result is "C:\src";
        // for "C:\A.java" sep is 2, a colon precedes it and "C:\" stays whole.
        const bool keeps = before == slash || (flavour == PathFlavour::Windows && before == ':');
        if (!keeps)
            folder.remove_suffix(1);
    }
    return std::string(folder);
}

char classPathSeparator(PathFlavour flavour) {
    return flavour == PathFlavour::Windows ? ';' : ':';
}

std::string toolFileName(std::string_view tool, PathFlavour flavour) {
    std::string name(tool);
    if (flavour == PathFlavour::Windows)
        name += ".exe";
    return name;
}

std::string ReplaceIn(std::string_view find, std::string_view replacement,
                      std::string_view source) {
    // An empty find would match at position 0 without ever shortening rest, so the loop below
    // would not end.
    if (find.empty())
        return std::string(source);
    std::string result;
    result.reserve(source.size());
    std::string_view rest = source;
    for (auto at = rest.find(find); at != std::string_view::npos; at = rest.find(find)) {
        result.append(rest.substr(0, at));
        result.append(replacement);
        rest.remove_prefix(at + find.size());
    }
    result.append(rest);
    return result;
}

}  // namespace tovin
