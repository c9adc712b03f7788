#include "tab_titles.h"

#include "messages.h"

namespace tovin {

namespace {

/// The last depth folders of path's folder, each followed by its separator, then the name;
/// less when the path has fewer folders.
std::string pathTail(const std::string& path, int depth, PathFlavour flavour) {
    const char separator = flavour == PathFlavour::Windows ? '\\' : '/';
    std::string tail = fileNamePart(path, flavour);
    std::string folder = folderPart(path, flavour);
    for (int i = 0; i < depth && !folder.empty(); ++i) {
        const std::string name = fileNamePart(folder, flavour);
        if (name.empty()) {
            // A root ("/", "C:\") is the whole of what is left.
            tail = folder + (folder.back() == separator ? "" : std::string(1, separator)) + tail;
            break;
        }
        tail = name + separator + tail;
        const std::string parent = folderPart(folder, flavour);
        if (parent == folder)
            break;
        folder = parent;
    }
    return tail;
}

/// The shortest tail of tabs[index]'s path that no other file of the same name ends in.
std::string distinctName(const std::vector<TabTitleState>& tabs, std::size_t index,
                         PathFlavour flavour) {
    const std::string& path = tabs[index].path;
    const std::string name = fileNamePart(path, flavour);
    std::vector<const std::string*> namesakes;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (i != index && !tabs[i].path.empty() && tabs[i].path != path &&
            fileNamePart(tabs[i].path, flavour) == name)
            namesakes.push_back(&tabs[i].path);
    if (namesakes.empty())
        return name;
    for (int depth = 1;; ++depth) {
        const std::string tail = pathTail(path, depth, flavour);
        bool distinct = true;
        for (const std::string* other : namesakes)
            if (pathTail(*other, depth, flavour) == tail)
                distinct = false;
        // The whole path is as far as a tail goes.
        if (distinct || tail == pathTail(path, depth + 1, flavour))
            return tail;
    }
}

}  // namespace

std::vector<std::string> tabTitles(const std::vector<TabTitleState>& tabs, PathFlavour flavour) {
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        std::string title =
            tabs[i].path.empty() ? std::string(msg::kUntitledName) : distinctName(tabs, i, flavour);
        if (tabs[i].fileGone)
            title += kDeletedTabMark;
        if (tabs[i].modified)
            title += " *";
        titles.push_back(std::move(title));
    }
    return titles;
}

}  // namespace tovin
