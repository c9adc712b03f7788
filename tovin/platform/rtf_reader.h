#pragma once
// Loads the help and about texts into a rich-text view. Qt reads no RTF, so the text is
// parsed by our own reader; a file that is not RTF is shown as plain text.

#include <QColor>
#include <QString>
#include <string_view>

class QTextDocument;

namespace tovin {

/// Replaces document's content by bytes: formatted when they are RTF, else as plain text
/// (UTF-8 when valid, Latin-1 otherwise). The text's own colours are shown readable on page,
/// the background of the view (a dark palette turns a navy heading light blue).
void loadRichText(QTextDocument& document, std::string_view bytes, const QColor& page);

/// Loads the file at path into document as loadRichText does. Throws FileError
/// "Cannot open file <path>" when the file cannot be read; document is then unchanged.
void loadRichTextFile(QTextDocument& document, const QString& path, const QColor& page);

}  // namespace tovin
