#include "memory_layout.h"

#include <algorithm>
#include <deque>
#include <tuple>
#include <unordered_map>

#include "memory_cells.h"
#include "memory_folds.h"
#include "memory_lookup.h"
#include "memory_routes.h"

namespace tovin::debug {

namespace {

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
        foldChains();
        hideUnreached();
        compact();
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
    int titleWidth(std::string_view text) const {
        return o_.titleWidth ? o_.titleWidth(text) + 2 * pad_ : width(text);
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
                    made_.push_back(HeapObject{slot.value.object,
                                               "java.lang.String",
                                               HeapObject::Kind::String,
                                               slot.value.text,
                                               {},
                                               0,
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
        // What the step before reached and this one does not stays one step, greyed, where it
        // was: a node an insert lost is seen lost, not replaced by the new one in its place.
        if (previous_) {
            std::size_t gone = 0;
            for (const HeapObject& object : previous_->objects) {
                if (gone >= o_.mostGone)
                    break;
                if (object.kind == HeapObject::Kind::String || index.contains(object.id) ||
                    (previousLayout_ && !previousLayout_->places.contains(object.id)))
                    continue;
                gone_.insert(object.id);
                drawnIndex_.emplace(object.id, drawn_.size());
                drawn_.push_back(&object);
                ++gone;
            }
        }
        const auto countReferences = [&](const std::vector<Slot>& slots, bool fromObject) {
            for (const Slot& slot : slots)
                if (slot.value.kind == SlotValue::Kind::Reference) {
                    ++referrers_[slot.value.object];
                    if (fromObject)
                        ++objectReferrers_[slot.value.object];
                }
        };
        for (const FrameBox& frame : now_.frames)
            countReferences(frame.locals, false);
        for (const HeapObject& object : now_.objects)
            countReferences(object.slots, true);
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

    CellLayout cell(const Slot& slot, bool gone = false) const {
        return cellOf(slot, gone ? *previous_ : now_, o_.stringsAsObjects);
    }

    /// The slots of the same place at the step before, or nullptr when it was not there.
    const std::vector<Slot>* previousSlots(ObjectId id) const {
        if (!previous_)
            return nullptr;
        const auto found = previousIndex_.find(id);
        return found == previousIndex_.end() ? nullptr : &previous_->objects[found->second].slots;
    }

    static bool changedIn(const Slot& slot, const std::vector<Slot>* before) {
        return changedSince(slot, before);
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
            made.title =
                (frame.className == mainClass ? "" : shortTypeName(frame.className) + ".") +
                frame.method +
                // A frame without a line is no method's: the Java shell's variables.
                (frame.line > 0 ? " (line " + std::to_string(frame.line) + ")" : std::string());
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
            frame.box =
                Box{margin_, y, widest, o_.lineHeight * (1 + static_cast<int>(frame.cells.size()))};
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
        hidden_.assign(drawn_.size(), false);
        for (const HeapObject* object : drawn_) {
            ObjectLayout made;
            made.id = object->id;
            made.kind = object->kind;
            made.gone = gone_.contains(object->id);
            const std::vector<Slot>* before = made.gone ? nullptr : previousSlots(object->id);
            made.isNew = previous_ != nullptr && before == nullptr && !made.gone &&
                         object->kind != HeapObject::Kind::String;
            switch (object->kind) {
                case HeapObject::Kind::Array:
                    if (!made.gone && isGrid(*object))
                        gridCells(*object, made);
                    else
                        arrayCells(*object, before, made);
                    break;
                case HeapObject::Kind::LibraryValue:
                case HeapObject::Kind::String: {
                    made.title = object->kind == HeapObject::Kind::String
                                     ? "String"
                                     : shortTypeName(object->type);
                    CellLayout c;
                    c.text = object->kind == HeapObject::Kind::String
                                 ? quotedText(cutText(object->summary, 40))
                                 : cutText(object->summary, 40);
                    made.cells.push_back(std::move(c));
                    break;
                }
                case HeapObject::Kind::Contents:
                    if (std::all_of(object->slots.begin(), object->slots.end(),
                                    [](const Slot& slot) { return cellIndex(slot.name) >= 0; })) {
                        // A long list folds as a long array does, its elements one under another.
                        arrayCells(*object, before, made);
                        made.title = shortTypeName(object->type) + " (" +
                                     std::to_string(object->length) + ")";
                        made.cellsInARow = false;
                        break;
                    }
                    [[fallthrough]];
                case HeapObject::Kind::Object:
                    made.title = shortTypeName(object->type);
                    if (object->kind == HeapObject::Kind::Contents)
                        made.title += " (" + std::to_string(object->length) + ")";
                    for (const Slot& slot : object->slots) {
                        CellLayout c = cell(slot, made.gone);
                        c.changed =
                            previous_ != nullptr && before != nullptr && changedIn(slot, before);
                        made.cells.push_back(std::move(c));
                    }
                    break;
            }
            if (made.gone)
                made.title += ": no longer reachable";
            if (made.rowLabels.empty())
                sizeObject(made);
            out_.objects.push_back(std::move(made));
        }
    }

    /// An array of arrays drawn as one grid: each row an array of values alone, held by no
    /// other object (a variable may hold one: its arrow comes to the row's line), and all of
    /// it short enough to be drawn whole.
    bool isGrid(const HeapObject& array) const {
        if (array.cut || array.slots.empty() || array.slots.size() > o_.foldAbove ||
            static_cast<std::int64_t>(array.slots.size()) != array.length)
            return false;
        for (const Slot& slot : array.slots) {
            if (slot.value.kind != SlotValue::Kind::Reference)
                return false;
            const HeapObject* row = findObject(now_, slot.value.object);
            const auto referred = objectReferrers_.find(slot.value.object);
            if (row == nullptr || row->kind != HeapObject::Kind::Array || row->cut ||
                row->slots.size() > o_.foldAbove || referred == objectReferrers_.end() ||
                referred->second != 1 || !drawnIndex_.contains(row->id))
                return false;
            for (const Slot& cellSlot : row->slots)
                if (cellSlot.value.kind == SlotValue::Kind::Reference ||
                    (cellSlot.value.kind == SlotValue::Kind::Text && o_.stringsAsObjects))
                    return false;
        }
        return true;
    }

    /// A grid's cells: the column's index above the first row, the row's on its left; the
    /// rows' own boxes are not drawn (an arrow to a row comes to the grid).
    void gridCells(const HeapObject& array, ObjectLayout& made) {
        std::vector<const HeapObject*> rows;
        std::size_t columns = 0;
        bool sameLength = true;
        for (const Slot& slot : array.slots) {
            rows.push_back(findObject(now_, slot.value.object));
            sameLength = sameLength && rows.back()->length == rows.front()->length;
            columns = std::max(columns, rows.back()->slots.size());
        }
        std::string title = arrayTypeWithLength(array.type, array.length);
        made.title = sameLength ? arrayTypeWithLength(title, rows.front()->length) : title;
        made.cellsInARow = true;
        const int h = o_.lineHeight;
        int labelWidth = width(indexText(rows.size() - 1));
        int cellWidth = 3 * o_.charWidth + 2 * pad_;
        for (const HeapObject* row : rows)
            for (const Slot& slot : row->slots)
                cellWidth = std::max({cellWidth, width(cell(slot).text), width(slot.name)});
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const int y = (2 + static_cast<int>(r)) * h;
            made.rowLabels.push_back({Box{0, y, labelWidth, h}, indexText(r)});
            const std::vector<Slot>* before = previousSlots(rows[r]->id);
            for (std::size_t c = 0; c < rows[r]->slots.size(); ++c) {
                const Slot& slot = rows[r]->slots[c];
                CellLayout made_cell = cell(slot);
                made_cell.owner = rows[r]->id;
                made_cell.changed =
                    previous_ != nullptr && before != nullptr && changedIn(slot, before);
                const int x = labelWidth + static_cast<int>(c) * cellWidth;
                made_cell.label = r == 0 ? Box{x, h, cellWidth, h} : Box{x, y, 0, 0};
                made_cell.value = Box{x, y, cellWidth, h};
                made.cells.push_back(std::move(made_cell));
            }
            const std::size_t at = drawnIndex_.at(rows[r]->id);
            hide(at, array.id);
            gridRowOf_[rows[r]->id] = r;
        }
        made.box = Box{
            0, 0,
            std::max(titleWidth(made.title), labelWidth + static_cast<int>(columns) * cellWidth),
            h * (2 + static_cast<int>(rows.size()))};
    }

    /// Draws object at index i of drawn_ as part of the box of object as (or not at all, 0).
    void hide(std::size_t i, ObjectId as) {
        if (i >= hidden_.size())
            hidden_.resize(i + 1, false);
        hidden_[i] = true;
        if (as != 0)
            aliasOf_[drawn_[i]->id] = as;
    }

    /// An array's cells in a row, folded when long (a list's are laid one under another).
    void arrayCells(const HeapObject& array, const std::vector<Slot>* before,
                    ObjectLayout& made) const {
        made.title = arrayTypeWithLength(array.type, array.length);
        made.cellsInARow = true;
        made.cells = foldedCells(array, made.gone ? *previous_ : now_,
                                 previous_ != nullptr ? before : nullptr, o_);
    }

    void sizeObject(ObjectLayout& made) const {
        const int titleWidth = this->titleWidth(made.title);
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

    // ---- Folds of long chains, and what only a fold reaches ----

    /// The index in drawn_ of the object a cell refers to, if it is drawn.
    std::optional<std::size_t> drawnTarget(const CellLayout& c) const {
        if (c.kind != CellLayout::Kind::Reference)
            return std::nullopt;
        const auto found = drawnIndex_.find(c.target);
        if (found == drawnIndex_.end())
            return std::nullopt;
        return found->second;
    }

    /// A chain of nodes (each reached from the node before alone, all of one class) longer
    /// than a screen folds to its first and last nodes, with those something else refers to
    /// (a variable walking the chain) or that this step changed; each run between is one box,
    /// "… 44 more", that opens on a click.
    void foldChains() {
        std::vector<ChainLink> links(out_.objects.size());
        for (std::size_t i = 0; i < links.size(); ++i) {
            const ObjectLayout& object = out_.objects[i];
            const auto referred = referrers_.find(object.id);
            links[i].type = drawn_[i]->type;
            links[i].canLink =
                !hidden_[i] && !object.gone && drawn_[i]->kind == HeapObject::Kind::Object;
            for (const CellLayout& c : object.cells)
                if (const auto j = drawnTarget(c))
                    links[i].targets.push_back(*j);
            links[i].mustShow = (referred != referrers_.end() && referred->second > 1) ||
                                object.isNew ||
                                std::any_of(object.cells.begin(), object.cells.end(),
                                            [](const CellLayout& c) { return c.changed; });
        }
        const auto opened = [this](std::size_t i) {
            return o_.openedArrays.contains(out_.objects[i].id);
        };
        for (const FoldedRun& run : foldedRuns(links, o_.chainFoldAbove, o_.chainKeep, opened)) {
            const ObjectLayout& first = out_.objects[run.links.front()];
            ObjectLayout fold;
            fold.id = first.id;
            fold.title = first.title;
            fold.foldedNodes = static_cast<std::int64_t>(run.links.size());
            fold.foldGoesOnTo = run.goesOnTo ? out_.objects[*run.goesOnTo].id : 0;
            CellLayout c;
            c.kind = CellLayout::Kind::Fold;
            c.hidden = fold.foldedNodes;
            c.text = "\u2026 " + std::to_string(c.hidden) + " more";
            c.target = out_.objects[run.chainStart].id;
            c.opens = true;
            fold.cells.push_back(std::move(c));
            sizeObject(fold);
            for (std::size_t h : run.links)
                hide(h, fold.id);
            folds_.push_back(std::move(fold));
        }
    }

    /// Objects reached only through a fold's cells or nodes are not drawn: the fold stands
    /// for them. What was reachable at the step before and no longer is stays drawn.
    void hideUnreached() {
        std::vector<bool> reached(out_.objects.size(), false);
        std::vector<std::size_t> todo;
        const auto reach = [&](const CellLayout& c) {
            if (const auto j = drawnTarget(c); j && !hidden_[*j] && !reached[*j]) {
                reached[*j] = true;
                todo.push_back(*j);
            }
        };
        const auto reachId = [&](ObjectId id) {
            CellLayout c;
            c.kind = CellLayout::Kind::Reference;
            c.target = id;
            reach(c);
        };
        for (const FrameLayout& frame : out_.frames)
            for (const CellLayout& c : frame.cells)
                reach(c);
        for (std::size_t i = 0; i < out_.objects.size(); ++i)
            if (out_.objects[i].gone && !reached[i]) {
                reached[i] = true;
                todo.push_back(i);
            }
        // A fold goes on to the node after it; a grid's rows are reached with it.
        std::unordered_map<ObjectId, std::vector<ObjectId>> through;
        for (const ObjectLayout& fold : folds_)
            if (fold.foldGoesOnTo != 0)
                through[fold.id].push_back(fold.foldGoesOnTo);
        std::set<ObjectId> foldsReached;
        while (!todo.empty()) {
            const std::size_t i = todo.back();
            todo.pop_back();
            for (const CellLayout& c : out_.objects[i].cells)
                reach(c);
            for (const CellLayout& c : out_.objects[i].cells)
                if (c.kind == CellLayout::Kind::Reference) {
                    const auto alias = aliasOf_.find(c.target);
                    if (alias != aliasOf_.end() && foldsReached.insert(alias->second).second)
                        for (ObjectId onTo : through[alias->second])
                            reachId(onTo);
                }
        }
        // An object the frames do not reach even through folded slots (one the snapshot holds
        // for another reason) is drawn as ever.
        const std::set<ObjectId> anyway = reachableFromFrames(now_);
        for (std::size_t i = 0; i < out_.objects.size(); ++i)
            if (!reached[i] && !hidden_[i] && anyway.contains(out_.objects[i].id))
                hide(i, 0);
    }

    /// The boxes drawn, without those hidden in a grid, a fold or behind one; drawnIndex_
    /// then gives each object's box, a hidden one's that of the grid or fold it is in.
    void compact() {
        std::vector<ObjectLayout> shown;
        std::unordered_map<ObjectId, std::size_t> index;
        for (std::size_t i = 0; i < out_.objects.size(); ++i)
            if (!hidden_[i]) {
                index.emplace(out_.objects[i].id, shown.size());
                shown.push_back(std::move(out_.objects[i]));
            }
        for (ObjectLayout& fold : folds_) {
            index[fold.id] = shown.size();
            shown.push_back(std::move(fold));
        }
        for (const auto& [id, as] : aliasOf_)
            if (const auto box = index.find(as); box != index.end())
                index.emplace(id, box->second);
        out_.objects = std::move(shown);
        drawnIndex_ = std::move(index);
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
                std::vector<ObjectId> targets;
                for (const CellLayout& c : object.cells)
                    if (c.kind == CellLayout::Kind::Reference)
                        targets.push_back(c.target);
                if (object.foldGoesOnTo != 0)
                    targets.push_back(object.foldGoesOnTo);
                std::vector<std::size_t> children;
                for (ObjectId target : targets) {
                    const auto found = drawnIndex_.find(target);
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
            for (ObjectLayout::RowLabel& label : object.rowLabels) {
                label.box.x += dx;
                label.box.y += dy;
            }
        }
        // The lanes arrows run along: above each row (the first's in the margin) and below
        // the last; down between the frames and the objects, and right of everything.
        for (std::size_t r = 0; r < ys.size(); ++r)
            lanesAcross_.push_back(r == 0 ? margin_ / 2 : ys[r] - rowGap_ / 2);
        lanesAcross_.push_back(objectsBottom_ - rowGap_ / 2);
        lanesDown_ = {margin_ + out_.framesWidth + columnGap_ / 2, x - columnGap_ / 2};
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

    /// An arrow from cell i of cells (in box from) to the box drawn for target.
    void arrow(const Box& from, const CellLayout& c, std::size_t i, bool inARow, ObjectId target,
               std::size_t frame, ObjectId object, std::size_t nth) {
        ArrowLayout arrow;
        arrow.target = target;
        arrow.fromFrame = frame;
        arrow.fromObject = object;
        arrow.cell = i;
        arrow.changed = c.changed;
        const Box* to = nullptr;
        Box row;
        if (const auto found = drawnIndex_.find(target); found != drawnIndex_.end()) {
            to = &out_.objects[found->second].box;
            // A row of a grid: the arrow comes to the grid's edge by that row.
            if (const auto r = gridRowOf_.find(target); r != gridRowOf_.end()) {
                const Box& label = out_.objects[found->second].rowLabels.at(r->second).box;
                row = Box{to->x, label.y, to->width, label.height};
                to = &row;
            }
        } else if (out_.summary) {
            arrow.toSummary = true;
            to = &out_.summary->box;
        } else {
            return;
        }
        arrow.path = routeArrow(from, c, inARow, *to, nth, routes_);
        arrow.from = arrow.path.front();
        arrow.to = arrow.path.back();
        out_.arrows.push_back(std::move(arrow));
    }

    void arrowsFrom(const Box& from, const std::vector<CellLayout>& cells, bool inARow,
                    std::size_t frame, ObjectId object) {
        // The arrow of the last cell turns nearest the box, the first's farthest, so that arrows
        // going down one after another do not cross.
        std::size_t nth = static_cast<std::size_t>(std::count_if(
            cells.begin(), cells.end(),
            [](const CellLayout& c) { return c.kind == CellLayout::Kind::Reference; }));
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i].kind == CellLayout::Kind::Reference)
                arrow(from, cells[i], i, inARow, cells[i].target, frame, object, --nth);
    }

    void drawArrows() {
        routes_.lineHeight = o_.lineHeight;
        routes_.charWidth = o_.charWidth;
        routes_.lanesAcross = lanesAcross_;
        routes_.lanesDown = lanesDown_;
        for (const FrameLayout& frame : out_.frames)
            routes_.boxes.push_back(frame.box);
        for (const ObjectLayout& object : out_.objects)
            routes_.boxes.push_back(object.box);
        if (out_.summary)
            routes_.boxes.push_back(out_.summary->box);
        for (std::size_t f = 0; f < out_.frames.size(); ++f)
            arrowsFrom(out_.frames[f].box, out_.frames[f].cells, false, f, 0);
        for (const ObjectLayout& object : out_.objects) {
            arrowsFrom(object.box, object.cells, object.cellsInARow, 0, object.id);
            if (object.foldGoesOnTo != 0) {
                // A fold's arrow leaves from its right edge, clear of its words.
                CellLayout edge = object.cells.at(0);
                edge.value = Box{object.box.right() - 2, edge.value.y, 4, edge.value.height};
                arrow(object.box, edge, 0, false, object.foldGoesOnTo, 0, object.id, 0);
            }
        }
        // The picture holds every arrow's way.
        for (const ArrowLayout& each : out_.arrows)
            for (const Point& p : each.path) {
                out_.width = std::max(out_.width, p.x + margin_);
                out_.height = std::max(out_.height, p.y + margin_);
            }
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
    /// Objects of the step before no longer reachable now, drawn this step.
    std::set<ObjectId> gone_;
    /// How many slots refer to each object (frames' and objects').
    std::unordered_map<ObjectId, int> referrers_;
    /// How many objects' slots refer to each object.
    std::unordered_map<ObjectId, int> objectReferrers_;
    /// The row of its grid each array drawn in a grid is.
    std::unordered_map<ObjectId, std::size_t> gridRowOf_;
    /// Objects of drawn_ not drawn as boxes of their own, and the box each is drawn in.
    std::vector<bool> hidden_;
    std::unordered_map<ObjectId, ObjectId> aliasOf_;
    /// The boxes that stand for the folded runs of chains.
    std::vector<ObjectLayout> folds_;
    std::vector<int> lanesAcross_, lanesDown_;
    RouteMap routes_;
    int framesBottom_ = 0, objectsBottom_ = 0, objectsLeft_ = 0;
    MemoryLayout out_;
};

}  // namespace

MemoryLayout layoutMemory(const MemorySnapshot& now, const MemorySnapshot* previous,
                          const MemoryLayout* previousLayout, const LayoutOptions& options) {
    return Layouter(now, previous, previousLayout, options).run();
}

}  // namespace tovin::debug
