#include "long_lines.h"

#include <algorithm>

namespace tovin {

namespace {

bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

/// Whether some line of utf8 has more than limit bytes: only such a line can have more than
/// limit characters, and finding none is one fast pass over the usual file.
bool hasLineLongerThan(std::string_view utf8, std::size_t limit) {
    for (std::size_t start = 0; start <= utf8.size();) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos)
            end = utf8.size();
        if (end - start > limit)
            return true;
        start = end + 1;
    }
    return false;
}

/// Appends line to pieces, cut after every limit characters.
void appendCut(std::string_view line, std::size_t limit, LinePieces& pieces, int& shownLine) {
    std::size_t pieceStart = 0;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (!startsCharacter(line[at]) || characters++ < limit)
            continue;
        pieces.shown.append(line.substr(pieceStart, at - pieceStart)).push_back('\n');
        pieces.continuations.push_back(++shownLine);
        pieceStart = at;
        characters = 1;
    }
    pieces.shown.append(line.substr(pieceStart));
}

}  // namespace

std::optional<LinePieces> cutLongLines(std::string_view utf8, std::size_t limit) {
    if (limit == 0 || !hasLineLongerThan(utf8, limit))
        return std::nullopt;
    LinePieces pieces;
    pieces.shown.reserve(utf8.size() + utf8.size() / limit + 1);
    int shownLine = 0;
    for (std::size_t start = 0; start <= utf8.size(); ++shownLine) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos)
            end = utf8.size();
        const std::string_view line = utf8.substr(start, end - start);
        if (line.size() > limit)
            appendCut(line, limit, pieces, shownLine);
        else
            pieces.shown += line;
        if (end < utf8.size())
            pieces.shown += '\n';
        start = end + 1;
    }
    // Many bytes per character can leave every line within the limit after all.
    if (pieces.continuations.empty())
        return std::nullopt;
    return pieces;
}

bool continuesALine(const std::vector<int>& continuations, int shownLine) {
    return std::binary_search(continuations.begin(), continuations.end(), shownLine);
}

int fileLineOfShownLine(const std::vector<int>& continuations, int shownLine) {
    const auto continuing =
        std::upper_bound(continuations.begin(), continuations.end(), shownLine) -
        continuations.begin();
    return shownLine - static_cast<int>(continuing);
}

int firstShownLineOfFileLine(const std::vector<int>& continuations, int fileLine) {
    // The shown lines of a file line come after every piece of the lines above it: the smallest
    // shown line whose file line is fileLine lies between fileLine and fileLine + pieces.
    int low = fileLine;
    int high = fileLine + static_cast<int>(continuations.size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (fileLineOfShownLine(continuations, middle) < fileLine)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace tovin
