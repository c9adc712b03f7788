/*
 * Groups the compiler's messages by the line they name, merging those that share a line into one
 * mark.
 */
#include "error_marks.h"

#include <map>

#include "compile_messages.h"

namespace tovin {

std::vector<ErrorMark> errorMarksFrom(const std::vector<std::string>& items,
                                      std::string_view javaFileName, PathFlavour flavour) {
    // The map's key order puts the marks in line order.
    std::map<int, ErrorMark> byLine;
    for (const std::string& item : items) {
        const int line = ErrorLineIn(item, javaFileName, flavour);
        if (line <= 0)
            continue;
        const bool warning = item.find(": warning:") != std::string::npos;
        auto [it, added] = byLine.try_emplace(line, ErrorMark{line, warning, item});
        if (!added) {
            // One error turns this false, and later warnings cannot turn it back.
            it->second.warning = it->second.warning && warning;
            it->second.message += "\n" + item;
        }
    }
    std::vector<ErrorMark> marks;
    marks.reserve(byLine.size());
    for (auto& [line, mark] : byLine)
        marks.push_back(std::move(mark));
    return marks;
}

}  // namespace tovin
