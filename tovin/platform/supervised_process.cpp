#include "supervised_process.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <csignal>

namespace tovin {
namespace {

constexpr const char* kSupervisorName = "tovin-supervisor";
constexpr const char* kStartReportName = "tovinStartReport";

// The pipe on which the supervisor says why the program could not start. It lives as long as
// the process object, a child of it.
class StartReport : public QObject {
public:
    explicit StartReport(QProcess& process) : QObject(&process) {
        setObjectName(kStartReportName);
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
            fds_[0] = fds_[1] = -1;
        // Once the supervisor runs, only it holds the writing end.
        connect(&process, &QProcess::started, this, [this] { closeEnd(1); });
    }
    ~StartReport() override {
        closeEnd(0);
        closeEnd(1);
    }
    int writeEnd() const { return fds_[1]; }
    int readEnd() const { return fds_[0]; }

    // What has come so far; asking again is asking for more.
    QString failure() {
        char buffer[256];
        ssize_t got = 0;
        while (fds_[0] >= 0 && (got = ::read(fds_[0], buffer, sizeof buffer)) > 0)
            reason_.append(buffer, got);
        return QString::fromLocal8Bit(reason_);
    }

private:
    void closeEnd(int which) {
        if (fds_[which] >= 0)
            ::close(fds_[which]);
        fds_[which] = -1;
    }

    int fds_[2] = {-1, -1};
    QByteArray reason_;  // read from the pipe so far
};

StartReport* startReportOf(QProcess& process) {
    return dynamic_cast<StartReport*>(
        process.findChild<QObject*>(kStartReportName, Qt::FindDirectChildrenOnly));
}

void signalSupervisor(QProcess& process, int signal) {
    // The id is the supervisor's, still unreaped while the process is not NotRunning, so it
    // cannot name another process; the supervisor passes the signal on to the program's tree.
    const qint64 pid = process.processId();
    if (pid > 0 && process.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(pid), signal);
}

}  // namespace

QString supervisorProgram() {
    const QString installed = QCoreApplication::applicationDirPath() + "/" + kSupervisorName;
    if (QFileInfo(installed).isExecutable())
        return installed;
#ifdef TOVIN_SUPERVISOR_EXE
    if (QFileInfo(QStringLiteral(TOVIN_SUPERVISOR_EXE)).isExecutable())
        return QStringLiteral(TOVIN_SUPERVISOR_EXE);
#endif
    return {};
}

void superviseProgram(QProcess& process, const QString& program, const QStringList& arguments,
                      OutputTarget output, ProcessView view) {
    auto* report = new StartReport(process);
    const int reportFd = report->writeEnd();
    QString supervisor = supervisorProgram();
    // A missing supervisor fails the start under its own name, so the failure says what is
    // missing; the program is never run unsupervised.
    if (supervisor.isEmpty())
        supervisor = QCoreApplication::applicationDirPath() + "/" + kSupervisorName;
    // The supervisor asks for its death signal and then checks that the IDE is still there.
    QStringList words{"--parent", QString::number(QCoreApplication::applicationPid())};
    if (reportFd >= 0)
        words << "--status-fd" << QString::number(reportFd);
    if (view == ProcessView::IdesProcesses)
        words << "--descendants-only";
    words << "--" << program << arguments;
    process.setProgram(supervisor);
    process.setArguments(words);
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([reportFd, output] {
        // A group of its own: a Ctrl+C at the terminal Tovin was started from is not the
        // program's.
        ::setpgid(0, 0);
        if (reportFd >= 0)
            ::fcntl(reportFd, F_SETFD, 0);
        if (output.fd >= 0) {
            ::dup2(output.fd, STDOUT_FILENO);
            if (output.errorToo)
                ::dup2(output.fd, STDERR_FILENO);
        }
    });
}

QString programStartFailure(QProcess& process) {
    StartReport* report = startReportOf(process);
    return report != nullptr ? report->failure() : QString();
}

QString waitForProgramStart(QProcess& process, int timeoutMs) {
    StartReport* report = startReportOf(process);
    if (report == nullptr || report->readEnd() < 0)
        return {};
    // The report ends, read or not, once no supervisor holds it: the program runs or failed.
    pollfd ended{report->readEnd(), POLLIN, 0};
    ::poll(&ended, 1, timeoutMs);
    return report->failure();
}

void endProgramTree(QProcess& process) {
    signalSupervisor(process, SIGTERM);
}

void endProgramTreeAndDelete(QProcess* process) {
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    endProgramTree(*process);
}

void endProgramTreeNow(QProcess& process, int waitMs) {
    if (process.state() == QProcess::NotRunning)
        return;
    endProgramTree(process);
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

void interruptProgramTree(QProcess& process) {
    signalSupervisor(process, SIGINT);
}

}  // namespace tovin
