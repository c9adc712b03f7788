/*
 * Compiles one set of test classes at a time and reports the outcome through compiled(). compile()
 * works out javac's arguments and keeps them in members, then hands the work to the resident
 * compiler or, when that cannot take it, to a supervised javac process. The resident compiler may
 * still refuse later, and the same process then takes over from the kept arguments. Both ways end
 * in finish().
 */
#include "test_compiler.h"

#include <QProcessEnvironment>
#include <QTimer>

#include "batch_script.h"
#include "resident_compile.h"
#include "resident_compiler.h"
#include "supervised_process.h"
#include "test_runner.h"

namespace tovin {
namespace {

// Keeps an unset variable (nullopt) apart from one set to nothing (an empty string).
std::optional<std::string> environmentValue(const QProcessEnvironment& environment,
                                            std::string_view name) {
    const QString key = QString::fromStdString(std::string(name));
    if (!environment.contains(key))
        return std::nullopt;
    return environment.value(key).toStdString();
}

}  // namespace

TestCompiler::TestCompiler(ResidentCompiler* resident, QObject* parent)
    : QObject(parent), resident_(resident) {
    if (resident_ != nullptr)
        connect(resident_, &ResidentCompiler::compiled, this, &TestCompiler::residentAnswered);
}

TestCompiler::~TestCompiler() {
    if (process_ != nullptr) {
        // Cut off first: the wait below can raise finished(), whose handler would emit from an
        // object being destroyed.
        process_->disconnect(this);
        endProgramTreeNow(*process_, 2000);
    }
}

void TestCompiler::compile(const QString& jdkFolder, const QString& folder,
                           const QStringList& files, bool lint) {
    if (process_ != nullptr) {
        process_->disconnect(this);
        endProgramTreeAndDelete(process_);
        process_ = nullptr;
    }
    // Forgetting the id is what abandons a resident compile: its answer then matches nothing and
    // is dropped.
    handedOver_.reset();
    compiling_ = true;
    const auto jars = TestRunner::junitJars();
    if (!jars) {
        // Sent from the event loop, so that this answer comes after compile() has returned.
        QTimer::singleShot(0, this, [this] {
            finish(-1, QByteArray::fromStdString(std::string(junit::kJUnitMissingText)));
        });
        return;
    }
    javac_ = jdkFolder + "/bin/javac";
    folder_ = folder;
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(file.toStdString());
    arguments_ = junit::testCompileArguments(folder.toStdString(), paths, *jars, lint);

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto lookup = [&](std::string_view name) { return environmentValue(environment, name); };
    const auto options = launcherEnvironmentOptions(
        javacOptionsWithDebugInfo(environmentValue(environment, kJavacOptionsVariable)));
    if (resident_ != nullptr && options && environmentAllowsResidentCompile(lookup)) {
        // The variable's options go first, as the javac launcher puts them ahead of its command
        // line.
        std::vector<std::string> arguments = *options;
        arguments.insert(arguments.end(), arguments_.begin(), arguments_.end());
        if (residentCompilerServes(arguments) && resident_->canCompile(javac_, folder_)) {
            // The answer must come after this returns: until then no id is held, and
            // residentAnswered drops what it cannot match.
            handedOver_ = resident_->compile(arguments);
            return;
        }
    }
    runProcess();
}

void TestCompiler::residentAnswered(quint64 id, bool served, int exitCode,
                                    const QByteArray& errorOutput) {
    if (!handedOver_ || *handedOver_ != id)
        return;
    // Cleared before finish(), since a receiver of compiled() may start the next compile, whose id
    // must stay.
    handedOver_.reset();
    if (!served) {
        // Lost or refused: the process compiles, so the student sees its usual result.
        runProcess();
        return;
    }
    finish(exitCode, errorOutput);
}

void TestCompiler::runProcess() {
    process_ = new QProcess(this);
    process_->setWorkingDirectory(folder_);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString variable = QString::fromStdString(std::string(kJavacOptionsVariable));
    // arguments_ leaves the variable's options out, so here javac gets them through its
    // environment.
    environment.insert(variable, QString::fromStdString(javacOptionsWithDebugInfo(
                                     environmentValue(environment, kJavacOptionsVariable))));
    process_->setProcessEnvironment(environment);
    QStringList arguments;
    for (const std::string& argument : arguments_)
        arguments << QString::fromStdString(argument);
    superviseProgram(*process_, javac_, arguments);
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        QProcess* done = process_;
        // Let go before finish(): a compile() called from compiled() would otherwise take this
        // ended process for a running one.
        process_ = nullptr;
        done->deleteLater();
        // javac's messages go to its error output; what it printed elsewhere (a JVM warning)
        // follows them.
        QByteArray output = done->readAllStandardError() + done->readAllStandardOutput();
        finish(status == QProcess::NormalExit ? exitCode : -1, output);
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // QProcess sends no finished() after FailedToStart, so the answer comes from here; after a
        // crash finished() does follow, and answering here too would report twice.
        if (error != QProcess::FailedToStart || process_ == nullptr)
            return;
        QProcess* failed = process_;
        process_ = nullptr;
        failed->deleteLater();
        finish(-1, QByteArray("javac could not be started: ") + failed->errorString().toUtf8());
    });
    process_->start();
}

void TestCompiler::finish(int exitCode, const QByteArray& errorOutput) {
    // Cleared before the signal, so that a receiver already sees isCompiling() false.
    compiling_ = false;
    emit compiled(exitCode, errorOutput);
}

}  // namespace tovin
