#include "tree_supervisor.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

#include "process_tree.h"

namespace tovin::supervisor {
namespace {

using Clock = std::chrono::steady_clock;

// Ending the tree is given up after this long; what is left has had SIGKILL and dies anyway.
constexpr auto kLongestEnd = std::chrono::seconds(5);
constexpr int kHandled[] = {SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Runs in the forked child: the program starts with the signals a terminal's program has.
[[noreturn]] void execProgram(char** program, int execErrorFd) {
    for (const int signal : kHandled)
        ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // A set-user-id helper (su, at, a mount helper) gains nothing: it could otherwise become
    // a process the supervisor may not end, or hand a job to a daemon outside.
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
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

class Supervisor {
public:
    Supervisor(pid_t program, int graceMs, TreeScope scope)
        : program_(program), graceMs_(graceMs), scope_(scope) {}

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
        signalTree(SIGINT);
        if (!graceEnd_)
            graceEnd_ = Clock::now() + std::chrono::milliseconds(graceMs_);
    }

    // The first process of a namespace reaches all the others with one call, and never itself.
    void signalTree(int signal) {
        if (scope_ == TreeScope::WholeNamespace)
            ::kill(-1, signal);
        else
            signalDescendants(signal);
    }

    // True when no child is left to reap.
    bool reapChildren() {
        int status = 0;
        pid_t pid = 0;
        while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
            if (pid == program_)
                programStatus_ = status;
        }
        return pid < 0 && errno == ECHILD;
    }

    // In a namespace every process is below its first, so no child means no process left; a
    // subreaper reads /proc, since a descendant may be another's child.
    bool treeIsGone(bool noChildLeft) const {
        if (scope_ == TreeScope::WholeNamespace)
            return noChildLeft;
        return descendantsOf(::getpid(), listProcesses()).empty();
    }

    // Kills and reaps the tree until nothing of it is left: a process forked while a round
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
            if (treeIsGone(reapChildren()))
                return;
            signalTree(SIGKILL);
            const timespec shortWait{0, 10'000'000};
            sigtimedwait(&childSignal, nullptr, &shortWait);
        }
    }

    pid_t program_;
    int graceMs_;
    TreeScope scope_;
    std::optional<int> programStatus_;           // set once the program has been reaped
    std::optional<Clock::time_point> graceEnd_;  // set by the first SIGINT
};

}  // namespace

sigset_t handledSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kHandled)
        sigaddset(&set, signal);
    return set;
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

bool isFirstProcessOfOwnNamespace() {
    if (::getpid() != 1)
        return false;
    // A /proc of another namespace names this process by another id, and its process 1 is
    // another process.
    char self[16] = {};
    return ::readlink("/proc/self", self, sizeof self - 1) == 1 && self[0] == '1';
}

int runProgramTree(char** program, int statusFd, int graceMs, TreeScope scope) {
    // A namespace that did not appear as asked must not turn the end of the tree into the
    // end of every process the user has: the tree is then what this process can hold itself.
    if (scope == TreeScope::WholeNamespace && !isFirstProcessOfOwnNamespace()) {
        scope = TreeScope::Descendants;
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    const pid_t started = startProgram(program);
    if (started < 0) {
        if (statusFd >= 0)
            writeAll(statusFd, std::string("execve: ") + std::strerror(-started));
        return 127 << 8;
    }
    if (statusFd >= 0)
        ::close(statusFd);
    return Supervisor(started, graceMs, scope).run();
}

void endLike(int status) {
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

}  // namespace tovin::supervisor
