#include "child_process.h"
#include "wait_for_program.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>

namespace tovin {

ProgramRun runProgramAndWait(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProgram(QString::fromStdString(program));
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process.setArguments(list);
    if (!folder.empty())
        process.setWorkingDirectory(QString::fromStdString(folder));

    ProgramRun run;
    startInOwnGroup(process);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // exec() also returns when the application quits; the program is then stopped below.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop,
                     &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(-1)) {
        run.output = process.errorString().toStdString();
        return run;
    }
    run.started = true;
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning) {
        killProcessGroup(process);
        process.waitForFinished(2000);
        run.output = process.readAll().toStdString();
        return run;
    }
    run.output = process.readAll().toStdString();
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

}  // namespace tovin
