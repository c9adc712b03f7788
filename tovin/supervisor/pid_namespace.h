#pragma once
// A PID namespace of the program's own, with the supervisor's second process as its first
// process: no process of the namespace can kill that one (the kernel ignores SIGKILL sent to
// it from inside), no process can leave the namespace, and when the first process ends, the
// kernel ends every other one. The namespace has a /proc of its own, so that a program's view
// of its own id (getpid, /proc/self, Java's ProcessHandle) agrees; everything else (files,
// network, the loopback the debugger uses) stays Tovin's, except the places named to be
// covered (the session's buses). Unless the supervisor runs as root, a user namespace that
// maps the user and group to themselves gives the rights for that, so files the program writes
// keep their owner; the program itself runs in a second such namespace below (root mapped to
// root for root), where the mounts it inherits are locked: not even root can unmount the
// namespace's /proc or a cover, or reach into the namespace's first process.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovin::supervisor {

/// What holds the program's tree.
enum class Confinement {
    PidNamespace,  // the supervisor has the rights itself (root)
    PidNamespaceInUserNamespace,
    Subreaper,  // the kernel gave no namespace: the supervisor's descendants
};

/// How a confinement is named on the command line's --confinement.
std::string_view confinementName(Confinement confinement);

/// The first process of a new PID namespace, as its parent sees it.
struct NamespaceInit {
    pid_t pid = -1;       // its id in the parent's namespace
    int resultFd = -1;    // the int its body returned arrives here before it ends
    int lifelineFd = -1;  // held open by the parent for as long as it lives
    Confinement confinement = Confinement::PidNamespace;
};

/// Forks the first process of a new PID namespace and mount namespace (in a user namespace of
/// its own unless this process is root), which mounts the namespace's /proc, covers each of
/// covered (a folder with an empty one, a socket with /dev/null; what is missing is skipped),
/// moves into a user namespace below where it can (which locks those mounts), runs body and
/// writes body's result to resultFd. It gets SIGKILL when this process ends, however that
/// happens, which ends the whole namespace. Nothing when the kernel refuses every way; then
/// body did not run and nothing of the attempt is left.
std::optional<NamespaceInit> startNamespaceInit(const std::function<int()>& body,
                                                const std::vector<std::string>& covered = {});

}  // namespace tovin::supervisor
