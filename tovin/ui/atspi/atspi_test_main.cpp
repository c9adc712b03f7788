// The AT-SPI end-to-end tests run Tovin's window in this process, on a D-Bus session of their
// own made before the application (as a desktop session is), and read it from a reader process.
#include <gtest/gtest.h>

#include <QApplication>

#include "accessibility.h"
#include "private_session.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    PrivateSession session;
    if (!session.started()) {
        std::fprintf(stderr, "dbus-daemon could not start a session\n");
        return 1;
    }
    // What Tovin's own main does before its application is made.
    tovin::letScreenReadersFindUsAnyTime();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
