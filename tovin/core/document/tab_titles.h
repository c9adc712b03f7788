#pragma once
// What each tab of the open files says: the file's name, with as much of its folder as tells it
// from another tab's file of the same name, a mark for a file deleted on disk, and the mark of
// unsaved changes.

#include <string>
#include <string_view>
#include <vector>

#include "paths.h"

namespace tovin {

/// The mark after the name of a tab whose file was deleted on disk.
inline constexpr std::string_view kDeletedTabMark = " (deleted)";

/// Said by the caret of a tab whose file was deleted on disk; "%s" is the file's name.
inline constexpr std::string_view kFileDeletedNote =
    "%s was deleted from the disk. Its text is only in this tab now: Save writes it back.";

/// One tab as its title shows it.
struct TabTitleState {
    std::string path;       ///< the tab's file; empty for a tab without one
    bool modified = false;  ///< shows the mark of unsaved changes
    bool fileGone = false;  ///< the file was deleted on disk since it was loaded or saved
};

/// The titles of tabs, in their order: the file-name part of each path ("Untitled" for an empty
/// one); where tabs of different files have the same name, each of them also shows the fewest
/// folders before the name that tell it apart ("a/Same.java", "b/Same.java", "x/a/T.java");
/// then kDeletedTabMark for a gone file and " *" for a modified one.
std::vector<std::string> tabTitles(const std::vector<TabTitleState>& tabs, PathFlavour flavour);

}  // namespace tovin
