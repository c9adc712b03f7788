#include "pid_namespace.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "tree_supervisor.h"

namespace tovin::supervisor {
namespace {

bool writeFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return whole;
}

// The user and group outside are the same ones inside, so the files the program writes keep
// their owner. An unprivileged map may not keep the supplementary groups.
int mapUserToItself(uid_t uid, gid_t gid) {
    if (!writeFile("/proc/self/setgroups", "deny") ||
        !writeFile("/proc/self/uid_map",
                   std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
        !writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
        return errno != 0 ? errno : EPERM;
    return 0;
}

// The namespace's mounts stop passing mount events to Tovin's namespace (they still receive
// its own), so what is mounted here never shows outside.
int mountOwnProc() {
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_SLAVE, nullptr) != 0 ||
        ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
        return errno;
    return 0;
}

// A JVM keeps a file named by its process id in /tmp/hsperfdata_<user>, and every namespace's
// program has the same small id: a second JVM running at the same time in another namespace
// found the first one's file locked and printed a warning into the student's output. Each
// namespace gets a folder of its own there. Without one (no such user, a folder that is not
// the user's own), things stay as they were: the warning is better than a failed start.
void mountOwnJavaPerfFolder(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    char names[4096];
    if (::getpwuid_r(uid, &entry, names, sizeof names, &found) != 0 || found == nullptr)
        return;
    const std::string folder = std::string("/tmp/hsperfdata_") + found->pw_name;
    // The JVM makes the folder itself when it is missing; made here so there is a place to
    // mount on, with the mode the JVM gives it.
    ::mkdir(folder.c_str(), 0755);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid)
        return;
    ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
            "mode=0755,size=4m");
}

// A place that leads out of the box becomes a dead end: a folder (the user's runtime folder,
// with the session's sockets) an empty one of the user's own, a socket file /dev/null, which
// refuses every connection. Where that cannot be done it stays as it is: the namespace is
// worth more than a start refused for it.
void cover(const std::string& place, uid_t uid, gid_t gid) {
    struct stat info {};
    if (::lstat(place.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode)) {
        const std::string options =
            "mode=0700,size=1m,uid=" + std::to_string(uid) + ",gid=" + std::to_string(gid);
        ::mount("tmpfs", place.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str());
    } else if (S_ISSOCK(info.st_mode)) {
        ::mount("/dev/null", place.c_str(), nullptr, MS_BIND, nullptr);
    }
}

// The mounts so far, the namespace's /proc and the covers among them, become part of the
// namespace they were made in: a mount namespace of a new user namespace inherits them
// locked, so that even a program run as root (mapped to root) cannot take them off and see
// what they cover. The first process moves in first, so that the program, its child, is in
// a user namespace below the one that owns the PID namespace.
int lockMounts(uid_t uid, gid_t gid) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return errno;
    return mapUserToItself(uid, gid);
}

void writeInt(int fd, int value) {
    writeAll(fd, std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
}

bool readInt(int fd, int& value) {
    ssize_t got = 0;
    do
        got = ::read(fd, &value, sizeof value);
    while (got < 0 && errno == EINTR);
    return got == sizeof value;
}

// The two pipes between the parent and the namespace's first process.
struct Pipes {
    int lifeline[2] = {-1, -1};  // the parent holds the writing end; its end is the parent's
    int result[2] = {-1, -1};    // the first process writes its setup's errno, then the result

    bool open() { return ::pipe2(lifeline, O_CLOEXEC) == 0 && ::pipe2(result, O_CLOEXEC) == 0; }
    void closeAll() {
        for (int* fd : {&lifeline[0], &lifeline[1], &result[0], &result[1]}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }
};

// One way of making the namespaces, tried in turn until the kernel allows one.
struct Attempt {
    bool ownUser;       // the PID namespace in a user namespace of its own
    bool lockedMounts;  // the program in a user namespace below, its mounts locked
};

[[noreturn]] void runAsFirstProcess(const std::function<int()>& body, Attempt attempt, uid_t uid,
                                    gid_t gid, const std::vector<std::string>& covered,
                                    const Pipes& pipes) {
    ::close(pipes.lifeline[1]);
    ::close(pipes.result[0]);
    // Whatever ends the supervisor ends the namespace: the death signal from a process outside
    // it reaches its first process even as SIGKILL.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The supervisor may have ended before the death signal was asked for; its lifeline tells.
    pollfd lifeline{pipes.lifeline[0], POLLIN, 0};
    if (::poll(&lifeline, 1, 0) != 0)
        _exit(1);
    ::close(pipes.lifeline[0]);
    int setup = attempt.ownUser ? mapUserToItself(uid, gid) : 0;
    if (setup == 0)
        setup = mountOwnProc();
    if (setup == 0) {
        mountOwnJavaPerfFolder(uid);
        for (const std::string& place : covered)
            cover(place, uid, gid);
        if (attempt.lockedMounts)
            setup = lockMounts(uid, gid);
    }
    // The program may share this process's user (root too), but not reach into it: a process
    // that cannot be dumped can be traced or read only with rights over the user namespace
    // it was forked in, which is Tovin's. The program's exec makes it dumpable again.
    if (setup == 0 && ::prctl(PR_SET_DUMPABLE, 0) != 0)
        setup = errno;
    writeInt(pipes.result[1], setup);
    if (setup != 0)
        _exit(1);
    writeInt(pipes.result[1], body());
    _exit(0);
}

// fork() into new namespaces; a new PID namespace takes its first process from clone itself.
pid_t forkInto(int namespaces) {
    return static_cast<pid_t>(
        ::syscall(SYS_clone, namespaces | SIGCHLD, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace

std::string_view confinementName(Confinement confinement) {
    switch (confinement) {
        case Confinement::PidNamespace:
            return "pid namespace";
        case Confinement::PidNamespaceInUserNamespace:
            return "pid namespace in a user namespace";
        case Confinement::Subreaper:
            break;
    }
    return "subreaper";
}

std::optional<NamespaceInit> startNamespaceInit(const std::function<int()>& body,
                                                const std::vector<std::string>& covered) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root has the rights for the namespaces itself, unless a container took them away; anyone
    // else gets them in a user namespace of its own. Locked mounts come first; a kernel that
    // refuses the second user namespace still gives the PID namespace.
    const Attempt attempts[] = {{false, true}, {true, true}, {false, false}, {true, false}};
    for (const Attempt attempt : attempts) {
        if (!attempt.ownUser && uid != 0)
            continue;
        Pipes pipes;
        if (!pipes.open()) {
            pipes.closeAll();
            return std::nullopt;
        }
        const pid_t pid =
            forkInto(CLONE_NEWPID | CLONE_NEWNS | (attempt.ownUser ? CLONE_NEWUSER : 0));
        if (pid == 0)
            runAsFirstProcess(body, attempt, uid, gid, covered, pipes);
        ::close(std::exchange(pipes.lifeline[0], -1));
        ::close(std::exchange(pipes.result[1], -1));
        int setup = -1;
        if (pid > 0 && readInt(pipes.result[0], setup) && setup == 0) {
            return NamespaceInit{pid, pipes.result[0], pipes.lifeline[1],
                                 attempt.ownUser || attempt.lockedMounts
                                     ? Confinement::PidNamespaceInUserNamespace
                                     : Confinement::PidNamespace};
        }
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        pipes.closeAll();
    }
    return std::nullopt;
}

}  // namespace tovin::supervisor
