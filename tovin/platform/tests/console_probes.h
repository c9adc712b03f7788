#pragma once
// What tests and benchmarks look at while a program runs in a console: the console window on
// screen and the IDE's own memory. No test framework here, so a benchmark can use it too.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QWidget>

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

}  // namespace tovin::console_test
