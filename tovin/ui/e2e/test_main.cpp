// End-to-end tests run on one QApplication; windowed Java programs need the X server of xvfb-run.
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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
