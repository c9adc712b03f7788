// The text tools on a large file through the main window, offscreen: from the menu command to
// the listing shown, and the longest pause of the window's event loop meanwhile (a timer that
// ticks every 5 ms notes the gaps between its ticks). The file is about 20 MB of the JDK's own
// sources; without them, of generated Java.
// Usage: bench_ui_text_tools [file]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "CrossRefForm.h"
#include "linesContaining.h"
#include "scripted_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

constexpr const char* kSourceArchive = "/usr/lib/jvm/openjdk-17/lib/src.zip";
constexpr std::size_t kFileBytes = 20 * 1024 * 1024;

/// About 20 MB of Java, CR LF throughout: the JDK's sources glued together when unzip and
/// the archive are there, generated lines otherwise.
std::string bigJavaText(const QString& folder) {
    std::string text;
    QProcess unzip;
    unzip.start("unzip", {"-qq", "-o", kSourceArchive, "java.base/*", "-d", folder});
    if (unzip.waitForFinished(120000) && unzip.exitCode() == 0) {
        QStringList sources;
        std::function<void(const QDir&)> collect = [&](const QDir& dir) {
            for (const QFileInfo& entry :
                 dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                if (entry.isDir())
                    collect(QDir(entry.filePath()));
                else if (entry.suffix() == "java")
                    sources << entry.filePath();
            }
        };
        collect(QDir(folder + "/java.base"));
        for (const QString& source : sources) {
            if (text.size() >= kFileBytes)
                break;
            text += tovin::joinLinesCrLf(
                tovin::splitLinesLoaded(tovin::readFileBytes(source.toStdString())));
        }
    }
    for (int i = 0; text.size() < kFileBytes; ++i)
        text += "    int f" + std::to_string(i) + " = compute(" + std::to_string(i) +
                ", \"some more text\");\r\n";
    return text;
}

/// Runs the event loop until done() holds, noting the longest pause between two ticks of a
/// 5 ms timer; start() runs first, as part of the first pause.
struct Timing {
    double startMs = 0;
    double shownMs = 0;
    double longestPauseMs = 0;
    /// The longest pause once the command itself has returned: the work's own share.
    double longestPauseAfterMs = 0;
};

Timing timeUntil(const std::function<void()>& start, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestAfter = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QEventLoop loop;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestAfter = std::max(longestAfter, now - lastTick);
        lastTick = now;
        if (done())
            loop.quit();
    });
    ticker.start();
    start();
    // The command itself holds the loop up to here.
    const qint64 returned = clock.nsecsElapsed();
    lastTick = returned;
    // A loop that waits for events, as the IDE's does: spinning would take the worker's core.
    if (!done())
        loop.exec();
    const qint64 shown = clock.nsecsElapsed();
    longestAfter = std::max(longestAfter, shown - lastTick);
    return {returned / 1e6, shown / 1e6, std::max(returned, longestAfter) / 1e6,
            longestAfter / 1e6};
}

/// Repaints view at a few places, as scrolling does, and gives the slowest in ms.
double slowestScroll(QPlainTextEdit& view) {
    QScrollBar* bar = view.verticalScrollBar();
    double slowest = 0;
    for (double share : {0.25, 0.5, 0.75, 1.0, 0.1}) {
        QElapsedTimer clock;
        clock.start();
        bar->setValue(static_cast<int>(bar->maximum() * share));
        view.viewport()->repaint();
        slowest = std::max(slowest, clock.nsecsElapsed() / 1e6);
    }
    return slowest;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("Big.java").toStdString();
    if (argc > 1)
        tovin::writeFileBytes(path, tovin::readFileBytes(argv[1]));
    else
        tovin::writeFileBytes(path, bigJavaText(folder.path()));
    std::printf("file: %.2f MB\n", tovin::readableFileSize(path) / 1e6);

    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.show();
    dialogs.files = {path};
    form.OpenMenuItem->trigger();
    QApplication::processEvents();

    const Timing crossReference =
        timeUntil([&] { form.SpellCrossReference->trigger(); },
                  [&] {
                      return form.CReferenceForm && !form.CReferenceForm->isListing() &&
                             !form.CReferenceForm->CRefText->document()->isEmpty();
                  });
    form.CReferenceForm->repaint();
    std::printf("cross-reference shown:       %8.1f ms (goal < 3000)\n", crossReference.shownMs);
    std::printf("  the command itself:        %8.1f ms (saving the file first)\n",
                crossReference.startMs);
    std::printf("  longest event-loop pause:  %8.1f ms\n", crossReference.longestPauseMs);
    std::printf("  the same after the command:%8.1f ms\n", crossReference.longestPauseAfterMs);
    std::printf("  slowest scroll and repaint:%8.1f ms\n",
                slowestScroll(*form.CReferenceForm->CRefText));

    form.LinesContaining1->trigger();
    QApplication::processEvents();
    TLinesContForm& lines = *form.LinesContForm;
    lines.FindText->setText("return");
    const Timing linesContaining =
        timeUntil([&] { lines.ContainingButton->click(); }, [&] { return !lines.isSearching(); });
    lines.repaint();
    std::printf("lines containing shown:      %8.1f ms\n", linesContaining.shownMs);
    std::printf("  the button itself:         %8.1f ms\n", linesContaining.startMs);
    std::printf("  longest event-loop pause:  %8.1f ms\n", linesContaining.longestPauseMs);
    std::printf("  the same after the button: %8.1f ms\n", linesContaining.longestPauseAfterMs);
    std::printf("  slowest scroll and repaint:%8.1f ms\n", slowestScroll(*lines.FoundText));
    form.document().setModified(false);
    return 0;
}
