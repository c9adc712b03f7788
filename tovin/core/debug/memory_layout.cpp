#include "memory_layout.h"

#include <algorithm>
#include <deque>
#include <tuple>
#include <unordered_map>

#include "memory_lookup.h"

namespace tovin::debug {

namespace {

/// What a cell holding null, and one whose value was not recorded, shows.
const std::string kNullText = "null";
const std::string kUnknownText = "?";

/// The number of characters of a UTF-8 text, which is what its width follows.
int characters(std::string_view text) {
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
        if (starts && ++count > limit - 1)
            break;
        cut += c;
    }
    return cut + "\u2026";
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

/// The work of one layout: the snapshot's objects as drawn, with the options and metrics.
class Layouter {
public:
    Layouter(const MemorySnapshot& now, const MemorySnapshot* previous,
             const MemoryLayout* previousLayout, const LayoutOptions& options)
        : now_(now), previous_(previous), previousLayout_(previousLayout), o_(options) {
        pad_ = o_.charWidth;
        margin_ = o_.lineHeight / 2;
        columnGap_ = o_.charWidth * 6;
        rowGap_ = o_.lineHeight;
        if (previous_)
            previousIndex_ = objectIndex(*previous_);
        collectObjects();
    }

    MemoryLayout run() {
        layoutFrames();
        layoutObjects();
        placeObjects();
        positionObjects();
        layoutSummary();
        drawArrows();
        return std::move(out_);
    }

private:
    int width(std::string_view text) const {
        return (o_.textWidth ? o_.textWidth(text) : characters(text) * o_.charWidth) + 2 * pad_;
    }

    // ---- Which objects are drawn ----

    /// The objects drawn, in the order first reached: the snapshot's, and with strings as
    /// objects a String for each string value; the rest beyond the most drawn are summarised.
    void collectObjects() {
        const std::unordered_map<ObjectId, std::size_t> index = objectIndex(now_);
        std::vector<const HeapObject*> all;
        all.reserve(now_.objects.size());
        std::set<ObjectId> seen;
        const auto addStringsOf = [&](const std::vector<Slot>& slots) {
            if (!o_.stringsAsObjects)
                return;
            for (const Slot& slot : slots)
                if (slot.value.kind == SlotValue::Kind::Text && slot.value.object != 0 &&
                    !index.contains(slot.value.object) && seen.insert(slot.value.object).second) {
                    made_.push_back(HeapObject{slot.value.object, "java.lang.String",
                                               HeapObject::Kind::String, slot.value.text, {}, 0,
                                               false});
                    all.push_back(&made_.back());
                }
        };
        for (auto frame = now_.frames.rbegin(); frame != now_.frames.rend(); ++frame)
            addStringsOf(frame->locals);
        for (const HeapObject& object : now_.objects) {
            if (object.kind == HeapObject::Kind::String && !o_.stringsAsObjects)
                continue;
            if (seen.insert(object.id).second)
                all.push_back(&object);
            addStringsOf(object.slots);
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (i < o_.mostObjects) {
                drawnIndex_.emplace(all[i]->id, drawn_.size());
                drawn_.push_back(all[i]);
            } else {
                countBy(all[i]->type);
            }
        }
    }

    void countBy(const std::string& type) {
        const std::string shown = shortTypeName(type);
        auto& counts = summaryCounts_;
        const auto found = std::find_if(counts.begin(), counts.end(),
                                        [&](const auto& entry) { return entry.first == shown; });
        if (found == counts.end())
            counts.emplace_back(shown, 1);
        else
            ++found->second;
    }

    // ---- Cells ----

    CellLayout cell(const Slot& slot) const {
        CellLayout made;
        made.name = slot.name;
        const SlotValue& value = slot.value;
        switch (value.kind) {
        case SlotValue::Kind::Primitive: made.text = value.text; break;
        case SlotValue::Kind::Null:
            made.kind = CellLayout::Kind::Null;
            made.text = kNullText;
            break;
        case SlotValue::Kind::NotRecorded:
            made.kind = CellLayout::Kind::NotRecorded;
            made.text = kUnknownText;
            break;
        case SlotValue::Kind::Text:
            if (o_.stringsAsObjects && value.object != 0) {
                made.kind = CellLayout::Kind::Reference;
                made.target = value.object;
            } else {
                made.text = quotedText(cutText(value.text, 24));
            }
            break;
        case SlotValue::Kind::Reference: {
            const HeapObject* object = findObject(now_, value.object);
            if (object && object->kind == HeapObject::Kind::String && !o_.stringsAsObjects) {
                made.text = quotedText(cutText(object->summary, 24));
            } else if (object == nullptr && now_.objectsLeftOut == 0) {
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

    /// The slots of the same place at the step before, or nullptr when it was not there.
    const std::vector<Slot>* previousSlots(ObjectId id) const {
        if (!previous_)
            return nullptr;
        const auto found = previousIndex_.find(id);
        return found == previousIndex_.end() ? nullptr : &previous_->objects[found->second].slots;
    }

    static bool changedIn(const Slot& slot, const std::vector<Slot>* before) {
        if (before == nullptr)
            return true;
        const Slot* then = findSlot(*before, slot.name);
        return then == nullptr || !sameValue(then->value, slot.value);
    }

    // ---- Frames ----

    void layoutFrames() {
        const std::size_t count = now_.frames.size();
        int widest = previousLayout_ ? previousLayout_->framesWidth : 0;
        const std::string& mainClass = count > 0 ? now_.frames.back().className : std::string();
        for (std::size_t fromBottom = 0; fromBottom < count; ++fromBottom) {
            const std::size_t at = count - 1 - fromBottom;
            const FrameBox& frame = now_.frames[at];
            FrameLayout made;
            made.fromBottom = fromBottom;
            made.snapshotIndex = at;
            made.method = frame.method;
            made.title = (frame.className == mainClass ? "" : shortTypeName(frame.className) + ".") +
                         frame.method + " (line " + std::to_string(frame.line) + ")";
            const std::vector<Slot>* before = previousFrameLocals(fromBottom, frame.method);
            for (const Slot& slot : frame.locals) {
                CellLayout c = cell(slot);
                c.changed = previous_ != nullptr && changedIn(slot, before);
                made.cells.push_back(std::move(c));
            }
            widest = std::max(widest, sized(made.cells, width(made.title)).first);
            out_.frames.push_back(std::move(made));
        }
        out_.framesWidth = widest;
        int y = margin_;
        for (FrameLayout& frame : out_.frames) {
            const int labelWidth = sized(frame.cells, 0).second;
            frame.box = Box{margin_, y, widest,
                            o_.lineHeight * (1 + static_cast<int>(frame.cells.size()))};
            stackCells(frame.cells, frame.box, labelWidth);
            y = frame.box.bottom() + o_.lineHeight / 2;
        }
        framesBottom_ = y;
    }

    const std::vector<Slot>* previousFrameLocals(std::size_t fromBottom,
                                                 const std::string& method) const {
        if (!previous_ || fromBottom >= previous_->frames.size())
            return nullptr;
        const FrameBox& then = previous_->frames[previous_->frames.size() - 1 - fromBottom];
        return then.method == method ? &then.locals : nullptr;
    }

    /// The width cells one under another need, with a title of titleWidth, and their labels'.
    std::pair<int, int> sized(const std::vector<CellLayout>& cells, int titleWidth) const {
        int label = 0, value = 4 * o_.charWidth + 2 * pad_;
        for (const CellLayout& c : cells) {
            label = std::max(label, c.name.empty() ? 0 : width(c.name));
            value = std::max(value, width(c.text));
        }
        return {std::max(titleWidth, label + value), label};
    }

    /// Lays cells one under another in box, under its title row.
    void stackCells(std::vector<CellLayout>& cells, const Box& box, int labelWidth) const {
        int y = box.y + o_.lineHeight;
        for (CellLayout& c : cells) {
            c.label = Box{box.x, y, labelWidth, o_.lineHeight};
            c.value = Box{box.x + labelWidth, y, box.width - labelWidth, o_.lineHeight};
            y += o_.lineHeight;
        }
    }

    // ---- Objects ----

    void layoutObjects() {
        for (const HeapObject* object : drawn_) {
            ObjectLayout made;
            made.id = object->id;
            made.kind = object->kind;
            const std::vector<Slot>* before = previousSlots(object->id);
            made.isNew = previous_ != nullptr && before == nullptr &&
                         object->kind != HeapObject::Kind::String;
            switch (object->kind) {
            case HeapObject::Kind::Array: arrayCells(*object, before, made); break;
            case HeapObject::Kind::LibraryValue:
            case HeapObject::Kind::String: {
                made.title = object->kind == HeapObject::Kind::String ? "String"
                                                                       : shortTypeName(object->type);
                CellLayout c;
                c.text = object->kind == HeapObject::Kind::String
                             ? quotedText(cutText(object->summary, 40))
                             : cutText(object->summary, 40);
                made.cells.push_back(std::move(c));
                break;
            }
            case HeapObject::Kind::Contents:
            case HeapObject::Kind::Object:
                made.title = shortTypeName(object->type);
                if (object->kind == HeapObject::Kind::Contents)
                    made.title += " (" + std::to_string(object->length) + ")";
                for (const Slot& slot : object->slots) {
                    CellLayout c = cell(slot);
                    c.changed = previous_ != nullptr && before != nullptr && changedIn(slot, before);
                    made.cells.push_back(std::move(c));
                }
                break;
            }
            sizeObject(made);
            out_.objects.push_back(std::move(made));
        }
    }

    /// An array's cells in a row: all of them, or when long and not opened the first and last
    /// with a fold between; a fold also stands where the history kept no cells.
    void arrayCells(const HeapObject& array, const std::vector<Slot>* before,
                    ObjectLayout& made) const {
        made.title = arrayTypeWithLength(array.type, array.length);
        made.cellsInARow = true;
        const std::vector<Slot>& kept = array.slots;
        const bool folds = kept.size() > o_.foldAbove && !o_.openedArrays.contains(array.id);
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (!folds || i < o_.foldKeep || i + o_.foldKeep >= kept.size())
                shown.push_back(i);
        const auto fold = [&](std::int64_t from, std::int64_t to, std::size_t keptFrom,
                              std::size_t keptTo) {
            CellLayout c;
            c.kind = CellLayout::Kind::Fold;
            c.hidden = to - from;
            c.text = "\u2026 " + std::to_string(c.hidden) + " more";
            c.target = array.id;
            c.opens = keptTo > keptFrom;
            for (std::size_t k = keptFrom; k < keptTo && previous_ && before; ++k)
                c.changed = c.changed || changedIn(kept[k], before);
            made.cells.push_back(std::move(c));
        };
        std::int64_t next = 0;
        std::size_t nextKept = 0;
        for (std::size_t k : shown) {
            const std::int64_t index = cellIndex(kept[k].name);
            if (index > next)
                fold(next, index, nextKept, k);
            CellLayout c = cell(kept[k]);
            c.changed = previous_ != nullptr && before != nullptr && changedIn(kept[k], before);
            made.cells.push_back(std::move(c));
            next = index + 1;
            nextKept = k + 1;
        }
        if (next < array.length)
            fold(next, array.length, nextKept, kept.size());
    }

    void sizeObject(ObjectLayout& made) const {
        const int titleWidth = width(made.title);
        if (made.cellsInARow) {
            int total = 0;
            for (CellLayout& c : made.cells) {
                const int w = std::max({width(c.text), width(c.name), 3 * o_.charWidth + 2 * pad_});
                c.label = Box{total, o_.lineHeight, w, o_.lineHeight};
                c.value = Box{total, 2 * o_.lineHeight, w, o_.lineHeight};
                total += w;
            }
            made.box = Box{0, 0, std::max(titleWidth, total),
                           o_.lineHeight * (made.cells.empty() ? 1 : 3)};
            return;
        }
        const auto [w, label] = sized(made.cells, titleWidth);
        made.box = Box{0, 0, w, o_.lineHeight * (1 + static_cast<int>(made.cells.size()))};
        stackCells(made.cells, made.box, label);
    }

    // ---- The grid ----

    void placeObjects() {
        std::set<std::pair<int, int>> taken;
        std::vector<bool> placed(out_.objects.size(), false);
        if (previousLayout_)
            for (std::size_t i = 0; i < out_.objects.size(); ++i) {
                const auto found = previousLayout_->places.find(out_.objects[i].id);
                if (found != previousLayout_->places.end() && taken.insert(found->second).second) {
                    out_.objects[i].column = found->second.first;
                    out_.objects[i].row = found->second.second;
                    placed[i] = true;
                }
            }
        const auto place = [&](std::size_t i, int column, int fromRow) {
            int row = fromRow;
            while (taken.contains({column, row}))
                ++row;
            taken.insert({column, row});
            out_.objects[i].column = column;
            out_.objects[i].row = row;
            placed[i] = true;
        };
        // Depth first, so that the objects a chain of fields reaches lie in one row.
        std::vector<std::size_t> stack;
        const auto follow = [&](std::size_t start) {
            stack.assign(1, start);
            while (!stack.empty()) {
                const std::size_t i = stack.back();
                stack.pop_back();
                const ObjectLayout& object = out_.objects[i];
                // The objects its fields reach go in the next column, the first in its own row
                // and the others under it; then their own fields, the first child's first, so
                // that a chain lies in one row.
                const std::vector<CellLayout>& cells = object.cells;
                std::vector<std::size_t> children;
                for (const CellLayout& c : cells) {
                    if (c.kind != CellLayout::Kind::Reference)
                        continue;
                    const auto found = drawnIndex_.find(c.target);
                    if (found == drawnIndex_.end() || placed[found->second])
                        continue;
                    place(found->second, object.column + 1, object.row);
                    parentOf_.emplace(found->second, i);
                    children.push_back(found->second);
                }
                stack.insert(stack.end(), children.rbegin(), children.rend());
            }
        };
        for (const FrameLayout& frame : out_.frames)
            for (const CellLayout& c : frame.cells) {
                if (c.kind != CellLayout::Kind::Reference)
                    continue;
                const auto found = drawnIndex_.find(c.target);
                if (found == drawnIndex_.end())
                    continue;
                if (!placed[found->second])
                    place(found->second, 0, 0);
                follow(found->second);
            }
        for (std::size_t i = 0; i < out_.objects.size(); ++i) {
            if (!placed[i])
                place(i, 0, 0);
            follow(i);
        }
        for (const ObjectLayout& object : out_.objects)
            out_.places.emplace(object.id, std::make_pair(object.column, object.row));
    }

    void positionObjects() {
        if (previousLayout_)
            out_.rowHeights = previousLayout_->rowHeights;
        for (const ObjectLayout& object : out_.objects) {
            const auto r = static_cast<std::size_t>(object.row);
            if (out_.rowHeights.size() <= r)
                out_.rowHeights.resize(r + 1, 0);
            out_.rowHeights[r] = std::max(out_.rowHeights[r], object.box.height);
        }
        std::vector<int> ys(out_.rowHeights.size());
        int x = margin_ + out_.framesWidth + columnGap_;
        objectsLeft_ = x;
        int y = margin_;
        for (std::size_t r = 0; r < ys.size(); ++r) {
            ys[r] = y;
            y += out_.rowHeights[r] + rowGap_;
        }
        objectsBottom_ = y;
        // A box keeps the place it had; a new one goes right of the box that reached it.
        // Along a row, each is pushed right only as far as its left neighbour needs, so a box
        // that grows moves only the boxes it would cover, never those of other rows.
        std::unordered_map<ObjectId, int> previousX;
        if (previousLayout_)
            for (const ObjectLayout& object : previousLayout_->objects)
                previousX.emplace(object.id, object.box.x);
        std::vector<std::size_t> order(out_.objects.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // By column, so that a box's parent and its left neighbours have their places first.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const ObjectLayout &l = out_.objects[a], &r = out_.objects[b];
            return std::tie(l.column, l.row) < std::tie(r.column, r.row);
        });
        std::map<int, int> rowRight;
        // A box's room in steps of four characters, so that a value a little longer moves
        // nothing beside it.
        const int step = 4 * o_.charWidth;
        const auto roomRight = [step](const Box& box) {
            return box.x + (box.width + step - 1) / step * step;
        };
        for (std::size_t i : order) {
            ObjectLayout& object = out_.objects[i];
            const auto kept = previousX.find(object.id);
            int dx = objectsLeft_;
            if (kept != previousX.end())
                dx = std::max(dx, kept->second);
            else if (const auto parent = parentOf_.find(i); parent != parentOf_.end())
                dx = std::max(dx, roomRight(out_.objects[parent->second].box) + columnGap_);
            const auto left = rowRight.find(object.row);
            if (left != rowRight.end())
                dx = std::max(dx, left->second + columnGap_);
            rowRight[object.row] = roomRight(Box{dx, 0, object.box.width, 0});
            x = std::max(x, dx + object.box.width + columnGap_);
            const int dy = ys[static_cast<std::size_t>(object.row)];
            object.box.x += dx;
            object.box.y += dy;
            // The cells were laid inside the box at its place of 0, 0.
            for (CellLayout& c : object.cells) {
                c.label.x += dx;
                c.label.y += dy;
                c.value.x += dx;
                c.value.y += dy;
            }
        }
        out_.width = std::max(x - columnGap_ + margin_, margin_ + out_.framesWidth + margin_);
        out_.height = std::max(framesBottom_, objectsBottom_);
    }

    void layoutSummary() {
        const std::int64_t notKept = now_.objectsLeftOut;
        if (summaryCounts_.empty() && notKept == 0)
            return;
        SummaryLayout summary;
        summary.countsByType = summaryCounts_;
        summary.notKept = notKept;
        int widest = width("More objects");
        for (const auto& [type, count] : summaryCounts_)
            widest = std::max(widest, width(type + " \u00d7 " + std::to_string(count)));
        const int rows = static_cast<int>(summaryCounts_.size()) + (notKept > 0 ? 1 : 0);
        if (notKept > 0)
            widest = std::max(widest, width(std::to_string(notKept) + " not kept"));
        summary.box = Box{objectsLeft_, objectsBottom_, widest, o_.lineHeight * (1 + rows)};
        out_.width = std::max(out_.width, summary.box.right() + margin_);
        out_.height = std::max(out_.height, summary.box.bottom() + margin_);
        out_.summary = std::move(summary);
    }

    // ---- Arrows ----

    Point arrowEnd(Point from, const Box& to) const {
        const int titleMiddle = to.y + o_.lineHeight / 2;
        if (to.x >= from.x)
            return {to.x, titleMiddle};
        if (to.right() <= from.x)
            return {to.right(), titleMiddle};
        return {to.x + to.width / 2, from.y < to.y ? to.y : to.bottom()};
    }

    void arrowsFrom(const std::vector<CellLayout>& cells, std::size_t frame, ObjectId object) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const CellLayout& c = cells[i];
            if (c.kind != CellLayout::Kind::Reference)
                continue;
            ArrowLayout arrow;
            arrow.from = c.value.centre();
            arrow.target = c.target;
            arrow.fromFrame = frame;
            arrow.fromObject = object;
            arrow.cell = i;
            arrow.changed = c.changed;
            const auto found = drawnIndex_.find(c.target);
            if (found != drawnIndex_.end()) {
                arrow.to = arrowEnd(arrow.from, out_.objects[found->second].box);
            } else if (out_.summary) {
                arrow.toSummary = true;
                arrow.to = arrowEnd(arrow.from, out_.summary->box);
            } else {
                continue;
            }
            out_.arrows.push_back(arrow);
        }
    }

    void drawArrows() {
        for (std::size_t f = 0; f < out_.frames.size(); ++f)
            arrowsFrom(out_.frames[f].cells, f, 0);
        for (const ObjectLayout& object : out_.objects)
            arrowsFrom(object.cells, 0, object.id);
    }

    const MemorySnapshot& now_;
    const MemorySnapshot* previous_;
    const MemoryLayout* previousLayout_;
    const LayoutOptions& o_;
    int pad_ = 0, margin_ = 0, columnGap_ = 0, rowGap_ = 0;
    std::unordered_map<ObjectId, std::size_t> previousIndex_;
    /// Strings made into objects of their own (a deque: the pointers to them stay).
    std::deque<HeapObject> made_;
    std::vector<const HeapObject*> drawn_;
    std::unordered_map<ObjectId, std::size_t> drawnIndex_;
    /// The object (by index) whose field reached each object placed by following fields.
    std::unordered_map<std::size_t, std::size_t> parentOf_;
    std::vector<std::pair<std::string, std::int64_t>> summaryCounts_;
    int framesBottom_ = 0, objectsBottom_ = 0, objectsLeft_ = 0;
    MemoryLayout out_;
};

/// How far p lies from the segment from a to b, squared.
long long distanceSquared(Point p, Point a, Point b) {
    const long long dx = b.x - a.x, dy = b.y - a.y;
    const long long length = dx * dx + dy * dy;
    long long t = length == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy);
    t = std::clamp(t, 0LL, length);
    const double along = length == 0 ? 0 : static_cast<double>(t) / static_cast<double>(length);
    const double x = a.x + along * dx - p.x, y = a.y + along * dy - p.y;
    return static_cast<long long>(x * x + y * y);
}

}  // namespace

MemoryLayout layoutMemory(const MemorySnapshot& now, const MemorySnapshot* previous,
                          const MemoryLayout* previousLayout, const LayoutOptions& options) {
    return Layouter(now, previous, previousLayout, options).run();
}

LayoutHit hitTest(const MemoryLayout& layout, Point p) {
    LayoutHit hit;
    const auto inCells = [&](const std::vector<CellLayout>& cells) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i].label.contains(p) || cells[i].value.contains(p))
                return i;
        return std::nullopt;
    };
    for (std::size_t f = 0; f < layout.frames.size(); ++f)
        if (layout.frames[f].box.contains(p)) {
            if (const auto c = inCells(layout.frames[f].cells))
                return LayoutHit{LayoutHit::Kind::FrameCell, f, 0, *c, 0};
            return hit;
        }
    for (std::size_t o = 0; o < layout.objects.size(); ++o)
        if (layout.objects[o].box.contains(p)) {
            if (const auto c = inCells(layout.objects[o].cells))
                return LayoutHit{LayoutHit::Kind::ObjectCell, 0, o, *c, 0};
            return LayoutHit{LayoutHit::Kind::ObjectTitle, 0, o, 0, 0};
        }
    if (layout.summary && layout.summary->box.contains(p))
        return LayoutHit{LayoutHit::Kind::Summary, 0, 0, 0, 0};
    // An arrow is a thin line: a click within a few pixels of it counts.
    constexpr long long kNear = 5 * 5;
    for (std::size_t a = 0; a < layout.arrows.size(); ++a)
        if (distanceSquared(p, layout.arrows[a].from, layout.arrows[a].to) <= kNear)
            return LayoutHit{LayoutHit::Kind::Arrow, 0, 0, 0, a};
    return hit;
}

}  // namespace tovin::debug
