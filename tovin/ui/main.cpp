// Tovin: the main window, then the windows that live hidden for the whole run, then the file
// named on the command line, if any, then the event loop, which ends when the main window has
// closed.
#include <QApplication>
#include <filesystem>

#include "ChangeCaseDlgUnit.h"
#include "accessibility.h"
#include "qt_dialogs.h"
#include "templates.h"
#include "tovincode.h"
#include "window_place.h"

int main(int argc, char** argv) {
    // Without a session bus, Qt's accessibility would autolaunch one (dbus-launch and a
    // dbus-daemon) that outlives Tovin and that any program could ask to start a service;
    // an address that names no bus keeps it from that. A desktop's bus is joined as ever.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    tovin::letScreenReadersFindUsAnyTime();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tovin");
    tovin::QtDialogs dialogs;
    TMainForm mainForm(dialogs);
    dialogs.setParentWindow(&mainForm);

    // The Change Case dialog and the code templates window are created here, hidden, as
    // children of mainForm.
    mainForm.ChangeCaseDlg = new TChangeCaseDlg(&mainForm);
    mainForm.TemplateForm = new TTemplateForm(&mainForm);

    // The size and place the student gave the window last time, maximised or not.
    tovin::restoreWindowPlace(mainForm);
    mainForm.show();
    // "tovin FILE...": each file opens in a tab, as if chosen in the Open dialog (a file manager's
    // "Open with"); without one, the tabs of the last run come back.
    // The names are taken as the bytes they are (Qt's own options are gone from argv by now):
    // a folder whose name is not UTF-8 still leads to its files.
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path file = std::filesystem::absolute(argv[i], error);
        if (!error)
            mainForm.openStartupFile(file.string());
    }
    if (argc <= 1)
        mainForm.reopenKeptTabs();
    return QApplication::exec();
}
