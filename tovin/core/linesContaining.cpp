#include "linesContaining.h"

#include <algorithm>

#include "messages.h"
#include "text_files.h"

namespace tovin {

bool lineContains(std::string_view line, std::string_view searchText) {
    if (searchText.empty() || line.empty())
        return false;
    return line.find(searchText) != std::string_view::npos;
}

std::string linesContaining(const std::vector<std::string>& lines, std::string_view searchText,
                            bool containing) {
    std::string listing;
    for (const std::string& line : lines) {
        if (lineContains(line, searchText) == containing) {
            listing += line;
            listing += "\r\n";
        }
    }
    return listing;
}

std::string linesContainingInFile(const std::string& fileName, std::string_view searchText,
                                  bool containing) {
    if (!fileExists(fileName))
        throw FileError(std::string(msg::kSearchFileNotFound));
    std::string bytes = readFileBytes(fileName);
    // Cut at byte 26 before decoding, so that bytes after the end never decide the encoding.
    bytes.resize(std::min(bytes.find('\x1a'), bytes.size()));
    // Decoding keeps a Latin-1 file's accents comparable with what the user typed; CR is the
    // same byte in both encodings, so the line rules are unchanged.
    const EditorText text = decodeForEditor(bytes);
    return linesContaining(splitLinesReadByLine(text.utf8), searchText, containing);
}

}  // namespace tovin
