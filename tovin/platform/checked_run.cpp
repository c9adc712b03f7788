/*
 * Runs one program under the supervisor while a local event loop holds the caller and keeps
 * handling window events. The time limit, the output cap and a cancel request each set their flag
 * in the result and end the program tree; the loop then ends through the finished signal. The exit
 * code and crash state are settled after the loop, once a failed start is ruled out.
 */
#include "checked_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include "supervised_process.h"

namespace tovin {
namespace {

// Starting the supervisor is a fork and an exec; past this the start counts as failed.
constexpr int kStartBoundMs = 10000;

}  // namespace

// The flag stays set, so a run that begins later and never hears the signal still finds the
// request.
void RunCancel::request() {
    requested_ = true;
    emit requestedNow();
}

CheckedRunResult runChecked(const CheckedRunRequest& request) {
    QProcess process;
    QStringList arguments;
    for (const std::string& argument : request.arguments)
        arguments << QString::fromStdString(argument);
    superviseProgram(process, QString::fromStdString(request.program), arguments);
    process.setWorkingDirectory(QString::fromStdString(request.folder));
    // No input file is an empty input, so a program that reads ends at once instead of waiting.
    process.setStandardInputFile(request.inputFile.empty()
                                     ? QProcess::nullDevice()
                                     : QString::fromStdString(request.inputFile));

    CheckedRunResult result;
    if (request.cancel != nullptr && request.cancel->requested()) {
        result.cancelled = true;
        result.startError = "the check was cancelled";
        return result;
    }
    QEventLoop loop;
    // Does not quit the loop: the process ending does, so output printed up to then is still
    // collected.
    auto stopWith = [&](bool& reason) {
        reason = true;
        endProgramTree(process);
    };
    auto takeOutput = [&] {
        result.output += process.readAllStandardOutput().toStdString();
        result.errors += process.readAllStandardError().toStdString();
        // Testing the flag first keeps later chunks from ending the tree again.
        if (!result.outputCapped && result.output.size() + result.errors.size() > request.outputCapBytes)
            stopWith(result.outputCapped);
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, takeOutput);
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop, takeOutput);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop,
                     &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] { stopWith(result.timedOut); });
    if (request.cancel != nullptr)
        QObject::connect(request.cancel, &RunCancel::requestedNow, &loop,
                         [&] { stopWith(result.cancelled); });

    process.start();
    if (!process.waitForStarted(kStartBoundMs)) {
        result.startError = process.errorString().toStdString();
        return result;
    }
    limit.start(request.timeLimitSeconds * 1000);
    // A short program may finish inside waitForStarted; its quit would come before exec and be
    // lost, so the loop is entered only while the process lives.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running here means the application is quitting, which leaves the loop without ending
    // the program.
    if (process.state() != QProcess::NotRunning) {
        endProgramTree(process);
        process.waitForFinished(2000);
    }
    const QString notStarted = programStartFailure(process);
    if (!notStarted.isEmpty()) {
        result.startError = notStarted.toStdString();
        return result;
    }
    result.started = true;
    // Takes what arrived after the last read signal, which can still pass the cap.
    takeOutput();
    if (result.outputCapped) {
        const std::size_t cap = request.outputCapBytes;
        if (result.output.size() > cap)
            result.output.resize(cap);
    }
    // An end forced by the limit, the cap or a cancel is not reported as a crash.
    result.crashed = process.exitStatus() == QProcess::CrashExit && !result.timedOut &&
                     !result.outputCapped && !result.cancelled;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

}  // namespace tovin
