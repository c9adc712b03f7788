/*
 * Converts text between the line endings of listings, of Qt's text views and of the clipboard, and
 * supplies the fixed-width font for listings. Views work with a bare line feed, listings with CR
 * LF.
 */
#include "text_views.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tovin {

namespace {

void putOnClipboard(const QString& selected) {
    // With nothing selected the clipboard keeps what it had.
    if (selected.isEmpty())
        return;
    QApplication::clipboard()->setText(selectionWithLineFeeds(selected));
}

}  // namespace

QFont courierFont(int pointSize) {
    QFont font("Courier New", pointSize);
    // Makes Qt pick another typewriter face where Courier New is not installed.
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
    // The pair must go first. Otherwise the next step would turn its CR into a second line feed
    // and "a\r\nb" would gain an empty line.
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
