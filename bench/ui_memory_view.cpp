// The Memory view while the look-back slider is dragged over a program with 100 objects: each
// step shown in the Debug pane (its layout, watches and picture) and painted at once, as a
// drag does frame after frame, the pane 700 pixels wide. Printed: the steps drawn per second
// with the part of the picture on screen painted (what a drag costs), goal >= 30, and with
// the whole picture rendered off screen (every box, as if the pane were as large as it).
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <vector>

#include "debug_pane.h"
#include "memory_program.h"
#include "memory_view.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kSteps = 300;
    std::vector<tovin::debug::RecordedStep> steps;
    for (int s = 0; s < kSteps; ++s)
        steps.push_back(tovin::debug::RecordedStep{s + 1, "Roster.java", 30, "add",
                                                    bench::programAt(s, 99)});
    QMainWindow window;
    window.resize(1400, 900);
    auto* pane = new DebugPane(&window);
    window.addDockWidget(Qt::RightDockWidgetArea, pane);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.resizeDocks({pane}, {700}, Qt::Horizontal);
    pane->views->setCurrentIndex(1);
    // Counts the paints, so that a figure is never one of steps that painted nothing.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    pane->memory->installEventFilter(&counter);
    pane->addWatch("k % 7 == 0 && k > 1");
    pane->addWatch("(double) k / 3");
    const auto list = tovin::debug::stepsOf(steps);
    bool whole = false;
    const auto draw = [&](std::size_t index) {
        pane->showMemory(steps[index].memory, index > 0 ? &steps[index - 1].memory : nullptr,
                         list, index);
        if (whole)
            pane->memory->grab();
        else
            pane->memory->repaint();
    };
    const auto stepsPerSecond = [&] {
        for (std::size_t index = 0; index < 20; ++index)
            draw(index);
        double best = 0;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer clock;
            clock.start();
            // Back and forth over the history, as a hand on the slider goes.
            for (int s = 0; s < kSteps; ++s)
                draw(static_cast<std::size_t>(round % 2 == 0 ? s : kSteps - 1 - s));
            best = std::max(best, kSteps * 1e9 / std::max<qint64>(1, clock.nsecsElapsed()));
        }
        return best;
    };
    const double onScreen = stepsPerSecond();
    const int paintsOnScreen = counter.paints;
    whole = true;
    const double wholePicture = stepsPerSecond();
    std::printf("Memory view, dragging over %d steps of 100 objects, shown and the part on "
                "screen painted (%d paints): %.0f steps/s   goal >= 30\n",
                kSteps, paintsOnScreen, onScreen);
    std::printf("the same with the whole picture (%d x %d pixels) rendered: %.0f steps/s   "
                "goal >= 30\n",
                pane->memory->width(), pane->memory->height(), wholePicture);
    return 0;
}
