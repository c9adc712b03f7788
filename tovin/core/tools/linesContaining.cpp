#include "linesContaining.h"

#include <algorithm>
#include <span>

#include "messages.h"
#include "text_files.h"

namespace tovin {

bool lineContains(std::string_view line, std::string_view searchText) {
    if (searchText.empty() || line.empty())
        return false;
    return line.find(searchText) != std::string_view::npos;
}

namespace {

/// Lines handled between two steps of the progress: a few milliseconds of work.
constexpr std::size_t kLinesPerStep = 16384;

/// The chosen lines, each followed by CR LF; the progress runs from the share from to 100.
template <typename Line>
std::string chosenLines(std::span<const Line> lines, std::string_view searchText, bool containing,
                        WorkProgress& progress, int from) {
    std::string listing;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % kLinesPerStep == 0)
            progress.step(from, 100, i, lines.size());
        if (lineContains(lines[i], searchText) == containing) {
            listing += lines[i];
            listing += "\r\n";
        }
    }
    progress.step(100);
    return listing;
}

}  // namespace

std::string linesContaining(const std::vector<std::string>& lines, std::string_view searchText,
                            bool containing) {
    WorkProgress unwatched;
    return chosenLines<std::string>(lines, searchText, containing, unwatched, 0);
}

std::string linesContainingInFile(const std::string& fileName, std::string_view searchText,
                                  bool containing) {
    WorkProgress unwatched;
    return linesContainingInFile(fileName, searchText, containing, unwatched);
}

std::string linesContainingInFile(const std::string& fileName, std::string_view searchText,
                                  bool containing, WorkProgress& progress) {
    progress.step(0);
    if (!fileExists(fileName))
        throw FileError(std::string(msg::kSearchFileNotFound));
    std::string bytes = readFileBytes(fileName);
    // Cut at byte 26 before decoding, so that bytes after the end never decide the encoding.
    bytes.resize(std::min(bytes.find('\x1a'), bytes.size()));
    progress.step(15);
    // Decoding keeps a Latin-1 file's accents comparable with what the user typed; CR is the
    // same byte in both encodings, so the line rules are unchanged.
    const EditorText text = decodeBytesForEditor(std::move(bytes));
    progress.step(25);
    const std::vector<std::string_view> lines = lineViewsReadByLine(text.utf8);
    return chosenLines<std::string_view>(lines, searchText, containing, progress, 35);
}

}  // namespace tovin
