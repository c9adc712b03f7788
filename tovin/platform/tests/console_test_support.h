#pragma once
// Test helpers that play the student at a running batch's console window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <QPointer>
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
inline QPointer<QTimer> whenConsoleShows(const QString& awaited,
                                         std::function<void(ConsoleWindow&)> action,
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
    return poll;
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
