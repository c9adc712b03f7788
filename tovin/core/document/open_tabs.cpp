/*
 * Carries the list of open tabs from one run to the next: it is written as lines of text, read
 * back, and then cut down to the files that still resolve, each once. The current tab is an index
 * into the list, so reading and filtering both work it out anew as tabs drop out. The disk is
 * reached through the caller's lookup alone.
 */
#include "open_tabs.h"

#include <charconv>
#include <map>
#include <string_view>

namespace tovin {

KeptTabs tabsToReopen(const KeptTabs& kept, const RealPathOf& realPathOf) {
    KeptTabs reopened;
    // Maps a real path to its index in reopened.tabs, not in kept.tabs; the two drift apart once a
    // tab is dropped.
    std::map<std::string, int> indexOf;
    for (int i = 0; i < static_cast<int>(kept.tabs.size()); ++i) {
        const auto real = realPathOf(kept.tabs[i].path);
        const bool isCurrent = i == kept.current;
        if (real && indexOf.count(*real) > 0) {
            // The same file again: its first tab stands for it, as current too.
            if (isCurrent)
                reopened.current = indexOf[*real];
            continue;
        }
        if (!real) {
            // A gone current tab hands its place to the one before it.
            if (isCurrent && !reopened.tabs.empty())
                reopened.current = static_cast<int>(reopened.tabs.size()) - 1;
            continue;
        }
        // Taken before the push, the size is the index the new tab is about to get.
        indexOf[*real] = static_cast<int>(reopened.tabs.size());
        if (isCurrent)
            reopened.current = static_cast<int>(reopened.tabs.size());
        reopened.tabs.push_back({*real, kept.tabs[i].caretLine});
    }
    // Still -1 when no tab was marked current or the current one was gone with nothing kept before
    // it; an empty list stays at -1.
    if (reopened.current < 0 && !reopened.tabs.empty())
        reopened.current = 0;
    return reopened;
}

std::string keptTabsText(const KeptTabs& kept) {
    std::string text;
    for (int i = 0; i < static_cast<int>(kept.tabs.size()); ++i) {
        const KeptTab& tab = kept.tabs[i];
        // A path with a line break cannot be kept on one line; such a file is not reopened.
        if (tab.path.find_first_of("\r\n") != std::string::npos)
            continue;
        if (i == kept.current)
            text += '*';
        text += std::to_string(tab.caretLine);
        text += '\t';
        text += tab.path;
        text += '\n';
    }
    return text;
}

KeptTabs keptTabsFromText(const std::string& text) {
    KeptTabs kept;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const bool current = !line.empty() && line.front() == '*';
        if (current)
            line.remove_prefix(1);
        const auto tab = line.find('\t');
        // A line without a tab character, or with no path after it, is skipped.
        if (tab == std::string_view::npos || tab + 1 == line.size())
            continue;
        int caretLine = 0;
        const auto [stop, error] = std::from_chars(line.data(), line.data() + tab, caretLine);
        if (error != std::errc{} || stop != line.data() + tab || caretLine < 0)
            continue;
        // The first well-formed marked line wins, and counting the tabs accepted so far keeps the
        // index right after skipped lines.
        if (current && kept.current < 0)
            kept.current = static_cast<int>(kept.tabs.size());
        kept.tabs.push_back({std::string(line.substr(tab + 1)), caretLine});
    }
    return kept;
}

}  // namespace tovin
