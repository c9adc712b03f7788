/*
 * Fills a QTextDocument from bytes that are either RTF or plain text, decided by their content and
 * not by a file name. RTF is parsed into paragraphs of runs, which are replayed through a cursor:
 * each paragraph becomes a text block and each run an insertion with its own character format.
 * Plain text is decoded, split into lines and set in one go. The page colour matters only for RTF,
 * where run colours are adjusted to stay readable on it.
 */
#include "rtf_reader.h"

#include <QFontDatabase>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "qt_colours.h"
#include "rtf_parse.h"
#include "text_files.h"

namespace tovin {

namespace {

// RTF measures indents in twips: 1440 to the inch, and Qt lays out at 96 pixels to the inch.
constexpr double kPixelsPerTwip = 96.0 / 1440.0;

// Left has no return of its own: it leaves the switch and shares the final return, which also
// catches a value outside the enum.
Qt::Alignment qtAlignment(rtf::Alignment alignment) {
    switch (alignment) {
        case rtf::Alignment::Centre:
            return Qt::AlignHCenter;
        case rtf::Alignment::Right:
            return Qt::AlignRight;
        case rtf::Alignment::Justify:
            return Qt::AlignJustify;
        case rtf::Alignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

QTextBlockFormat blockFormat(const rtf::Paragraph& paragraph) {
    QTextBlockFormat format;
    format.setAlignment(qtAlignment(paragraph.alignment));
    // An indent of 720 twips, half an inch, gives 720 * 96 / 1440 = 48 pixels.
    format.setLeftMargin(paragraph.leftIndentTwips * kPixelsPerTwip);
    // Qt counts this from the left margin set above, so a negative value makes a hanging indent.
    format.setTextIndent(paragraph.firstLineIndentTwips * kPixelsPerTwip);
    return format;
}

QTextCharFormat charFormat(const rtf::CharFormat& chars, const QFont& fixedFont,
                           const QColor& page) {
    QTextCharFormat format;
    if (chars.fixedPitch)
        format.setFontFamilies(fixedFont.families());
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    // Dividing by 2.0 keeps half sizes: 21 half-points give 10.5 points, not 10.
    format.setFontPointSize(chars.halfPoints / 2.0);
    // A run without a colour gets no foreground, which leaves it to the default text colour of
    // whatever shows the document.
    if (chars.colour) {
        const QColor own(chars.colour->red, chars.colour->green, chars.colour->blue);
        format.setForeground(readableOn(own, page));
    }
    return format;
}

void fillFromRtf(QTextDocument& document, const rtf::Document& parsed, const QColor& page) {
    document.clear();
    const QFont fixedFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QTextCursor cursor(&document);
    bool first = true;
    for (const rtf::Paragraph& paragraph : parsed.paragraphs) {
        // A cleared document still holds one empty block, so the first paragraph formats that one;
        // inserting a block here would leave a blank line at the top.
        if (first)
            cursor.setBlockFormat(blockFormat(paragraph));
        else
            cursor.insertBlock(blockFormat(paragraph));
        first = false;
        for (const rtf::Run& run : paragraph.runs) {
            QString text = QString::fromStdString(run.text);
            // A line break inside a paragraph; a plain "\n" would start a new paragraph.
            text.replace(QChar('\n'), QChar::LineSeparator);
            cursor.insertText(text, charFormat(run.format, fixedFont, page));
        }
    }
}

}  // namespace

void loadRichText(QTextDocument& document, std::string_view bytes, const QColor& page) {
    if (rtf::looksLikeRtf(bytes)) {
        fillFromRtf(document, rtf::parse(bytes), page);
        return;
    }
    // Any of CR LF, CR or LF ends a line of a plain text, as when a file is loaded whole.
    const std::vector<std::string> lines = splitLinesLoaded(decodeForEditor(bytes).utf8);
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    // Each "\n" starts a new block in setPlainText, so every line becomes a paragraph of its own.
    document.setPlainText(text.join(QChar('\n')));
}

void loadRichTextFile(QTextDocument& document, const QString& path, const QColor& page) {
    const std::string bytes = readFileBytes(path.toStdString());
    loadRichText(document, bytes, page);
}

}  // namespace tovin
