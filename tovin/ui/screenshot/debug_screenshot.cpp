// Takes a picture of the main window paused in the debugger: a Java file opened, compiled,
// a breakpoint set on a line, Debug, then a number of Step Overs; the picture shows the shaded
// stop line, the Variables with the last step's changes and the call stack.
// Usage: debug_screenshot <file.java> <picture.png> <breakpoint line> [step overs]
// With TOVIN_SCREENSHOT_DARK=1 the desktop is in dark mode (Fusion with a dark palette).
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "dark_desktop.h"
#include "debug_pane.h"
#include "debug_session.h"
#include "open_one_file.h"
#include "tovincode.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: debug_screenshot <file.java> <picture.png> <line> [step overs] "
                     "[watch shown on the Memory tab]\n");
        return 2;
    }
    QApplication app(argc, argv);
    std::optional<DarkDesktop> dark;
    if (qgetenv("TOVIN_SCREENSHOT_DARK") == "1")
        dark.emplace();
    const QString picture = QString::fromLocal8Bit(argv[2]);
    const int line = std::atoi(argv[3]);
    const int stepOvers = argc > 4 ? std::atoi(argv[4]) : 0;
    // With a watch, the picture shows the Memory tab and that watch.
    const QString watch = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    QuietDialogs dialogs(argv[1]);
    TMainForm form(dialogs);
    dialogs.setParentWindow(&form);
    // At its default size, as a student meets it: the pane makes the window wider.
    form.show();
    form.OpenMenuItem->trigger();

    int status = 1;
    int stops = 0;
    QObject::connect(&form.debugger(), &DebugSession::stopShown, [&] {
        if (++stops <= stepOvers) {
            QTimer::singleShot(150, [&] { form.debugger().stepOver(); });
            return;
        }
        if (!watch.isEmpty()) {
            DebugPane& pane = form.debugger().pane();
            pane.addWatch(watch);
            pane.views->setCurrentWidget(pane.views->widget(1));
        }
        QTimer::singleShot(500, [&] {
            status = form.grab().save(picture) ? 0 : 1;
            form.debugger().stop();
        });
    });
    QTimer::singleShot(300, [&] {
        form.CompileButton->click();
        form.EditWin->toggleBreakpoint(line);
        form.debugControls.DebugItem->trigger();
        form.document().setModified(false);
        form.close();
    });
    QApplication::exec();
    return status;
}
