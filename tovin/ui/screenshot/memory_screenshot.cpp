// Takes pictures of the Memory view alone on the structures its layout is measured on (a bank's
// ArrayList of 30 accounts, a 5 x 5 grid, a list of 100 nodes in an insert), each as a student
// sees it: the top left of the picture in a scrolled view of 1000 x 640.
// Usage: memory_screenshot <folder> <name prefix>   (writes <prefix>-accounts.png, -grid.png,
// -list.png into folder)
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <cstdio>

#include "memory_structures.h"
#include "memory_view.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: memory_screenshot <folder> <name prefix>\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    using namespace tovin::debug;
    const std::vector<std::pair<QString, MemorySnapshot>> shots = {
        {"accounts", structures::bankOf30Accounts()},
        {"grid", structures::gridOf5By5()},
        {"list", structures::listOf100Nodes()}};
    int status = 0;
    for (const auto& [name, memory] : shots) {
        QScrollArea area;
        area.setBackgroundRole(QPalette::Base);
        auto* view = new MemoryView(&area);
        area.setWidget(view);
        area.resize(1000, 640);
        const std::vector<RecordedStep> steps = {
            RecordedStep{1, memory.frames.front().file, memory.frames.front().line,
                         memory.frames.front().method, memory}};
        view->setMemory(memory, nullptr, stepsOf(steps), 0);
        area.show();
        app.processEvents();
        const QString path = folder.filePath(prefix + "-" + name + ".png");
        if (!area.grab().save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            status = 1;
        } else {
            std::printf("wrote %s\n", qPrintable(path));
        }
    }
    return status;
}
