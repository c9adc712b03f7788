#pragma once
// Finding a row of a tree by the names on its path, as a student reads the Variables.

#include <QString>
#include <QTreeWidget>
#include <vector>

/// The row of tree with the given names (column 0) from the top down, or nullptr.
inline QTreeWidgetItem* rowAt(QTreeWidget* tree, const std::vector<QString>& names) {
    QTreeWidgetItem* found = nullptr;
    for (const QString& name : names) {
        const int count = found ? found->childCount() : tree->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int row = 0; row < count && !next; ++row) {
            QTreeWidgetItem* item = found ? found->child(row) : tree->topLevelItem(row);
            if (item->text(0) == name)
                next = item;
        }
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}
