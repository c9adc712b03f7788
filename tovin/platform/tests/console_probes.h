#pragma once
// What tests and benchmarks look at while a program runs in a console: the console window on
// screen, the IDE's own memory, and the processes of a program. No test framework here, so a benchmark can use it too.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <string>
#include <vector>

#include "console_window.h"

namespace tovin::console_test {

/// The console window on screen, or nullptr.
inline ConsoleWindow* visibleConsole() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "ConsoleWindow" && widget->isVisible())
            return qobject_cast<ConsoleWindow*>(widget);
    }
    return nullptr;
}

/// True when the console on screen shows text containing awaited.
inline bool consoleShows(const QString& awaited) {
    const ConsoleWindow* console = visibleConsole();
    return console != nullptr && console->text().contains(awaited);
}

/// The resident memory of this process (the IDE) in MB, from /proc; -1 when unknown.
inline double residentMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return -1;
}

/// Ids of the live processes whose command line holds argument as one of its words and whose
/// current folder is folder: a test's own, where other test runs on the machine may run a
/// program of the same name.
inline std::vector<qint64> processesWithArgumentIn(const std::string& argument,
                                                   const QString& folder);

/// Ids of the live processes whose command line holds argument as one of its words.
inline std::vector<qint64> processesWithArgument(const std::string& argument) {
    std::vector<qint64> found;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile cmdline("/proc/" + entry + "/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // A zombie has an empty command line: it is gone but for its exit code.
        for (const QByteArray& word : cmdline.readAll().split('\0')) {
            if (word.toStdString() == argument) {
                found.push_back(pid);
                break;
            }
        }
    }
    return found;
}

inline std::vector<qint64> processesWithArgumentIn(const std::string& argument,
                                                   const QString& folder) {
    std::vector<qint64> found;
    const QString wanted = QDir(folder).canonicalPath();
    for (const qint64 pid : processesWithArgument(argument)) {
        if (QFileInfo(QString("/proc/%1/cwd").arg(pid)).canonicalFilePath() == wanted)
            found.push_back(pid);
    }
    return found;
}

}  // namespace tovin::console_test
