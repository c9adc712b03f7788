/*
 * Gives the test process a D-Bus session bus of its own. The constructor makes a temporary folder,
 * starts the daemon with its socket there and points the environment at it; the destructor ends
 * the daemon and removes the folder. A step that fails leaves daemon_ at 0, which started()
 * reports.
 */
#include "private_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

PrivateSession::PrivateSession() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tovin-atspi-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    // Set only once mkdtemp has succeeded, so the destructor never removes a folder that was not
    // made here.
    folder_ = pattern;
    const std::string address = "unix:path=" + folder_ + "/bus";
    // Nothing of the desktop's own session leaks in: its bus, its accessibility bus.
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    // The daemon goes to the background and prints its process id on standard output, which is
    // read below.
    const std::string command = "dbus-daemon --session --fork --print-pid=1 --address=" + address;
    FILE* started = popen(command.c_str(), "r");
    if (started == nullptr)
        return;
    char line[64] = {};
    if (std::fgets(line, sizeof line, started) != nullptr)
        daemon_ = std::atoi(line);
    pclose(started);
    if (daemon_ > 0)
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

PrivateSession::~PrivateSession() {
    // The accessibility bus's launcher ends with the session bus it serves.
    if (daemon_ > 0)
        kill(daemon_, SIGTERM);
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}
