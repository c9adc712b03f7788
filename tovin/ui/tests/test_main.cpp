// Window tests run on one QApplication, on the offscreen platform unless told otherwise.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "java_search_places.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Whatever JDK this machine has installed, a window starts as on a machine with none;
    // the tests of the search give it a folder tree of their own.
    const QTemporaryDir noJdkHere;
    setJdkSearchPlaces(tovin::JdkSearchPlaces{"", noJdkHere.path().toStdString()});
    // The user's preferences (hints, the kept tabs) go to a folder of this run, never to the
    // preferences of whoever runs the tests; a test may still name a folder of its own.
    const QTemporaryDir userConfig;
    qputenv("XDG_CONFIG_HOME", userConfig.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
