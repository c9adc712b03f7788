#pragma once
// Tovin's connection to its debug helper: a Java program of ours, run with the student's JDK,
// that drives the JDK's debug interface and speaks the line protocol of debug_protocol.h on
// its standard input and output. This class starts it, reads its lines as messages, writes
// commands, and says when it dies; what the messages mean is the debug session's business.

#include <QObject>
#include <QProcess>
#include <QString>
#include <string>

#include "debug_protocol.h"

namespace tovin {

class DebugHelper : public QObject {
    Q_OBJECT
public:
    explicit DebugHelper(QObject* parent = nullptr);
    /// Kills a helper still running; the program it debugs is then let go by the JDK.
    ~DebugHelper() override;

    /// Starts the helper with the java of jdkFolder ("<jdk>/bin/java"); false when it does not
    /// start, with the reason in startError().
    bool start(const QString& jdkFolder);
    QString startError() const { return startError_; }
    bool isRunning() const;
    /// The process id of the helper, 0 when it does not run.
    qint64 processId() const;

    /// Takes over running, a JVM of ours that has been told to become the debug helper (the
    /// resident compiler's, handed over for a session): its lines before the helper's "ready"
    /// are not the helper's and are dropped, and commands wait until it is ready. False when
    /// running does not run or this helper runs already.
    bool adopt(QProcess* running);

    /// Writes one command line (from the command formatters of debug_protocol.h).
    void send(const std::string& commandLine);
    /// Closes the helper's input: it ends the program, says "ended" and ends itself.
    void closeInput();

    /// The folder with the helper's classes: "debughelper" beside the executable, else the
    /// build's own; empty when neither holds them.
    static QString classesFolder();

signals:
    /// One message of the helper, in the order the helper sent them.
    void messageArrived(const tovin::debug::Message& message);
    /// A line that is no message of the protocol (a fault of the helper), and why.
    void malformedLine(const QString& line, const QString& why);
    /// Text the helper wrote to its error output (a JVM failure, a stack trace).
    void errorOutput(const QString& text);
    /// The helper has ended; crashed when it was killed or died of a signal. All its
    /// messages have been handed out before.
    void helperEnded(int exitCode, bool crashed);

private:
    void readLines();
    void readErrorOutput();
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void take(QProcess* process);
    void becameHelper();

    QProcess* process_ = nullptr;  // the helper (a child); started or adopted, killed at the end
    QString startError_;           // why the last start failed
    bool awaitingReady_ = false;   // adopted, and not yet the helper
    std::string waiting_;          // commands sent before it was ready
    bool closeWhenReady_ = false;  // closeInput() came before it was ready
};

}  // namespace tovin
