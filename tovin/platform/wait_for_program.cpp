/*
 * Runs a program under the supervisor and waits in a nested event loop, so other events, and code
 * they call, can run before the caller gets its result. A program still running when the loop
 * returns is ended first. Output and exit code are read only after the start is known to have
 * worked.
 */
#include "wait_for_program.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>

#include "supervised_process.h"

namespace tovin {
namespace {

// Starting the supervisor is a fork and an exec; past this the start counts as failed.
constexpr int kStartBoundMs = 10000;

}  // namespace

ProgramRun runProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    superviseProgram(process, QString::fromStdString(program), list);
    if (!folder.empty())
        process.setWorkingDirectory(QString::fromStdString(folder));

    ProgramRun run;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // exec() also returns when the application quits; the program is then stopped below.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop,
                     &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(kStartBoundMs)) {
        run.output = process.errorString().toStdString();
        return run;
    }
    // The program may already have ended during waitForStarted(), with finished emitted before the
    // loop ran; exec() would then wait for a quit that has passed.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    const bool stopped = process.state() != QProcess::NotRunning;
    if (stopped) {
        endProgramTree(process);
        process.waitForFinished(2000);
    }
    // waitForStarted() vouches only for the supervisor. When that cannot execute the program it
    // exits with 127, which must not pass for the program's own code.
    const QString notStarted = programStartFailure(process);
    if (!notStarted.isEmpty()) {
        run.output = notStarted.toStdString();
        return run;
    }
    run.started = true;
    run.output = process.readAll().toStdString();
    if (stopped)
        return run;
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

}  // namespace tovin
