#include "child_process.h"

#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace tovin {

void startInOwnGroup(QProcess& process) {
    const pid_t ide = getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([ide] {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The IDE may have died before the death signal was asked for: nobody would send it.
        if (getppid() != ide)
            _exit(127);
    });
}

void killProcessGroup(QProcess& process) {
    const qint64 pid = process.processId();
    // The group's id is the program's own, as it made itself the leader.
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
    process.kill();
}

}  // namespace tovin
