#pragma once
// Tovin's resident compiler: our Java helper that keeps the student's JDK's compiler in a JVM
// that stays up, so that a compile costs milliseconds instead of a JVM's start. It is started
// in the background and never waited for: a compile it cannot take now (not up yet, another
// folder, another JDK, gone) is the javac process's, and one it loses (it died, it ran too
// long, it refused) is answered as not served, so that the caller runs the process instead.
// It also checks a tab's text while the student types.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "resident_compile.h"
#include "source_checker.h"

namespace tovin {

class ResidentCompiler : public SourceChecker {
    Q_OBJECT
public:
    explicit ResidentCompiler(QObject* parent = nullptr);
    /// Ends the helper; answers still due are not sent.
    ~ResidentCompiler() override;

    /// Starts the helper with the java of jdkFolder in folder, in the background; a helper up
    /// for another JDK or folder is ended first, one up for these is kept.
    void start(const QString& jdkFolder, const QString& folder);
    /// Ends the helper; nothing is served until the next start.
    void stop();
    /// True when the helper is up and takes requests.
    bool isReady() const { return state_ == State::Ready; }
    /// True when the compile of javacProgram run in folder can be handed over now: the helper
    /// is up for that JDK in that folder. For the same JDK in another folder the answer is false
    /// and the helper moves there in the background, for the compiles that follow.
    bool canCompile(const QString& javacProgram, const QString& folder);
    /// Hands over a compile with arguments (the options of JDK_JAVAC_OPTIONS in front); its
    /// answer comes as compiled() with the id returned here.
    quint64 compile(const std::vector<std::string>& arguments);

    bool canCheck() const override { return isReady(); }
    quint64 check(const CheckRequest& request) override;

    /// Gives the helper's JVM, already up, to a debug session: it is told to become the debug
    /// helper, and the caller owns the process (see DebugHelper::adopt). A new resident
    /// compiler starts once that process has ended or gone, not while the session runs.
    /// Requests still due are answered as not served. Nothing when the helper is not up for
    /// jdkFolder or runs without the debug helper's classes.
    QProcess* handOverForDebugging(const QString& jdkFolder);
    /// For a debug session with a helper of its own: the helper up or starting ends, and the
    /// next one starts when session is destroyed. Nothing when no helper is up or coming.
    void standAsideWhile(QObject* session);
    /// Lent to a debug session, or standing aside for one.
    bool isLent() const { return state_ == State::Lent; }
    bool canHandOverForDebugging(const QString& jdkFolder) const;
    /// Up, or coming up, for jdkFolder with the debug helper's classes: a debug session will
    /// most likely find it ready to hand over, so no other JVM need wait for Debug.
    bool willHandOverForDebugging(const QString& jdkFolder) const;
    /// The helper's process id (its supervisor's), 0 when none runs.
    qint64 processId() const;
    /// How long a compile and a check may take before the helper is cut off and restarted.
    void setTimeLimits(int compileMillis, int checkMillis);
    /// After restMillis with nothing asked, a helper whose process tree holds more than
    /// budgetBytes is replaced by a fresh one, which holds less (see renewIfGrown).
    void setRenewal(int restMillis, qint64 budgetBytes);
    /// The folder with the helper's classes: "residentcompiler" beside the executable, else the
    /// build's own; empty when neither holds them.
    static QString classesFolder();

signals:
    /// A compile's answer. When served is false the compile did not happen here (or may have
    /// stopped half way) and must be done by the javac process; else exitCode and errorOutput
    /// are what the process would have given.
    void compiled(quint64 id, bool served, int exitCode, const QByteArray& errorOutput);
    /// The helper is up and takes requests.
    void ready();
    /// The helper has gone (ended, died or cut off); it starts again by itself unless it could
    /// not start at all.
    void ended();

private:
    enum class State { Off, Starting, Ready, Unavailable, Lent };
    enum class Kind { Compile, Check };

    void launch();
    void endProcess();
    void readAnswers();
    void answer(const resident::Answer& answer);
    void processEnded();
    void failPending();
    void timeLimitReached(quint64 id);
    void lendUntilGone(QObject* holder);
    void comeBack();
    quint64 send(Kind kind, const std::string& line, int limitMillis);
    void renewIfGrown();

    State state_ = State::Off;
    QString jdkFolder_;                // the JDK the helper runs with; empty before start()
    QString folder_;                   // the helper's current folder, where its compiles run
    QProcess* process_ = nullptr;      // the running helper (its supervisor), if any
    std::map<quint64, Kind> pending_;  // requests sent and not yet answered
    quint64 nextId_ = 1;               // the id of the next request
    int failedStarts_ = 0;             // starts in a row that ended before the helper was up
    bool canDebug_ = false;            // the helper's class path holds the debug helper's classes
    QString archive_;           // the helpers' class-data archive for this JDK; may not exist
    bool archiveUsed_ = false;  // the running helper started with archive_
    int compileLimitMillis_;    // see setTimeLimits
    int checkLimitMillis_;
    QTimer* rest_;                    // runs while the helper is up with nothing asked of it
    bool servedSinceLaunch_ = false;  // the running helper has answered a request
    qint64 renewalBudgetBytes_;       // see setRenewal
};

}  // namespace tovin
