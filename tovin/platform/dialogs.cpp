/*
 * Wraps the virtual file choosers so that a cancelled dialog leaves the caller's state as it was,
 * and rewrites bar-separated filters for Qt.
 */
#include "dialogs.h"

#include <sstream>
#include <vector>

namespace tovin {

bool Dialogs::executeOpen(FileDialogState& state) {
    const auto chosen = chooseOpenFile(state);
    if (!chosen)
        return false;
    state.fileName = *chosen;
    return true;
}

bool Dialogs::executeSave(FileDialogState& state) {
    const auto chosen = chooseSaveFile(state);
    if (!chosen)
        return false;
    state.fileName = *chosen;
    return true;
}

std::string qtNameFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::istringstream in(filter);
    for (std::string part; std::getline(in, part, '|');)
        parts.push_back(part);
    std::string result;
    // Goes pair by pair, so a last text without a pattern is dropped: "A|*.a;*.b|B" gives "A (*.a
    // *.b)".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        for (char& c : patterns)
            if (c == ';')
                c = ' ';
        if (!result.empty())
            result += ";;";
        result += parts[i] + " (" + patterns + ")";
    }
    return result;
}

}  // namespace tovin
