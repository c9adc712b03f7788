// Takes a picture of the main window with a Java file opened through File > Open, and
// optionally the compiler's messages about it loaded into the list (and the editor's marks).
// Usage: tovin_screenshot <file.java> <picture.png> [line] [messages.txt]
// With TOVIN_SCREENSHOT_DARK=1 the desktop is in dark mode (Fusion with a dark palette);
// QT_SCALE_FACTOR=2 gives the picture of a HiDPI screen.
#include <QApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "dark_desktop.h"
#include "open_one_file.h"
#include "tovincode.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: tovin_screenshot <file.java> <picture.png> [line] [messages.txt]\n");
        return 2;
    }
    QApplication app(argc, argv);
    std::optional<DarkDesktop> dark;
    if (qgetenv("TOVIN_SCREENSHOT_DARK") == "1")
        dark.emplace();
    const QString picture = QString::fromLocal8Bit(argv[2]);
    const int line = argc > 3 ? std::atoi(argv[3]) : 1;
    OpenOneFile dialogs(argv[1]);
    TMainForm form(dialogs);
    dialogs.setParentWindow(&form);
    form.show();
    form.OpenMenuItem->trigger();
    if (argc > 4)
        form.LoadCompileErrors(argv[4]);
    // Once laid out, the editor can scroll to the caret.
    QTimer::singleShot(300, [&] {
        QTextCursor caret(form.EditWin->document()->findBlockByNumber(std::max(0, line - 1)));
        form.EditWin->setTextCursor(caret);
        form.EditWin->ensureCursorVisible();
    });

    int status = 1;
    QTimer::singleShot(800, [&] {
        const QPixmap shot =
            form.screen()->grabWindow(0, form.x(), form.y(), form.width(), form.height());
        status = shot.save(picture) ? 0 : 1;
        form.document().setModified(false);
        form.close();
    });
    QApplication::exec();
    return status;
}
