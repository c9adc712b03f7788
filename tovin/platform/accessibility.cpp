#include "accessibility.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QListWidgetItem>
#include <QPainter>
#include <cstdlib>
#include <mutex>

namespace tovin {
namespace {

/// Readers say a notification by its name when it shows, and announce nothing of a plain label
/// out of focus.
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

/// Paints the frame of the area it watches itself: a highlight of kFocusWidth pixels while the
/// area has the focus, the palette's mid line otherwise.
class FocusFrame : public QObject {
public:
    static constexpr int kFocusWidth = 2;

    explicit FocusFrame(QAbstractScrollArea& area) : QObject(&area), area_(area) {
        area.setFrameStyle(QFrame::Box | QFrame::Plain);
        area.setLineWidth(kFocusWidth);
        area.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &area_)
            return false;
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                area_.update();
                return false;
            case QEvent::Paint: {
                QPainter painter(&area_);
                const QRect frame = area_.frameRect();
                const bool focused = area_.hasFocus();
                const QColor colour =
                    area_.palette().color(focused ? QPalette::Highlight : QPalette::Mid);
                const int width = focused ? kFocusWidth : 1;
                // Inside the frame's width, so the text's area does not move as the focus does.
                painter.fillRect(frame, area_.palette().color(QPalette::Window));
                painter.setPen(colour);
                for (int i = 0; i < width; ++i)
                    painter.drawRect(frame.adjusted(i, i, -1 - i, -1 - i));
                return true;
            }
            default:
                return false;
        }
    }

private:
    QAbstractScrollArea& area_;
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

void drawFocusFrame(QAbstractScrollArea& area) {
    new FocusFrame(area);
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
    // Shown with its first words: a notification that shows empty is heard as just
    // "notification" (a console's, as it opens). No description either: a reader would say it
    // after every announcement.
    hide();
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
    // The same text twice is said twice: the show tells the reader there is news. The first
    // words come with the label's own show, once.
    if (isHidden()) {
        show();
    } else {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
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
