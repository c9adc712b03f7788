#include "message_hints.h"

#include <QAction>
#include <QListWidget>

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

std::vector<std::string> MessageHints::itemTexts() const {
    std::vector<std::string> texts;
    for (int row = 0; row < list_.count(); ++row)
        texts.push_back(list_.item(row)->text().toStdString());
    return texts;
}

// items are the list's own in order with hints between them, so a hint's index in items is
// its row once the hints before it are in.
void MessageHints::insertHints(const std::vector<tovin::HintedItem>& items) {
    for (int row = 0; row < int(items.size()); ++row) {
        const tovin::HintedItem& hint = items[std::size_t(row)];
        if (!hint.isHint)
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(hint.text));
        item->setData(kHintLineRole, hint.line);
        QFont font = list_.font();
        font.setItalic(true);
        item->setFont(font);
        // The palette's link colour stands apart from the text on light and dark themes alike.
        item->setForeground(list_.palette().color(QPalette::Link));
        // A long hint runs past the list's edge; pointing at it shows the whole.
        item->setToolTip(item->text().trimmed());
        list_.insertItem(row, item);
    }
}

void MessageHints::addCompileHints(const std::string& javaFileName) {
    if (showing())
        insertHints(tovin::withCompileHints(itemTexts(), javaFileName, flavour_));
}

void MessageHints::addRunHints() {
    if (showing())
        insertHints(tovin::withRunHints(itemTexts()));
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
