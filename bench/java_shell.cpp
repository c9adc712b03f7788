// The Java shell's engine on JDK 17, in one run: the shell started to its first result beside
// the JDK's own "jshell -q" running the same snippet from a script, a snippet's result with the
// shell warm (median and 95th percentile of 100 snippets), and the memory of all the shell's
// processes warm. It prints figures beside their goals and never fails.
// Usage: bench_java_shell [rounds of the cold start]
#include "java_shell.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "process_tree_probe.h"

namespace {

using namespace tovin;

const QString kJdk = "/usr/lib/jvm/java-17-openjdk-amd64";
const QString kSnippet = "7 / 2";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile95(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[(values.size() * 95 + 99) / 100 - 1];
}

/// Milliseconds from the shell's creation to the result of its first snippet.
double shellColdStart() {
    QElapsedTimer clock;
    clock.start();
    JavaShell shell;
    shell.setJdkFolder(kJdk);
    bool done = false;
    QObject::connect(&shell, &JavaShell::answered, [&](quint64, const shell::Answer& answer) {
        done = done || std::holds_alternative<shell::ValueResult>(answer);
    });
    shell.evaluate(kSnippet);
    while (!done && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done ? static_cast<double>(clock.elapsed()) : -1;
}

/// Milliseconds of "jshell -q script" evaluating the same snippet and leaving.
double jshellScript(const QString& script) {
    QElapsedTimer clock;
    clock.start();
    QProcess jshell;
    jshell.start(kJdk + "/bin/jshell", {"-q", script});
    jshell.waitForFinished(60000);
    return static_cast<double>(clock.elapsed());
}

/// A field of /proc/PID/FILE in kilobytes ("VmRSS:" of status, "Pss:" of smaps_rollup).
long procKb(qint64 pid, const char* file, const QByteArray& field) {
    QFile text(QString("/proc/%1/%2").arg(pid).arg(file));
    if (!text.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : text.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').front().toLong();
    return 0;
}

/// Resident kilobytes of pid and everything below it, each process's own line printed; the
/// proportional share too (pages the two JVMs share, the JVM's own code, counted once).
long treeRssKb(qint64 pid, long& pssKb) {
    std::set<qint64> all = testing::processesBelow(pid);
    all.insert(pid);
    long total = 0;
    pssKb = 0;
    for (const qint64 one : all) {
        QFile command(QString("/proc/%1/cmdline").arg(one));
        if (!command.open(QIODevice::ReadOnly))
            continue;
        // The JVMs by their main class, the supervisor by its name.
        const QList<QByteArray> words = command.readAll().split('\0');
        QByteArray name = words.front().split('/').last();
        for (const QByteArray& word : words)
            if (word.startsWith("tovin.shell."))
                name = word;
        const long kb = procKb(one, "status", "VmRSS:");
        std::printf("    %-22s %6.1f MB\n", name.constData(), kb / 1024.0);
        total += kb;
        pssKb += procKb(one, "smaps_rollup", "Pss:");
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!QFile::exists(kJdk + "/bin/jshell")) {
        std::printf("JDK 17 not found at %s\n", qPrintable(kJdk));
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir folder;
    const QString script = folder.filePath("snippet.jsh");
    QFile file(script);
    if (file.open(QIODevice::WriteOnly))
        file.write((kSnippet + "\n/exit\n").toUtf8());
    file.close();

    // Alternated, so that both meet the same load of the machine.
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(shellColdStart());
        theirs.push_back(jshellScript(script));
    }
    const double cold = median(ours);
    const double tool = median(theirs);
    std::printf("Cold start to the first result of \"%s\" (median of %d):\n", qPrintable(kSnippet),
                rounds);
    std::printf("  Tovin's shell  %7.0f ms   (goal: at most 1000 ms)\n", cold);
    std::printf("  jshell -q      %7.0f ms\n", tool);
    std::printf("  ratio          %7.2fx   (goal: at most 1.0x)\n", cold / tool);

    JavaShell shell;
    shell.setJdkFolder(kJdk);
    std::vector<double> warm;
    quint64 waitingFor = 0;
    bool done = false;
    QObject::connect(&shell, &JavaShell::evaluated,
                     [&](quint64 id, shell::Done::How) { done = done || id == waitingFor; });
    for (int i = 0; i < 120; ++i) {
        const QString snippet =
            i % 2 == 0 ? QString("int v%1 = %1 * 3;").arg(i)
                       : QString("Math.sqrt(%1) + \"x\".repeat(%2).length()").arg(i).arg(i % 7);
        QElapsedTimer clock;
        clock.start();
        done = false;
        waitingFor = shell.evaluate(snippet);
        while (!done && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // The first 20 warm the shell up.
        if (i >= 20)
            warm.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("A snippet's result with the shell warm (%zu snippets):\n", warm.size());
    std::printf("  median         %7.1f ms   (goal: under 50 ms)\n", median(warm));
    std::printf("  95th percentile%7.1f ms   (goal: under 100 ms)\n", percentile95(warm));
    QTest::qWait(3000);  // Its heaps given back after the work.
    std::printf("Memory of all the shell's processes, warm:\n");
    long pss = 0;
    const long kb = treeRssKb(shell.processId(), pss);
    std::printf("  resident       %7.1f MB   (goal: under 150 MB)\n", kb / 1024.0);
    std::printf("  proportional   %7.1f MB   (shared pages counted once)\n", pss / 1024.0);
    return 0;
}
