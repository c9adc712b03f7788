#include "resident_compiler.h"

#include <QFileInfo>
#include <QTimer>

#include "debug_helper.h"
#include "helper_jvm.h"
#include "java_helper_folder.h"
#include "supervised_process.h"
#include "test_setup.h"

namespace tovin {
namespace {

// A compile as large as a student writes takes well under a second here; past this it has run
// away (a pathological generic), and the process, bounded by nothing of ours, gives the answer.
constexpr int kCompileLimitMillis = 20000;
// A check nobody waits for gives up sooner: the next keystroke asks again.
constexpr int kCheckLimitMillis = 5000;
// Starts that end before the helper is up (a Java system too old for it): no more tries.
constexpr int kMostFailedStarts = 2;
// A helper's JVM grows with use (the compiled code of javac itself, the heap's high water) by
// some 10 MB over a thousand compiles; fresh, it holds about 40 MB. After a minute of rest a
// grown one is replaced, so that Tovin at rest is small again. The price is the next compile's
// or check's: a tenth of a second more, as after Tovin's start.
constexpr int kRenewalRestMillis = 60000;
constexpr qint64 kRenewalBudgetBytes = 48LL << 20;

}  // namespace

ResidentCompiler::ResidentCompiler(QObject* parent)
    : SourceChecker(parent),
      compileLimitMillis_(kCompileLimitMillis),
      checkLimitMillis_(kCheckLimitMillis),
      rest_(new QTimer(this)),
      renewalBudgetBytes_(kRenewalBudgetBytes) {
    qRegisterMetaType<tovin::CheckResult>("tovin::CheckResult");
    rest_->setSingleShot(true);
    rest_->setInterval(kRenewalRestMillis);
    connect(rest_, &QTimer::timeout, this, &ResidentCompiler::renewIfGrown);
}

ResidentCompiler::~ResidentCompiler() {
    pending_.clear();
    if (process_ == nullptr)
        return;
    process_->disconnect(this);
    endProgramTreeNow(*process_, 2000);
}

QString ResidentCompiler::classesFolder() {
#ifdef TOVIN_RESIDENT_COMPILER_CLASSES
    const QString built = QStringLiteral(TOVIN_RESIDENT_COMPILER_CLASSES);
#else
    const QString built;
#endif
    return javaHelperFolder("residentcompiler", "tovin/compiler/Main.class", built);
}

void ResidentCompiler::start(const QString& jdkFolder, const QString& folder) {
    const QString jdk = canonicalHelperPath(jdkFolder);
    const QString where = canonicalHelperPath(folder);
    if (jdk == jdkFolder_ && where == folder_ && state_ != State::Off)
        return;
    endProcess();
    jdkFolder_ = jdk;
    folder_ = where;
    failedStarts_ = 0;
    launch();
}

void ResidentCompiler::stop() {
    endProcess();
    state_ = State::Off;
}

bool ResidentCompiler::canCompile(const QString& javacProgram, const QString& folder) {
    if (jdkFolder_.isEmpty() || state_ == State::Unavailable ||
        canonicalHelperPath(javacProgram) != canonicalHelperPath(jdkFolder_ + "/bin/javac"))
        return false;
    if (canonicalHelperPath(folder) != folder_) {
        start(jdkFolder_, folder);
        return false;
    }
    return isReady();
}

quint64 ResidentCompiler::compile(const std::vector<std::string>& arguments) {
    return send(Kind::Compile, compileRequestLine(nextId_, arguments), compileLimitMillis_);
}

quint64 ResidentCompiler::check(const CheckRequest& request) {
    return send(Kind::Check, checkRequestLine(nextId_, request), checkLimitMillis_);
}

quint64 ResidentCompiler::send(Kind kind, const std::string& line, int limitMillis) {
    const quint64 id = nextId_++;
    if (!isReady()) {
        // Answered later all the same: no caller is answered inside its own call.
        QTimer::singleShot(0, this, [this, id, kind] {
            if (kind == Kind::Compile)
                emit compiled(id, false, 0, {});
            else
                emit checked(id, CheckResult{});
        });
        return id;
    }
    pending_[id] = kind;
    rest_->stop();
    process_->write(line.data(), static_cast<qint64>(line.size()));
    QTimer::singleShot(limitMillis, this, [this, id] { timeLimitReached(id); });
    return id;
}

bool ResidentCompiler::canHandOverForDebugging(const QString& jdkFolder) const {
    return isReady() && canDebug_ && canonicalHelperPath(jdkFolder) == jdkFolder_;
}

bool ResidentCompiler::willHandOverForDebugging(const QString& jdkFolder) const {
    return (state_ == State::Ready || state_ == State::Starting) && canDebug_ &&
           canonicalHelperPath(jdkFolder) == jdkFolder_;
}

QProcess* ResidentCompiler::handOverForDebugging(const QString& jdkFolder) {
    if (!canHandOverForDebugging(jdkFolder))
        return nullptr;
    // A check still running goes unanswered here (the typing check asks again); the helper
    // finishes it first, and its answer, coming before the helper's "ready", is dropped.
    failPending();
    QProcess* process = process_;
    process_ = nullptr;
    process->disconnect(this);
    process->setParent(nullptr);
    static constexpr char kBecomeDebugHelper[] = "debug\n";
    process->write(kBecomeDebugHelper, sizeof kBecomeDebugHelper - 1);
    // Nothing compiles or checks while the session runs: the next helper starts when this
    // JVM has ended, not beside it.
    lendUntilGone(process);
    connect(process, &QProcess::finished, this, &ResidentCompiler::comeBack);
    emit ended();
    return process;
}

void ResidentCompiler::standAsideWhile(QObject* session) {
    if (session == nullptr || (state_ != State::Starting && state_ != State::Ready))
        return;
    endProcess();
    lendUntilGone(session);
    emit ended();
}

void ResidentCompiler::lendUntilGone(QObject* holder) {
    state_ = State::Lent;
    connect(holder, &QObject::destroyed, this, &ResidentCompiler::comeBack);
}

void ResidentCompiler::comeBack() {
    if (state_ == State::Lent && process_ == nullptr)
        launch();
}

qint64 ResidentCompiler::processId() const {
    return process_ != nullptr ? process_->processId() : 0;
}

void ResidentCompiler::setTimeLimits(int compileMillis, int checkMillis) {
    compileLimitMillis_ = compileMillis;
    checkLimitMillis_ = checkMillis;
}

void ResidentCompiler::setRenewal(int restMillis, qint64 budgetBytes) {
    rest_->setInterval(restMillis);
    renewalBudgetBytes_ = budgetBytes;
}

void ResidentCompiler::renewIfGrown() {
    // A helper that has served nothing is as small as a new one would be; one with a request
    // out is busy, and the request would be lost.
    if (state_ != State::Ready || process_ == nullptr || !pending_.empty() || !servedSinceLaunch_)
        return;
    if (residentBytesOfTree(process_->processId()) <= renewalBudgetBytes_)
        return;
    endProcess();
    emit ended();
    launch();
}

void ResidentCompiler::launch() {
    const QString java = jdkFolder_ + "/bin/java";
    // The one jar of both helpers' classes, so that the JVM can have their class-data archive
    // and become the helper of a debug session (see handOverForDebugging); else the folders.
    const QString jar = helpersJar();
    const QString classes = classesFolder();
    const QString debugClasses = DebugHelper::classesFolder();
    if ((jar.isEmpty() && classes.isEmpty()) || !QFileInfo(java).isExecutable() ||
        !QFileInfo(folder_).isDir()) {
        state_ = State::Unavailable;
        return;
    }
    canDebug_ = !jar.isEmpty() || !debugClasses.isEmpty();
    const QString classPath = !jar.isEmpty()           ? jar
                              : debugClasses.isEmpty() ? classes
                                                       : classes + ":" + debugClasses;
    archive_ = jar.isEmpty() ? QString() : helperClassArchive(jdkFolder_, jar);
    archiveUsed_ = !archive_.isEmpty() && QFileInfo::exists(archive_);
    state_ = State::Starting;
    servedSinceLaunch_ = false;
    process_ = new QProcess(this);
    process_->setWorkingDirectory(folder_);
    // Not JDK_JAVAC_OPTIONS either: javac would add the options a second time, since they come
    // with each request. Two pools of the C library's memory instead of one per thread: what a
    // thread frees is found again by the next, not kept aside (some MB at rest).
    QProcessEnvironment environment = javaHelperEnvironment();
    environment.insert("MALLOC_ARENA_MAX", "2");
    // A test class checked while typing sees JUnit, as its compile for Test does.
    if (const auto jars =
            junit::findJUnitJars(junit::kSystemJarFolder, [](const std::string& path) {
                return QFileInfo::exists(QString::fromStdString(path));
            }))
        environment.insert(QStringLiteral("TOVIN_CHECK_CLASS_PATH"),
                           QString::fromStdString(junit::classPathOf(jars->compile)));
    process_->setProcessEnvironment(environment);
    // The helper looks for the student's program among Tovin's processes, so this JVM sees
    // them as they are.
    superviseProgram(*process_, java,
                     helperJvmOptions(archiveUsed_ ? archive_ : QString()) +
                         QStringList{"-cp", classPath, "tovin.compiler.Main"},
                     {}, ProcessView::IdesProcesses);
    connect(process_, &QProcess::readyReadStandardOutput, this, &ResidentCompiler::readAnswers);
    // Its error output holds nothing Tovin shows; read so that the pipe never fills.
    connect(process_, &QProcess::readyReadStandardError, process_,
            [process = process_] { process->readAllStandardError(); });
    connect(process_, &QProcess::finished, this, &ResidentCompiler::processEnded);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            processEnded();
    });
    process_->start();
}

void ResidentCompiler::endProcess() {
    rest_->stop();
    failPending();
    if (process_ == nullptr)
        return;
    QProcess* process = process_;
    process_ = nullptr;
    process->disconnect(this);
    // Never waited for: the supervisor ends the JVM with its tree, and the object goes after.
    endProgramTreeAndDelete(process);
}

void ResidentCompiler::readAnswers() {
    while (process_ != nullptr && process_->canReadLine()) {
        QByteArray line = process_->readLine();
        line.chop(1);
        answer(parseResidentAnswer(std::string_view(line.constData(), line.size())));
    }
}

void ResidentCompiler::answer(const resident::Answer& answer) {
    if (const auto* up = std::get_if<resident::Ready>(&answer)) {
        // A helper that is up somewhere else than asked for would write class files there.
        if (canonicalHelperPath(QString::fromStdString(up->folder)) != folder_) {
            state_ = State::Unavailable;
            endProcess();
            return;
        }
        state_ = State::Ready;
        failedStarts_ = 0;
        // A JVM that cannot map its archive (broken, or not of this JVM) runs without it, and
        // says nothing: the archive goes. One is made when this helper is up and the window
        // idle, for the next start.
        if (archiveUsed_ && !jvmMapsFile(process_->processId(), archive_))
            archiveUsed_ = !dropHelperClassArchive(archive_);
        if (!archiveUsed_)
            makeHelperClassArchive(jdkFolder_, helpersJar(), archive_);
        emit ready();
    } else if (std::holds_alternative<resident::Unavailable>(answer)) {
        state_ = State::Unavailable;
        endProcess();
    } else if (const auto* done = std::get_if<resident::Compiled>(&answer)) {
        if (pending_.erase(done->id) != 0)
            emit compiled(done->id, true, done->exitCode,
                          QByteArray::fromStdString(done->errorOutput));
    } else if (const auto* refused = std::get_if<resident::Refused>(&answer)) {
        const auto found = pending_.find(refused->id);
        if (found == pending_.end())
            return;
        const Kind kind = found->second;
        pending_.erase(found);
        if (kind == Kind::Compile)
            emit compiled(refused->id, false, 0, {});
        else
            emit checked(refused->id, CheckResult{});
    } else if (const auto* result = std::get_if<resident::Checked>(&answer)) {
        if (pending_.erase(result->id) != 0)
            emit checked(result->id, CheckResult{true, result->problems});
    }
    // A malformed line is a fault of the helper's; what it was meant to answer runs into its
    // time limit and goes to the process.
    if (!std::holds_alternative<resident::Ready>(answer) && process_ != nullptr) {
        servedSinceLaunch_ = true;
        if (pending_.empty())
            rest_->start();
    }
}

void ResidentCompiler::processEnded() {
    if (process_ == nullptr)
        return;
    readAnswers();
    const bool wasUp = state_ == State::Ready;
    endProcess();
    emit ended();
    if (state_ == State::Unavailable)
        return;
    // A JVM that could not start with its archive (a broken file) starts without it.
    if (!wasUp && archiveUsed_ && dropHelperClassArchive(archive_)) {
        launch();
        return;
    }
    if (!wasUp && ++failedStarts_ >= kMostFailedStarts) {
        state_ = State::Unavailable;
        return;
    }
    // Up again in the background for the next compile; the one it lost went to the process.
    launch();
}

void ResidentCompiler::failPending() {
    std::map<quint64, Kind> lost;
    lost.swap(pending_);
    for (const auto& [id, kind] : lost) {
        if (kind == Kind::Compile)
            emit compiled(id, false, 0, {});
        else
            emit checked(id, CheckResult{});
    }
}

void ResidentCompiler::timeLimitReached(quint64 id) {
    if (pending_.count(id) == 0 || process_ == nullptr)
        return;
    // javac cannot be interrupted: the helper goes, with whatever else it was doing, and
    // starts again.
    endProgramTree(*process_);
}

}  // namespace tovin
