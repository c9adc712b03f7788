#pragma once
// Small services the viewer windows share: their fixed-pitch font, showing a listing whose
// lines end in CR LF, and copying a selection as plain text.

#include <QFont>
#include <QString>
#include <memory>
#include <string_view>

#include "work_progress.h"

class QTextEdit;
class QPlainTextEdit;
class QTextDocument;

namespace tovin {

/// "Courier New" at pointSize, or the system's fixed-pitch font where it is not installed.
QFont courierFont(int pointSize);

/// A listing's text for a text view: each CR LF (or lone CR) becomes the view's line break.
QString viewText(std::string_view listing);

/// A document for a QPlainTextEdit holding a large listing (lines ending in CR LF), in font;
/// made on any thread, stopped through progress (WorkCancelled). Its lines are gathered a few
/// to a block, with line separators between them, as a view is far quicker to fill and show
/// with few blocks; the text, a copy and a print read the same as the listing.
std::unique_ptr<QTextDocument> listingDocument(std::string_view listing, const QFont& font,
                                               WorkProgress& progress);

/// Shows a listing (lines ending in CR LF) in view, one block a line, in place of what it
/// showed: the way for a small listing.
void showListingText(QPlainTextEdit& view, std::string_view listing);

/// Shows document in view in place of what it showed; the view owns it from then on.
void showListingDocument(QPlainTextEdit& view, std::unique_ptr<QTextDocument> document);

/// A cursor's selected text with its paragraph and line separators turned into "\n".
QString selectionWithLineFeeds(QString selected);

/// A text view's content with its line breaks written as CR LF, as the listing was made.
std::string listingText(const QTextEdit& view);
std::string listingText(const QPlainTextEdit& view);

/// Copies view's selection to the clipboard as plain text; nothing when nothing is selected.
void copySelectionAsText(const QTextEdit& view);
void copySelectionAsText(const QPlainTextEdit& view);

}  // namespace tovin
