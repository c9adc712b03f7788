#include "printing.h"

#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextEdit>

#include "dialogs.h"

namespace tovin {

bool printTextView(Dialogs& dialogs, QTextEdit& view, const std::string& jobTitle) {
    QPrinter printer(QPrinter::HighResolution);
    return printTextView(dialogs, printer, view, jobTitle);
}

bool printTextView(Dialogs& dialogs, QPlainTextEdit& view, const std::string& jobTitle) {
    QPrinter printer(QPrinter::HighResolution);
    return printTextView(dialogs, printer, view, jobTitle);
}

bool printTextView(Dialogs& dialogs, QPrinter& printer, QTextEdit& view,
                   const std::string& jobTitle) {
    printer.setDocName(QString::fromStdString(jobTitle));
    if (!dialogs.print(printer))
        return false;
    view.print(&printer);
    return true;
}

bool printTextView(Dialogs& dialogs, QPrinter& printer, QPlainTextEdit& view,
                   const std::string& jobTitle) {
    printer.setDocName(QString::fromStdString(jobTitle));
    if (!dialogs.print(printer))
        return false;
    view.print(&printer);
    return true;
}

}  // namespace tovin
