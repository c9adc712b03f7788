#include "java_highlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <vector>

using tovin::JavaColour;
using tovin::JavaLineState;

namespace {

/// The block states the highlighter keeps: the state a line leaves for the next.
JavaLineState lineStateOf(int blockState) {
    return blockState < 0 ? JavaLineState::Code : static_cast<JavaLineState>(blockState);
}

JavaLineState startStateOf(const QTextBlock& block) {
    return block.previous().isValid() ? lineStateOf(block.previous().userState())
                                      : JavaLineState::Code;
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

JavaHighlighter::JavaHighlighter(QTextDocument* document) : QObject(document), document_(document) {
    connect(document, &QTextDocument::contentsChange, this, &JavaHighlighter::textChanged);
}

void JavaHighlighter::setColours(const std::array<QColor, 9>& java) {
    const auto italic = [](JavaColour colour) {
        return colour == JavaColour::Comment || colour == JavaColour::DocComment;
    };
    for (size_t colour = 1; colour < formats_.size(); ++colour)
        formats_[colour] = foreground(java[colour], italic(static_cast<JavaColour>(colour)));
    for (QTextBlock block = document_->firstBlock(); block.isValid(); block = block.next())
        block.setUserData(nullptr);
}

const QTextCharFormat& JavaHighlighter::formatOf(JavaColour colour) const {
    return formats_[static_cast<size_t>(colour)];
}

void JavaHighlighter::colour(const QTextBlock& block) {
    const QString text = block.text();
    const tovin::ColouredLine line = tovin::colourJavaLine(viewOf(text), startStateOf(block));
    QTextLayout* layout = block.layout();
    // Text an input method is still composing sits in the layout, not in the text: its own
    // formats stay, and the colours after it move past it.
    const int composedAt = layout->preeditAreaPosition();
    const int composed = static_cast<int>(layout->preeditAreaText().size());
    QList<QTextLayout::FormatRange> ranges;
    if (composed > 0)
        for (const QTextLayout::FormatRange& range : layout->formats())
            if (range.start >= composedAt && range.start + range.length <= composedAt + composed)
                ranges.append(range);
    for (const tovin::ColourSpan& span : line.spans) {
        if (span.colour == JavaColour::Plain || span.length <= 0)
            continue;
        QTextLayout::FormatRange range{span.start, span.length, formatOf(span.colour)};
        if (composed > 0 && range.start >= composedAt)
            range.start += composed;
        else if (composed > 0 && range.start + range.length >= composedAt)
            range.length += composed;
        ranges.append(range);
    }
    QTextBlock changed = block;
    changed.setUserState(static_cast<int>(line.endState));
    if (block.userData() == nullptr)
        changed.setUserData(new ColouredMark);
    if (layout->formats() == ranges)
        return;
    layout->setFormats(ranges);
    // Inside the report of an edit this only widens what the edit changed, so the line is laid
    // out once, with its colours; outside it the line is laid out again now.
    document_->markContentsDirty(block.position(), block.length());
}

void JavaHighlighter::textChanged(int from, int /*charsRemoved*/, int charsAdded) {
    const QTextBlock lastChanged = document_->findBlock(from + charsAdded);
    QTextBlock block = document_->findBlock(from);
    JavaLineState state = startStateOf(block);
    std::vector<QTextBlock> typedOn;
    // Blocks compare in constant time, where asking each for its position would not.
    bool pastChange = false;
    for (; block.isValid(); block = block.next()) {
        const bool changedLine = !pastChange;
        pastChange = pastChange || block == lastChanged;
        if (changedLine && isColoured(block))
            typedOn.push_back(block);
        const int oldState = block.userState();
        state = tovin::javaLineEndState(viewOf(block.text()), state);
        block.setUserState(static_cast<int>(state));
        block.setUserData(nullptr);
        // Past the change, a line that leaves the state it left before hands the next line
        // the same start: the lines below keep their colours.
        if (pastChange && oldState == static_cast<int>(state))
            break;
    }
    for (const QTextBlock& line : typedOn)
        colour(line);
}

bool JavaHighlighter::isColoured(const QTextBlock& block) {
    return block.userData() != nullptr;
}

void JavaHighlighter::colourIfStale(const QTextBlock& block) {
    if (block.isValid() && !isColoured(block))
        colour(block);
}

void JavaHighlighter::colourAllStale() {
    for (QTextBlock block = document_->firstBlock(); block.isValid(); block = block.next())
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
