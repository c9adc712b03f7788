#pragma once
// Compiling a folder's test classes and the classes they test for Test, as Compile does
// (through the resident compiler when it can take the compile, else the JDK's javac; with the
// debug information Compile's classes carry), with Debian's JUnit on the class path. The error
// output is javac's own bytes, so the window turns it into the message list, hints and marks
// exactly as it does Compile's (compileErrorItems).

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace tovin {

class ResidentCompiler;

class TestCompiler : public QObject {
    Q_OBJECT
public:
    /// resident may be null (every compile is then the javac process's); it is not owned.
    explicit TestCompiler(ResidentCompiler* resident, QObject* parent = nullptr);
    ~TestCompiler() override;

    /// Compiles files (full paths) in folder with the javac of jdkFolder, -Xlint when lint is
    /// on; answered by compiled(). A compile still running is abandoned (its answer not sent).
    /// When JUnit is not installed, compiled() comes with exit code -1 and the reason as its
    /// error output.
    void compile(const QString& jdkFolder, const QString& folder, const QStringList& files,
                 bool lint);
    /// True while a compile runs.
    bool isCompiling() const { return compiling_; }

signals:
    /// The compile is over: javac's exit code (0: every class compiled) and its error output.
    void compiled(int exitCode, const QByteArray& errorOutput);

private:
    void residentAnswered(quint64 id, bool served, int exitCode, const QByteArray& errorOutput);
    void runProcess();
    void finish(int exitCode, const QByteArray& errorOutput);

    ResidentCompiler* resident_;
    bool compiling_ = false;
    std::optional<quint64> handedOver_;  // the resident compiler's id of the compile, if it has it
    QString javac_;
    QString folder_;
    std::vector<std::string> arguments_;  // javac's, without JDK_JAVAC_OPTIONS
    QProcess* process_ = nullptr;
};

}  // namespace tovin
