#pragma once
// Test helpers that play the student at a running batch's console window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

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

}  // namespace tovin::console_test
