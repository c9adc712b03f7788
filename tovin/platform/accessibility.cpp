#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QListWidgetItem>
#include <cstdlib>
#include <mutex>

namespace tovin {
namespace {

/// Readers say a notification when it shows and when its name changes, and announce nothing
/// of a plain label out of focus.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* announcerInterface(const QString& key, QObject* object) {
    if (key == QLatin1String("tovin::Announcer") && object != nullptr && object->isWidgetType())
        return new AnnouncerAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void nameForReaders(QWidget& widget, const QString& name, const QString& description) {
    widget.setAccessibleName(name);
    if (!description.isEmpty())
        widget.setAccessibleDescription(description);
}

void setSpokenText(QListWidgetItem& item, const QString& text) {
    item.setData(Qt::AccessibleTextRole, text);
}

void letScreenReadersFindUsAnyTime() {
    // Qt's bridge reads the desktop's "screen reader on" only once, when the bus first shows;
    // a reader started after that finds nothing. Joining the bus whenever it is there is what
    // the desktop's other toolkits do; with no reader listening, Qt sends it no events.
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);
}

Announcer::Announcer(QWidget* parent, const char* objectName) : QLabel(parent) {
    static std::once_flag factory;
    std::call_once(factory, [] { QAccessible::installFactory(announcerInterface); });
    setObjectName(QString::fromLatin1(objectName));
    setTextFormat(Qt::PlainText);
    setAccessibleDescription(tr("What Tovin last said"));
    politeGap_.setSingleShot(true);
    politeGap_.setInterval(kPoliteGapMs);
    connect(&politeGap_, &QTimer::timeout, this, [this] {
        if (waitingPolite_.isEmpty())
            return;
        const QString text = waitingPolite_;
        waitingPolite_.clear();
        say(text);
        politeGap_.start();
    });
}

void Announcer::announce(const QString& text, Urgency urgency) {
    if (text.isEmpty())
        return;
    if (urgency == Urgency::Now) {
        // What the student asked for goes first; older output is not said after it.
        waitingPolite_.clear();
        say(text.left(kLongest));
        return;
    }
    if (politeGap_.isActive()) {
        // What came during the gap is said together, the newest part when it is long.
        waitingPolite_ =
            (waitingPolite_.isEmpty() ? text : waitingPolite_ + ' ' + text).right(kLongest);
        return;
    }
    say(text.right(kLongest));
    politeGap_.start();
}

void Announcer::say(const QString& text) {
    lastSaid_ = text;
    setText(lastSaid_);
    // The same text twice is said twice: the show tells the reader there is news.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit said(lastSaid_);
}

void announceIn(QWidget& widget, const QString& text, Announcer::Urgency urgency) {
    // The window's own, not one of a window it owns (a console's).
    QWidget* window = widget.window();
    for (Announcer* announcer : window->findChildren<Announcer*>())
        if (announcer->window() == window) {
            announcer->announce(text, urgency);
            return;
        }
}

}  // namespace tovin
