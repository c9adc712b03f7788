#include "debug_helper.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "helper_jvm.h"
#include "java_helper_folder.h"
#include "supervised_process.h"

namespace tovin {
namespace {

/// How long the helper's JVM may take to come up as a process (not to be ready).
constexpr int kStartMillis = 10000;

}  // namespace

DebugHelper::DebugHelper(QObject* parent) : QObject(parent) {
    qRegisterMetaType<tovin::debug::Message>("tovin::debug::Message");
    take(new QProcess(this));
}

DebugHelper::~DebugHelper() {
    // No signal may reach a half-destroyed receiver while the process is torn down.
    process_->disconnect(this);
    // The supervisor ends the helper with all it started; killing the supervisor instead
    // would leave them running.
    endProgramTreeNow(*process_, 5000);
}

void DebugHelper::take(QProcess* process) {
    process_ = process;
    process_->setParent(this);
    connect(process_, &QProcess::readyReadStandardOutput, this, &DebugHelper::readLines);
    connect(process_, &QProcess::readyReadStandardError, this, &DebugHelper::readErrorOutput);
    connect(process_, &QProcess::finished, this, &DebugHelper::processFinished);
}

bool DebugHelper::adopt(QProcess* running) {
    if (running == nullptr || running->state() != QProcess::Running || isRunning())
        return false;
    delete process_;
    take(running);
    awaitingReady_ = true;
    // Lines already on their way belong to the JVM's former work.
    readLines();
    return true;
}

QString DebugHelper::classesFolder() {
#ifdef TOVIN_DEBUG_HELPER_CLASSES
    const QString built = QStringLiteral(TOVIN_DEBUG_HELPER_CLASSES);
#else
    const QString built;
#endif
    return javaHelperFolder("debughelper", "tovin/debugger/Main.class", built);
}

bool DebugHelper::start(const QString& jdkFolder) {
    startError_.clear();
    if (isRunning()) {
        startError_ = "The debugger is running already.";
        return false;
    }
    // From the helpers' jar where there is one, with the class-data archive the resident
    // compiler's JVM uses: the same classes, mapped instead of loaded.
    const QString jar = helpersJar();
    const QString classes = jar.isEmpty() ? classesFolder() : jar;
    if (classes.isEmpty()) {
        startError_ = "The debugger's helper is missing from Tovin's folder.";
        return false;
    }
    const QString java = jdkFolder + "/bin/java";
    const QString archive = jar.isEmpty() ? QString() : helperClassArchive(jdkFolder, jar);
    // Under the supervisor, so that nothing the helper starts outlives Tovin; the helper
    // looks for the program among Tovin's processes, so it sees them as they are.
    superviseProgram(*process_, java,
                     helperJvmOptions(archive) + QStringList{"-cp", classes, "tovin.debugger.Main"},
                     {}, ProcessView::IdesProcesses);
    process_->start();
    if (!process_->waitForStarted(kStartMillis)) {
        startError_ = "Cannot start " + java + ": " + process_->errorString();
        return false;
    }
    const QString notStarted = waitForProgramStart(*process_, kStartMillis);
    if (!notStarted.isEmpty()) {
        startError_ = "Cannot start " + java + ": " + notStarted;
        process_->waitForFinished(kStartMillis);
        return false;
    }
    return true;
}

bool DebugHelper::isRunning() const {
    return process_->state() != QProcess::NotRunning;
}

qint64 DebugHelper::processId() const {
    return process_->processId();
}

void DebugHelper::send(const std::string& commandLine) {
    if (!isRunning())
        return;
    // An adopted JVM reads its commands only once it has become the helper: until it says
    // "ready" they wait here, lest its former reader take them.
    if (awaitingReady_) {
        waiting_ += commandLine;
        return;
    }
    process_->write(commandLine.data(), static_cast<qint64>(commandLine.size()));
}

void DebugHelper::closeInput() {
    if (awaitingReady_) {
        closeWhenReady_ = true;
        return;
    }
    process_->closeWriteChannel();
}

void DebugHelper::readLines() {
    while (process_->canReadLine()) {
        QByteArray line = process_->readLine();
        line.chop(1);  // The line feed; canReadLine promised one.
        const auto parsed = debug::parseMessage(std::string_view(line.constData(), line.size()));
        const auto* message = std::get_if<debug::Message>(&parsed);
        if (awaitingReady_) {
            if (message == nullptr || !(std::holds_alternative<debug::Ready>(*message) ||
                                        std::holds_alternative<debug::HelperError>(*message)))
                continue;
            becameHelper();
        }
        if (message != nullptr)
            emit messageArrived(*message);
        else
            emit malformedLine(QString::fromUtf8(line),
                               QString::fromStdString(std::get<debug::Malformed>(parsed).why));
    }
}

void DebugHelper::becameHelper() {
    awaitingReady_ = false;
    if (!waiting_.empty())
        process_->write(waiting_.data(), static_cast<qint64>(waiting_.size()));
    waiting_.clear();
    if (closeWhenReady_)
        process_->closeWriteChannel();
}

void DebugHelper::readErrorOutput() {
    const QByteArray text = process_->readAllStandardError();
    if (!text.isEmpty())
        emit errorOutput(QString::fromUtf8(text));
}

void DebugHelper::processFinished(int exitCode, QProcess::ExitStatus status) {
    // The last output can still be buffered here, so both channels are read before helperEnded
    // goes out.
    readLines();
    readErrorOutput();
    emit helperEnded(exitCode, status == QProcess::CrashExit);
}

}  // namespace tovin
