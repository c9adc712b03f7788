// Memory of Tovin's whole process tree beside Geany's, the lightest comparable editor here, on
// the same small file under an X server of the bench's own: RSS and PSS summed over
// /proc/*/smaps_rollup of each program and all it started, 6 s after the start, after a Compile,
// (Tovin) paused in a debug session and a minute after one more Compile, as ratios, with the
// median of the rounds. Keys are typed with xdotool into windows shown by openbox. Geany is left
// out, with a note, where it is not installed; the bench never fails.
// Usage: bench_ui_tree_memory [rounds [tovin executable]]
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "process_tree.h"

namespace {

struct Memory {
    double rssMb = 0;
    double pssMb = 0;
    int processes = 0;
};

const char kProgram[] =
    "public class Hello {\n"
    "    public static void main(String[] args) {\n"
    "        int sum = 0;\n"
    "        for (int i = 0; i < 3; i++)\n"
    "            sum += i;\n"
    "        System.out.println(\"Hello \" + sum);\n"
    "    }\n"
    "}\n";

QByteArray commandLineOf(qint64 pid) {
    QFile file(QString("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll().replace('\0', ' ') : QByteArray();
}

bool treeHas(qint64 root, const QByteArray& text) {
    for (const qint64 pid : tovin::processTreeOf(root))
        if (commandLineOf(pid).contains(text))
            return true;
    return false;
}

// One process's figures from its smaps_rollup; no process when it has gone.
Memory memoryOfProcess(qint64 pid) {
    Memory one;
    QFile rollup(QString("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return one;
    one.processes = 1;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const double mb =
            line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024;
        if (line.startsWith("Rss:"))
            one.rssMb += mb;
        else if (line.startsWith("Pss:"))
            one.pssMb += mb;
    }
    return one;
}

Memory memoryOf(qint64 root) {
    Memory sum;
    for (const qint64 pid : tovin::processTreeOf(root)) {
        const Memory one = memoryOfProcess(pid);
        sum.processes += one.processes;
        sum.rssMb += one.rssMb;
        sum.pssMb += one.pssMb;
    }
    return sum;
}

// Each process of the tree by what it is, with its RSS: where the tree's memory goes.
std::string eachProcessOf(qint64 root) {
    std::string text;
    for (const qint64 pid : tovin::processTreeOf(root)) {
        const QByteArray line = commandLineOf(pid);
        const QString program =
            QFileInfo(QString::fromLocal8Bit(line.split(' ').value(0))).fileName();
        const char* what = program == "tovin-supervisor" ? "a supervisor"
                           : program == "tovin"          ? "Tovin"
                           : line.contains("jdwp")       ? "the program's JVM"
                           : line.contains(" tovin.")    ? "a helper's JVM"
                                                         : "another";
        char figure[96];
        std::snprintf(figure, sizeof figure, "%s%s %.1f", text.empty() ? "" : ", ", what,
                      memoryOfProcess(pid).rssMb);
        text += figure;
    }
    return text;
}

bool waitFor(const std::function<bool()>& condition, int limitMs) {
    for (int waited = 0; waited < limitMs; waited += 100) {
        if (condition())
            return true;
        QTest::qWait(100);
    }
    return condition();
}

// The X server, window manager and programs the bench started, ended by their ids at the end.
class Desktop {
public:
    bool start() {
        for (int attempt = 0; attempt < 20 && display_.isEmpty(); ++attempt) {
            const int number = 300 + static_cast<int>((::getpid() + attempt) % 600);
            if (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            auto* server = own(new QProcess);
            server->start("Xvfb", {QString(":%1").arg(number), "-screen", "0", "1400x900x24"});
            if (!server->waitForStarted(5000))
                return false;
            if (waitFor([&] { return QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number)); },
                        10000))
                display_ = QString(":%1").arg(number);
        }
        if (display_.isEmpty())
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        environment_ = environment;
        if (!QStandardPaths::findExecutable("openbox").isEmpty())
            launch("openbox", {});
        QTest::qWait(500);
        return true;
    }
    QProcess* launch(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& extra = {}, const QString& folder = {}) {
        auto* process = own(new QProcess);
        QProcessEnvironment environment = environment_;
        for (const QString& name : extra.keys())
            environment.insert(name, extra.value(name));
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(folder);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, arguments);
        process->waitForStarted(10000);
        return process;
    }
    /// xdotool with arguments on this display; its output.
    QString xdotool(const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start("xdotool", arguments);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    /// The first window whose name matches pattern, or empty.
    QString window(const QString& pattern) {
        return xdotool({"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
    }
    void key(const QString& windowId, const QString& keys) {
        xdotool({"windowactivate", "--sync", windowId});
        xdotool({"key", "--clearmodifiers", keys});
    }
    void end(QProcess* process) {
        if (process == nullptr || process->state() == QProcess::NotRunning)
            return;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(2000);
        }
    }
    ~Desktop() {
        for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
            end(it->get());
    }

private:
    QProcess* own(QProcess* process) {
        owned_.emplace_back(process);
        return process;
    }
    QString display_;
    QProcessEnvironment environment_;
    std::vector<std::unique_ptr<QProcess>> owned_;
};

using Figures = std::map<std::string, Memory>;

void settle(int ms) {
    QTest::qWait(ms);
}

// Tovin on the file with a home of its own (settings as at a first start) and the user's
// cache folder (the helpers' class archive, made at the first start ever). The resident
// compiler is up before the figures at rest: 6 s after the start, as a student would wait.
Figures measureTovin(Desktop& desktop, const QString& tovin, const QString& home,
                     const QString& cache, const QString& file) {
    Figures figures;
    QProcessEnvironment extra;
    extra.insert("HOME", home);
    extra.insert("XDG_CACHE_HOME", cache);
    QProcess* process = desktop.launch(tovin, {file}, extra, QFileInfo(file).path());
    const qint64 root = process->processId();
    const auto notMakingAnArchive = [root] {
        return !treeHas(root, "DumpLoadedClassList") && !treeHas(root, "Xshare:dump");
    };
    if (!waitFor([&] { return !desktop.window("^Tovin :").isEmpty(); }, 30000)) {
        std::printf("Tovin's window did not show\n");
        return figures;
    }
    settle(6000);
    waitFor(notMakingAnArchive, 60000);
    figures["at rest"] = memoryOf(root);

    desktop.key(desktop.window("^Tovin :"), "F7");
    if (!waitFor([&] { return !desktop.window("^Tovin$").isEmpty(); }, 60000)) {
        std::printf("Tovin's compile did not finish\n");
        return figures;
    }
    desktop.key(desktop.window("^Tovin$"), "Return");
    settle(3000);
    figures["after a Compile"] = memoryOf(root);

    desktop.key(desktop.window("^Tovin :"), "F5");
    // Paused at main's first line (no breakpoints): the program's JVM with the debug agent is
    // in the tree, and the Debug pane shows the stop.
    if (!waitFor([&] { return treeHas(root, "jdwp"); }, 60000)) {
        std::printf("Tovin's debug session did not start\n");
        return figures;
    }
    settle(3000);
    figures["paused in a debug session"] = memoryOf(root);
    std::printf("paused in a debug session, RSS (MB) of each: %s\n", eachProcessOf(root).c_str());
    desktop.key(desktop.window("^Tovin :"), "shift+F5");
    waitFor([&] { return !treeHas(root, "jdwp"); }, 20000);

    // Once more a Compile, then a minute with nothing asked of the resident compiler: a grown
    // one has been replaced by a fresh one.
    settle(5000);
    desktop.key(desktop.window("^Tovin :"), "F7");
    if (waitFor([&] { return !desktop.window("^Tovin$").isEmpty(); }, 60000)) {
        desktop.key(desktop.window("^Tovin$"), "Return");
        settle(65000);
        figures["a minute after a Compile"] = memoryOf(root);
    }
    desktop.end(process);
    return figures;
}

// Geany on the file with a configuration folder of its own; Build > Compile (F8) runs javac.
Figures measureGeany(Desktop& desktop, const QString& config, const QString& file) {
    Figures figures;
    QProcess* process = desktop.launch("geany", {"--new-instance", "--config", config, file}, {},
                                       QFileInfo(file).path());
    const qint64 root = process->processId();
    if (!waitFor([&] { return !desktop.window("Geany").isEmpty(); }, 30000)) {
        std::printf("Geany's window did not show\n");
        return figures;
    }
    settle(6000);
    figures["at rest"] = memoryOf(root);
    desktop.key(desktop.window("Geany"), "F8");
    waitFor([&] { return treeHas(root, "javac"); }, 5000);
    waitFor([&] { return !treeHas(root, "javac"); }, 60000);
    settle(3000);
    figures["after a Compile"] = memoryOf(root);
    desktop.end(process);
    return figures;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
#ifdef TOVIN_EXE
    QString tovin = QStringLiteral(TOVIN_EXE);
#else
    QString tovin;
#endif
    if (argc > 2)
        tovin = QString::fromLocal8Bit(argv[2]);
    for (const char* needed : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(needed).isEmpty()) {
            std::printf("%s is not installed: no figures\n", needed);
            return 0;
        }
    if (!QFileInfo(tovin).isExecutable()) {
        std::printf("no Tovin executable at '%s'\n", qPrintable(tovin));
        return 0;
    }
    const bool geany = !QStandardPaths::findExecutable("geany").isEmpty();
    if (!geany)
        std::printf("Geany is not installed (apt-get install geany): Tovin's figures only\n");

    QTemporaryDir work;
    const QString file = work.filePath("program/Hello.java");
    QDir().mkpath(work.filePath("program"));
    QFile source(file);
    if (!source.open(QIODevice::WriteOnly) || source.write(kProgram) < 0)
        return 0;
    source.close();
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);

    std::map<std::string, std::vector<Memory>> tovinRounds, geanyRounds;
    for (int round = 0; round < rounds; ++round) {
        Desktop desktop;
        if (!desktop.start()) {
            std::printf("no X server could be started\n");
            return 0;
        }
        const QString home = work.filePath(QString("home%1").arg(round));
        QDir().mkpath(home);
        for (const auto& [what, memory] : measureTovin(desktop, tovin, home, cache, file))
            tovinRounds[what].push_back(memory);
        if (geany)
            for (const auto& [what, memory] :
                 measureGeany(desktop, work.filePath(QString("geany%1").arg(round)), file))
                geanyRounds[what].push_back(memory);
    }

    const auto medianOf = [](const std::vector<Memory>& all, double Memory::*part) {
        std::vector<double> values;
        for (const Memory& each : all)
            values.push_back(each.*part);
        return median(values);
    };
    const std::vector<Memory> geanyAtRest = geanyRounds["at rest"];
    std::printf("medians of %d rounds; MB summed over each program's whole process tree\n", rounds);
    std::printf("%-34s %5s %9s %9s %11s %11s\n", "", "procs", "RSS", "PSS", "RSS/Geany",
                "PSS/Geany");
    for (const char* what :
         {"at rest", "after a Compile", "paused in a debug session", "a minute after a Compile"}) {
        for (const auto& [who, figures] :
             {std::pair{"Tovin", &tovinRounds}, {"Geany", &geanyRounds}}) {
            const auto found = figures->find(what);
            if (found == figures->end() || found->second.empty())
                continue;
            const double rss = medianOf(found->second, &Memory::rssMb);
            const double pss = medianOf(found->second, &Memory::pssMb);
            const std::string row = std::string(who) + " " + what;
            std::printf("%-34s %5d %9.1f %9.1f", row.c_str(), found->second.front().processes, rss,
                        pss);
            // Against Geany at the same point; paused in a debug session, which Geany has
            // not, and a minute later, against Geany at rest.
            const auto same = geanyRounds.find(what);
            const std::vector<Memory>& geanyThen =
                same != geanyRounds.end() && !same->second.empty() ? same->second : geanyAtRest;
            if (std::string(who) == "Tovin" && !geanyThen.empty())
                std::printf(" %11.2f %11.2f", rss / medianOf(geanyThen, &Memory::rssMb),
                            pss / medianOf(geanyThen, &Memory::pssMb));
            std::printf("\n");
        }
    }
    return 0;
}
