#pragma once
// The Memory view's picture: frames, boxes and arrows painted from the core's layout. A
// painted widget, not a graphics scene: a step on the look-back slider replaces the whole
// picture, and painting a layout that is already computed costs far less than rebuilding a
// scene's items for every step; the core's layout already says where each box lies and what
// is under a click.

#include <QWidget>
#include <cstdint>
#include <optional>

#include "memory_layout.h"
#include "memory_model.h"
#include "value_origins.h"

class QMenu;

class MemoryView : public QWidget {
    Q_OBJECT
public:
    explicit MemoryView(QWidget* parent);

    /// Shows now, marking what changed since previous (nullptr at the first step); steps and
    /// index (now's place among them) answer "where did this come from". Boxes keep the
    /// places they had in the picture shown before.
    void setMemory(const tovin::debug::MemorySnapshot& now,
                   const tovin::debug::MemorySnapshot* previous, tovin::debug::StepList steps,
                   std::size_t index);
    /// Nothing to show (not debugging, or the program runs).
    void clear();
    /// Strings drawn as objects of their own rather than as values.
    void setStringsAsObjects(bool asObjects);

    const tovin::debug::MemoryLayout& layout() const { return layout_; }
    /// The menu a click at point (in the widget) offers, or nullptr where there is nothing to
    /// ask about; a click on a fold opens or closes it instead.
    QMenu* menuAt(const QPoint& point);
    QSize sizeHint() const override;

signals:
    /// The student chose to go to the step with this ordinal ("Last changed at step N").
    void goToStep(std::int64_t ordinal);
    /// The student chose "Watch" on a variable: its Java text.
    void watchWanted(const QString& expression);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void relayout();
    /// What lies under point in the widget (a cell, a box's title), as a rectangle.
    QRect clickedRect(const QPoint& point) const;
    /// Where on the screen a menu of size menu goes for a click at point: beside it.
    QPoint popupPlace(const QPoint& point, const QSize& menu) const;
    /// The place a hit cell holds its value in, for "where did this come from".
    std::optional<tovin::debug::ValuePlace> placeOf(const tovin::debug::LayoutHit& hit) const;
    void addOrigin(QMenu& menu, const tovin::debug::Origin& origin, const std::string& text);

    /// The memory shown, the step before it, and where they come from.
    tovin::debug::MemorySnapshot now_;
    std::optional<tovin::debug::MemorySnapshot> previous_;
    tovin::debug::StepList steps_;
    std::size_t index_ = 0;
    bool shown_ = false;
    tovin::debug::LayoutOptions options_;
    /// The picture shown, whose places the next keeps.
    tovin::debug::MemoryLayout layout_;
    /// The picture last shown while the program runs between two stops, for its places.
    std::optional<tovin::debug::MemoryLayout> placesFrom_;
};
