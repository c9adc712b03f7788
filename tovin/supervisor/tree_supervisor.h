#pragma once
// Running a program and ending its whole tree: when the program ends (what it left running in
// the background goes with it), on SIGTERM, SIGHUP or SIGQUIT, and a grace time after SIGINT,
// which the tree hears first, as from a terminal's Ctrl+C. Which processes form the tree
// depends on where the supervising process stands.

#include <signal.h>
#include <sys/types.h>

#include <string_view>

namespace tovin::supervisor {

/// How the supervising process finds the program's tree.
enum class TreeScope {
    /// It is the subreaper of the program: the tree is its descendants, read from /proc.
    Descendants,
    /// It is the first process of the program's PID namespace: the tree is every other
    /// process of that namespace, which has no way out of it. Taken only once checked (see
    /// isFirstProcessOfOwnNamespace); otherwise the tree is the descendants.
    WholeNamespace,
};

/// Whether this process is the first process of a PID namespace whose /proc is its own: only
/// then does a signal to -1 reach the program's tree and nothing else.
bool isFirstProcessOfOwnNamespace();

/// The signals the supervisor takes one at a time in its loop; blocked everywhere else.
sigset_t handledSignals();

/// Writes all of text to fd, as far as fd takes it.
void writeAll(int fd, std::string_view text);

/// Starts program (argv, null-terminated) with the signals a terminal's program has and with
/// no new privileges (a set-user-id helper it runs gains nothing), runs it until it ends or is
/// ended, and ends its tree. WholeNamespace is taken only where isFirstProcessOfOwnNamespace
/// holds; elsewhere this process becomes the program's subreaper and ends its descendants. The
/// program's wait status; when it cannot be started, the reason goes to statusFd (if it is one) and
/// the status is that of exit 127. statusFd is closed once the program runs.
int runProgramTree(char** program, int statusFd, int graceMs, TreeScope scope);

/// Ends this process as a wait status says, so that whoever waits for it sees what it would
/// have seen of the program: with its exit code, or killed by the same signal.
[[noreturn]] void endLike(int status);

}  // namespace tovin::supervisor
