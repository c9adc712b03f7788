#include "java_shell.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <concepts>
#include <utility>

#include "debug_memory_reader.h"
#include "debug_protocol.h"
#include "java_helper_folder.h"
#include "supervised_process.h"

namespace tovin {
namespace {

// Starts that end before the shell is up (a Java system without jdk.jshell): no more tries.
constexpr int kMostFailedStarts = 2;

// The helper holds the JDK's compiler, so it is chosen for memory as the resident compiler
// is: the serial collector with a small heap given back after use, the first compiler tier
// only, a small code cache; what the C library keeps of freed memory goes back every two
// seconds where the JDK knows the option. No performance-data file: both JVMs have small
// process ids in their box, the same as other boxes' JVMs. The young generation is kept small:
// the compiler's short-lived garbage of a snippet fits in a few megabytes, and the JVM would
// otherwise keep a third of the heap's size for it, touched, for good. The compiler reads the
// JDK's classes from its module image by reads, not through a mapping of the whole image: the
// pages it touched would stay in the helper's memory, some megabytes of them.
const QStringList kHelperOptions = {
    "-XX:-UsePerfData",
    "-XX:+IgnoreUnrecognizedVMOptions",
    "-XX:TrimNativeHeapInterval=2000",
    "-Xshare:auto",
    "-XX:+UseSerialGC",
    "-Xms8m",
    "-Xmx192m",
    "-XX:MaxNewSize=4m",
    "-XX:MinHeapFreeRatio=10",
    "-XX:MaxHeapFreeRatio=20",
    "-XX:TieredStopAtLevel=1",
    "-XX:CICompilerCount=1",
    "-XX:ReservedCodeCacheSize=32m",
    "-XX:+ExitOnOutOfMemoryError",
    "-Djdk.image.map.all=false",
    "-Djdk.image.use.jvm.map=false",
};
// The snippets' JVM: small and quick to start, with room for a student's objects; running out
// of it is the snippet's OutOfMemoryError, as in a program. What the C library keeps of freed
// memory goes back as in the helper.
const QStringList kSnippetJvmOptions = {
    "-XX:-UsePerfData",
    "-XX:+IgnoreUnrecognizedVMOptions",
    "-XX:TrimNativeHeapInterval=2000",
    "-Xshare:auto",
    "-XX:+UseSerialGC",
    "-Xms4m",
    "-Xmx256m",
    "-XX:MinHeapFreeRatio=10",
    "-XX:MaxHeapFreeRatio=20",
    "-XX:TieredStopAtLevel=1",
    "-XX:CICompilerCount=1",
    "-XX:ReservedCodeCacheSize=16m",
    "-Dfile.encoding=UTF-8",
};

void forget(std::vector<quint64>& ids, quint64 id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

bool holds(const std::vector<quint64>& ids, quint64 id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// The single frame the shell's memory is drawn in: its variables, named as the shell.
debug::Frame shellFrame() {
    return debug::Frame{0, "", "Java Shell", "", 0};
}

}  // namespace

JavaShell::JavaShell(QObject* parent) : QObject(parent) {
    qRegisterMetaType<tovin::shell::Answer>("tovin::shell::Answer");
    qRegisterMetaType<tovin::shell::Done::How>("tovin::shell::Done::How");
    qRegisterMetaType<tovin::debug::MemorySnapshot>("tovin::debug::MemorySnapshot");
    qRegisterMetaType<std::vector<tovin::shell::Suggestion>>(
        "std::vector<tovin::shell::Suggestion>");
}

JavaShell::~JavaShell() {
    if (process_ == nullptr)
        return;
    process_->disconnect(this);
    // The supervisor ends both JVMs with all they started.
    endProgramTreeNow(*process_, 3000);
}

QString JavaShell::classesFolder() {
#ifdef TOVIN_JAVA_SHELL_CLASSES
    const QString built = QStringLiteral(TOVIN_JAVA_SHELL_CLASSES);
#else
    const QString built;
#endif
    return javaHelperFolder("javashell", "tovin/shell/Main.class", built);
}

void JavaShell::setJdkFolder(const QString& jdkFolder) {
    if (jdkFolder == jdkFolder_)
        return;
    jdkFolder_ = jdkFolder;
    endProcess();
    state_ = State::Off;
    failedStarts_ = 0;
}

void JavaShell::setClassPath(const QString& folder) {
    if (folder == folder_)
        return;
    folder_ = folder;
    if (isRunning())
        send(shell::folderCommand(folder.toStdString()));
}

void JavaShell::noteCompiled(const QString& folder) {
    if (!folder_.isEmpty() &&
        QFileInfo(folder).canonicalFilePath() == QFileInfo(folder_).canonicalFilePath())
        emit classesChanged();
}

bool JavaShell::start() {
    if (isRunning())
        return true;
    startError_.clear();
    if (jdkFolder_.isEmpty()) {
        startError_ = "No Java system is configured.";
        return false;
    }
    if (classesFolder().isEmpty()) {
        startError_ = "The Java shell's helper is missing from Tovin's folder.";
        return false;
    }
    if (!QFileInfo(jdkFolder_ + "/bin/java").isExecutable()) {
        startError_ = "There is no java in " + jdkFolder_ + "/bin.";
        return false;
    }
    launch();
    return isRunning() || state_ == State::Starting;
}

void JavaShell::launch() {
    state_ = State::Starting;
    process_ = new QProcess(this);
    process_->setProcessEnvironment(javaHelperEnvironment());
    const QString classes = classesFolder();
    if (!workFolder_ || !workFolder_->isValid())
        workFolder_ = std::make_unique<QTemporaryDir>();
    QStringList options = kHelperOptions;
    if (workFolder_->isValid())
        options << "-Djava.io.tmpdir=" + workFolder_->path();
    // In a box of its own, as every program: the snippets' JVM is the helper's child, so
    // nothing a snippet starts outlives Tovin, and a snippet sees none of Tovin's processes.
    superviseProgram(
        *process_, jdkFolder_ + "/bin/java",
        options + QStringList{"-cp", classes, "tovin.shell.Main"} + kSnippetJvmOptions);
    connect(process_, &QProcess::readyReadStandardOutput, this, &JavaShell::readLines);
    // Its error output holds nothing the transcript shows (the snippets' own comes on the
    // protocol); read so that the pipe never fills.
    connect(process_, &QProcess::readyReadStandardError, process_,
            [process = process_] { process->readAllStandardError(); });
    connect(process_, &QProcess::finished, this, &JavaShell::processEnded);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            processEnded();
    });
    process_->start();
    if (!folder_.isEmpty())
        send(shell::folderCommand(folder_.toStdString()));
}

bool JavaShell::isRunning() const {
    return process_ != nullptr && process_->state() != QProcess::NotRunning;
}

qint64 JavaShell::processId() const {
    return isRunning() ? process_->processId() : 0;
}

void JavaShell::send(const std::string& line) {
    if (process_ != nullptr)
        process_->write(line.data(), static_cast<qint64>(line.size()));
}

quint64 JavaShell::request() {
    if (!isRunning() && state_ != State::Unavailable)
        start();
    return nextId_++;
}

quint64 JavaShell::evaluate(const QString& input) {
    const quint64 id = request();
    if (process_ == nullptr) {
        QTimer::singleShot(0, this, [this, id] { emit evaluated(id, shell::Done::How::Ended); });
        return id;
    }
    evaluating_.push_back(id);
    send(shell::evalCommand(id, input.toStdString()));
    return id;
}

quint64 JavaShell::checkComplete(const QString& input) {
    const quint64 id = request();
    if (process_ == nullptr) {
        QTimer::singleShot(0, this, [this, id] { emit completenessKnown(id, {}); });
        return id;
    }
    completenessAsked_.push_back(id);
    send(shell::completeCommand(id, input.toStdString()));
    return id;
}

quint64 JavaShell::complete(const QString& input, int caret) {
    const quint64 id = request();
    if (process_ == nullptr) {
        QTimer::singleShot(0, this, [this, id] { emit suggestionsReady(id, 0, {}); });
        return id;
    }
    suggestionsAsked_.push_back(id);
    // The helper counts the caret in UTF-16 units, as QString does.
    send(shell::suggestCommand(id, input.toStdString(), caret));
    return id;
}

quint64 JavaShell::requestMemory() {
    const quint64 id = request();
    if (process_ == nullptr) {
        QTimer::singleShot(0, this, [this, id] { emit memoryReady(id, {}); });
        return id;
    }
    memoryAsked_.push_back(id);
    send(shell::memoryCommand(id));
    return id;
}

std::optional<debug::MemorySnapshot> JavaShell::memory(int timeoutMs) {
    std::optional<debug::MemorySnapshot> got;
    const quint64 id = requestMemory();
    const auto connection = connect(this, &JavaShell::memoryReady, this,
                                    [&got, id](quint64 answered, const debug::MemorySnapshot& s) {
                                        if (answered == id)
                                            got = s;
                                    });
    QElapsedTimer waited;
    waited.start();
    while (!got && holds(memoryAsked_, id) && isRunning() && waited.elapsed() < timeoutMs) {
        if (process_->waitForReadyRead(
                static_cast<int>(std::max<qint64>(1, timeoutMs - waited.elapsed()))))
            readLines();
    }
    disconnect(connection);
    forget(memoryAsked_, id);
    return got;
}

void JavaShell::stop() {
    if (evaluating_.empty() || !isRunning())
        return;
    send(shell::plainCommand("stop"));
    const quint64 id = evaluating_.front();
    QTimer::singleShot(stopGraceMillis_, this, [this, id] { stopGraceOver(id); });
}

void JavaShell::stopGraceOver(quint64 id) {
    if (!holds(evaluating_, id) || !isRunning())
        return;
    // The snippet would not stop (it catches what the engine throws, or waits in the system):
    // the helper goes with both JVMs, and a fresh one comes.
    freshReason_ = "killed";
    endProgramTree(*process_);
}

void JavaShell::reset() {
    if (!isRunning()) {
        start();
        return;
    }
    if (!evaluating_.empty()) {
        // A running snippet would hold the reset up behind it: the helper goes instead.
        freshReason_ = "reset";
        endProgramTree(*process_);
        return;
    }
    send(shell::plainCommand("reset"));
}

void JavaShell::readLines() {
    while (process_ != nullptr && process_->canReadLine()) {
        QByteArray line = process_->readLine();
        line.chop(1);
        take(std::string(line.constData(), static_cast<std::size_t>(line.size())));
    }
}

void JavaShell::take(const std::string& line) {
    if (snapshotId_ != 0) {
        // The debugger's memory lines, up to their "end".
        if (line == "end") {
            debug::MemoryReader reader;
            for (const std::string& memoryLine : snapshotLines_) {
                const auto parsed = debug::parseMessage(memoryLine);
                if (const auto* message = std::get_if<debug::Message>(&parsed))
                    reader.take(*message);
            }
            const quint64 id = snapshotId_;
            snapshotId_ = 0;
            snapshotLines_.clear();
            if (holds(memoryAsked_, id)) {
                forget(memoryAsked_, id);
                emit memoryReady(id, reader.finish({shellFrame()}));
            }
        } else {
            snapshotLines_.push_back(line);
        }
        return;
    }
    const shell::Answer answer = shell::parseAnswer(line);
    if (const auto* fresh = std::get_if<shell::Fresh>(&answer)) {
        state_ = State::Ready;
        failedStarts_ = 0;
        const QString reason =
            freshReason_.isEmpty() ? QString::fromStdString(fresh->reason) : freshReason_;
        freshReason_.clear();
        emit freshShell(reason);
    } else if (const auto* out = std::get_if<shell::Output>(&answer)) {
        emit output(out->id, QString::fromStdString(out->text), out->error);
    } else if (const auto* cut = std::get_if<shell::OutputCut>(&answer)) {
        emit outputCut(cut->id);
    } else if (const auto* done = std::get_if<shell::Done>(&answer)) {
        forget(evaluating_, done->id);
        if (done->how == shell::Done::How::Ended)
            state_ = State::Starting;  // The helper makes a fresh shell; "fresh exit" follows.
        emit evaluated(done->id, done->how);
    } else if (const auto* complete = std::get_if<shell::CompletenessAnswer>(&answer)) {
        forget(completenessAsked_, complete->id);
        emit completenessKnown(complete->id, QString::fromStdString(complete->kind));
    } else if (const auto* heading = std::get_if<shell::Suggestions>(&answer)) {
        suggestionsId_ = heading->id;
        suggestionsAnchor_ = heading->anchor;
        suggestions_.clear();
        suggestionsDue_ = heading->count;
        if (suggestionsDue_ == 0) {
            forget(suggestionsAsked_, heading->id);
            emit suggestionsReady(heading->id, heading->anchor, {});
        }
    } else if (const auto* suggestion = std::get_if<shell::Suggestion>(&answer)) {
        if (suggestion->id != suggestionsId_)
            return;
        suggestions_.push_back(*suggestion);
        if (--suggestionsDue_ == 0) {
            forget(suggestionsAsked_, suggestionsId_);
            emit suggestionsReady(suggestionsId_, suggestionsAnchor_, suggestions_);
            suggestionsId_ = 0;
        }
    } else if (const auto* snapshot = std::get_if<shell::SnapshotStart>(&answer)) {
        snapshotId_ = snapshot->id;
        snapshotLines_.clear();
    } else if (const auto* failed = std::get_if<shell::Failed>(&answer)) {
        answerFailed(failed->id.empty() ? 0 : std::stoull("0" + failed->id));
    } else if (std::holds_alternative<shell::Ready>(answer) ||
               std::holds_alternative<shell::Malformed>(answer)) {
        // Nothing to hand out: the helper's fault shows in what it leaves unanswered, which
        // is answered empty when it goes.
    } else {
        const std::uint64_t id = std::visit(
            [](const auto& result) -> std::uint64_t {
                if constexpr (requires {
                                  { result.id } -> std::convertible_to<std::uint64_t>;
                              })
                    return result.id;
                else
                    return 0;
            },
            answer);
        emit answered(id, answer);
    }
}

void JavaShell::answerFailed(quint64 id) {
    // An evaluation that met a fault of the helper's gets its done line from the helper.
    if (holds(completenessAsked_, id)) {
        forget(completenessAsked_, id);
        emit completenessKnown(id, {});
    } else if (holds(suggestionsAsked_, id)) {
        forget(suggestionsAsked_, id);
        emit suggestionsReady(id, 0, {});
    } else if (holds(memoryAsked_, id)) {
        forget(memoryAsked_, id);
        emit memoryReady(id, {});
    }
}

void JavaShell::processEnded() {
    if (process_ == nullptr)
        return;
    readLines();
    const bool wasUp = state_ == State::Ready;
    QProcess* ended = process_;
    process_ = nullptr;
    ended->disconnect(this);
    ended->deleteLater();
    failPending();
    if (!wasUp && freshReason_.isEmpty() && ++failedStarts_ >= kMostFailedStarts) {
        state_ = State::Unavailable;
        emit unavailable(startError_.isEmpty()
                             ? "The Java shell could not start with " + jdkFolder_ + "."
                             : startError_);
        return;
    }
    if (freshReason_.isEmpty())
        freshReason_ = wasUp ? "died" : "";
    // Up again at once: the student is in the middle of using it.
    launch();
}

void JavaShell::endProcess() {
    failPending();
    if (process_ == nullptr)
        return;
    QProcess* process = process_;
    process_ = nullptr;
    process->disconnect(this);
    endProgramTreeAndDelete(process);
}

void JavaShell::failPending() {
    snapshotId_ = 0;
    snapshotLines_.clear();
    suggestionsId_ = 0;
    const std::vector<quint64> evaluations = std::exchange(evaluating_, {});
    const std::vector<quint64> completeness = std::exchange(completenessAsked_, {});
    const std::vector<quint64> suggestions = std::exchange(suggestionsAsked_, {});
    const std::vector<quint64> memories = std::exchange(memoryAsked_, {});
    for (const quint64 id : evaluations)
        emit evaluated(id, shell::Done::How::Ended);
    for (const quint64 id : completeness)
        emit completenessKnown(id, {});
    for (const quint64 id : suggestions)
        emit suggestionsReady(id, 0, {});
    for (const quint64 id : memories)
        emit memoryReady(id, {});
}

}  // namespace tovin
