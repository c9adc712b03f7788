#pragma once
// What screen readers need from every window of Tovin, in one place: names for controls,
// spoken announcements, and being found by a reader started at any time. A new control gets
// its name where it is built, with nameForReaders; a painted widget gets an accessible
// interface of its own, installed with installAccessibleFactory (see the gutter's).

#include <QLabel>
#include <QTimer>

class QAbstractScrollArea;
class QListWidgetItem;
class QWidget;

namespace tovin {

/// Gives widget the name (and the description, when given) a screen reader says for it.
void nameForReaders(QWidget& widget, const QString& name, const QString& description = {});

/// Draws a frame of the palette's highlight colour round area while it has the keyboard focus
/// (and a plain thin one otherwise), so the student sees where the keys go.
void drawFocusFrame(QAbstractScrollArea& area);

/// Makes item of a list or tree say text in place of what it shows.
void setSpokenText(QListWidgetItem& item, const QString& text);

/// Before the application is made: Tovin joins the desktop's accessibility bus whenever one is
/// there, so a screen reader started later finds it too (Qt alone joins only when a reader
/// was already on at start). A choice already made in the environment is kept.
void letScreenReadersFindUsAnyTime();

/// A line of plain words that screen readers say when it changes: a compile's end, a debug
/// stop, a program's new output. It shows the same words on screen. Polite announcements come
/// at most one a second, those that came meanwhile said together, so a flood of output is said
/// now and then rather than character by character; an announcement is cut to kLongest
/// characters (a polite one keeps its end, the newest output).
class Announcer : public QLabel {
    Q_OBJECT
public:
    static constexpr int kLongest = 300;
    static constexpr int kPoliteGapMs = 1000;
    enum class Urgency { Polite, Now };

    Announcer(QWidget* parent, const char* objectName);

    void announce(const QString& text, Urgency urgency = Urgency::Now);
    /// What was said last (already cut); empty before the first.
    const QString& lastSaid() const { return lastSaid_; }

signals:
    /// An announcement went to screen readers, with its text as said.
    void said(const QString& text);

private:
    void say(const QString& text);

    QString lastSaid_;       // the text of the last announcement, as said
    QString waitingPolite_;  // the polite texts not yet said, joined; empty when none waits
    QTimer politeGap_;       // runs for kPoliteGapMs after each polite announcement
};

/// Says text through the announcer of widget's window, if it has one.
void announceIn(QWidget& widget, const QString& text,
                Announcer::Urgency urgency = Announcer::Urgency::Now);

}  // namespace tovin
