// Tovin itself, started on the X server of xvfb-run as a desktop without a session bus would
// start it, and ended as a logout ends it. What Tovin or a library of its starts stays below
// this test, which is the subreaper of everything started under it: a daemon that detached
// itself is still found among the test's descendants.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "process_tree.h"

namespace {

using namespace std::chrono_literals;
using tovin::supervisor::descendantsOf;
using tovin::supervisor::listProcesses;

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// The command line of process pid, its words joined by blanks.
std::string commandOf(pid_t pid) {
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    std::string words;
    std::getline(cmdline, words, '\xff');
    for (char& c : words) {
        if (c == '\0')
            c = ' ';
    }
    return words;
}

// The processes below this test that still run. Those that have ended (Tovin's helpers, ended
// with it and handed to this test) are reaped first.
std::vector<pid_t> leftovers() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::vector<pid_t> found;
    for (const auto& entry : descendantsOf(::getpid(), listProcesses()))
        found.push_back(entry.pid);
    return found;
}

// Whether Tovin (process pid) shows a window on the X server.
bool showsAWindow(pid_t pid) {
    const std::string command =
        "xdotool search --onlyvisible --pid " + std::to_string(pid) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(TovinWithoutASessionBus, startsAndLeavesNoProcessBehind) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    char folderTemplate[] = "/tmp/tovin-leftovers-XXXXXX";
    ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
    const std::filesystem::path folder = folderTemplate;
    const pid_t tovin = ::fork();
    if (tovin == 0) {
        // Settings, kept tabs and the folder Tovin starts in are the test's own.
        ::setenv("HOME", folder.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("AT_SPI_BUS_ADDRESS");
        if (::chdir(folder.c_str()) != 0)
            _exit(98);
        ::execl(TOVIN_EXE, TOVIN_EXE, static_cast<char*>(nullptr));
        _exit(99);
    }
    ASSERT_GT(tovin, 0);
    const bool shown = waitUntil([tovin] { return showsAWindow(tovin); }, 60s);
    ::kill(tovin, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(tovin, &status, 0), tovin);
    EXPECT_TRUE(shown) << "Tovin showed no window";
    // A daemon may take a moment to go with the one that started it.
    waitUntil([] { return leftovers().empty(); }, 3s);
    std::string left;
    for (const pid_t pid : leftovers())
        left += "\n  " + std::to_string(pid) + " " + commandOf(pid);
    EXPECT_TRUE(left.empty()) << "left behind:" << left;
    // Everything below this test is its own to end.
    for (const pid_t pid : leftovers())
        ::kill(pid, SIGKILL);
    waitUntil([] { return leftovers().empty(); }, 5s);
    std::filesystem::remove_all(folder);
}

}  // namespace
