// Window tests run on one QApplication, on the offscreen platform unless told otherwise.
// With "--run-batch BATCH FOLDER" the program instead plays an IDE that runs one batch until it
// is killed, so that a test can see what the IDE's death does to the programs it started.
// "--run-console BATCH FOLDER" runs the batch in its console as the IDE's Run does: a line on
// standard input closes the console, as the student would, and "ran" on standard output says
// that the run is over; the IDE then lives on until it is killed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "batch_interpreter.h"
#include "console_probes.h"
#include "run_and_wait.h"
#include "scripted_dialogs.h"

namespace {

int runInConsole(const char* batch, const char* folder) {
    if (!QDir::setCurrent(QString::fromLocal8Bit(folder)))
        return 2;
    tovin::ScriptedDialogs dialogs;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            input.setEnabled(false);
        if (tovin::ConsoleWindow* console = tovin::console_test::visibleConsole())
            console->close();
    });
    const std::string name = batch;
    QTimer::singleShot(0, [&dialogs, name] {
        tovin::runAndWait(name, "", dialogs, nullptr);
        std::puts("ran");
        std::fflush(stdout);
    });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--run-batch") == 0) {
        tovin::BatchInterpreter interpreter;
        if (!interpreter.load(QString::fromLocal8Bit(argv[2])))
            return 2;
        interpreter.run(QString::fromLocal8Bit(argv[3]));
        return app.exec();
    }
    if (argc == 4 && std::strcmp(argv[1], "--run-console") == 0)
        return runInConsole(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
