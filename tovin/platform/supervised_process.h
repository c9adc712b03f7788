#pragma once
// Programs the IDE starts never outlive it. Each runs under our supervisor (tovin-supervisor),
// a small program between the IDE and the program: it holds all the program starts (in a PID
// namespace of the program's own where the kernel gives one, else as their subreaper), and it
// ends that whole tree when the program ends, when the IDE tells it to, or when the IDE dies,
// however the IDE ends (the supervisor's death signal). The QProcess is the supervisor's; the
// program gets its standard input, output and error, and the supervisor ends as the program
// ended. The IDE's environment is handed on as it is: the supervisor takes out what leads to
// the desktop's buses and agents.

#include <QString>
#include <QStringList>

class QProcess;

namespace tovin {

/// The supervisor beside the executable when installed, else the build's own; empty when
/// neither is there.
QString supervisorProgram();

/// Where a program's output goes instead of the process's own channels: descriptor fd of the
/// IDE becomes its standard output, and its standard error too when errorToo is set. The
/// process's channel mode must forward those channels, so that QProcess opens none of its own.
struct OutputTarget {
    int fd = -1;  // none: the channels are QProcess's
    bool errorToo = true;
};

/// Which processes a supervised program sees.
enum class ProcessView {
    OwnTree,        // only its own tree, in a PID namespace it cannot leave, where there is one
    IdesProcesses,  // the IDE's, as they are: for our helpers that look for the IDE's programs
};

/// Sets process up, before its start, to run program with arguments under the supervisor.
/// Once the process has ended, programStartFailure tells whether the program itself started.
void superviseProgram(QProcess& process, const QString& program, const QStringList& arguments,
                      OutputTarget output = {}, ProcessView view = ProcessView::OwnTree);

/// Waits, up to timeoutMs, until the program of a supervised process that has started has been
/// started itself, or could not be; why it could not, as programStartFailure says, else empty.
QString waitForProgramStart(QProcess& process, int timeoutMs);

/// Why the program of a supervised process that has ended could not be started ("execve: No
/// such file or directory"); empty when it started. A supervisor that could not be started
/// itself is QProcess's own FailedToStart.
QString programStartFailure(QProcess& process);

/// Ends the program and everything it started, at once, as closing its console does.
void endProgramTree(QProcess& process);

/// Ends the program tree of a process that is no one's any more and deletes the process object
/// once it has finished (at once when it has), never waiting for it.
void endProgramTreeAndDelete(QProcess* process);

/// Ends the program tree and waits for it, up to waitMs; a supervisor still there then is
/// killed. For destructors: bounded, since the supervisor ends the tree in milliseconds.
void endProgramTreeNow(QProcess& process, int waitMs);

/// Ctrl+C: the program and what it started get SIGINT, as from a terminal, so that finally
/// blocks and shutdown hooks run; what is still running about a second later is ended.
void interruptProgramTree(QProcess& process);

}  // namespace tovin
