#include "line_layout.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QWidget>

#include "line_changes.h"

namespace {

tovin::LineExtent extentOf(const QTextBlock& block) {
    return {block.position(), block.length()};
}

}  // namespace

LineByLineLayout::LineByLineLayout(QTextDocument* document, QWidget* view)
    : QPlainTextDocumentLayout(document), linesKnown_(document->blockCount()), view_(view) {
    // The text reports an edit to its listeners before its layout: so this layout knows what
    // the edit itself touched when the report comes merged with the colours it brought.
    connect(document, &QTextDocument::contentsChange, this, &LineByLineLayout::noteEdit);
}

QSizeF LineByLineLayout::documentSize() const {
    // The plain-text layout's width is the longest line's, and never less than the view's.
    QSizeF size = QPlainTextDocumentLayout::documentSize();
    if (view_)
        size.setWidth(tovin::scrollableWidth(size.width(), view_->width()));
    return size;
}

void LineByLineLayout::noteEdit(int from, int charsRemoved, int charsAdded) {
    const QTextBlock block = document()->findBlock(from);
    const bool inOneLine =
        block.isValid() && tovin::editStaysInLine({from, charsRemoved, charsAdded}, extentOf(block),
                                                  document()->blockCount() == linesKnown_);
    pending_ = inOneLine ? PendingEdit::InOneLine : PendingEdit::Wider;
}

void LineByLineLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    const QTextBlock block = document()->findBlock(from);
    // Without an edit reported first, only colours changed.
    const bool oneLine =
        block.isValid() && pending_ != PendingEdit::Wider &&
        document()->blockCount() == linesKnown_ &&
        tovin::reportStaysInLine({from, charsRemoved, charsAdded}, extentOf(block));
    pending_ = PendingEdit::None;
    linesKnown_ = document()->blockCount();
    if (!oneLine) {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    ++oneLineChanges_;
    // The line from its start to its break: the plain-text layout lays out that line alone and
    // repaints its row, or the whole view when the line's height changed.
    QPlainTextDocumentLayout::documentChanged(block.position(), 0, block.length());
}

void layOutLineByLine(QPlainTextEdit& editor) {
    auto* text = new QTextDocument(&editor);
    text->setDocumentLayout(new LineByLineLayout(text, editor.viewport()));
    // Measured for the view it is shown in, as the editor's own first text is.
    text->documentLayout()->setPaintDevice(editor.viewport());
    editor.setDocument(text);
}
