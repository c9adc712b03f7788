#include "run_and_wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include "batch_interpreter.h"
#include "console_window.h"
#include "dialogs.h"
#include "messages.h"
#include "resident_compiler.h"
#include "supervised_process.h"
#include "text_files.h"

namespace tovin {
namespace {

// Starting the supervisor is a fork and an exec; past this the start counts as failed.
constexpr int kStartBoundMs = 10000;

// The main window's resident compiler, which each batch's interpreter is given.
QPointer<ResidentCompiler>& residentCompiler() {
    static QPointer<ResidentCompiler> compiler;
    return compiler;
}

bool isBatchFile(const QString& fileName) {
    return fileName.endsWith(".bat", Qt::CaseInsensitive);
}

// Runs the batch in its console; false when the batch cannot be read.
bool runBatch(const QString& fileName, const QString& folder, QWidget* owner,
              const QString& title,
              const std::function<void(const QString&)>& onLineClicked) {
    BatchInterpreter interpreter;
    interpreter.setResidentCompiler(residentCompiler().data());
    if (!interpreter.load(QDir(folder).absoluteFilePath(fileName)))
        return false;
    ConsoleWindow console(interpreter, title.isEmpty() ? QDir::toNativeSeparators(fileName) : title,
                          owner);
    if (onLineClicked)
        QObject::connect(&console, &ConsoleWindow::outputLineClicked, onLineClicked);
    console.show();
    QEventLoop loop;
    QObject::connect(&interpreter, &BatchInterpreter::finished, &loop, &QEventLoop::quit);
    interpreter.run(folder);
    // exec() also returns when the application quits; the interpreter then ends the program.
    if (interpreter.isRunning())
        loop.exec();
    return true;
}

// Runs a program with no arguments; false when it cannot be started.
bool runProgram(const QString& fileName, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    superviseProgram(process, QDir(folder).absoluteFilePath(fileName), {});
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start();
    if (!process.waitForStarted(kStartBoundMs))
        return false;
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.state() != QProcess::NotRunning) {
        endProgramTree(process);
        process.waitForFinished(2000);
    }
    return programStartFailure(process).isEmpty();
}

}  // namespace

void useResidentCompiler(ResidentCompiler* compiler) {
    residentCompiler() = compiler;
}

void runAndWait(const std::string& fileName, const std::string& message, Dialogs& dialogs,
                QWidget* owner, const std::string& consoleTitle,
                const std::function<void(const QString&)>& onConsoleLineClicked) {
    const QString name = QString::fromStdString(fileName);
    // The started process inherits the IDE's current folder, which the caller has set.
    const QString folder = QDir::currentPath();
    const bool started =
        isBatchFile(name) ? runBatch(name, folder, owner, QString::fromStdString(consoleTitle),
                                     onConsoleLineClicked)
                          : runProgram(name, folder);
    if (!started) {
        dialogs.message(std::string(msg::kErrorRunning) + fileName);
        return;
    }
    if (!message.empty())
        dialogs.message(message);
}

void makeFolderCurrent(const std::string& folder) {
    if (folder.empty() || !QDir::setCurrent(QString::fromStdString(folder)))
        throw FileError("Cannot change to folder " + folder);
}

}  // namespace tovin
