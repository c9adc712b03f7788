#pragma once
// The regions of the main window that F6 and Shift+F6 go round, as desktop programs do.

#include <set>

namespace tovin {

enum class Region { Editor, Messages, Console, DebugPane, ClassList };

/// The region after (or before) from among those shown, round the end, in the order of Region;
/// the editor is always shown. From a region not shown, the next shown one after its place.
Region nextRegion(Region from, const std::set<Region>& shown, bool forward);

}  // namespace tovin
