/*
 * Names a print job, asks the user through Dialogs and, on consent, lets the view render itself to
 * the printer; the four overloads differ only in view type and in who owns the printer. Those
 * without a QPrinter argument build one per call, so choices made in the dialog end with that job.
 */
#include "printing.h"

#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextEdit>

#include "dialogs.h"

namespace tovin {
namespace {

// Both kinds of text view print themselves; only the dialog and the job title are ours.
template <class View>
bool printWithDialog(Dialogs& dialogs, QPrinter& printer, View& view, const std::string& jobTitle) {
    // Must come before the dialog: QtDialogs::print derives its PDF file name from the document
    // name.
    printer.setDocName(QString::fromStdString(jobTitle));
    if (!dialogs.print(printer))
        return false;
    view.print(&printer);
    return true;
}

}  // namespace

bool printTextView(Dialogs& dialogs, QTextEdit& view, const std::string& jobTitle) {
    QPrinter printer(QPrinter::HighResolution);
    return printWithDialog(dialogs, printer, view, jobTitle);
}

bool printTextView(Dialogs& dialogs, QPlainTextEdit& view, const std::string& jobTitle) {
    QPrinter printer(QPrinter::HighResolution);
    return printWithDialog(dialogs, printer, view, jobTitle);
}

bool printTextView(Dialogs& dialogs, QPrinter& printer, QTextEdit& view,
                   const std::string& jobTitle) {
    return printWithDialog(dialogs, printer, view, jobTitle);
}

bool printTextView(Dialogs& dialogs, QPrinter& printer, QPlainTextEdit& view,
                   const std::string& jobTitle) {
    return printWithDialog(dialogs, printer, view, jobTitle);
}

}  // namespace tovin
