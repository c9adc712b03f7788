#pragma once
// The Java shell's engine: our Java helper that keeps the JDK's jdk.jshell engine up, and, under
// it, the JVM its snippets run in (the JDK's remote execution), both under the supervisor in a
// box of their own, as every program runs. It is started on first use, never at Tovin's start,
// and then stays warm. Every request is answered by a signal carrying the number the request
// returned; the shell's own events (a fresh shell, its end) have signals of their own. What the
// answers say in the transcript is the core's business (shell_texts.h).
//
// How a pane uses it: setJdkFolder and setClassPath once it knows them; checkComplete on Enter,
// then evaluate when the core's enterAction says so; show output, answered and evaluated as
// they come; stop on Ctrl+C; reset on Reset; requestMemory (or memory) after each snippet while
// the Memory view shows the shell; noteCompiled after every Compile.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "memory_model.h"
#include "shell_protocol.h"

namespace tovin {

class JavaShell : public QObject {
    Q_OBJECT
public:
    explicit JavaShell(QObject* parent = nullptr);
    /// Ends the helper and the snippets' JVM with all they started.
    ~JavaShell() override;

    /// The JDK the shell runs with ("<jdk>/bin/java"); a shell up with another one is ended,
    /// and the next request starts it with this one.
    void setJdkFolder(const QString& jdkFolder);
    /// The folder whose compiled classes the snippets use ("" for none, the shell without a
    /// file open). Another folder than before gives a fresh shell (freshShell "folder").
    void setClassPath(const QString& folder);
    /// A Compile in folder has finished: when it is the shell's folder, classesChanged follows
    /// (the snippets' old objects keep the old classes until Reset).
    void noteCompiled(const QString& folder);

    /// Starts the helper unless it runs; every request below starts it too. False, with the
    /// reason in startError(), when it cannot start (no JDK, no helper classes, no java).
    bool start();
    QString startError() const { return startError_; }
    /// The helper's process runs (the shell may still be being made).
    bool isRunning() const;
    /// A shell is up and takes snippets at once.
    bool isReady() const { return state_ == State::Ready; }
    /// A snippet is being evaluated (evaluate has not yet been answered by evaluated).
    bool isEvaluating() const { return !evaluating_.empty(); }

    /// Evaluates input (one or more complete snippets, as the pane's input line holds them):
    /// output, answered for each snippet's result, then evaluated.
    quint64 evaluate(const QString& input);
    /// Asks how far input is, for Enter: completenessKnown.
    quint64 checkComplete(const QString& input);
    /// Asks what may follow at caret (in UTF-16 units into input), for Tab: suggestionsReady.
    quint64 complete(const QString& input, int caret);
    /// Stops the running snippet: the engine's own stop first; when the snippet still runs
    /// after the grace time, the helper is ended and a fresh one started (freshShell "killed").
    /// Either way the snippet's evaluated says Stopped or Ended. Nothing when none runs.
    void stop();
    /// A fresh shell: everything declared is forgotten (freshShell "reset").
    void reset();
    /// Asks for the memory of the shell's variables and the objects they reach: memoryReady.
    quint64 requestMemory();
    /// The same, waited for here (up to timeoutMs, answers of other requests are handed out
    /// meanwhile); none when the shell does not run or does not answer in time.
    std::optional<debug::MemorySnapshot> memory(int timeoutMs = 10000);

    /// The helper's process id (its supervisor's), 0 when it does not run.
    qint64 processId() const;
    /// How long stop waits for the engine's stop before it ends the helper.
    void setStopGraceMillis(int millis) { stopGraceMillis_ = millis; }
    /// The folder with the helper's classes: "javashell" beside the executable, else the
    /// build's own; empty when neither holds them.
    static QString classesFolder();

signals:
    /// A fresh shell is up and takes snippets. reason: "start" (the first), "reset", "exit"
    /// (System.exit in a snippet), "folder" (another folder's classes), "killed" (a snippet
    /// that did not stop), "died" (the helper ended by itself); core freshText says it.
    void freshShell(const QString& reason);
    /// What snippet id wrote to System.out (isError false) or System.err, as it comes.
    void output(quint64 id, const QString& text, bool isError);
    /// Snippet id wrote more than the shell keeps; the rest is dropped.
    void outputCut(quint64 id);
    /// One result of evaluation id: a ValueResult, Declared, StatementRan, CompileError,
    /// ExceptionThrown or Unresolved (core resultLines writes its lines).
    void answered(quint64 id, const tovin::shell::Answer& answer);
    /// Evaluation id has ended: Ok, Stopped by stop, or Ended (the shell ended, by System.exit
    /// or because it was killed; a freshShell follows).
    void evaluated(quint64 id, tovin::shell::Done::How how);
    /// The JDK's word for the input of checkComplete id (core enterAction reads it); "" when
    /// the shell went before it answered.
    void completenessKnown(quint64 id, const QString& completeness);
    /// The suggestions for complete id, in the engine's order, and where they replace the
    /// input from (anchor, in UTF-16 units); none when the shell went before it answered.
    void suggestionsReady(quint64 id, int anchor,
                          const std::vector<tovin::shell::Suggestion>& suggestions);
    /// The memory for requestMemory id: one frame, the shell's variables, and the objects they
    /// reach, as a debug stop's memory is; empty when the shell went before it answered.
    void memoryReady(quint64 id, const tovin::debug::MemorySnapshot& snapshot);
    /// The shell's folder has been compiled again; Reset uses the new classes.
    void classesChanged();
    /// The shell cannot run (it could not start, twice in a row); why.
    void unavailable(const QString& why);

private:
    enum class State { Off, Starting, Ready, Unavailable };

    void launch();
    void send(const std::string& line);
    quint64 request();
    void readLines();
    void take(const std::string& line);
    void processEnded();
    void endProcess();
    void failPending();
    void answerFailed(quint64 id);
    void stopGraceOver(quint64 id);

    State state_ = State::Off;
    QString jdkFolder_;
    QString folder_;
    QString startError_;
    QProcess* process_ = nullptr;
    /// The helpers' temporary folder (their copies of the folder's classes): removed with
    /// this object, however the helpers ended.
    std::unique_ptr<QTemporaryDir> workFolder_;
    quint64 nextId_ = 1;
    std::vector<quint64> evaluating_;  // evaluations not yet answered by done
    std::vector<quint64> completenessAsked_;
    std::vector<quint64> suggestionsAsked_;
    std::vector<quint64> memoryAsked_;
    /// The suggestions being read: their request, anchor and how many lines are still due.
    quint64 suggestionsId_ = 0;
    int suggestionsAnchor_ = 0;
    int suggestionsDue_ = 0;
    std::vector<shell::Suggestion> suggestions_;
    /// The memory lines being read, for the request snapshotId_ (0: none).
    quint64 snapshotId_ = 0;
    std::vector<std::string> snapshotLines_;
    /// Why the next fresh shell comes ("" : the helper's own reason).
    QString freshReason_;
    int failedStarts_ = 0;
    int stopGraceMillis_ = 2000;
};

}  // namespace tovin
