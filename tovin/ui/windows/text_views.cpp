#include "text_views.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

namespace tovin {

namespace {

void putOnClipboard(const QString& selected) {
    if (selected.isEmpty())
        return;
    QApplication::clipboard()->setText(selectionWithLineFeeds(selected));
}

/// Lines of a large listing that share one block of its view. A block is laid out whole when
/// it comes into view, so it stays small; a million blocks would cost seconds to fill.
constexpr int kLinesPerBlock = 16;

/// The listing's UTF-8 with every line break (CR LF, CR or LF) made a line separator (U+2028),
/// and every kLinesPerBlock-th a block break ("\n").
std::string gatheredLines(std::string_view listing) {
    constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
    std::string out(listing.size() + listing.size() / 2 + 3, '\0');
    char* at = out.data();
    int inBlock = 0;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const char c = listing[i];
        if (c != '\r' && c != '\n') {
            *at++ = c;
            continue;
        }
        if (c == '\r' && i + 1 < listing.size() && listing[i + 1] == '\n')
            ++i;
        if (++inBlock == kLinesPerBlock) {
            *at++ = '\n';
            inBlock = 0;
        } else {
            at = std::copy(kLineSeparator.begin(), kLineSeparator.end(), at);
        }
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

/// Set on a document whose lines are gathered kLinesPerBlock to a block.
constexpr const char* kGatheredLines = "gatheredLines";

/// Gives every block of the view's listing that is not laid out the number of lines it holds,
/// so that the scroll bar spans the whole listing before each part of it has been seen (the
/// view counts a block it has not laid out as one line). A laid-out block keeps its own count,
/// wrapped lines included.
void countListingLines(QPlainTextEdit& view) {
    QTextDocument& document = *view.document();
    if (!document.property(kGatheredLines).toBool())
        return;
    bool changed = false;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        if (block.layout()->lineCount() > 0)
            continue;
        const int lines =
            block.next().isValid() ? kLinesPerBlock : block.text().count(QChar::LineSeparator) + 1;
        if (block.lineCount() != lines) {
            block.setLineCount(lines);
            changed = true;
        }
    }
    // The view sizes its scroll bar when the layout tells it the document's size.
    if (changed)
        emit document.documentLayout()->documentSizeChanged(
            document.documentLayout()->documentSize());
}

/// Counts a listing view's lines again after each resize or font change, after which the view
/// counts every block as one line again.
class ListingLineCounter : public QObject {
public:
    static constexpr const char* kName = "ListingLineCounter";

    explicit ListingLineCounter(QPlainTextEdit& view) : QObject(&view), view(view) {
        setObjectName(kName);
        // Once after the view's own handling; a burst of resizes counts once.
        recount.setSingleShot(true);
        recount.setInterval(0);
        connect(&recount, &QTimer::timeout, this, [this] { countListingLines(this->view); });
        // The view lays its document out afresh when its viewport changes size.
        view.installEventFilter(this);
        view.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            recount.start();
        return false;
    }

private:
    QPlainTextEdit& view;
    QTimer recount;
};

/// Characters put into the document at a time, between two steps of the progress.
constexpr qsizetype kCharsPerStep = 1 << 20;

}  // namespace

std::unique_ptr<QTextDocument> listingDocument(std::string_view listing, const QFont& font,
                                               WorkProgress& progress) {
    progress.step(0);
    QString text;
    {
        const std::string gathered = gatheredLines(listing);
        progress.step(15);
        text = QString::fromUtf8(gathered.data(), static_cast<qsizetype>(gathered.size()));
    }
    progress.step(30);
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font);
    document->setProperty(kGatheredLines, true);
    QTextCursor cursor(document.get());
    for (qsizetype at = 0; at < text.size();) {
        progress.step(30, 95, static_cast<std::size_t>(at), static_cast<std::size_t>(text.size()));
        // Pieces end after a block break, so that no piece splits a character.
        qsizetype end = text.indexOf(QLatin1Char('\n'), std::min(at + kCharsPerStep, text.size()));
        end = end < 0 ? text.size() : end + 1;
        cursor.insertText(QStringView(text).mid(at, end - at).toString());
        at = end;
    }
    // The layout goes on last: filling a document that has none costs no layout work.
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    progress.step(100);
    return document;
}

void showListingText(QPlainTextEdit& view, std::string_view listing) {
    // A listing of gathered lines shown before makes way for a document of the usual kind.
    if (view.document()->property(kGatheredLines).toBool()) {
        auto plain = std::make_unique<QTextDocument>();
        plain->setDefaultFont(view.font());
        plain->setDocumentLayout(new QPlainTextDocumentLayout(plain.get()));
        showListingDocument(view, std::move(plain));
    }
    view.setPlainText(viewText(listing));
}

void showListingDocument(QPlainTextEdit& view, std::unique_ptr<QTextDocument> document) {
    // The view deletes its own first document itself; a listing shown before is ours to delete.
    QTextDocument* shown = view.document();
    const bool shownIsOurs = shown->parent() == &view;
    document->setParent(&view);
    view.setDocument(document.release());
    if (shownIsOurs)
        delete shown;
    if (!view.findChild<QObject*>(ListingLineCounter::kName, Qt::FindDirectChildrenOnly))
        new ListingLineCounter(view);
    countListingLines(view);
}

QFont courierFont(int pointSize) {
    QFont font("Courier New", pointSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QString selectionWithLineFeeds(QString selected) {
    // A text cursor marks line breaks with the paragraph separator; other programs expect "\n".
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    selected.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return selected;
}

QString viewText(std::string_view listing) {
    QString text = QString::fromUtf8(listing.data(), static_cast<qsizetype>(listing.size()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::string listingText(const QTextEdit& view) {
    QString text = view.toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toStdString();
}

std::string listingText(const QPlainTextEdit& view) {
    QString text = view.toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toStdString();
}

void copySelectionAsText(const QTextEdit& view) {
    putOnClipboard(view.textCursor().selectedText());
}

void copySelectionAsText(const QPlainTextEdit& view) {
    putOnClipboard(view.textCursor().selectedText());
}

}  // namespace tovin
