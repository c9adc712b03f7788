/*
 * Turns the bytes of a batch list into paths and words the texts shown around compiling them. The
 * flavour decides which line splitter reads the list.
 */
#include "batch_compile.h"

#include "messages.h"
#include "text_files.h"

namespace tovin {

std::vector<std::string> batchListEntries(std::string_view listBytes) {
    std::vector<std::string> entries;
    for (auto& line : splitLinesReadByLine(listBytes)) {
        if (!line.empty())
            entries.push_back(std::move(line));
    }
    return entries;
}

std::vector<std::string> batchListEntries(std::string_view listBytes, PathFlavour flavour) {
    if (flavour == PathFlavour::Windows)
        return batchListEntries(listBytes);
    // Lists made on POSIX systems (ls, find) end their lines with a lone LF.
    std::vector<std::string> entries;
    // Byte 26 ends the list. Without one, find gives npos and substr keeps everything. For
    // example, "a\n\nb" followed by byte 26 and "c" gives a and b.
    for (auto& line : splitLinesLoaded(listBytes.substr(0, listBytes.find('\x1a')))) {
        if (!line.empty())
            entries.push_back(std::move(line));
    }
    return entries;
}

std::string batchQuestionText(std::string_view path) {
    std::string text(msg::kAboutToCompileHead);
    text += path;
    text += msg::kAboutToCompileTail;
    return text;
}

std::string batchListMissingText(std::string_view listPath, PathFlavour flavour) {
    return fillPercentS(msg::kCannotOpenNotFound, fileNamePart(listPath, flavour));
}

}  // namespace tovin
