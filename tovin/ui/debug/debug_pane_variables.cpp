// The Debug pane's Variables: the rows of a frame's values, opened again where the student
// opened them, their insides fetched from the paused program when a row opens.
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "debug_pane.h"
#include "debug_texts.h"
#include "qt_colours.h"
#include "spoken_texts.h"
#include "utf8_qstring.h"
#include "watch_expression.h"

using tovin::qs;

using namespace tovin::debug;

namespace {

/// Item data role of a row's path of names, from the top of the tree down to it.
constexpr int kPathRole = Qt::UserRole + 3;
/// Item data role of the one row under an opened row that stands for insides not yet there.
constexpr int kPlaceholderRole = Qt::UserRole + 4;
/// Item data role of a row whose insides were not sent: the kind they have (list, map...).
constexpr int kInsidesKindRole = Qt::UserRole + 5;

QStringList pathText(const NamePath& path) {
    QStringList names;
    for (const std::string& name : path)
        names << qs(name);
    return names;
}

/// Puts under item the one row that stands for its insides, across all columns.
void addPlaceholderRow(QTreeWidgetItem* item, std::string_view text) {
    auto* row = new QTreeWidgetItem({qs(text)});
    row->setData(0, kPlaceholderRole, true);
    row->setToolTip(0, qs(text));
    item->addChild(row);
    // Only a row in a tree can span; the name column alone is too narrow for the text.
    row->setFirstColumnSpanned(true);
}

}  // namespace

void DebugPane::showVariables(const ValueTree& values, const std::set<NamePath>& changed,
                              const std::string& key) {
    variables->setUpdatesEnabled(false);
    settingRows_ = true;
    variables->clear();
    for (const ValueNode& node : values.roots)
        variables->addTopLevelItem(addNode(node, {}, changed));
    shownKey_ = key;
    std::set<NamePath>& open = openRows_[key];
    open = rowsToReopen(open, values);
    openRows(open, nullptr);
    settingRows_ = false;
    variables->setUpdatesEnabled(true);
}

void DebugPane::showInsides(std::int64_t ref, const ValueTree& insides) {
    std::vector<QTreeWidgetItem*> waiting;
    for (QTreeWidgetItemIterator it(variables); *it != nullptr; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->data(0, kInsidesRole).toLongLong() == ref && item->childCount() == 1 &&
            item->child(0)->data(0, kPlaceholderRole).toBool())
            waiting.push_back(item);
    }
    settingRows_ = true;
    for (QTreeWidgetItem* item : waiting) {
        delete item->takeChild(0);
        item->setData(0, kInsidesRole, QVariant());
        const NamePath path = pathOf(item);
        for (const ValueNode& node : insides.roots)
            item->addChild(addNode(node, path, {}));
        // Its preview now shows what came, as a row sent whole does.
        const std::string type = item->text(2).toStdString();
        const bool array = type.find("[]") != std::string::npos;
        std::string kind = item->data(0, kInsidesKindRole).toString().toStdString();
        if (kind.empty())
            kind = array ? "array" : "object";
        const ValueNode whole{
            VarLine{0, "", type, kind, "", 0, static_cast<std::int64_t>(insides.roots.size())},
            insides.roots};
        item->setText(1, qs(valueText(whole)));
        item->setToolTip(1, item->text(1));
        openRows(rowsToReopen(openRows_[shownKey_], insides, path), item);
    }
    settingRows_ = false;
}

void DebugPane::openRows(const std::set<NamePath>& paths, QTreeWidgetItem* parent) {
    const int count = parent ? parent->childCount() : variables->topLevelItemCount();
    for (int row = 0; row < count; ++row) {
        QTreeWidgetItem* item = parent ? parent->child(row) : variables->topLevelItem(row);
        if (paths.contains(pathOf(item)))
            item->setExpanded(true);
        openRows(paths, item);
    }
}

void DebugPane::rowOpened(QTreeWidgetItem* item) {
    if (!settingRows_)
        openRows_[shownKey_].insert(pathOf(item));
    const QVariant insides = item->data(0, kInsidesRole);
    if (!insides.isValid() || item->childCount() > 0)
        return;
    const std::int64_t ref = insides.toLongLong();
    // A step looked back at kept only the levels it recorded; the program has moved on.
    addPlaceholderRow(item, ref == 0 ? kNotRecorded : kOpening);
    if (ref != 0)
        emit insidesWanted(ref);
}

void DebugPane::rowClosed(QTreeWidgetItem* item) {
    if (!settingRows_)
        openRows_[shownKey_].erase(pathOf(item));
}

NamePath DebugPane::pathOf(const QTreeWidgetItem* item) {
    NamePath path;
    for (const QString& name : item->data(0, kPathRole).toStringList())
        path.push_back(name.toStdString());
    return path;
}

QTreeWidgetItem* DebugPane::addNode(const ValueNode& node, NamePath path,
                                    const std::set<NamePath>& changed) {
    path.push_back(node.var.name);
    const VariableRow row = variableRow(node);
    auto* item = new QTreeWidgetItem({qs(row.name), qs(row.value), qs(row.type)});
    item->setData(0, Qt::AccessibleTextRole,
                  qs(tovin::spokenVariable(row.name, row.type, row.value, changed.contains(path))));
    item->setToolTip(1, qs(row.value));
    item->setData(0, kPathRole, pathText(path));
    if (node.children.empty() && canOpen(node)) {
        item->setData(0, kInsidesRole, QVariant::fromValue<qlonglong>(node.var.ref));
        if (node.var.kind == "cut")
            item->setData(0, kInsidesKindRole, qs(node.var.value));
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (changed.contains(path)) {
        // Bold and the link colour, so the change shows on light and dark themes and
        // without colour too.
        item->setData(0, kChangedRole, true);
        QFont bold = variables->font();
        bold.setBold(true);
        for (int column = 0; column < 3; ++column) {
            item->setFont(column, bold);
            item->setForeground(column,
                                tovin::readableOn(variables->palette().color(QPalette::Link),
                                                  variables->palette().color(QPalette::Base)));
        }
        item->setToolTip(0, "Changed by the last step");
    }
    for (const ValueNode& child : node.children)
        item->addChild(addNode(child, path, changed));
    return item;
}

void DebugPane::showVariablesMenu(const QPoint& point) {
    QTreeWidgetItem* item = variables->itemAt(point);
    if (item == nullptr || item->data(0, kPlaceholderRole).toBool())
        return;
    const NamePath path = pathOf(item);
    const QString expression = qs(watchTextOfPath(path));
    if (expression.isEmpty())
        return;
    auto* menu = new QMenu(variables);
    menu->setObjectName("debugVariablesMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction("Watch " + expression), &QAction::triggered, this,
            [this, expression] { addWatch(expression); });
    menu->popup(variables->viewport()->mapToGlobal(point));
}
