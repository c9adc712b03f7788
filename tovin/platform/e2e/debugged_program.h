#pragma once
// Support for driving the debug helper against a real program on the real JDK 17, shared by
// the end-to-end tests and the step benchmark: Java sources compiled with -g into a folder,
// the helper, the program started with the debug agent connecting out to the helper, and
// waiting for messages with a generous limit.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "debug_helper.h"
#include "debug_memory_reader.h"
#include "debug_protocol.h"

namespace tovin::testing {

inline const QString kJdk17 = "/usr/lib/jvm/java-17-openjdk-amd64";

/// Writes the sources into folder and compiles them with options (-g unless told otherwise);
/// javac's output when that fails.
inline QString compileJava(const QString& folder, const std::map<QString, QByteArray>& sources,
                           const QStringList& options = {"-g"}) {
    QStringList files;
    for (const auto& [name, text] : sources) {
        QFile file(folder + "/" + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return "cannot write " + file.fileName();
        files << file.fileName();
    }
    QProcess javac;
    javac.setProcessChannelMode(QProcess::MergedChannels);
    javac.start(kJdk17 + "/bin/javac", options + QStringList{"-d", folder} + files);
    if (!javac.waitForFinished(120000) || javac.exitCode() != 0)
        return "javac failed: " + QString::fromUtf8(javac.readAll()) + javac.errorString();
    return {};
}

/// The line (from 1) of the first line of text that holds marker; 0 when none does.
inline int lineWith(const QByteArray& text, const QByteArray& marker) {
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(marker))
            return i + 1;
    }
    return 0;
}

/// One stop as the helper sent it: stopped, its frames, the variables of one frame.
struct StopSeen {
    debug::Stopped stopped;
    std::vector<debug::Frame> frames;
    int varsOf = -1;
    std::vector<debug::VarLine> vars;
    /// Every frame's variables and the objects they reach, as the stop sent them.
    debug::MemorySnapshot memory;

    /// The object of the memory with id, or nullptr.
    const debug::HeapObject* object(debug::ObjectId id) const {
        for (const debug::HeapObject& o : memory.objects)
            if (o.id == id)
                return &o;
        return nullptr;
    }
    /// The slot of frame's variables (or of object's) named name, or nullptr.
    static const debug::Slot* slotIn(const std::vector<debug::Slot>& from,
                                     const std::string& name) {
        for (const debug::Slot& s : from)
            if (s.name == name)
                return &s;
        return nullptr;
    }

    /// The first variable of the given depth and name (after the variable `after`, if given).
    const debug::VarLine* var(const std::string& name, int depth = 0) const {
        for (const debug::VarLine& v : vars) {
            if (v.depth == depth && v.name == name)
                return &v;
        }
        return nullptr;
    }
};

/// The helper and the program it debugs, with every message the helper sent.
class DebugRun {
public:
    explicit DebugRun(const QString& jdk = kJdk17) : jdk_(jdk) {
        QObject::connect(&helper, &DebugHelper::messageArrived,
                         [this](const debug::Message& m) { messages.push_back(m); });
        QObject::connect(&helper, &DebugHelper::malformedLine,
                         [this](const QString& line, const QString& why) {
                             malformed << line + " (" + why + ")";
                         });
        QObject::connect(&helper, &DebugHelper::errorOutput,
                         [this](const QString& text) { errorText += text; });
        QObject::connect(&helper, &DebugHelper::helperEnded,
                         [this](int code, bool) { helperExitCode = code; });
    }

    ~DebugRun() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    /// Whether the program has ended or ends within the limit.
    bool programEnds(int limitMillis = 30000) {
        return program.state() == QProcess::NotRunning || program.waitForFinished(limitMillis);
    }

    /// Starts the helper and waits until it listens; the port, or 0.
    int startHelper() {
        if (!helper.start(jdk_))
            return 0;
        const auto listening = waitFor<debug::Listening>();
        return port = listening ? listening->port : 0;
    }

    /// Starts the program with the debug agent connecting to the helper's port (suspended), in
    /// folder with classPath (empty: the folder).
    bool startProgram(const QString& folder, const QString& mainClass,
                      const QStringList& arguments = {}, const QString& classPath = {}) {
        program.setWorkingDirectory(folder);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(
            jdk_ + "/bin/java",
            QStringList{"-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,"
                        "address=127.0.0.1:" +
                            QString::number(port),
                        "-classpath", classPath.isEmpty() ? folder : classPath, mainClass} +
                arguments);
        return program.waitForStarted(30000);
    }

    /// Starts both, says who may connect, sets the breakpoints and lets the program start.
    bool begin(const QString& folder, const QString& mainClass,
               const std::vector<std::pair<std::string, int>>& breakpoints, bool stopInMain,
               const QStringList& arguments = {}, const QString& classPath = {}) {
        if (startHelper() == 0 || !startProgram(folder, mainClass, arguments, classPath))
            return false;
        helper.send(debug::expectCommand(static_cast<long>(program.processId())));
        for (const auto& [file, line] : breakpoints)
            helper.send(debug::breakCommand(file, line));
        helper.send(debug::startCommand(mainClass.toStdString(), stopInMain));
        return true;
    }

    /// The next message of type T after those taken already; nothing after the limit or when
    /// the helper has ended without sending one.
    template <typename T>
    std::optional<T> waitFor(int limitMillis = 60000) {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            for (; cursor < messages.size(); ++cursor) {
                if (const T* found = std::get_if<T>(&messages[cursor])) {
                    ++cursor;
                    return *found;
                }
            }
            if (timer.elapsed() > limitMillis || (!helper.isRunning() && helperExitCode >= 0))
                return std::nullopt;
            QTest::qWait(2);
        }
    }

    /// The next whole stop; nothing when none comes.
    std::optional<StopSeen> nextStop(int limitMillis = 60000) {
        StopSeen stop;
        const auto stopped = waitFor<debug::Stopped>(limitMillis);
        if (!stopped)
            return std::nullopt;
        stop.stopped = *stopped;
        if (!readUntilEnd(stop, limitMillis))
            return std::nullopt;
        return stop;
    }

    /// The frames and variables after a stopped or the vars after a "frame N", up to end.
    bool readUntilEnd(StopSeen& stop, int limitMillis = 60000) {
        QElapsedTimer timer;
        timer.start();
        debug::MemoryReader memory;
        for (;;) {
            for (; cursor < messages.size(); ++cursor) {
                const debug::Message& m = messages[cursor];
                if (memory.take(m))
                    continue;
                if (const auto* frame = std::get_if<debug::Frame>(&m))
                    stop.frames.push_back(*frame);
                else if (const auto* vars = std::get_if<debug::VarsOf>(&m))
                    stop.varsOf = vars->frame;
                else if (const auto* var = std::get_if<debug::VarLine>(&m))
                    stop.vars.push_back(*var);
                else if (std::holds_alternative<debug::End>(m)) {
                    ++cursor;
                    stop.memory = memory.finish(stop.frames);
                    return true;
                }
            }
            if (timer.elapsed() > limitMillis || !helper.isRunning())
                return false;
            QTest::qWait(1);
        }
    }

    DebugHelper helper;
    QProcess program;
    int port = 0;
    std::vector<debug::Message> messages;
    std::size_t cursor = 0;  // messages before it were taken by waitFor or nextStop
    QStringList malformed;
    QString errorText;
    int helperExitCode = -1;

private:
    QString jdk_;
};

}  // namespace tovin::testing
