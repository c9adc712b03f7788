#pragma once
// A read-only view of a program's output however large: the lines are an index into the
// output's bytes and only the lines in sight are laid out and drawn, so showing megabytes
// costs the time and memory of a screenful. Lines may be marked, and the student may select
// lines and copy them.

#include <QAbstractListModel>
#include <QBrush>
#include <QListView>
#include <string_view>
#include <vector>

#include "output_lines.h"

class QStyledItemDelegate;

/// The lines of one output, each made readable on demand.
class OutputLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    /// Shows the lines of bytes, which must stay as they are until the next show or clear;
    /// the lines numbered (from 1) in marked get the background mark.
    void show(std::string_view bytes, const std::vector<int>& marked, const QBrush& mark);
    /// Shows nothing and lets go of the bytes.
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    /// The line at row, whole (a shown line is cut after some thousand characters).
    QString wholeLine(int row) const;
    /// The line at row as the program wrote it (tabs and all), for reading what it names.
    QString writtenLine(int row) const;
    /// The most characters a shown line has, for the width of the view.
    std::size_t widestLine() const { return widest_; }

private:
    std::string_view bytes_;              // the output shown; owned by whoever called show()
    std::vector<tovin::LineSpan> lines_;  // where each line lies in bytes_
    std::vector<bool> marked_;            // per line: whether it differs
    QBrush mark_;                         // the background of a marked line
    std::size_t widest_ = 0;              // characters of the widest shown line
};

class OutputLinesView : public QListView {
    Q_OBJECT
public:
    OutputLinesView(QWidget* parent, const char* objectName);

    /// Shows bytes (see OutputLinesModel::show) with the lines in marked marked, and scrolls
    /// line lineToShow (from 1; 0: the top) to the middle and selects it.
    void showOutput(std::string_view bytes, const std::vector<int>& marked, int lineToShow);
    /// Shows nothing and lets go of the bytes.
    void clearOutput();

    /// The line at row (from 0) as the program wrote it.
    QString writtenLine(int row) const { return lines_->writtenLine(row); }
    /// The selected lines, whole, joined with line feeds in their order.
    QString selectedLines() const;
    /// Copies selectedLines() to the clipboard; nothing when nothing is selected.
    void copySelection() const;

private:
    OutputLinesModel* lines_;        // this view's model
    QStyledItemDelegate* delegate_;  // gives every line the width of the widest
};
