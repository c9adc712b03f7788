// tovin-supervisor: sits between Tovin and a program it runs, so that nothing the program
// starts outlives it. The program's tree is held, as far as the kernel allows, in a PID
// namespace whose first process is the supervisor's second process (a program that kills its
// parent, or starts a process that does, cannot leave it); where the kernel gives no
// namespace, the supervisor is the subreaper of everything the program starts, so even setsid
// and double-forked processes stay its descendants. The tree ends:
//   - when the program ends (what it left running in the background goes with it),
//   - on SIGTERM or SIGHUP (Tovin stops the program, or Tovin died: with --parent, the
//     supervisor asks for SIGTERM as its death signal),
//   - a grace time after SIGINT, which it passes on to the tree first, as a terminal's Ctrl+C.
// The program gets the supervisor's standard input, output and error and its current folder
// as they are, and the supervisor ends as the program ended: with its exit code, or killed by
// the same signal. Nothing the program gets leads out of its box: its environment names none
// of the session's buses and agents, the places they listen at are covered in its namespace,
// and a set-user-id helper it runs gains nothing.
//
// Usage: tovin-supervisor [--status-fd N] [--grace-ms MS] [--parent PID] [--descendants-only]
//                         [--] PROGRAM [ARGUMENT...]
//        tovin-supervisor --confinement
// When the program cannot be started, the reason is written to descriptor N and the
// supervisor exits with code 127. --parent PID: the supervisor ends with code 125, running
// nothing, when PID is not its parent any more once the death signal is set.
// --descendants-only keeps the program in the supervisor's PID namespace, for a program that
// must see Tovin's processes. --confinement prints what would hold a program's tree here.

#include <fcntl.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "closed_doors.h"
#include "pid_namespace.h"
#include "tree_supervisor.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tovin::supervisor;

constexpr int kDefaultGraceMs = 1000;
constexpr int kParentGone = 125;
// The namespace's first process gives up ending the tree after 5 s; past this it is killed,
// which ends the namespace without it.
constexpr auto kLongestEnd = std::chrono::seconds(6);

struct Options {
    int statusFd = -1;
    int graceMs = kDefaultGraceMs;
    std::optional<pid_t> parent;
    bool descendantsOnly = false;
    bool confinement = false;
    char** program = nullptr;  // the program's argv, null-terminated
};

std::optional<int> numberArgument(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 1'000'000'000)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    if (argc == 2 && std::string_view(argv[1]) == "--confinement") {
        options.confinement = true;
        return options;
    }
    int at = 1;
    for (; at < argc; ++at) {
        const std::string_view word = argv[at];
        if (word == "--") {
            ++at;
            break;
        }
        if (word == "--descendants-only") {
            options.descendantsOnly = true;
            continue;
        }
        if ((word != "--status-fd" && word != "--grace-ms" && word != "--parent") || at + 1 >= argc)
            break;
        const std::optional<int> value = numberArgument(argv[++at]);
        if (!value)
            return std::nullopt;
        if (word == "--parent")
            options.parent = *value;
        else
            (word == "--status-fd" ? options.statusFd : options.graceMs) = *value;
    }
    if (at >= argc)
        return std::nullopt;
    options.program = argv + at;
    return options;
}

// The supervisor's own part while the namespace's first process runs the program: it passes
// Tovin's signals on, and ends as the program ended.
int relayToNamespace(const NamespaceInit& init) {
    const sigset_t signals = handledSignals();
    std::optional<Clock::time_point> giveUp;
    for (;;) {
        int signal = 0;
        if (!giveUp) {
            signal = sigwaitinfo(&signals, nullptr);
        } else {
            const auto left = std::max(Clock::duration::zero(), *giveUp - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec timeout{static_cast<time_t>(ns / 1'000'000'000), ns % 1'000'000'000};
            signal = std::max(0, sigtimedwait(&signals, nullptr, &timeout));
        }
        if (signal == SIGINT) {
            ::kill(init.pid, SIGINT);
        } else if (signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT) {
            ::kill(init.pid, SIGTERM);
            giveUp = giveUp.value_or(Clock::now() + kLongestEnd);
        } else if (signal == 0 && giveUp && Clock::now() >= *giveUp) {
            ::kill(init.pid, SIGKILL);
        }
        int status = 0;
        if (::waitpid(init.pid, &status, WNOHANG) == init.pid) {
            // The kernel has ended the rest of the namespace by now.
            int programStatus = 0;
            if (::read(init.resultFd, &programStatus, sizeof programStatus) == sizeof programStatus)
                return programStatus;
            return status;
        }
    }
}

// The folder of the session's sockets, when it is one: the user's own alone (as a runtime
// folder must be) and not the program's current folder or above it, which the program needs.
bool isPrivateRuntimeFolder(const std::string& folder) {
    struct stat info {};
    char current[4096];
    if (folder.empty() || folder.front() != '/' || ::stat(folder.c_str(), &info) != 0 ||
        !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0077) != 0 ||
        ::getcwd(current, sizeof current) == nullptr)
        return false;
    const std::string here = std::string(current) + "/";
    return here.compare(0, folder.size() + 1, folder + "/") != 0;
}

// The name of this process's user; empty when it has none.
std::string userName() {
    passwd entry{};
    passwd* found = nullptr;
    char names[4096];
    if (::getpwuid_r(::geteuid(), &entry, names, sizeof names, &found) != 0 || found == nullptr)
        return {};
    return found->pw_name;
}

// The places the session's buses and servers can be reached at: the sockets the environment
// names and the system's (the system bus, systemd's own), the runtime folder it names, the
// user's runtime folder where a desktop keeps them however the environment was set, the
// folder where the accessibility bus's launcher puts its socket when it knows of no runtime
// folder (the user's cache), and the folders of the terminal multiplexers' servers.
std::vector<std::string> placesLeadingOut(const std::vector<std::string>& environment) {
    std::vector<std::string> places = socketsNamedIn(environment);
    places.insert(places.end(), {"/run/dbus/system_bus_socket", "/run/systemd/private"});
    const std::string uid = std::to_string(::geteuid());
    std::vector<std::string> folders = {"/run/user/" + uid, "/tmp/tmux-" + uid};
    if (const std::string name = userName(); !name.empty())
        folders.push_back("/run/screen/S-" + name);
    const struct {
        const char* variable;
        std::string below;
    } named[] = {{"XDG_RUNTIME_DIR", ""},
                 {"XDG_CACHE_HOME", "/at-spi"},
                 {"HOME", "/.cache/at-spi"},
                 {"TMUX_TMPDIR", "/tmux-" + uid}};
    for (const auto& place : named) {
        const char* value = std::getenv(place.variable);
        if (value != nullptr && *value != '\0')
            folders.push_back(std::string(value) + place.below);
    }
    for (const std::string& folder : folders) {
        if (isPrivateRuntimeFolder(folder) &&
            std::find(places.begin(), places.end(), folder) == places.end())
            places.push_back(folder);
    }
    return places;
}

// This process's environment, for the program, without the ways out that it names.
void closeDoorsOfEnvironment(const std::vector<std::string>& environment) {
    ::clearenv();
    for (const std::string& entry : environmentWithoutDoors(environment)) {
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos && equals > 0)
            ::setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
    }
}

std::vector<std::string> currentEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

int printConfinement() {
    Confinement confinement = Confinement::Subreaper;
    if (const auto init = startNamespaceInit([] { return 0; })) {
        confinement = init->confinement;
        ::waitpid(init->pid, nullptr, 0);
    }
    std::printf("%.*s\n", static_cast<int>(confinementName(confinement).size()),
                confinementName(confinement).data());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: tovin-supervisor [--status-fd N] [--grace-ms MS] [--parent PID] "
                     "[--descendants-only] [--] PROGRAM [ARGUMENT...]\n"
                     "       tovin-supervisor --confinement\n");
        return 2;
    }
    if (options->confinement)
        return printConfinement();
    if (options->statusFd >= 0)
        ::fcntl(options->statusFd, F_SETFD, FD_CLOEXEC);
    // Signals are taken one at a time in the loop, never by a handler; the program gets them
    // unblocked again.
    ::signal(SIGCHLD, SIG_DFL);
    const sigset_t signals = handledSignals();
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    if (options->parent) {
        // SIGTERM, unlike SIGKILL, lets the supervisor end the program's tree first. Tovin may
        // have died before the death signal was asked for: nobody would send it then.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != *options->parent)
            return kParentGone;
    }
    const std::vector<std::string> environment = currentEnvironment();
    const std::vector<std::string> covered = placesLeadingOut(environment);
    closeDoorsOfEnvironment(environment);
    if (!options->descendantsOnly) {
#ifdef TOVIN_SUPERVISOR_NAMESPACE_STEP_SKIPPED
        // A test build only: the namespace silently did not appear, and the supervisor goes
        // on as if it were that namespace's first process.
        endLike(runProgramTree(options->program, options->statusFd, options->graceMs,
                               TreeScope::WholeNamespace));
#endif
        const std::optional<NamespaceInit> init = startNamespaceInit(
            [&options] {
                return runProgramTree(options->program, options->statusFd, options->graceMs,
                                      TreeScope::WholeNamespace);
            },
            covered);
        if (init) {
            if (options->statusFd >= 0)
                ::close(options->statusFd);
            endLike(relayToNamespace(*init));
        }
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("tovin-supervisor: PR_SET_CHILD_SUBREAPER");
        return 126;
    }
    endLike(runProgramTree(options->program, options->statusFd, options->graceMs,
                           TreeScope::Descendants));
}
