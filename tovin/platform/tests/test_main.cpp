// Window tests run on one QApplication, on the offscreen platform unless told otherwise.
// With "--run-batch BATCH FOLDER" the program instead plays an IDE that runs one batch until it
// is killed, so that a test can see what the IDE's death does to the programs it started.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>

#include "batch_interpreter.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--run-batch") == 0) {
        tovin::BatchInterpreter interpreter;
        if (!interpreter.load(QString::fromLocal8Bit(argv[2])))
            return 2;
        interpreter.run(QString::fromLocal8Bit(argv[3]));
        return app.exec();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
