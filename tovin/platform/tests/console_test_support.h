#pragma once
// Test helpers that play the student at a running batch's console window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console_probes.h"
#include "console_window.h"

namespace tovin::console_test {

/// Calls action on the console once it shows text containing awaited, from inside the wait
/// for the batch. A console that never shows it is closed after timeoutMs, which ends the
/// run, so that a failing test cannot hang.
inline void whenConsoleShows(const QString& awaited, std::function<void(ConsoleWindow&)> action,
                             int timeoutMs = 60000) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, awaited, action, timeoutMs] {
        ConsoleWindow* console = visibleConsole();
        const bool shown = console != nullptr && console->text().contains(awaited);
        if (!shown && clock->elapsed() < timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (shown) {
            action(*console);
            return;
        }
        ADD_FAILURE() << "the console never showed " << awaited.toStdString();
        if (console != nullptr)
            console->close();
    });
    poll->start();
}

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

/// Waits up to timeoutMs for every process with argument in its command line to end; true
/// when none is left.
inline bool noProcessLeftWith(const std::string& argument, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!processesWithArgument(argument).empty()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

}  // namespace tovin::console_test
