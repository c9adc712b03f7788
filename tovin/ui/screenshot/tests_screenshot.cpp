// Takes a picture of the main window after Test: a test class opened, Test pressed, the Tests
// pane beside the messages with the run's tree and the first failure's expected and actual, and
// the gutter's marks on the test methods.
// Usage: tests_screenshot <TestClass.java> <picture.png>
// With TOVIN_SCREENSHOT_DARK=1 the desktop is in dark mode (Fusion with a dark palette).
#include <QApplication>
#include <QSplitter>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "dark_desktop.h"
#include "open_one_file.h"
#include "test_session.h"
#include "tovincode.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tests_screenshot <TestClass.java> <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    std::optional<DarkDesktop> dark;
    if (qgetenv("TOVIN_SCREENSHOT_DARK") == "1")
        dark.emplace();
    const QString picture = QString::fromLocal8Bit(argv[2]);
    QuietDialogs dialogs(argv[1]);
    TMainForm form(dialogs);
    dialogs.setParentWindow(&form);
    form.resize(1100, 760);
    form.show();
    form.OpenMenuItem->trigger();
    // The pane's details want more room than a message list: the editor gives some up.
    form.Splitter1->setSizes({300, 400});

    int status = 1;
    QObject::connect(form.testRoom.session, &TestSession::runShown, [&] {
        QTimer::singleShot(500, [&] {
            status = form.grab().save(picture) ? 0 : 1;
            form.document().setModified(false);
            form.close();
        });
    });
    QTimer::singleShot(300, [&] { form.testRoom.TestItem->trigger(); });
    // Never waits for ever: a run that does not end leaves no picture.
    QTimer::singleShot(60000, [&] { form.close(); });
    QApplication::exec();
    return status;
}
