// tovin-supervisor: sits between Tovin and a program it runs, so that nothing the program
// starts outlives it. It makes itself the subreaper of everything the program starts, so even
// setsid and double-forked processes stay its descendants, and it ends that whole tree:
//   - when the program ends (what it left running in the background goes with it),
//   - on SIGTERM or SIGHUP (Tovin stops the program, or Tovin died: Tovin sets SIGTERM as this
//     process's death signal before it starts it),
//   - a grace time after SIGINT, which it passes on to the tree first, as a terminal's Ctrl+C.
// The program gets the supervisor's standard input, output and error as they are, and the
// supervisor ends as the program ended: with its exit code, or killed by the same signal.
//
// Usage: tovin-supervisor [--status-fd N] [--grace-ms MS] [--] PROGRAM [ARGUMENT...]
// When the program cannot be started, the reason is written to descriptor N and the
// supervisor exits with code 127.

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "process_tree.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tovin::supervisor;

constexpr int kDefaultGraceMs = 1000;
// Ending the tree is given up after this long; what is left has had SIGKILL and dies anyway.
constexpr auto kLongestEnd = std::chrono::seconds(5);

struct Options {
    int statusFd = -1;
    int graceMs = kDefaultGraceMs;
    char** program = nullptr;  // the program's argv, null-terminated
};

std::optional<int> numberArgument(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 1'000'000)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    int at = 1;
    for (; at < argc; ++at) {
        const std::string_view word = argv[at];
        if (word == "--") {
            ++at;
            break;
        }
        if ((word != "--status-fd" && word != "--grace-ms") || at + 1 >= argc)
            break;
        const std::optional<int> value = numberArgument(argv[++at]);
        if (!value)
            return std::nullopt;
        (word == "--status-fd" ? options.statusFd : options.graceMs) = *value;
    }
    if (at >= argc)
        return std::nullopt;
    options.program = argv + at;
    return options;
}

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
}

sigset_t handledSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&set, signal);
    return set;
}

// Runs in the forked child: the program starts with the signals a terminal's program has.
[[noreturn]] void execProgram(char** program, int execErrorFd) {
    for (const int signal : {SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execvp(program[0], program);
    const int error = errno;
    writeAll(execErrorFd, std::string_view(reinterpret_cast<const char*>(&error), sizeof error));
    _exit(127);
}

// Starts the program; its id, or the errno of its failed exec as a negative number.
pid_t startProgram(char** program) {
    int execPipe[2];
    if (::pipe2(execPipe, O_CLOEXEC) != 0)
        return -errno;
    const pid_t pid = ::fork();
    if (pid == 0)
        execProgram(program, execPipe[1]);
    const int forkError = errno;
    ::close(execPipe[1]);
    if (pid < 0) {
        ::close(execPipe[0]);
        return -forkError;
    }
    // The pipe closes unread when the exec succeeded.
    int error = 0;
    ssize_t got = 0;
    do
        got = ::read(execPipe[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(execPipe[0]);
    if (got != sizeof error)
        return pid;
    ::waitpid(pid, nullptr, 0);
    return -error;
}

// Ends as the program ended, so that whoever waits for the supervisor sees what it would
// have seen of the program.
[[noreturn]] void endLike(int status) {
    if (WIFEXITED(status))
        _exit(WEXITSTATUS(status));
    const int signal = WTERMSIG(status);
    // The program may have dumped core; the supervisor has nothing worth a second dump.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    _exit(128 + signal);
}

class Supervisor {
public:
    Supervisor(pid_t program, int graceMs) : program_(program), graceMs_(graceMs) {}

    // Waits for the program's end or a signal, and ends the tree; the program's status.
    int run() {
        const sigset_t signals = handledSignals();
        while (!programStatus_) {
            const int signal = waitForSignal(signals);
            if (signal == SIGCHLD || signal == 0)
                reapChildren();
            if (signal == SIGINT)
                interrupt();
            else if (signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT)
                break;
            else if (graceEnd_ && Clock::now() >= *graceEnd_)
                break;
        }
        endTree();
        // Never reaped only when ending gave up: the program had SIGKILL by then.
        return programStatus_.value_or(SIGKILL);
    }

private:
    // The next signal; 0 when the grace time ran out first.
    int waitForSignal(const sigset_t& signals) {
        if (!graceEnd_)
            return sigwaitinfo(&signals, nullptr);
        const auto left = std::max(Clock::duration::zero(), *graceEnd_ - Clock::now());
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec timeout{static_cast<time_t>(ns / 1'000'000'000), ns % 1'000'000'000};
        const int signal = sigtimedwait(&signals, nullptr, &timeout);
        return signal < 0 ? 0 : signal;
    }

    // Ctrl+C: every process of the tree hears it, as the processes of a terminal's foreground
    // do; what is still running when the grace is over is killed.
    void interrupt() {
        signalDescendants(SIGINT);
        if (!graceEnd_)
            graceEnd_ = Clock::now() + std::chrono::milliseconds(graceMs_);
    }

    void reapChildren() {
        int status = 0;
        pid_t pid = 0;
        while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
            if (pid == program_)
                programStatus_ = status;
        }
    }

    // Kills and reaps the tree until no descendant is left: a process forked while a round
    // ran is found by the next one.
    void endTree() {
        const auto giveUp = Clock::now() + kLongestEnd;
        const sigset_t childSignal = [] {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGCHLD);
            return set;
        }();
        // The program goes first, before the tree is read: it is what the user waits for,
        // and being unreaped, its id is still its own.
        if (!programStatus_)
            ::kill(program_, SIGKILL);
        while (Clock::now() < giveUp) {
            reapChildren();
            if (descendantsOf(::getpid(), listProcesses()).empty())
                return;
            signalDescendants(SIGKILL);
            const timespec shortWait{0, 10'000'000};
            sigtimedwait(&childSignal, nullptr, &shortWait);
        }
    }

    pid_t program_;
    int graceMs_;
    std::optional<int> programStatus_;             // set once the program has been reaped
    std::optional<Clock::time_point> graceEnd_;    // set by the first SIGINT
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: tovin-supervisor [--status-fd N] [--grace-ms MS] [--] PROGRAM "
                     "[ARGUMENT...]\n");
        return 2;
    }
    if (options->statusFd >= 0)
        ::fcntl(options->statusFd, F_SETFD, FD_CLOEXEC);
    // Signals are taken one at a time in the loop, never by a handler; the program gets them
    // unblocked again.
    ::signal(SIGCHLD, SIG_DFL);
    const sigset_t signals = handledSignals();
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("tovin-supervisor: PR_SET_CHILD_SUBREAPER");
        return 126;
    }
    const pid_t program = startProgram(options->program);
    if (program < 0) {
        if (options->statusFd >= 0)
            writeAll(options->statusFd, std::string("execve: ") + std::strerror(-program));
        return 127;
    }
    if (options->statusFd >= 0)
        ::close(options->statusFd);
    endLike(Supervisor(program, options->graceMs).run());
}
