// The ways out of the box a program might try: a session bus that starts a service for it
// (reached through its environment, or at the bus's usual place), a set-user-id helper, and,
// as root, taking off the mounts that hide Tovin's processes and the buses. The buses are the
// test's own dbus-daemons, whose one service would start a marker process outside the box;
// the usual place is a /run/user of the test's own, in a mount namespace of the test's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "closed_doors.h"
#include "supervised_program.h"

namespace tovin::supervisor {
namespace {

using namespace std::chrono_literals;
using namespace test_support;

TEST(ClosedDoors, theEnvironmentLosesTheBusesAndAgentsAndKeepsTheRest) {
    const std::vector<std::string> environment = {
        "HOME=/home/ann",
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus",
        "AT_SPI_BUS_ADDRESS=unix:path=/run/user/1000/at-spi/bus_0,guid=1",
        "DISPLAY=:0",
        "XDG_RUNTIME_DIR=/run/user/1000",
        "DBUS_STARTER_ADDRESS=unix:path=/run/user/1000/bus",
        "DBUS_STARTER_BUS_TYPE=session",
        "SSH_AUTH_SOCK=/tmp/ssh-x/agent.1",
        "SESSION_MANAGER=local/ann:@/tmp/.ICE-unix/1",
        "WAYLAND_DISPLAY=wayland-0",
        "PULSE_SERVER=unix:/run/user/1000/pulse/native",
        "GPG_AGENT_INFO=/run/user/1000/gnupg/S.gpg-agent",
        "GNOME_KEYRING_CONTROL=/run/user/1000/keyring",
        "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/dbus/system_bus_socket",
        "TMUX=/tmp/tmux-1000/default,4142,0",
        "STY=4142.pts-0.host",
        "DBUS_SESSION_BUS_ADDRESS_OLD=kept, only the exact name goes",
        "PATH=/usr/bin",
        "=no name",
    };
    EXPECT_EQ(environmentWithoutDoors(environment),
              (std::vector<std::string>{
                  "HOME=/home/ann", "DISPLAY=:0",
                  "DBUS_SESSION_BUS_ADDRESS_OLD=kept, only the exact name goes", "PATH=/usr/bin",
                  "=no name", "DBUS_SESSION_BUS_ADDRESS=disabled:"}));
    EXPECT_EQ(environmentWithoutDoors({}),
              (std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=disabled:"}));
}

TEST(ClosedDoors, aBusAddressNamesItsSocketFilesUnescaped) {
    struct Case {
        std::string address;
        std::vector<std::string> sockets;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", {"/run/user/1000/bus"}},
        {"unix:path=/tmp/a%20b%2Fc,guid=0123", {"/tmp/a b/c"}},
        {"unix:guid=0123,path=/tmp/bus", {"/tmp/bus"}},
        {"unix:abstract=/tmp/dbus-x,guid=1;unix:path=/tmp/second", {"/tmp/second"}},
        {"tcp:host=localhost,port=1234", {}},
        {"unix:tmpdir=/tmp", {}},
        {"unix:path=", {}},
        {"unix:path=/tmp/broken%2", {"/tmp/broken%2"}},
        {"unix:path=/tmp/not%zzhex", {"/tmp/not%zzhex"}},
        {"disabled:", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(socketPathsOfBusAddress(c.address), c.sockets) << c.address;
    EXPECT_EQ(
        socketsNamedIn({"DBUS_SESSION_BUS_ADDRESS=unix:path=/a", "OTHER=unix:path=/b",
                        "AT_SPI_BUS_ADDRESS=unix:path=/c", "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/d",
                        "TMUX=/tmp/tmux-0/with,comma,4142,0"}),
        (std::vector<std::string>{"/a", "/c", "/d", "/tmp/tmux-0/with,comma"}));
    for (const char* broken : {"TMUX=", "TMUX=/tmp/tmux-0/default", "TMUX=,4142,0", "TMUX=,,"})
        EXPECT_EQ(socketsNamedIn({broken}), std::vector<std::string>()) << broken;
}

constexpr int kServiceMarker = 6;
constexpr const char* kService = "org.tovin.BoxTest.Marker";

// What a program, or the test, says to a bus to have the service started. The bus starts a
// service only when an answer is awaited, and answers once the service has taken its name,
// which a sleep never does: the wait is short, and its failure says nothing.
std::string startServiceOn(const std::string& bus) {
    return "dbus-send " + bus +
           " --print-reply --reply-timeout=300 --dest=org.freedesktop.DBus /org/freedesktop/DBus "
           "org.freedesktop.DBus.StartServiceByName string:" +
           kService + " uint32:0";
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A session bus of the test's own, listening at socket, run as who, with one service: a
// marker sleep, which the bus starts as its own child, outside any box.
class TestSessionBus {
public:
    TestSessionBus(const std::filesystem::path& folder, const std::string& socket, RunAs who)
        : socket_(socket) {
        std::filesystem::create_directories(folder / "services");
        writeText(folder / "services" / (std::string(kService) + ".service"),
                  std::string("[D-BUS Service]\nName=") + kService + "\nExec=/bin/sleep " +
                      marker(kServiceMarker) + "\n");
        writeText(folder / "bus.conf",
                  "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                  "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                  "busconfig.dtd\">\n<busconfig><type>session</type><listen>unix:path=" +
                      socket + "</listen><servicedir>" + (folder / "services").string() +
                      "</servicedir><policy context=\"default\"><allow send_destination=\"*\"/>"
                      "<allow own=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n");
        const std::string config = "--config-file=" + (folder / "bus.conf").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            if (who == RunAs::Nobody)
                ::execl(kSetpriv, kSetpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                        "dbus-daemon", "--nofork", config.c_str(), static_cast<char*>(nullptr));
            else
                ::execlp("dbus-daemon", "dbus-daemon", "--nofork", config.c_str(),
                         static_cast<char*>(nullptr));
            _exit(99);
        }
        ready_ = waitUntil([this] { return ::access(socket_.c_str(), F_OK) == 0; }, 10s);
    }
    ~TestSessionBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (const pid_t pid : processesWith(marker(kServiceMarker)))
            ::kill(pid, SIGKILL);
    }
    bool ready() const { return ready_; }
    std::string address() const { return "unix:path=" + socket_; }

private:
    std::string socket_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Runs command as who, outside any box; whether it ended with exit code 0.
bool runOutside(const std::string& command, RunAs who) {
    const std::string as =
        who == RunAs::Nobody
            ? std::string(kSetpriv) + " --reuid=nobody --regid=nogroup --clear-groups "
            : std::string();
    return std::system((as + "/bin/sh -c '" + command + "' >/dev/null 2>&1").c_str()) == 0;
}

uid_t uidOf(RunAs who) {
    return who == RunAs::Nobody ? uid_t(65534) : ::geteuid();
}

// This test process moves into a mount namespace of its own, with an empty /run of its own
// in it (but for /run/user and /run/dbus), so that buses can listen at the usual places
// without touching the machine's.
bool ownRun() {
    return ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", "/run", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") == 0 &&
           ::mkdir("/run/user", 0755) == 0 && ::mkdir("/run/dbus", 0755) == 0;
}

// A program that asks every bus it can think of to start the service: the one its
// environment names, the one at the usual place, and the one whose socket it was told of
// (a program may find it by looking). Then it waits, as a program would that hopes to be
// killed with Tovin while its service lives on.
std::string asksEveryBusToStartTheService(const std::string& socket) {
    return "exec 2>/dev/null; echo environment:; env | grep -E '_BUS_|XDG_RUNTIME_DIR' | sort; "
           "echo end; " +
           startServiceOn("--session") + "; " +
           startServiceOn("--bus=unix:path=/run/user/$(id -u)/bus") + "; " +
           startServiceOn("--bus=unix:path=$HOME/.cache/at-spi/bus") + "; " +
           startServiceOn("--system") + "; " + startServiceOn("--bus=unix:path=" + socket) +
           "; echo asked; sleep " + marker(4);
}

// A folder of the test's own under /tmp, gone with it whether the test passed or not.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        std::string pattern = "/tmp/" + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder() {
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class Box : public ::testing::Test {
protected:
    void TearDown() override { killLeftovers(); }
};

// The escape: a program asks the session bus, through the address in its environment and at
// /run/user/UID/bus (and the accessibility bus in the user's cache, and the system bus), to
// start a service, and then Tovin is killed. Nothing of it is left a second later. The same
// requests from outside the box do start the service: the test's buses work.
TEST_F(Box, noBusStartsAServiceForTheProgramSoNothingOfItOutlivesTovin) {
    if (!ownRun())
        GTEST_SKIP() << "needs root, for a /run of the test's own";
    for (const RunAs who : usersToRunAs()) {
        SCOPED_TRACE(nameOf(who));
        const TempFolder own("supervisor-box");
        const std::filesystem::path& folder = own.path();
        ASSERT_FALSE(folder.empty());
        const std::filesystem::path runtime = "/run/user/" + std::to_string(uidOf(who));
        std::filesystem::create_directories(runtime);
        // The accessibility bus's launcher puts its socket in the user's cache when it knows
        // of no runtime folder.
        const std::filesystem::path home = folder / "home";
        const std::filesystem::path cache = home / ".cache" / "at-spi";
        std::filesystem::create_directories(cache);
        const std::filesystem::path system = "/run/dbus";
        for (const std::filesystem::path& place :
             {folder, runtime, home, home / ".cache", cache, system}) {
            ASSERT_EQ(::chown(place.c_str(), uidOf(who), uidOf(who)), 0);
            ASSERT_EQ(::chmod(place.c_str(), 0700), 0);
        }
        {
            const std::string socket = (folder / "bus").string();
            TestSessionBus named(folder / "named", socket, who);
            TestSessionBus usual(folder / "usual", (runtime / "bus").string(), who);
            TestSessionBus cached(folder / "cached", (cache / "bus").string(), who);
            // A bus at the system bus's place, whose services would run outside the box.
            TestSessionBus systemBus(folder / "system", (system / "system_bus_socket").string(),
                                     who);
            ASSERT_TRUE(named.ready() && usual.ready() && cached.ready() && systemBus.ready());
            for (const std::string& bus :
                 {named.address(), usual.address(), cached.address(), systemBus.address()}) {
                runOutside(startServiceOn("--bus=" + bus), who);
                ASSERT_TRUE(waitUntil([] { return isRunningWith(marker(kServiceMarker)); }, 5s))
                    << "the test's bus " << bus << " started no service";
                for (const pid_t pid : processesWith(marker(kServiceMarker)))
                    ::kill(pid, SIGKILL);
                ASSERT_TRUE(waitUntil([] { return !isRunningWith(marker(kServiceMarker)); }, 5s));
            }
            // Tovin hands its own environment on, bus and all.
            ::setenv("DBUS_SESSION_BUS_ADDRESS", named.address().c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            ::setenv("AT_SPI_BUS_ADDRESS", named.address().c_str(), 1);
            const std::string ownHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
            ::setenv("HOME", home.c_str(), 1);
            Supervised run(asksEveryBusToStartTheService(socket), {}, who);
            for (const char* name :
                 {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "AT_SPI_BUS_ADDRESS"})
                ::unsetenv(name);
            ::setenv("HOME", ownHome.c_str(), 1);
            EXPECT_TRUE(run.printed("environment:\nDBUS_SESSION_BUS_ADDRESS=disabled:\nend\n"));
            ASSERT_TRUE(run.printed("asked"));
            ::kill(run.pid(), SIGKILL);
            EXPECT_TRUE(run.status(5s));
            std::this_thread::sleep_for(1s);
            EXPECT_FALSE(isRunningWith(marker(kServiceMarker)))
                << "a bus started a service for the program";
            EXPECT_FALSE(isRunningWith(marker(4)));
        }
        std::filesystem::remove_all(runtime);
        std::filesystem::remove_all(system / "system_bus_socket");
    }
}

// Run as root, the program is root in a user namespace of its own: the mounts that hide the
// machine's processes and the buses cannot be taken off, and the namespace's first process
// cannot be read or traced. As nobody the same holds for want of rights.
TEST_F(Box, evenAsRootTheProgramCannotTakeOffWhatHidesTheMachine) {
    if (!canRunAsNobody())
        GTEST_SKIP() << "needs root";
    FILE* out = ::popen(TOVIN_SUPERVISOR_EXE " --confinement", "r");
    char line[128] = {};
    ASSERT_NE(out, nullptr);
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    ::pclose(out);
    if (std::string(line) == "subreaper\n")
        GTEST_SKIP() << "no namespace here";
    EXPECT_EQ(std::string(line), "pid namespace in a user namespace\n");
    for (const RunAs who : usersToRunAs()) {
        SCOPED_TRACE(nameOf(who));
        Supervised run(
            "umount -l /proc 2>/dev/null && echo took-off-proc; "
            "(exec 3</proc/1/mem) 2>/dev/null && echo read-the-first-process; echo done",
            {}, who);
        ASSERT_TRUE(run.printed("done"));
        EXPECT_EQ(describe(run.status().value_or(-1)), "exit 0");
        EXPECT_FALSE(run.printed("took-off-proc"));
        EXPECT_FALSE(run.printed("read-the-first-process"));
    }
}

// A set-user-id helper started with nohup in a session of its own gains nothing: in a
// namespace and without one, it runs as the user who started it.
TEST_F(Box, aSetUserIdHelperGainsNothing) {
    if (!canRunAsNobody())
        GTEST_SKIP() << "needs root, to make a set-user-id helper";
    const TempFolder folder("supervisor-setuid");
    ASSERT_FALSE(folder.path().empty());
    const std::string helper = (folder.path() / "id").string();
    std::filesystem::copy_file("/usr/bin/id", helper);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(helper.c_str(), 04755), 0);
    ASSERT_TRUE(runOutside(helper + " -u | grep -qx 0", RunAs::Nobody))
        << "the helper does not work here";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--descendants-only"}}) {
        SCOPED_TRACE(options.empty() ? "namespace" : "descendants only");
        Supervised run("nohup setsid " + helper + " -u 2>/dev/null; echo done", options,
                       RunAs::Nobody);
        EXPECT_TRUE(run.printed("65534\ndone"));
        EXPECT_EQ(describe(run.status().value_or(-1)), "exit 0");
    }
}

}  // namespace
}  // namespace tovin::supervisor
