#include "batch_interpreter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <optional>

#include "java_helper_folder.h"
#include "resident_compile.h"
#include "resident_compiler.h"
#include "supervised_process.h"
#include "text_files.h"

namespace tovin {
namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

QString appletViewerClassesFolder() {
#ifdef TOVIN_APPLET_VIEWER_CLASSES
    const QString built = QStringLiteral(TOVIN_APPLET_VIEWER_CLASSES);
#else
    const QString built;
#endif
    return javaHelperFolder("appletviewer", "tovin/viewer/AppletViewer.class", built);
}

BatchInterpreter::BatchInterpreter(QObject* parent)
    : QObject(parent), viewerClasses_(appletViewerClassesFolder()) {}

BatchInterpreter::~BatchInterpreter() {
    if (process_ != nullptr) {
        process_->disconnect(this);
        outputPipe_->disconnect(this);
        endProgramTree(*process_);
        // Bounded: the supervisor ends the tree in milliseconds.
        process_->waitForFinished(2000);
    }
}

bool BatchInterpreter::load(const QString& batchPath) {
    QFile file(batchPath);
    if (!QFileInfo(batchPath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    lines_ = batchFileLines(std::string_view(bytes.constData(), bytes.size()));
    nextLine_ = 0;
    return true;
}

void BatchInterpreter::run(const QString& folder) {
    folder_ = folder;
    running_ = true;
    stopped_ = false;
    runNextLine();
}

void BatchInterpreter::writeInput(const QByteArray& bytes) {
    if (process_ != nullptr && process_->state() == QProcess::Running)
        process_->write(bytes);
}

void BatchInterpreter::closeInput() {
    if (process_ != nullptr)
        process_->closeWriteChannel();
}

void BatchInterpreter::continueAfterPause() {
    if (!pausing_)
        return;
    pausing_ = false;
    emit output("\n");
    runNextLine();
}

void BatchInterpreter::setResidentCompiler(ResidentCompiler* compiler) {
    if (resident_ != nullptr)
        resident_->disconnect(this);
    resident_ = compiler;
    if (resident_ != nullptr)
        connect(resident_, &ResidentCompiler::compiled, this,
                &BatchInterpreter::handedOverCompileEnded);
}

void BatchInterpreter::interruptProgram() {
    if (handedOver_) {
        // The compile's answer is dropped, as a killed javac's output would end.
        handedOver_.reset();
        lastExitCode_ = -1;
        emit output(QByteArray(kInterruptedNote.data(), kInterruptedNote.size()));
        endHandedOverCompile();
        return;
    }
    if (process_ == nullptr || process_->state() == QProcess::NotRunning)
        return;
    // programEnded() says so after the program's last output, and runs the next line.
    interrupted_ = true;
    interruptProgramTree(*process_);
}

void BatchInterpreter::stop() {
    if (!running_)
        return;
    stopped_ = true;
    handedOver_.reset();
    if (process_ != nullptr) {
        // programEnded() finishes the batch once the killed program is gone; what the program
        // started goes with it.
        endProgramTree(*process_);
        return;
    }
    pausing_ = false;
    finish();
}

// Runs lines until one starts a program or pauses; both resume here when they are done.
void BatchInterpreter::runNextLine() {
    while (!stopped_ && nextLine_ < lines_.size()) {
        const std::string& line = lines_[nextLine_++];
        const BatchCommand command = parseBatchLine(line);
        if (command.kind == BatchCommand::Kind::Empty)
            continue;
        // The console shows each command with its folder before it runs, as the Windows
        // console does, so the student sees what the IDE started.
        emit output("\n" + folder_.toUtf8() + ">" + QByteArray::fromStdString(line) + "\n");
        switch (command.kind) {
            case BatchCommand::Kind::Refused:
                emit output(QByteArray::fromStdString(refusedLineMessage(line, command.reason)));
                continue;
            case BatchCommand::Kind::Pause:
                pausing_ = true;
                emit output(QByteArray(kPausePrompt.data(), kPausePrompt.size()));
                emit pauseStarted();
                return;
            case BatchCommand::Kind::Run:
                if (!handOverCompile(command))
                    startProgram(withAppletViewerStandIn(command));
                return;
            case BatchCommand::Kind::Empty:
                break;
        }
    }
    finish();
}

BatchCommand BatchInterpreter::withAppletViewerStandIn(const BatchCommand& command) const {
    if (viewerClasses_.isEmpty() || !namesAppletViewer(command.program, PathFlavour::Posix) ||
        QFileInfo::exists(inFolder(command.program)))
        return command;
    return appletViewerStandIn(command, viewerClasses_.toStdString(), PathFlavour::Posix);
}

QString BatchInterpreter::inFolder(const std::string& path) const {
    return QDir(folder_).absoluteFilePath(fromUtf8(path));
}

namespace {

// Every class keeps its local variables' names for the debugger. javac reads the option from
// its environment, so the batch line the student can read stays as it is.
void addDebugInfoToCompile(QProcess& process) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString name = QString::fromUtf8(kJavacOptionsVariable.data(),
                                           static_cast<qsizetype>(kJavacOptionsVariable.size()));
    std::optional<std::string> userOptions;
    if (environment.contains(name))
        userOptions = environment.value(name).toStdString();
    environment.insert(name, QString::fromStdString(javacOptionsWithDebugInfo(userOptions)));
    process.setProcessEnvironment(environment);
}

}  // namespace

namespace {

std::optional<std::string> environmentValue(const QProcessEnvironment& environment,
                                            std::string_view name) {
    const QString key = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (!environment.contains(key))
        return std::nullopt;
    return environment.value(key).toStdString();
}

}  // namespace

bool BatchInterpreter::handOverCompile(const BatchCommand& command) {
    if (resident_ == nullptr || !namesJavaCompiler(command.program, nativeFlavour()))
        return false;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto lookup = [&](std::string_view name) { return environmentValue(environment, name); };
    if (!environmentAllowsResidentCompile(lookup))
        return false;
    // The options javac would read from its environment (with the debugger's -g), in front of
    // the line's arguments as the launcher puts them.
    const auto options = launcherEnvironmentOptions(
        javacOptionsWithDebugInfo(environmentValue(environment, kJavacOptionsVariable)));
    if (!options)
        return false;
    std::vector<std::string> arguments = *options;
    arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
    if (!residentCompilerServes(arguments) || !resident_->canCompile(inFolder(command.program), folder_))
        return false;
    // The process's start would empty the error file; one it cannot open leaves it to the
    // process, which reports that as it always has.
    if (command.errorTarget) {
        QFile target(inFolder(*command.errorTarget));
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
    }
    command_ = command;
    handedOver_ = resident_->compile(arguments);
    emit programStarted();
    return true;
}

void BatchInterpreter::handedOverCompileEnded(quint64 id, bool served, int exitCode,
                                              const QByteArray& errors) {
    if (!handedOver_ || *handedOver_ != id)
        return;
    handedOver_.reset();
    if (!served) {
        // Lost or refused: the process compiles, so the student sees its usual result.
        startProgram(command_);
        return;
    }
    lastExitCode_ = exitCode;
    if (command_.errorTarget) {
        QFile target(inFolder(*command_.errorTarget));
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            target.write(errors) != errors.size())
            emit output(errors);
    } else {
        emit output(errors);
    }
    endHandedOverCompile();
}

void BatchInterpreter::endHandedOverCompile() {
    emit programFinished();
    runNextLine();
}

void BatchInterpreter::startProgram(const BatchCommand& command) {
    process_ = new QProcess(this);
    command_ = command;
    process_->setWorkingDirectory(folder_);
    // The output comes through a pipe of the console's own, read a while at a time; only the
    // redirected error output takes QProcess's way, to its file.
    outputPipe_ = new OutputPipe(process_);
    OutputTarget target;
    if (outputPipe_->open())
        target = {outputPipe_->writeEnd(), !command.errorTarget};
    if (target.fd >= 0)
        process_->setProcessChannelMode(command.errorTarget ? QProcess::ForwardedOutputChannel
                                                            : QProcess::ForwardedChannels);
    QStringList arguments;
    for (const auto& argument : command.arguments)
        arguments << fromUtf8(argument);
    superviseProgram(*process_, fromUtf8(command.program), arguments, target);
    if (namesJavaCompiler(command.program, nativeFlavour()))
        addDebugInfoToCompile(*process_);
    if (command.errorTarget)
        process_->setStandardErrorFile(inFolder(*command.errorTarget));
    connect(outputPipe_, &OutputPipe::output, this, &BatchInterpreter::output);
    connect(process_, &QProcess::started, outputPipe_, &OutputPipe::closeWriteEnd);
    connect(process_, &QProcess::readyReadStandardOutput, this,
            [this] { emit output(process_->readAllStandardOutput()); });
    connect(process_, &QProcess::readyReadStandardError, this,
            [this] { emit output(process_->readAllStandardError()); });
    connect(process_, &QProcess::finished, this, &BatchInterpreter::programEnded);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        reportNotStarted(command_, process_->errorString());
        programEnded();
    });
    emit programStarted();
    process_->start();
}

// The complaint goes where the line sends its error output, as the Windows interpreter's
// does, so that a compiler that is not there shows up in the compiler's message file.
void BatchInterpreter::reportNotStarted(const BatchCommand& command, const QString& why) {
    const QByteArray complaint =
        QByteArray::fromStdString(programNotStartedMessage(command.program, why.toStdString()));
    if (command.errorTarget) {
        QFile target(inFolder(*command.errorTarget));
        if (target.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            target.write(complaint) == complaint.size())
            return;
    }
    emit output(complaint);
}

void BatchInterpreter::programEnded() {
    if (process_ == nullptr)
        return;
    // The supervisor has ended the program's whole tree, so nothing writes to the pipe now.
    emit output(outputPipe_->drain());
    emit output(process_->readAllStandardOutput());
    emit output(process_->readAllStandardError());
    lastExitCode_ = process_->exitStatus() == QProcess::NormalExit && !interrupted_
                        ? process_->exitCode()
                        : -1;
    // The supervisor started; the program it was to run may not have.
    const QString notStarted = programStartFailure(*process_);
    if (!notStarted.isEmpty())
        reportNotStarted(command_, notStarted);
    if (interrupted_) {
        interrupted_ = false;
        emit output(QByteArray(kInterruptedNote.data(), kInterruptedNote.size()));
    }
    emit programFinished();
    process_->disconnect(this);
    outputPipe_->disconnect(this);
    process_->deleteLater();
    process_ = nullptr;
    outputPipe_ = nullptr;
    runNextLine();
}

void BatchInterpreter::finish() {
    if (!running_)
        return;
    running_ = false;
    emit finished();
}

}  // namespace tovin
