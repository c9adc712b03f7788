#pragma once
// What one cell of the Memory view shows (a value, null, an arrow's start, "?"), what changed
// since the step before, and the cells of a long array or list folded to its first and last
// with a "… 990 more" between; with the small text rules the layout measures by.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "memory_layout.h"
#include "memory_model.h"

namespace tovin::debug {

/// The number of characters of a UTF-8 text, which is what its width follows.
int characters(std::string_view text);
/// text cut to at most limit characters, an ellipsis at the cut.
std::string cutText(const std::string& text, int limit);
/// 17 gives "[17]".
std::string indexText(std::size_t index);
/// "[17]" gives 17; a name that is no cell's gives -1.
std::int64_t cellIndex(std::string_view name);

/// The cell of slot, whose objects are those of in; strings as values unless stringsAsObjects.
CellLayout cellOf(const Slot& slot, const MemorySnapshot& in, bool stringsAsObjects);
/// Whether slot holds another value than the slot of its name among before (nullptr: the
/// place was not there, which counts as changed).
bool changedSince(const Slot& slot, const std::vector<Slot>* before);
/// The cells of array (or a list's elements): all of them, or when long and not opened the
/// first and last with a fold between; a fold also stands where the history kept no cells.
/// Cells are marked changed against before, when given.
std::vector<CellLayout> foldedCells(const HeapObject& array, const MemorySnapshot& in,
                                    const std::vector<Slot>* before, const LayoutOptions& options);

}  // namespace tovin::debug
