#include "message_hints.h"

#include <QAction>
#include <QEvent>
#include <QListWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "accessibility.h"
#include "compile_hints.h"
#include "qt_colours.h"
#include "spoken_texts.h"
#include "user_preferences.h"

namespace {

/// Draws a hint wrapped to the list's visible width, where a student reads it without
/// scrolling; every other item goes to the list's own delegate, so the compiler's lines keep
/// their fixed height and run past the edge as before.
class HintWrapDelegate : public QStyledItemDelegate {
public:
    HintWrapDelegate(QListWidget& list, QAbstractItemDelegate* itemsDelegate)
        : QStyledItemDelegate(&list), list_(list), items_(itemsDelegate) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!isHint(index)) {
            items_->paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem wrapped(option);
        wrapped.rect.setWidth(wrapWidth());
        QStyledItemDelegate::paint(painter, wrapped, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!isHint(index))
            return items_->sizeHint(option, index);
        QStyleOptionViewItem wrapped(option);
        initStyleOption(&wrapped, index);
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        const QRect text = wrapped.fontMetrics.boundingRect(
            QRect(0, 0, wrapWidth() - margin, 1 << 20), Qt::TextWordWrap, wrapped.text);
        return {wrapWidth(), text.height() + 2};
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (isHint(index))
            option->features |= QStyleOptionViewItem::WrapText;
    }

private:
    static bool isHint(const QModelIndex& index) {
        return index.data(MessageHints::kHintLineRole).isValid();
    }
    // The visible width, never so narrow that a word stands on a line of its own per letter.
    int wrapWidth() const { return std::max(list_.viewport()->width(), 120); }
    QStyle* style() const { return list_.style(); }

    QListWidget& list_;             // the list whose width a hint wraps to
    QAbstractItemDelegate* items_;  // the list's delegate for every other item
};

}  // namespace

MessageHints::MessageHints(QListWidget& list, tovin::PathFlavour flavour, QObject* parent)
    : QObject(parent), list_(list), flavour_(flavour) {
    showHints_ = new QAction("Show Hints", this);
    showHints_->setObjectName("ShowHints");
    showHints_->setCheckable(true);
    showHints_->setChecked(tovin::readPreference(kShowHintsKey, true));
    connect(showHints_, &QAction::toggled, this, &MessageHints::store);
    list_.setItemDelegate(new HintWrapDelegate(list_, list_.itemDelegate()));
    // A new width lays the items out again, so a hint wraps anew when the window is resized.
    list_.setResizeMode(QListView::Adjust);
    list_.installEventFilter(this);
}

QColor MessageHints::hintColour() const {
    // The palette's link colour stands apart from the text on light and dark themes alike.
    return tovin::readableOn(list_.palette().color(QPalette::Link),
                             list_.palette().color(QPalette::Base));
}

bool MessageHints::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &list_ && event->type() == QEvent::PaletteChange) {
        const QColor colour = hintColour();
        for (int row = 0; row < list_.count(); ++row)
            if (isHint(*list_.item(row)))
                list_.item(row)->setForeground(colour);
    }
    return QObject::eventFilter(watched, event);
}

bool MessageHints::isHint(const QListWidgetItem& item) {
    return item.data(kHintLineRole).isValid();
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
        if (!hint.file.empty())
            item->setData(kHintFileRole, QString::fromStdString(hint.file));
        QFont font = list_.font();
        font.setItalic(true);
        item->setFont(font);
        item->setForeground(hintColour());
        // Pointing at a hint shows it whole too, in one piece.
        item->setToolTip(item->text().trimmed());
        list_.insertItem(row, item);
    }
    speakHintsWithMessages();
}

void MessageHints::speakHintsWithMessages() {
    // A reader on a message hears its hint with it; on a hint, that it is one.
    QListWidgetItem* message = nullptr;
    QString hints;
    const auto finish = [&] {
        if (message != nullptr && !hints.isEmpty())
            tovin::setSpokenText(*message, message->text() + hints);
    };
    for (int row = 0; row < list_.count(); ++row) {
        QListWidgetItem* item = list_.item(row);
        if (isHint(*item)) {
            // The item's text has its "Hint:" already; the reader says it once.
            const QString hint =
                QString::fromStdString(std::string(tovin::hintWords(item->text().toStdString())));
            tovin::setSpokenText(*item, tr("Hint: %1").arg(hint));
            hints += tr(" Hint: %1").arg(hint);
            continue;
        }
        // The source line and the caret under a message, and a trace's frames, are indented:
        // the hints belong to the message or exception above them.
        if (!item->text().isEmpty() && item->text().front().isSpace()) {
            // A bare "^" says nothing to a listener; the column it points at does.
            if (const auto column = tovin::spokenCaretRow(item->text().toStdString()))
                tovin::setSpokenText(*item, QString::fromStdString(*column));
            continue;
        }
        finish();
        message = item;
        hints.clear();
    }
    finish();
}

void MessageHints::addCompileHints(const std::string& javaFileName) {
    if (showing())
        insertHints(tovin::withCompileHints(itemTexts(), javaFileName, flavour_));
    else
        speakHintsWithMessages();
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
