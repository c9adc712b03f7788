#pragma once
// Colours Java source in a text document, a block at a time, from the core's colour classes.
// The colours are layout formats only: the document's text and its own formats stay as they
// are, so saving, copying and the text tools see the same characters.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>

#include "java_syntax.h"

/// Colours lazily: a change of the text only brings the line states up to date (a cheap pass
/// of the core over the changed lines and those whose start state changed) and marks those
/// lines stale; a stale line gets its colours when it is about to be shown. So opening a large
/// file, or opening a comment at its top, costs no more than the lines in view.
class JavaHighlighter : public QSyntaxHighlighter {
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

protected:
    void highlightBlock(const QString& text) override;

private:
    /// Brings the states of the changed lines, and of the lines after them whose start state
    /// changed, up to date, and marks them stale.
    void textChanged(int from, int charsRemoved, int charsAdded);

    /// Set while this highlighter itself applies colours: the document reports that as a
    /// change, which is none.
    bool colouring_ = false;
    /// One format per colour class, indexed by the class.
    std::array<QTextCharFormat, 9> formats_;
};
