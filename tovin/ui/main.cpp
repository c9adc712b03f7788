// Tovin: the main window, then the windows that live hidden for the whole run, then the
// event loop, which ends when the main window has closed.
#include <QApplication>

#include "ChangeCaseDlgUnit.h"
#include "qt_dialogs.h"
#include "templates.h"
#include "tovincode.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tovin");
    tovin::QtDialogs dialogs;
    TMainForm mainForm(dialogs);
    dialogs.setParentWindow(&mainForm);

    // The Change Case dialog and the code templates window are created here, hidden, as
    // children of mainForm.
    mainForm.ChangeCaseDlg = new TChangeCaseDlg(&mainForm);
    mainForm.TemplateForm = new TTemplateForm(&mainForm);

    mainForm.show();
    return QApplication::exec();
}
