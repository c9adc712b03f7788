#include "java_highlighter.h"

#include <QTextBlock>
#include <QTextLayout>

using tovin::JavaColour;
using tovin::JavaLineState;

namespace {

/// The block states the highlighter keeps: the state a line leaves for the next.
JavaLineState lineStateOf(int blockState) {
    return blockState < 0 ? JavaLineState::Code : static_cast<JavaLineState>(blockState);
}

std::u16string_view viewOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

QTextCharFormat foreground(const QColor& colour, bool italic = false) {
    QTextCharFormat format;
    format.setForeground(colour);
    // Only colour and slant: weight and size stay the text's own (Ctrl+B, the size box).
    if (italic)
        format.setFontItalic(true);
    return format;
}

/// Marks a block whose colours match its text; a block without it is stale.
class ColouredMark : public QTextBlockUserData {};

}  // namespace

JavaHighlighter::JavaHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    // The base class would colour every changed line, and every line after it whose state
    // changed, at once: all of a large file on opening it. This class decides what to colour.
    const bool detached = disconnect(document, SIGNAL(contentsChange(int, int, int)), this,
                                     SLOT(_q_reformatBlocks(int, int, int)));
    Q_ASSERT(detached);
    connect(document, &QTextDocument::contentsChange, this, &JavaHighlighter::textChanged);
}

void JavaHighlighter::setColours(const std::array<QColor, 9>& java) {
    const auto italic = [](JavaColour colour) {
        return colour == JavaColour::Comment || colour == JavaColour::DocComment;
    };
    for (size_t colour = 1; colour < formats_.size(); ++colour)
        formats_[colour] = foreground(java[colour], italic(static_cast<JavaColour>(colour)));
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        block.setUserData(nullptr);
}

const QTextCharFormat& JavaHighlighter::formatOf(JavaColour colour) const {
    return formats_[static_cast<size_t>(colour)];
}

void JavaHighlighter::highlightBlock(const QString& text) {
    const tovin::ColouredLine line =
        tovin::colourJavaLine(viewOf(text), lineStateOf(previousBlockState()));
    for (const tovin::ColourSpan& span : line.spans)
        setFormat(span.start, span.length, formatOf(span.colour));
    setCurrentBlockState(static_cast<int>(line.endState));
    if (currentBlockUserData() == nullptr)
        setCurrentBlockUserData(new ColouredMark);
}

void JavaHighlighter::textChanged(int from, int /*charsRemoved*/, int charsAdded) {
    if (colouring_)
        return;
    QTextDocument* text = document();
    const QTextBlock lastChanged = text->findBlock(from + charsAdded);
    QTextBlock block = text->findBlock(from);
    JavaLineState state = block.previous().isValid() ? lineStateOf(block.previous().userState())
                                                     : JavaLineState::Code;
    // Blocks compare in constant time, where asking each for its position would not.
    bool pastChange = false;
    for (; block.isValid(); block = block.next()) {
        pastChange = pastChange || block == lastChanged;
        const int oldState = block.userState();
        state = tovin::javaLineEndState(viewOf(block.text()), state);
        block.setUserState(static_cast<int>(state));
        block.setUserData(nullptr);
        // Past the change, a line that leaves the state it left before hands the next line
        // the same start: the lines below keep their colours.
        if (pastChange && oldState == static_cast<int>(state))
            break;
    }
}

bool JavaHighlighter::isColoured(const QTextBlock& block) {
    return block.userData() != nullptr;
}

void JavaHighlighter::colourIfStale(const QTextBlock& block) {
    if (!block.isValid() || isColoured(block))
        return;
    colouring_ = true;
    // The line's start state is already right, so the base class colours this line alone.
    rehighlightBlock(block);
    colouring_ = false;
}

void JavaHighlighter::colourAllStale() {
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        colourIfStale(block);
}

JavaColour JavaHighlighter::shownColourAt(const QTextBlock& block, int positionInBlock) const {
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (positionInBlock < range.start || positionInBlock >= range.start + range.length)
            continue;
        for (size_t colour = 0; colour < formats_.size(); ++colour)
            if (colour != 0 && range.format == formats_[colour])
                return static_cast<JavaColour>(colour);
    }
    return JavaColour::Plain;
}
