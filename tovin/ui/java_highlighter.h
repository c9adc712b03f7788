#pragma once
// Colours Java source in a text document, a block at a time, from the core's colour classes.
// The colours are layout formats only: the document's text and its own formats stay as they
// are, so saving, copying and the text tools see the same characters.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>

#include "java_syntax.h"

class JavaHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit JavaHighlighter(QTextDocument* document);

    /// The format a colour class is shown in; the plain class has an empty one.
    const QTextCharFormat& formatOf(tovin::JavaColour colour) const;
    /// The colour class block's character at positionInBlock is shown in, read back from the
    /// block's layout.
    tovin::JavaColour shownColourAt(const QTextBlock& block, int positionInBlock) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    /// One format per colour class, indexed by the class.
    std::array<QTextCharFormat, 9> formats_;
};
