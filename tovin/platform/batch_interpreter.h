#pragma once
// Our command interpreter for the IDE's generated batch files. Each line is a program started
// directly with its argument list (never through a shell, so nothing in a path is ever
// interpreted), "pause", or a line it refuses and reports. It runs one line at a time without
// blocking the event loop and talks to the student through signals a console window connects to.

#include <QObject>
#include <QProcess>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "batch_script.h"
#include "output_pipe.h"

namespace tovin {

class ResidentCompiler;

/// The folder holding our applet viewer's classes: beside the executable when installed, else
/// the build's own; empty when neither holds it.
QString appletViewerClassesFolder();

class BatchInterpreter : public QObject {
    Q_OBJECT
public:
    explicit BatchInterpreter(QObject* parent = nullptr);
    /// Ends a program still running, with what it started: the batch dies with its interpreter.
    ~BatchInterpreter() override;

    /// Reads the batch file; false when it cannot be read, which is a failed start.
    bool load(const QString& batchPath);
    /// Runs the loaded lines in folder, which is current for the programs and their
    /// redirections. finished() follows when the last line is done or the batch is stopped.
    void run(const QString& folder);
    bool isRunning() const { return running_; }
    bool isPausing() const { return pausing_; }
    /// The exit status of the last line's program (a compile handed to the resident compiler
    /// gives javac's); -1 when it did not end by itself.
    int lastExitCode() const { return lastExitCode_; }
    /// Sends bytes to the running program's standard input; dropped when no program runs.
    void writeInput(const QByteArray& bytes);
    /// Ends the running program's standard input, as an end of file typed at the console.
    void closeInput();
    /// Ends the running program, and what it started, as Ctrl+C at a terminal does; the batch
    /// goes on with its next line, and the console is told.
    void interruptProgram();
    /// The key that answers "pause".
    void continueAfterPause();
    /// Ends the running program, what it started, and the batch, as closing the console does.
    void stop();
    /// Overrides where the applet viewer stand-in is looked for.
    void setAppletViewerClasses(const QString& folder) { viewerClasses_ = folder; }
    /// Hands the lines that run the configured JDK's javac to compiler when it can serve them
    /// with the process's result; none (the default): every line starts its program.
    void setResidentCompiler(ResidentCompiler* compiler);

signals:
    /// Text for the console: the program's output, echoed lines, prompts and complaints.
    void output(const QByteArray& bytes);
    /// "pause" waits for a key now.
    void pauseStarted();
    /// A line's program has started; its output follows.
    void programStarted();
    /// A line's program has ended and all its output has been sent.
    void programFinished();
    /// The batch has ended.
    void finished();

private:
    void runNextLine();
    void startProgram(const BatchCommand& command);
    /// Hands command's compile to the resident compiler; false when it cannot take it now.
    bool handOverCompile(const BatchCommand& command);
    void handedOverCompileEnded(quint64 id, bool served, int exitCode, const QByteArray& errors);
    /// Ends the handed-over compile's turn: the console is told, the next line runs.
    void endHandedOverCompile();
    void programEnded();
    void reportNotStarted(const BatchCommand& command, const QString& why);
    BatchCommand withAppletViewerStandIn(const BatchCommand& command) const;
    QString inFolder(const std::string& path) const;
    void finish();

    std::vector<std::string> lines_;  // the batch's lines, read once at load
    std::size_t nextLine_ = 0;        // index of the line to run next
    QString folder_;                  // current folder of the batch
    QString viewerClasses_;           // our applet viewer's classes; empty when unknown
    QProcess* process_ = nullptr;     // the program of the running line, if any
    OutputPipe* outputPipe_ = nullptr;  // where its output comes; goes with process_
    BatchCommand command_;            // the running line's command, set when its program starts
    bool running_ = false;            // between run() and finished()
    bool pausing_ = false;            // "pause" waits for a key
    bool stopped_ = false;            // stop() was called: run no further line
    bool interrupted_ = false;        // the running program was ended by interruptProgram()
    ResidentCompiler* resident_ = nullptr;  // takes javac lines it can serve; not owned
    std::optional<quint64> handedOver_;     // the resident compile the running line waits for
    int lastExitCode_ = -1;                 // see lastExitCode(); set as each program ends
};

}  // namespace tovin
