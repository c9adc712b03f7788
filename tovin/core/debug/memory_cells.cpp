/*
 * Turns recorded slots into the cells the Memory view draws, and shortens a long array to its two
 * ends. foldedCells picks which kept slots to show, makes each through cellOf, marks it through
 * changedSince and puts a fold wherever the indices skip. Cells leave here with a kind, text or
 * target but no boxes, which the layout gives them later. Nothing is remembered between calls: the
 * step before comes in as a slot list.
 */
#include "memory_cells.h"

#include <algorithm>

#include "memory_lookup.h"

namespace tovin::debug {

namespace {

/// What a cell holding null, and one whose value was not recorded, shows.
const std::string kNullText = "null";
const std::string kUnknownText = "?";

}  // namespace

/// The number of characters of a UTF-8 text, which is what its width follows.
int characters(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted: a
    // two-byte "é" counts once.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

/// text cut to at most limit characters, an ellipsis at the cut.
std::string cutText(const std::string& text, int limit) {
    if (characters(text) <= limit)
        return text;
    std::string cut;
    int count = 0;
    for (char c : text) {
        const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // Stopping only at a byte that starts a character never splits one. One place is kept for
        // the ellipsis: "abcdef" with limit 4 stops at d and gives "abc…".
        if (starts && ++count > limit - 1)
            break;
        cut += c;
    }
    return cut + "\u2026";
}

// Built by appending, which the compiler does not misread as an overlap.
std::string indexText(std::size_t index) {
    std::string text(1, '[');
    text += std::to_string(index);
    text += ']';
    return text;
}

/// "[17]" gives 17; a name that is no cell's gives -1.
std::int64_t cellIndex(std::string_view name) {
    if (name.size() < 3 || name.front() != '[' || name.back() != ']')
        return -1;
    std::int64_t index = 0;
    for (char c : name.substr(1, name.size() - 2)) {
        if (c < '0' || c > '9')
            return -1;
        index = index * 10 + (c - '0');
    }
    return index;
}

CellLayout cellOf(const Slot& slot, const MemorySnapshot& in, bool stringsAsObjects) {
    CellLayout made;
    made.name = slot.name;
    const SlotValue& value = slot.value;
    switch (value.kind) {
        case SlotValue::Kind::Primitive:
            made.text = value.text;
            break;
        case SlotValue::Kind::Null:
            made.kind = CellLayout::Kind::Null;
            made.text = kNullText;
            break;
        case SlotValue::Kind::NotRecorded:
            made.kind = CellLayout::Kind::NotRecorded;
            made.text = kUnknownText;
            break;
        case SlotValue::Kind::Text:
            // Without an object id an arrow has nothing to point at, so the text stays a quoted
            // value.
            if (stringsAsObjects && value.object != 0) {
                made.kind = CellLayout::Kind::Reference;
                made.target = value.object;
            } else {
                made.text = quotedText(cutText(value.text, 24));
            }
            break;
        case SlotValue::Kind::Reference: {
            // A target missing from a snapshot that left nothing out shows "?". If objects were
            // left out, the reference is kept, so the layout can lead its arrow to the summary.
            const HeapObject* object = findObject(in, value.object);
            if (object && object->kind == HeapObject::Kind::String && !stringsAsObjects) {
                made.text = quotedText(cutText(object->summary, 24));
            } else if (object == nullptr && in.objectsLeftOut == 0) {
                made.kind = CellLayout::Kind::NotRecorded;
                made.text = kUnknownText;
            } else {
                made.kind = CellLayout::Kind::Reference;
                made.target = value.object;
            }
            break;
        }
    }
    return made;
}

// Slots are matched by name, not position, so one that merely moved in the list is not changed.
bool changedSince(const Slot& slot, const std::vector<Slot>* before) {
    if (before == nullptr)
        return true;
    const Slot* then = findSlot(*before, slot.name);
    return then == nullptr || !sameValue(then->value, slot.value);
}

std::vector<CellLayout> foldedCells(const HeapObject& array, const MemorySnapshot& in,
                                    const std::vector<Slot>* before, const LayoutOptions& options) {
    std::vector<CellLayout> cells;
    const std::vector<Slot>& kept = array.slots;
    const bool folds = kept.size() > options.foldAbove && !options.openedArrays.contains(array.id);
    std::vector<std::size_t> shown;
    // Adding foldKeep to i, rather than taking it from the size, cannot wrap below zero when few
    // slots are kept.
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (!folds || i < options.foldKeep || i + options.foldKeep >= kept.size())
            shown.push_back(i);
    // from and to are indices in the array, keptFrom and keptTo positions in kept; the two differ
    // where the history skipped cells. Both ranges exclude their end.
    const auto fold = [&](std::int64_t from, std::int64_t to, std::size_t keptFrom,
                          std::size_t keptTo) {
        CellLayout c;
        c.kind = CellLayout::Kind::Fold;
        c.hidden = to - from;
        c.text = "\u2026 " + std::to_string(c.hidden) + " more";
        c.target = array.id;
        // A gap without kept slots has nothing to reveal, so it does not open.
        c.opens = keptTo > keptFrom;
        for (std::size_t k = keptFrom; k < keptTo && before; ++k)
            c.changed = c.changed || changedSince(kept[k], before);
        cells.push_back(std::move(c));
    };
    // With length 1000, cells 0 to 99 kept and foldKeep 5, cells 0 to 4 are followed by "… 90
    // more", cells 95 to 99, then "… 900 more", which does not open.
    std::int64_t next = 0;
    std::size_t nextKept = 0;
    for (std::size_t k : shown) {
        const std::int64_t index = cellIndex(kept[k].name);
        if (index > next)
            fold(next, index, nextKept, k);
        CellLayout c = cellOf(kept[k], in, options.stringsAsObjects);
        // changedSince answers true for a null before, so without this test a first step would
        // mark every cell changed.
        c.changed = before != nullptr && changedSince(kept[k], before);
        cells.push_back(std::move(c));
        next = index + 1;
        nextKept = k + 1;
    }
    if (next < array.length)
        fold(next, array.length, nextKept, kept.size());
    return cells;
}

}  // namespace tovin::debug
