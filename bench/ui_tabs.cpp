// Tabs of the main window with the offscreen platform: opening the 20th tab of a 5,000-line
// file, switching between tabs, the memory each open tab of such a file costs beyond its text
// (just opened, and once every tab has been shown),
// and the longest the window does not answer while the class list reads a folder of 10,000
// files. Each figure is printed beside its goal.
// Usage: bench_ui_tabs [tabs]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "document_set.h"
#include "folder_classes.h"
#include "scripted_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

/// The process's resident memory now, in MB (VmRSS).
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

/// A Java class of 5,000 lines, about 200 KB.
std::string fiveThousandLines(int which) {
    std::string text = "public class C" + std::to_string(which) + " {\r\n";
    for (int i = 0; i < 4998; ++i)
        text += "    int value" + std::to_string(i) + " = " + std::to_string(i * 7) + "; // x\r\n";
    text += "}\r\n";
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The longest gap between ticks of a 1 ms timer while done() is not yet true.
double longestStall(const std::function<bool()>& done) {
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    tick.start(1);
    sinceTick.start();
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int tabs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    QTemporaryDir folder;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QDir::setCurrent(folder.path());
    const std::string base = folder.path().toStdString();
    std::size_t textBytes = 0;
    for (int i = 0; i < tabs; ++i) {
        const std::string text = fiveThousandLines(i);
        textBytes = text.size();
        tovin::writeFileBytes(base + "/C" + std::to_string(i) + ".java", text);
    }

    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.show();
    QTest::qWait(50);
    // The first tab pays for what every later one shares (fonts, the highlighter's rules).
    dialogs.files.push_back(base + "/C0.java");
    form.OpenMenuItem->trigger();
    QCoreApplication::processEvents();
    const double before = residentMegabytes();
    double lastOpen = 0;
    for (int i = 1; i < tabs; ++i) {
        dialogs.files.push_back(base + "/C" + std::to_string(i) + ".java");
        QElapsedTimer open;
        open.start();
        form.OpenMenuItem->trigger();
        QCoreApplication::processEvents();
        lastOpen = double(open.nsecsElapsed()) / 1e6;
    }
    const double perTab = (residentMegabytes() - before) / (tabs - 1);

    std::vector<double> switches;
    for (int round = 0; round < 3 * tabs; ++round) {
        QElapsedTimer shown;
        shown.start();
        form.documents().makeCurrent(round % tabs);
        form.EditWin->repaint();
        switches.push_back(double(shown.nsecsElapsed()) / 1e6);
    }
    const double perTabShown = (residentMegabytes() - before) / (tabs - 1);

    std::printf("open the %dth tab of a 5,000-line file (to shown): %.1f ms   goal < 100 ms\n",
                tabs, lastOpen);
    std::printf("switch tabs (to the editor repainted), median of %zu: %.2f ms   goal < 16 ms\n",
                switches.size(), median(switches));
    std::printf(
        "memory per open tab of a 5,000-line file (%zu KB of text): %.2f MB beyond the "
        "text   goal < 2 MB\n",
        textBytes / 1024, perTab - textBytes / 1048576.0);
    std::printf("the same after every tab was shown three times: %.2f MB beyond the text   "
                "goal < 2 MB\n",
                perTabShown - textBytes / 1048576.0);

    // A folder of 10,000 files: the list reads it away from the window's thread.
    QTemporaryDir big;
    for (int i = 0; i < 10000; ++i)
        std::ofstream(big.path().toStdString() + "/K" + std::to_string(10000 + i) + ".java");
    dialogs.files.push_back(big.path().toStdString() + "/K10000.java");
    form.OpenMenuItem->trigger();
    const double stall = longestStall(
        [&] { return !form.ClassesPane->listing() && form.ClassesPane->list()->count() > 0; });
    std::printf(
        "longest the window did not answer while a folder of 10,000 files was listed: "
        "%.1f ms   goal < 50 ms\n",
        stall);
    for (DocumentController* open : form.documents().documents())
        open->setModified(false);
    return 0;
}
