#pragma once
// The files open when Tovin closed, and which of them come back at the next start.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovin {

/// One open file as it is kept between runs.
struct KeptTab {
    std::string path;
    int caretLine = 0;  // counted from 0, as the editor counts
    bool operator==(const KeptTab&) const = default;
};

struct KeptTabs {
    std::vector<KeptTab> tabs;
    int current = -1;  // index into tabs, -1 for none
    bool operator==(const KeptTabs&) const = default;
};

/// The real path of a readable plain file (links followed), or nothing for a file that is gone,
/// unreadable or not a plain file. The window asks the disk; the tests pass a table.
using RealPathOf = std::function<std::optional<std::string>(const std::string& path)>;

/// The tabs to open again: kept files that are still there, each file once however it was
/// reached (the first of its tabs stays, by its real path), in the kept order. The current
/// file stays current; when it is gone, the tab before it (or the first) is current.
KeptTabs tabsToReopen(const KeptTabs& kept, const RealPathOf& realPathOf);

/// The settings' text of kept tabs: one "LINE<TAB>PATH" a line, the current one first marked
/// with "*"; and back. A malformed line is skipped, so a hand-edited file never stops a start.
std::string keptTabsText(const KeptTabs& kept);
KeptTabs keptTabsFromText(const std::string& text);

}  // namespace tovin
