#pragma once
// Printing a text view under a job title, after the print dialog.

#include <string>

class QPrinter;
class QPlainTextEdit;
class QTextEdit;

namespace tovin {

class Dialogs;

/// Shows the print dialog for a job titled jobTitle; only when the user confirms, prints
/// the whole of view with its character formats, page after page. True when printed.
bool printTextView(Dialogs& dialogs, QTextEdit& view, const std::string& jobTitle);
bool printTextView(Dialogs& dialogs, QPlainTextEdit& view, const std::string& jobTitle);

/// The same on printer, which keeps the user's choice of printer for the next use.
bool printTextView(Dialogs& dialogs, QPrinter& printer, QTextEdit& view,
                   const std::string& jobTitle);
bool printTextView(Dialogs& dialogs, QPrinter& printer, QPlainTextEdit& view,
                   const std::string& jobTitle);

}  // namespace tovin
