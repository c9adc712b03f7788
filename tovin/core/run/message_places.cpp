#include "message_places.h"

#include <regex>
#include <string>

namespace tovin {
namespace {

// javac numbers every line of a large file; nine digits stay clear of int's overflow.
std::optional<int> lineNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    int line = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        line = line * 10 + (c - '0');
    }
    if (line == 0)
        return std::nullopt;
    return line;
}

// A path below the program's folder, as the message writes it after "...": names joined by the
// flavour's separator, none of them empty, "." or "..", so it cannot climb out.
bool staysInFolder(std::string_view relative, PathFlavour flavour) {
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = start;
        while (end < relative.size() && !isFolderSeparator(relative[end], flavour))
            ++end;
        const std::string_view name = relative.substr(start, end - start);
        if (name.empty() || name == "." || name == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string joined(std::string_view folder, std::string_view relative, PathFlavour flavour) {
    std::string path(folder);
    if (path.empty() || !isFolderSeparator(path.back(), flavour))
        path += folderSeparator(flavour);
    path += relative;
    return path;
}

bool endsWithJava(std::string_view name) {
    return name.size() > 5 && name.substr(name.size() - 5) == ".java";
}

}  // namespace

std::optional<SourcePlace> compilerMessagePlace(std::string_view item,
                                                std::string_view programFolder, PathFlavour flavour,
                                                const FileExists& exists) {
    if (programFolder.empty() || item.size() < 4 || item.substr(0, 3) != "..." ||
        !isFolderSeparator(item[3], flavour))
        return std::nullopt;
    // ".../Dog.java:7: ...": the file ends at the first ".java:" (a folder name may hold a colon
    // on POSIX, but not ".java:" followed by a line number and another colon).
    for (std::size_t at = item.find(".java:", 4); at != std::string_view::npos;
         at = item.find(".java:", at + 1)) {
        const std::size_t digitsStart = at + 6;
        const std::size_t colon = item.find(':', digitsStart);
        if (colon == std::string_view::npos)
            return std::nullopt;
        const auto line = lineNumber(item.substr(digitsStart, colon - digitsStart));
        if (!line)
            continue;
        const std::string_view relative = item.substr(4, digitsStart - 1 - 4);
        if (!endsWithJava(relative) || !staysInFolder(relative, flavour))
            return std::nullopt;
        std::string path = joined(programFolder, relative, flavour);
        if (!exists(path))
            return std::nullopt;
        return SourcePlace{std::move(path), *line};
    }
    return std::nullopt;
}

std::optional<SourcePlace> traceLinePlace(std::string_view line, std::string_view programFolder,
                                          PathFlavour flavour, const FileExists& exists) {
    // "at [loader//][module/]pkg.Class.method(File.java:12)"; a module or loader part means the
    // frame is not the student's code (an application class in a module is not ours to find).
    static const std::regex frame(R"(\s*at ([^\s(/]+)\(([^():/\\]+\.java):(\d{1,9})\)\s*)");
    const std::string text(line);
    std::smatch match;
    if (programFolder.empty() || !std::regex_match(text, match, frame))
        return std::nullopt;
    const auto number = lineNumber(match[3].str());
    if (!number)
        return std::nullopt;
    std::string path = joined(programFolder, match[2].str(), flavour);
    if (!exists(path))
        return std::nullopt;
    return SourcePlace{std::move(path), *number};
}

}  // namespace tovin
