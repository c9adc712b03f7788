#include "message_hints.h"

#include <QAction>
#include <QListWidget>

#include "compile_hints.h"
#include "user_preferences.h"

MessageHints::MessageHints(QListWidget& list, tovin::PathFlavour flavour, QObject* parent)
    : QObject(parent), list_(list), flavour_(flavour) {
    showHints_ = new QAction("Show Hints", this);
    showHints_->setObjectName("ShowHints");
    showHints_->setCheckable(true);
    showHints_->setChecked(tovin::readPreference(kShowHintsKey, true));
    connect(showHints_, &QAction::toggled, this, &MessageHints::store);
}

bool MessageHints::showing() const {
    return showHints_->isChecked();
}

void MessageHints::store(bool on) {
    // A preference that cannot be written still holds for this session.
    tovin::writePreference(kShowHintsKey, on);
}

void MessageHints::addItem(const std::string& text, bool isHint, int line) {
    auto* item = new QListWidgetItem(QString::fromStdString(text), &list_);
    if (!isHint)
        return;
    item->setData(kHintLineRole, line);
    QFont font = list_.font();
    font.setItalic(true);
    item->setFont(font);
    // The palette's link colour stands apart from the text on light and dark themes alike.
    item->setForeground(list_.palette().color(QPalette::Link));
    // A long hint runs past the list's edge; pointing at it shows the whole.
    item->setToolTip(item->text().trimmed());
}

void MessageHints::showCompileItems(const std::vector<std::string>& items,
                                    const std::string& javaFileName) {
    list_.clear();
    if (!showing()) {
        for (const auto& item : items)
            addItem(item, false, -1);
        return;
    }
    for (const auto& item : tovin::withCompileHints(items, javaFileName, flavour_))
        addItem(item.text, item.isHint, item.line);
}

void MessageHints::showRunItems(const std::vector<std::string>& lines) {
    list_.clear();
    if (!showing()) {
        for (const auto& line : lines)
            addItem(line, false, -1);
        return;
    }
    for (const auto& item : tovin::withRunHints(lines))
        addItem(item.text, item.isHint, item.line);
}

int MessageHints::lineOf(const QListWidgetItem& item, const std::string& javaFileName) const {
    const QVariant hintLine = item.data(kHintLineRole);
    if (hintLine.isValid())
        return hintLine.toInt();
    return traceLineOf(item.text(), javaFileName);
}

int MessageHints::traceLineOf(const QString& line, const std::string& javaFileName) const {
    return tovin::traceFrameLine(line.toStdString(), javaFileName, flavour_);
}
