#pragma once
// Where the Memory view draws a stop's memory: the frames of the call stack down the left,
// main's at the top, each a box of its variables; the objects they reach in a grid to the
// right, an object reached from a field placed in the next column of the same row, so that a
// linked list lies in a row; arrows from a variable's cell to its object's box. Boxes keep
// their places from the layout of the step before, so nothing jumps when an unrelated value
// changes. Sizes are in pixels from the font's metrics the window passes in.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "memory_model.h"

namespace tovin::debug {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    Point centre() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const Box&) const = default;
};

/// How the view is drawn: the font's metrics, what folds, what the student opened.
struct LayoutOptions {
    /// Strings are drawn as objects of their own, not as values in their cells.
    bool stringsAsObjects = false;
    /// Arrays, lists and chains of nodes whose "… N more" cell the student opened (a chain by
    /// its first node).
    std::set<ObjectId> openedArrays;
    int charWidth = 7;
    int lineHeight = 18;
    /// The width of a text in the view's font; when empty, its characters times charWidth.
    std::function<int(std::string_view)> textWidth;
    /// The width of a box's title, which may be drawn bold; when empty, textWidth's.
    std::function<int(std::string_view)> titleWidth;
    /// More objects than this are summarised by type.
    std::size_t mostObjects = 200;
    /// Arrays longer than this fold to their first and last foldKeep cells.
    std::size_t foldAbove = 12;
    std::size_t foldKeep = 5;
    /// A chain of nodes (each reached by the one before alone) longer than this folds to its
    /// first and last chainKeep nodes and those something else refers to.
    std::size_t chainFoldAbove = 8;
    std::size_t chainKeep = 2;
    /// Objects no longer reachable are drawn for one step, at most this many.
    std::size_t mostGone = 20;
};

/// One cell: a variable, a field, an array cell or the fold of an array.
struct CellLayout {
    enum class Kind { Value, Null, Reference, Fold, NotRecorded };
    Kind kind = Kind::Value;
    /// The slot's name ("total", "next", "[3]"); the fold's is empty.
    std::string name;
    /// What it shows: "85", "\"abc\"", "null", "… 990 more"; empty for a reference.
    std::string text;
    /// The name's part and the value's part of the cell (an array cell's index is above).
    Box label;
    Box value;
    /// Changed since the step before.
    bool changed = false;
    /// A reference's object (for its arrow), or an array's cells a fold stands for.
    ObjectId target = 0;
    std::int64_t hidden = 0;
    /// A fold the student can open (its cells were recorded).
    bool opens = false;
    /// The object whose slot this is when not the box's own (a row of a grid); 0 otherwise.
    ObjectId owner = 0;
    bool operator==(const CellLayout&) const = default;
};

struct FrameLayout {
    /// Place from the bottom of the stack (0 for main's), and where it stands in the
    /// snapshot's frames (0 for the innermost).
    std::size_t fromBottom = 0;
    std::size_t snapshotIndex = 0;
    std::string title;  ///< "main, line 12"
    std::string method;
    Box box;
    std::vector<CellLayout> cells;
    bool operator==(const FrameLayout&) const = default;
};

struct ObjectLayout {
    ObjectId id = 0;
    HeapObject::Kind kind = HeapObject::Kind::Object;
    std::string title;  ///< "Node", "int[1000]", "ArrayList (3)"
    Box box;
    /// An array's cells lie side by side; other objects' one under another.
    bool cellsInARow = false;
    std::vector<CellLayout> cells;
    /// Not there at the step before.
    bool isNew = false;
    /// There at the step before and no longer reachable now: drawn this step only, greyed.
    bool gone = false;
    /// A grid (an array of arrays): each row's index, left of the row.
    struct RowLabel {
        Box box;
        std::string text;
        bool operator==(const RowLabel&) const = default;
    };
    std::vector<RowLabel> rowLabels;
    /// A fold of a chain of nodes: the nodes it stands for, and the node the chain goes on to.
    std::int64_t foldedNodes = 0;
    ObjectId foldGoesOnTo = 0;
    /// Its place in the grid of objects.
    int column = 0;
    int row = 0;
    bool operator==(const ObjectLayout&) const = default;
};

/// The objects beyond the most drawn, by type, and those the history did not keep.
struct SummaryLayout {
    Box box;
    std::vector<std::pair<std::string, std::int64_t>> countsByType;
    std::int64_t notKept = 0;
    bool operator==(const SummaryLayout&) const = default;
};

struct ArrowLayout {
    Point from;
    Point to;
    /// The points it is drawn through, from first to to, across and down round the boxes.
    std::vector<Point> path;
    ObjectId target = 0;
    /// The cell it starts in: a frame's (fromObject 0, fromFrame its index in frames) or an
    /// object's (fromObject its id), and the cell's index there.
    std::size_t fromFrame = 0;
    ObjectId fromObject = 0;
    std::size_t cell = 0;
    bool changed = false;
    /// It ends at the summary: its object is not drawn.
    bool toSummary = false;
    bool operator==(const ArrowLayout&) const = default;
};

struct MemoryLayout {
    /// Main's frame first.
    std::vector<FrameLayout> frames;
    std::vector<ObjectLayout> objects;
    std::optional<SummaryLayout> summary;
    std::vector<ArrowLayout> arrows;
    int width = 0;
    int height = 0;
    /// What the next step's layout keeps besides the boxes' own places: each object's place
    /// in the grid, the heights of the rows (which only grow), and the frames' width.
    std::map<ObjectId, std::pair<int, int>> places;
    std::vector<int> rowHeights;
    int framesWidth = 0;
};

/// The layout of now; previous is the memory of the step before (for what changed, nullptr
/// at the first), previousLayout that step's layout (for places, nullptr for a fresh start).
MemoryLayout layoutMemory(const MemorySnapshot& now, const MemorySnapshot* previous,
                          const MemoryLayout* previousLayout, const LayoutOptions& options);

/// What lies under point p of a layout.
struct LayoutHit {
    enum class Kind { Nothing, FrameCell, ObjectCell, ObjectTitle, Arrow, Summary };
    Kind kind = Kind::Nothing;
    /// Index into the layout's frames or objects, and the cell's index there.
    std::size_t frame = 0;
    std::size_t object = 0;
    std::size_t cell = 0;
    /// Index into the layout's arrows.
    std::size_t arrow = 0;
    bool operator==(const LayoutHit&) const = default;
};
LayoutHit hitTest(const MemoryLayout& layout, Point p);

}  // namespace tovin::debug
