// The check while typing on a 1,000-line file with the JDK 17 resident compiler behind the
// main window: from the moment the check is asked (the pause after typing set to 0) to the
// marks shown in the editor, median of the runs. Each run puts the missing ';' back or takes
// it away, so each answer changes what is shown.
// Usage: bench_ui_typing_check [runs]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check_while_typing.h"
#include "code_editor.h"
#include "java_commands.h"
#include "scripted_dialogs.h"
#include "source_checker.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64/";
constexpr int kErrorLine = 1000;

/// About 1,000 lines of methods with loops and conditions; line kErrorLine lacks its ';'.
std::string thousandLines() {
    std::string text = "public class Big {\n";
    int line = 2;
    for (int method = 0; line < 900; ++method) {
        text += "    static int f" + std::to_string(method) + "(int n) {\n";
        text += "        int total = 0;\n";
        text += "        for (int i = 0; i < n; i++) {\n";
        text += "            if (i % 3 == 0)\n";
        text += "                total += i * " + std::to_string(method) + ";\n";
        text += "        }\n";
        text += "        return total;\n";
        text += "    }\n";
        line += 8;
    }
    text += "    public static void main(String[] args) {\n";
    while (line < kErrorLine) {
        text += "        System.out.println(f0(" + std::to_string(line) + "));\n";
        ++line;
    }
    text += "        int last = f1(3)\n";  // kErrorLine
    text += "        System.out.println(last);\n    }\n}\n";
    return text;
}

/// VmRSS in MB of process pid and of every process under it, from /proc.
double treeRssMb(qint64 pid) {
    QDir proc("/proc");
    double kb = 0;
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        qint64 each = entry.toLongLong(&number);
        if (!number)
            continue;
        // Whether pid is each itself or one of its forebears.
        bool under = false;
        for (qint64 at = each; at > 1 && !under; ) {
            under = at == pid;
            QFile stat(QString("/proc/%1/stat").arg(at));
            if (!stat.open(QIODevice::ReadOnly))
                break;
            const QByteArray text = stat.readAll();
            const QList<QByteArray> after = text.mid(text.lastIndexOf(')') + 2).split(' ');
            at = after.size() > 1 ? after[1].toLongLong() : 0;
        }
        if (!under)
            continue;
        QFile status(QString("/proc/%1/status").arg(each));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                kb += line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return kb / 1024;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    if (!tovin::fileExists(kJdk + "bin/javac")) {
        std::printf("JDK 17 not found at %s\n", kJdk.c_str());
        return 0;
    }
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    qputenv("XDG_CONFIG_HOME", (folder + "/config").toUtf8());
    const std::string start = folder.toStdString();
    tovin::writeFileBytes(start + "/tovin.ini", kJdk + "\r\nstandalone\r\n\r\n");
    tovin::writeFileBytes(start + "/Big.java", thousandLines());
    QDir::setCurrent(folder);

    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    dialogs.files.push_back(start + "/Big.java");
    form.OpenMenuItem->trigger();
    form.TypingCheck->setDelays({0, 0});
    CodeEditor& editor = *form.EditWin;
    tovin::SourceChecker* checker = form.java().sourceChecker();
    if (!QTest::qWaitFor([&] { return checker != nullptr && checker->canCheck(); }, 60000)) {
        std::printf("the resident compiler did not come up\n");
        return 1;
    }
    // The caret stays on line 1, away from the line that changes.
    editor.setTextCursor(QTextCursor(editor.document()));
    const QTextBlock errorLine = editor.document()->find("int last = f1(3)").block();
    std::vector<double> times;
    bool missing = true;
    for (int run = 0; run < runs + 1; ++run) {
        QTextCursor end(errorLine);
        end.movePosition(QTextCursor::EndOfBlock);
        if (missing) {
            end.insertText(";");
        } else {
            end.deletePreviousChar();
        }
        missing = !missing;
        QElapsedTimer clock;
        clock.start();
        const bool shown = QTest::qWaitFor(
            [&] { return editor.shownTypingProblems().empty() != missing; }, 30000);
        if (!shown) {
            std::printf("no answer shown in 30 s\n");
            return 1;
        }
        // The first check after the start warms the helper's compiler; it is not counted.
        if (run > 0)
            times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("Check while typing, %d-line file, check asked to marks shown (or gone),\n",
                editor.document()->blockCount() - 1);
    std::printf("median of %d: %.1f ms (goal < 150 ms); slowest %.1f ms\n", runs, median(times),
                *std::max_element(times.begin(), times.end()));
    std::printf("Tovin with its helpers (resident compiler; no debug session yet), at rest after "
                "these checks: %.1f MB RSS, Tovin alone %.1f MB\n",
                treeRssMb(QCoreApplication::applicationPid()), [] {
                    QFile status("/proc/self/status");
                    status.open(QIODevice::ReadOnly);
                    for (const QByteArray& line : status.readAll().split('\n'))
                        if (line.startsWith("VmRSS:"))
                            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
                    return 0.0;
                }());
    form.document().setModified(false);
    return 0;
}
