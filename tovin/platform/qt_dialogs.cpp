/*
 * Asks the core's questions with Qt's modal boxes and turns what the user did into the core's own
 * answer types. Each call builds its box over parent_, blocks in exec() or a static file dialog
 * until the user is done, and keeps nothing for the next call. Message boxes share two helpers
 * that clean the text and fix what Escape means; file dialogs share the helpers that work out the
 * starting path and read a cancelled dialog as no value.
 */
#include "qt_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace tovin {

namespace {

/// A box's text as Qt shows it: the texts use CR LF line breaks, which a label would draw
/// with a stray CR.
QString boxText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // The pairs go first: were lone CRs replaced before them, "a\r\nb" would become "a\n\nb", with
    // an empty line between.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

/// Runs a message box and maps its button to an answer.
Answer askBox(QWidget* parent, const std::string& text, QMessageBox::StandardButtons buttons,
              QMessageBox::StandardButton escape) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), boxText(text), buttons,
                    parent);
    // Without this Qt guesses the format, and a text holding something like "<b>" could be shown
    // as rich text with its tags gone.
    box.setTextFormat(Qt::PlainText);
    // Escape and closing the window count as this button, so dismissing a question gives No, or
    // Cancel where that is offered.
    box.setEscapeButton(escape);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            return Answer::Other;
    }
}

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
             const std::string& text) {
    QMessageBox box(icon, caption, boxText(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

/// Where a file dialog opens: the preset name inside the initial folder, unless the name
/// already names its folder.
QString startPath(const FileDialogState& state) {
    const QString name = QString::fromStdString(state.fileName);
    // "A.java" with the folder "/home/u/src" gives "/home/u/src/A.java", while "/tmp/A.java" stays
    // as it is. With no folder, a bare name goes to Qt unchanged.
    if (QFileInfo(name).isAbsolute() || state.initialFolder.empty())
        return name;
    return QDir(QString::fromStdString(state.initialFolder)).filePath(name);
}

std::optional<std::string> chosen(const QString& path) {
    // Qt's file dialogs return an empty path when the user cancels.
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

}  // namespace

QtDialogs::QtDialogs(QWidget* parent) : parent_(parent) {}

// parent_ is a QPointer: once the window is destroyed it reads as null, and later boxes open
// without a parent.
void QtDialogs::setParentWindow(QWidget* parent) {
    parent_ = parent;
}

void QtDialogs::message(const std::string& text) {
    showBox(parent_, QMessageBox::NoIcon, QStringLiteral("Tovin"), text);
}

void QtDialogs::information(const std::string& text) {
    showBox(parent_, QMessageBox::Information, QStringLiteral("Information"), text);
}

void QtDialogs::error(const std::string& text) {
    showBox(parent_, QMessageBox::Critical, QStringLiteral("Tovin"), text);
}

Answer QtDialogs::confirmYesNo(const std::string& text) {
    return askBox(parent_, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}

Answer QtDialogs::confirmYesNoCancel(const std::string& text) {
    return askBox(parent_, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  QMessageBox::Cancel);
}

InputAnswer QtDialogs::input(const std::string& caption, const std::string& prompt,
                             const std::string& defaultText) {
    QInputDialog box(parent_);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setLabelText(QString::fromStdString(prompt));
    box.setTextValue(QString::fromStdString(defaultText));
    // The line edit belongs to the dialog and is looked up once the text is in it. The limit then
    // also cuts a longer default, 300 characters to 255, and selecting comes last so that the
    // first key typed replaces the whole default.
    if (auto* edit = box.findChild<QLineEdit*>()) {
        edit->setMaxLength(255);
        edit->selectAll();
    }
    const bool accepted = box.exec() == QDialog::Accepted;
    // The text comes back even after Cancel, so callers must look at the accepted flag first.
    return {accepted, box.textValue().toStdString()};
}

InputAnswer QtDialogs::chooseFromList(const std::string& caption, const std::string& prompt,
                                      const std::vector<std::string>& items,
                                      const std::string& current) {
    QStringList names;
    for (const std::string& item : items)
        names << QString::fromStdString(item);
    QInputDialog box(parent_);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setLabelText(QString::fromStdString(prompt));
    // A list shows every class at once, and only its items can be chosen.
    box.setOption(QInputDialog::UseListViewForComboBoxItems);
    box.setComboBoxEditable(false);
    box.setComboBoxItems(names);
    const QString chosen = QString::fromStdString(current);
    // Runs after the items are set, since the value picks one of them. The match is exact, case
    // included: with items "A" and "B", a current of "b" or "C" selects "A".
    if (!names.isEmpty())
        box.setTextValue(names.contains(chosen) ? chosen : names.front());
    // An empty list still shows the box, but even OK then counts as not accepted, as there is
    // nothing to choose.
    const bool accepted = box.exec() == QDialog::Accepted && !names.isEmpty();
    return {accepted, box.textValue().toStdString()};
}

void QtDialogs::beep() {
    QApplication::beep();
}

bool QtDialogs::print(QPrinter& printer) {
    // Without an installed printer, offer a PDF file named after the job.
    if (QPrinterInfo::availablePrinters().isEmpty() && printer.outputFileName().isEmpty()) {
        // A job called "Main.java" is offered as "Main.pdf" in the home folder, and one without a
        // name as "print.pdf". A file name already set on the printer skips this and is kept.
        const QString base = QFileInfo(printer.docName()).completeBaseName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(
            QDir::home().filePath((base.isEmpty() ? QStringLiteral("print") : base) + ".pdf"));
    }
    // The dialog writes the user's choices into the caller's printer; nothing is printed here, and
    // true only means that the caller may go on.
    QPrintDialog dialog(&printer, parent_);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<std::string> QtDialogs::chooseOpenFile(const FileDialogState& state) {
    const QString title =
        state.title.empty() ? QStringLiteral("Open") : QString::fromStdString(state.title);
    return chosen(QFileDialog::getOpenFileName(parent_, title, startPath(state),
                                               QString::fromStdString(qtNameFilter(state.filter))));
}

std::optional<std::string> QtDialogs::chooseSaveFile(const FileDialogState& state) {
    const QString title =
        state.title.empty() ? QStringLiteral("Save As") : QString::fromStdString(state.title);
    // The IDE asks its own overwrite question, and a name is saved exactly as typed.
    return chosen(QFileDialog::getSaveFileName(parent_, title, startPath(state),
                                               QString::fromStdString(qtNameFilter(state.filter)),
                                               nullptr, QFileDialog::DontConfirmOverwrite));
}

}  // namespace tovin
