#pragma once
// Colours Java source in a text document, a line at a time, from the core's colour classes.
// The colours are layout formats only: the document's text and its own formats stay as they
// are, so saving, copying and the text tools see the same characters.

#include <QObject>
#include <QTextCharFormat>
#include <QTextLayout>
#include <array>

#include "java_syntax.h"

class QTextBlock;
class QTextDocument;

/// Colours lazily: a change of the text only brings the line states up to date (a cheap pass
/// of the core over the changed lines and those whose start state changed) and marks those
/// lines stale; a stale line gets its colours when it is about to be shown. So opening a large
/// file, or opening a comment at its top, costs no more than the lines in view. A line typed on
/// that had its colours gets its new ones at once, with the edit, so it is laid out once.
class JavaHighlighter : public QObject {
    Q_OBJECT
public:
    explicit JavaHighlighter(QTextDocument* document);

    /// Shows the colour classes in java (indexed by class; the plain class is not used) from
    /// now on: every line is coloured again as it comes into view.
    void setColours(const std::array<QColor, 9>& java);
    /// Whether block's colours match its text.
    static bool isColoured(const QTextBlock& block);
    /// Gives block its colours if a change left them stale.
    void colourIfStale(const QTextBlock& block);
    /// Gives every stale block its colours (before printing the whole text).
    void colourAllStale();

    /// The format a colour class is shown in; the plain class has an empty one.
    const QTextCharFormat& formatOf(tovin::JavaColour colour) const;
    /// The colour class block's character at positionInBlock is shown in, read back from the
    /// block's layout.
    tovin::JavaColour shownColourAt(const QTextBlock& block, int positionInBlock) const;

private:
    /// Brings the states of the changed lines, and of the lines after them whose start state
    /// changed, up to date, and marks them stale; the changed lines that had colours get their
    /// new ones.
    void textChanged(int from, int charsRemoved, int charsAdded);
    /// Gives block the colours of its text, which starts in the state the block before left.
    void colour(const QTextBlock& block);

    QTextDocument* document_;
    /// One format per colour class, indexed by the class.
    std::array<QTextCharFormat, 9> formats_;
};
