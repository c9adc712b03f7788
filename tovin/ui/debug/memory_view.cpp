/*
 * Draws the memory of one debugger stop from a computed layout and answers clicks on the picture
 * with a menu or by opening and closing a fold. setMemory stores the snapshots and steps, and
 * relayout turns them into layout_. Painting, hit testing and menu building all read that same
 * layout_, so a click is judged against what was drawn. Each new layout is handed the one before
 * it, so that boxes can keep their places; clear() parks those places in placesFrom_ until the
 * next stop arrives.
 */
#include "memory_view.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>

#include "accessibility.h"
#include "utf8_qstring.h"

using tovin::qs;
using namespace tovin::debug;

namespace {

QRect rectOf(const Box& box) {
    return QRect(box.x, box.y, box.width, box.height);
}

/// The colour of what changed: the palette's link colour, which keeps its contrast on light
/// and dark themes; changed text is bold as well, so it shows without colour too.
QColor changedColour(const QPalette& palette) {
    return palette.color(QPalette::Link);
}

}  // namespace

MemoryView::MemoryView(QWidget* parent) : QWidget(parent) {
    setObjectName("debugMemoryView");
    setAccessibleName("Memory");
    setAccessibleDescription(
        "The frames and objects of the stop, drawn; Ctrl+Shift+M reads them "
        "as text");
    setFocusPolicy(Qt::StrongFocus);
    // Qt fills the ground with the Base colour before paintEvent runs, which is why paintEvent
    // draws only boxes and arrows.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setToolTip("Click a variable, a field, a cell or an arrow to see where its value came from");
}

void MemoryView::setMemory(const MemorySnapshot& now, const MemorySnapshot* previous,
                           StepList steps, std::size_t index) {
    // A session's first stop starts afresh: no places kept, no fold left open.
    if (!shown_ && previous == nullptr) {
        // Both conditions are needed. After clear() in mid-session shown_ is false too, but the
        // next stop then brings a previous snapshot, so places and open folds survive. Going back
        // to the first step while a picture is shown has no previous, and must not reset them
        // either.
        placesFrom_.reset();
        options_.openedArrays.clear();
    }
    now_ = now;
    if (previous)
        previous_ = *previous;
    else
        previous_.reset();
    // index_ is a position in steps_, so the two are replaced together and before any menu asks
    // about them.
    steps_ = std::move(steps);
    index_ = index;
    shown_ = true;
    relayout();
}

// Open folds stay in options_, so they are still open at the next stop. A second call in a row
// finds the layout empty and leaves the places kept by the first alone.
void MemoryView::clear() {
    now_ = {};
    previous_.reset();
    steps_ = {};
    shown_ = false;
    // The boxes' places outlast the program's run between two stops (a step, Continue), so
    // that nothing moves when the next stop is drawn; a first stop starts afresh.
    if (!layout_.objects.empty() || !layout_.frames.empty())
        placesFrom_ = std::move(layout_);
    // Moving from a layout can leave plain numbers such as its width behind; it is emptied here so
    // that sizeHint() below measures no picture and falls back to its minimum.
    layout_ = {};
    resize(sizeHint());
    update();
}

// Before the first stop there is nothing to lay out: the choice is only noted, and the relayout in
// setMemory picks it up.
void MemoryView::setStringsAsObjects(bool asObjects) {
    options_.stringsAsObjects = asObjects;
    if (shown_)
        relayout();
}

void MemoryView::relayout() {
    const QFontMetrics metrics(font());
    options_.charWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    // The 4 extra pixels leave air around the text: a font 16 high gives lines of 20.
    options_.lineHeight = metrics.height() + 4;
    // The metrics are captured by value because options_ keeps this function after relayout
    // returns; a reference to the local would dangle.
    options_.textWidth = [metrics](std::string_view text) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    // Titles are measured in bold because a new object's title is painted in bold, which is
    // usually wider than the plain font.
    options_.titleWidth = [boldMetrics](std::string_view text) {
        return boldMetrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    MemoryLayout before = std::move(layout_);
    // After clear() layout_ is empty and the places come from placesFrom_; between two steps
    // without a clear() they come from the picture still shown.
    if (before.objects.empty() && before.frames.empty() && placesFrom_)
        before = std::move(*placesFrom_);
    // The kept places serve once: from here on layout_ holds the current ones, and old ones must
    // not return at a later stop.
    placesFrom_.reset();
    const bool keepPlaces = !before.objects.empty() || !before.frames.empty();
    layout_ = layoutMemory(now_, previous_ ? &*previous_ : nullptr, keepPlaces ? &before : nullptr,
                           options_);
    // resize() does nothing when the size stays the same, so update() is still needed to repaint a
    // new picture of equal size.
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize MemoryView::sizeHint() const {
    // The minimum keeps an empty or tiny picture from shrinking the widget away: a layout of 640
    // by 80 gives 640 by 100.
    return QSize(std::max(layout_.width, 200), std::max(layout_.height, 100));
}

void MemoryView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    const QPalette& colours = palette();
    const QColor ink = colours.color(QPalette::Text);
    const QColor changed = changedColour(colours);
    // A light wash of the selection colour under a changed cell; its text stays readable.
    QColor changedFill = colours.color(QPalette::Highlight);
    changedFill.setAlpha(60);
    QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    QFont italic = plain;
    italic.setItalic(true);
    // What is no longer reachable is drawn in the faint colour of hints, its frame dashed.
    const QColor faint = colours.color(QPalette::PlaceholderText);
    // Read by both lambdas below through their reference captures. It is set anew for each object
    // before its box is drawn, and put back to false before the summary, which would otherwise
    // take the look of the last object.
    bool fading = false;
    const auto drawCell = [&](const CellLayout& cell, bool inARow) {
        if ((!cell.name.empty() || inARow) && cell.label.width > 0) {
            painter.setPen(colours.color(QPalette::PlaceholderText));
            painter.setFont(plain);
            painter.drawText(rectOf(cell.label).adjusted(4, 0, -4, 0),
                             inARow ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter,
                             qs(cell.name));
        }
        const QRect value = rectOf(cell.value);
        painter.setPen(colours.color(QPalette::Mid));
        painter.drawRect(value);
        // drawRect puts its right and bottom lines one pixel past the rectangle, so this fill
        // leaves the border whole: for x 10 and width 50 the border stands in columns 10 and 60,
        // and the wash covers 11 to 59.
        if (cell.changed)
            painter.fillRect(value.adjusted(1, 1, 0, 0), changedFill);
        painter.setPen(fading ? faint : cell.changed ? changed : ink);
        // Changed comes before italic, so a reference that has just become null shows bold.
        painter.setFont(cell.changed ? bold
                        : cell.kind == CellLayout::Kind::Null || cell.kind == CellLayout::Kind::Fold
                            ? italic
                            : plain);
        if (cell.kind == CellLayout::Kind::Reference) {
            painter.setBrush(fading ? faint : cell.changed ? changed : ink);
            painter.drawEllipse(value.center(), 3, 3);
            // Without this the dot's brush would stay set, and the next drawRect would fill its
            // box with the ink colour.
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.drawText(value.adjusted(4, 0, -4, 0), Qt::AlignCenter, qs(cell.text));
        }
    };
    const auto drawBox = [&](const Box& box, const std::string& title, bool isNew,
                             const std::vector<CellLayout>& cells, bool inARow) {
        const QRect outline = rectOf(box);
        // Only the box and its cells are skipped outside the area to repaint; an object's row
        // labels are drawn by the loop below in either case.
        if (!outline.intersects(area))
            return;
        painter.fillRect(outline, colours.color(QPalette::Window));
        painter.setPen(QPen(fading  ? faint
                            : isNew ? changed
                                    : ink,
                            isNew ? 2 : 1, fading ? Qt::DashLine : Qt::SolidLine));
        painter.drawRect(outline);
        painter.setFont(isNew ? bold : fading ? italic : plain);
        painter.setPen(fading ? faint : isNew ? changed : ink);
        painter.drawText(QRect(box.x + 4, box.y, box.width - 8, options_.lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, qs(title));
        for (const CellLayout& cell : cells)
            drawCell(cell, inARow);
    };
    for (const FrameLayout& frame : layout_.frames)
        drawBox(frame.box, frame.title, false, frame.cells, false);
    // Filled while the objects are drawn and read by the arrows afterwards, so the objects' loop
    // has to come first.
    std::set<ObjectId> gone;
    for (const ObjectLayout& object : layout_.objects) {
        fading = object.gone;
        if (object.gone)
            gone.insert(object.id);
        drawBox(object.box, object.title, object.isNew, object.cells, object.cellsInARow);
        // drawBox leaves the pen and font of whichever cell it drew last, so both are set again
        // for the labels.
        painter.setPen(colours.color(QPalette::PlaceholderText));
        painter.setFont(plain);
        for (const ObjectLayout::RowLabel& label : object.rowLabels)
            painter.drawText(rectOf(label.box).adjusted(4, 0, -4, 0), Qt::AlignCenter,
                             qs(label.text));
    }
    fading = false;
    if (layout_.summary) {
        const SummaryLayout& summary = *layout_.summary;
        std::vector<CellLayout> rows;
        // The first row starts one line down, below the title: with the box at y 100 and lines of
        // 20, rows lie at 120, 140 and so on. They are made as cells so that drawBox can paint
        // them like the others.
        int y = summary.box.y + options_.lineHeight;
        const auto row = [&](const std::string& text) {
            CellLayout cell;
            cell.text = text;
            cell.value = Box{summary.box.x, y, summary.box.width, options_.lineHeight};
            rows.push_back(cell);
            y += options_.lineHeight;
        };
        for (const auto& [type, count] : summary.countsByType)
            row(type + " \u00d7 " + std::to_string(count));
        if (summary.notKept > 0)
            row(std::to_string(summary.notKept) + " not kept");
        drawBox(summary.box, "More objects", false, rows, false);
    }
    // Turned on only now, so that the straight edges of the boxes stay sharp and just the arrows
    // are smoothed. Drawing arrows last also puts them on top of the boxes.
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ArrowLayout& arrow : layout_.arrows) {
        QPolygonF line;
        for (const Point& p : arrow.path)
            line << QPointF(p.x, p.y);
        // The head below needs the last two points, so a path with fewer is replaced by the
        // straight line between the arrow's ends.
        if (line.size() < 2)
            line = QPolygonF{QPointF(arrow.from.x, arrow.from.y), QPointF(arrow.to.x, arrow.to.y)};
        // A level or upright arrow has a bounding rectangle without height or width, which
        // intersects nothing until it is grown. The 6 pixels also take in the head, which reaches
        // about 3.5 to each side.
        if (!line.boundingRect().adjusted(-6, -6, 6, 6).intersects(area))
            continue;
        const QColor colour = gone.contains(arrow.fromObject) ? faint
                              : arrow.changed                 ? changed
                                                              : ink;
        painter.setPen(QPen(colour, arrow.changed ? 2 : 1));
        painter.drawPolyline(line);
        // The head: two short strokes back from the end, along the last stretch.
        const QPointF to = line.back(), from = line[line.size() - 2];
        // For an arrow running right to (90, 40) the angle is 0, and the corners lie about 8.3
        // back and 3.5 to each side, near (81.7, 43.5) and (81.7, 36.5). The closed path is filled
        // as a triangle.
        const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
        QPainterPath head;
        head.moveTo(to);
        head.lineTo(to - QPointF(9 * std::cos(angle - 0.4), 9 * std::sin(angle - 0.4)));
        head.lineTo(to - QPointF(9 * std::cos(angle + 0.4), 9 * std::sin(angle + 0.4)));
        head.closeSubpath();
        painter.fillPath(head, colour);
    }
}

void MemoryView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    if (QMenu* menu = menuAt(at)) {
        // popup() returns at once, so the menu has to delete itself when closed; otherwise each
        // click would leave one more child on the view.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(popupPlace(at, menu->sizeHint()));
        // A screen reader follows the menu's first item, and hears its words at once.
        if (!menu->actions().isEmpty()) {
            menu->setActiveAction(menu->actions().front());
            tovin::announceIn(*this, menu->actions().front()->text());
        }
    }
}

QRect MemoryView::clickedRect(const QPoint& point) const {
    const LayoutHit hit = hitTest(layout_, Point{point.x(), point.y()});
    switch (hit.kind) {
        case LayoutHit::Kind::FrameCell: {
            const CellLayout& cell = layout_.frames[hit.frame].cells[hit.cell];
            return rectOf(cell.label).united(rectOf(cell.value));
        }
        case LayoutHit::Kind::ObjectCell: {
            const CellLayout& cell = layout_.objects[hit.object].cells[hit.cell];
            // A label without width is not drawn, and joining it could stretch the rectangle
            // towards wherever its corner lies.
            return cell.label.width > 0 ? rectOf(cell.label).united(rectOf(cell.value))
                                        : rectOf(cell.value);
        }
        case LayoutHit::Kind::ObjectTitle: {
            const Box& box = layout_.objects[hit.object].box;
            return QRect(box.x, box.y, box.width, options_.lineHeight);
        }
        default:
            // An arrow or empty ground has no box, so a square around the pointer stands for it: a
            // click at (100, 50) gives 94 to 105 across and 44 to 55 down.
            return QRect(point - QPoint(6, 6), QSize(12, 12));
    }
}

QPoint MemoryView::popupPlace(const QPoint& point, const QSize& menu) const {
    // Beside what was clicked, never over it: right of it, or left where the screen ends.
    const QRect clicked = clickedRect(point);
    const QPoint right = mapToGlobal(QPoint(clicked.right() + 6, clicked.top()));
    const QScreen* shown = screen();
    if (shown == nullptr || right.x() + menu.width() <= shown->availableGeometry().right())
        return right;
    return mapToGlobal(QPoint(clicked.left() - 6 - menu.width(), clicked.top()));
}

// Turns indices that hold only for this layout into a place that can be looked for in other steps.
// The hit must come from the current layout_, as its indices are used unchecked.
std::optional<ValuePlace> MemoryView::placeOf(const LayoutHit& hit) const {
    const auto local = [&](const FrameLayout& frame, std::size_t cell) {
        return ValuePlace{ValuePlace::Kind::Local, frame.fromBottom, frame.method, 0,
                          frame.cells[cell].name};
    };
    // A grid's cell is its row's, an array of its own.
    const auto member = [&](ObjectId id, const std::vector<CellLayout>& cells, std::size_t cell) {
        // In object 7, a cell with owner 9 gives a place in 9, and one with owner 0 a place in 7.
        const CellLayout& c = cells[cell];
        return ValuePlace{ValuePlace::Kind::Member, 0, "", c.owner != 0 ? c.owner : id, c.name};
    };
    switch (hit.kind) {
        case LayoutHit::Kind::FrameCell:
            return local(layout_.frames[hit.frame], hit.cell);
        case LayoutHit::Kind::ObjectCell: {
            const ObjectLayout& object = layout_.objects[hit.object];
            if (object.cells[hit.cell].name.empty())
                return std::nullopt;
            return member(object.id, object.cells, hit.cell);
        }
        case LayoutHit::Kind::Arrow: {
            const ArrowLayout& arrow = layout_.arrows[hit.arrow];
            // An arrow stands for the cell it starts from, not for what it points at; a fromObject
            // of 0 means that cell is a frame's.
            if (arrow.fromObject == 0)
                return local(layout_.frames[arrow.fromFrame], arrow.cell);
            // An arrow names its object by id rather than by index, hence the search.
            for (const ObjectLayout& object : layout_.objects)
                if (object.id == arrow.fromObject && !object.cells[arrow.cell].name.empty())
                    return member(object.id, object.cells, arrow.cell);
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Adds nothing for an origin that is not there, which can leave the menu empty; menuAt checks for
// that. An origin without a step to go to still shows its text, greyed out.
void MemoryView::addOrigin(QMenu& menu, const Origin& origin, const std::string& text) {
    if (origin.kind == Origin::Kind::NotThere)
        return;
    QAction* action = menu.addAction(qs(text));
    action->setEnabled(origin.kind == Origin::Kind::AtStep);
    // Copied because the action fires after origin, a reference to the caller's value, may be
    // gone.
    const std::int64_t ordinal = origin.ordinal;
    connect(action, &QAction::triggered, this, [this, ordinal] { emit goToStep(ordinal); });
}

QMenu* MemoryView::menuAt(const QPoint& point) {
    const LayoutHit hit = hitTest(layout_, Point{point.x(), point.y()});
    if (hit.kind == LayoutHit::Kind::ObjectCell) {
        const ObjectLayout& object = layout_.objects[hit.object];
        const CellLayout& cell = object.cells[hit.cell];
        if (cell.kind == CellLayout::Kind::Fold) {
            // A fold opens on a click; an opened array's fold of unrecorded cells closes it.
            if (cell.opens || options_.openedArrays.contains(cell.target)) {
                // erase() returns how many it removed, so 0 means the array was not open and is
                // opened now: one click opens, the next closes.
                if (!options_.openedArrays.erase(cell.target))
                    options_.openedArrays.insert(cell.target);
                // This replaces layout_, so hit, object and cell must not be used after it.
                relayout();
            }
            return nullptr;
        }
    }
    auto* menu = new QMenu(this);
    menu->setObjectName("debugMemoryMenu");
    tovin::nameForReaders(*menu, "Where this value came from");
    if (hit.kind == LayoutHit::Kind::ObjectTitle) {
        const ObjectId id = layout_.objects[hit.object].id;
        addOrigin(*menu, madeAt(steps_, index_, id), madeAtText(madeAt(steps_, index_, id)));
    } else if (const std::optional<ValuePlace> place = placeOf(hit)) {
        const Origin origin = lastChanged(steps_, index_, *place);
        addOrigin(*menu, origin, lastChangedText(origin));
        // Watch is offered for variables of the frame with snapshot index 0 alone; the signal
        // carries just the name, with nothing to tell another frame's variable apart.
        if (hit.kind == LayoutHit::Kind::FrameCell &&
            layout_.frames[hit.frame].snapshotIndex == 0) {
            const QString name = qs(place->name);
            QAction* watch = menu->addAction("Watch " + name);
            connect(watch, &QAction::triggered, this, [this, name] { emit watchWanted(name); });
        }
    }
    // An empty menu would pop up as a blank sliver and, never being closed, stay a child of the
    // view.
    if (menu->isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}
