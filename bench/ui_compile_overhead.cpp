// The IDE's own cost of a compile: a whole Compile of a small program through the main window
// (save, work files, batch file, our interpreter and its console, javac, message list) beside
// plain javac on the same file, in one run, with the JDK 17 compiler.
// Usage: bench_ui_compile_overhead [runs]
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scripted_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kJdk = "/usr/lib/jvm/java-17-openjdk-amd64/";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char* kProgram =
    "public class Hello {\r\n"
    "    public static void main(String[] args) {\r\n"
    "        for (int i = 0; i < 3; i++)\r\n"
    "            System.out.println(\"Hello \" + i);\r\n"
    "    }\r\n"
    "}\r\n";

/// Plain javac on the file, with the class path the IDE gives it.
double plainJavac(const QString& folder, const QString& classPath) {
    QProcess javac;
    javac.setWorkingDirectory(folder);
    const auto start = Clock::now();
    javac.start(QString::fromStdString(kJdk + "bin/javac"),
                {"-classpath", classPath, folder + "/Hello.java"});
    javac.waitForFinished(-1);
    const double ms = msSince(start);
    if (javac.exitCode() != 0)
        std::printf("plain javac failed: %s\n", javac.readAllStandardError().constData());
    return ms;
}

/// One Compile through the window, as the button does it.
double ideCompile(TMainForm& form) {
    form.document().setModified(true);
    const auto start = Clock::now();
    form.CompileButton->click();
    const double ms = msSince(start);
    if (form.errorListBox->count() != 0)
        std::printf("the IDE's compile listed: %s\n",
                    form.errorListBox->item(0)->text().toUtf8().constData());
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    if (!tovin::fileExists(kJdk + "bin/javac")) {
        std::printf("JDK 17 not found at %s\n", kJdk.c_str());
        return 0;
    }
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    const std::string start = folder.toStdString();
    tovin::writeFileBytes(start + "/tovin.ini", kJdk + "\r\nstandalone\r\n\r\n");
    tovin::writeFileBytes(start + "/Hello.java", kProgram);
    QDir::setCurrent(folder);

    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    dialogs.files.push_back(start + "/Hello.java");
    form.OpenMenuItem->trigger();
    const QString classPath =
        QString::fromStdString(kJdk + "lib/classes.zip:" + start + ":" + start + ":.:");

    // One of each first, so that both find the JDK's files in the page cache.
    plainJavac(folder, classPath);
    ideCompile(form);
    std::vector<double> plain;
    std::vector<double> ide;
    for (int run = 0; run < runs; ++run) {
        // Alternating keeps a slow moment of the machine from falling on one side only.
        if (run % 2 == 0) {
            plain.push_back(plainJavac(folder, classPath));
            ide.push_back(ideCompile(form));
        } else {
            ide.push_back(ideCompile(form));
            plain.push_back(plainJavac(folder, classPath));
        }
    }
    const double plainMs = median(plain);
    const double ideMs = median(ide);
    std::printf("Compile of a 6-line program, median of %d runs each:\n", runs);
    std::printf("  through the IDE (save, batch, interpreter, console, javac, list): %8.1f ms\n",
                ideMs);
    std::printf("  plain javac on the same file:                                     %8.1f ms\n",
                plainMs);
    std::printf("  ratio IDE / plain javac: %.3f (goal < 1.1)\n", ideMs / plainMs);
    form.document().setModified(false);
    return 0;
}
