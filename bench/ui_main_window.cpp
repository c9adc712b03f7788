// Times of the main window with the offscreen platform, colours and gutter on: process start
// to window shown, opening and showing a 5 MB file of 100,000 lines, Ctrl+End to its end shown,
// one keystroke and one caret move at its end, and keystrokes at the top that re-colour: one
// inside the open block comment there, and one that opens a comment over the whole file; then
// a 50 MB file of a million lines, files of 50 MB and 200 MB on one line, a million and five
// million empty lines: first screen shown, whole file in, the longest the window did not answer
// meanwhile, and the peak memory (VmHWM) of each, for the large ones beside the goal of three
// times the file's size and 100 MB.
// Usage: bench_ui_main_window [runs [start|small|fifty|oneline|oneline200|empty|empty5m|tools]]
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CrossRefForm.h"
#include "code_editor.h"
#include "java_syntax.h"
#include "linesContaining.h"
#include "scripted_dialogs.h"
#include "text_files.h"
#include "tovincode.h"

namespace {

using Clock = std::chrono::steady_clock;

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The child: start, show the main window, print the moment it was shown, and end.
int runChild(int argc, char** argv) {
    QApplication app(argc, argv);
    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    form.show();
    // The first pass of the event loop exposes and paints the window.
    QTimer::singleShot(0, [&] {
        std::printf("%lld\n", nowNs());
        std::fflush(stdout);
        QApplication::quit();
    });
    return QApplication::exec();
}

/// Process start to main window shown, in ms: steady clock read before the start and by the
/// child once shown (one clock for both processes on Linux).
double startToShown(const QString& self) {
    QProcess child;
    const long long before = nowNs();
    child.start(self, {"--child"});
    child.waitForFinished(30000);
    const long long shown = child.readAllStandardOutput().trimmed().toLongLong();
    return (shown - before) / 1e6;
}

/// A Java-like text of about 5 MB in 100,000 lines, a block comment over its first lines.
std::string bigJavaFile() {
    std::string text = "/* A big file\r\n * for timing\r\n */\r\npublic class Big {\r\n";
    for (int i = 4; i < 99999; ++i) {
        text += "    int f" + std::to_string(i) + " = compute(" + std::to_string(i) +
                ", \"some more text\");\r\n";
    }
    text += "}\r\n";
    return text;
}

/// Lets the window handle what is queued and paints the editor: the moment the user sees it.
void showNow(TMainForm& form) {
    QApplication::processEvents();
    form.EditWin->viewport()->repaint();
}

/// Milliseconds from File > Open of path to the file shown.
double openAndShow(TMainForm& form, tovin::ScriptedDialogs& dialogs, const std::string& path) {
    form.show();
    QApplication::processEvents();
    dialogs.files = {path};
    const auto start = Clock::now();
    form.OpenMenuItem->trigger();
    showNow(form);
    return msSince(start);
}

/// A field of /proc/self/status in MB: VmHWM, the peak resident memory since the last
/// resetPeakMemory, or VmRSS, the resident memory now.
double statusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(field.size())) / 1024;
    return -1;
}

double peakMemoryMb() {
    return statusMb("VmHWM:");
}

/// Starts the peak memory afresh at what the process holds now (Linux 4.0 on).
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// What opening a large file costs, in ms from File > Open.
struct LoadFigures {
    double firstScreen = 0;
    double wholeIn = 0;
    /// The longest a timer that wants to run every 5 ms waited while the file went in.
    double longestGap = 0;
    double peakMb = 0;
    /// The resident memory just before File > Open: the window and Qt, without the file.
    double beforeMb = 0;
};

/// Opens path with File > Open, shows the first screen, then lets the event loop run until
/// the whole file is in.
LoadFigures openAndLoad(TMainForm& form, tovin::ScriptedDialogs& dialogs, const std::string& path) {
    LoadFigures figures;
    form.show();
    QApplication::processEvents();
    resetPeakMemory();
    figures.beforeMb = statusMb("VmRSS:");
    dialogs.files = {path};
    const auto opened = Clock::now();
    form.OpenMenuItem->trigger();
    showNow(form);
    figures.firstScreen = msSince(opened);
    auto lastTick = Clock::now();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        figures.longestGap = std::max(figures.longestGap, msSince(lastTick));
        lastTick = Clock::now();
    });
    ticker.start(5);
    while (form.EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Loading))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ticker.stop();
    figures.wholeIn = msSince(opened);
    figures.peakMb = peakMemoryMb();
    return figures;
}

void printLoad(const char* what, const LoadFigures& figures, double firstGoal, double wholeGoal) {
    std::printf("%s: first screen shown     %8.1f ms (goal < %.0f)\n", what, figures.firstScreen,
                firstGoal);
    std::printf("%s: whole file in          %8.1f ms (goal < %.0f)\n", what, figures.wholeIn,
                wholeGoal);
    std::printf("%s: longest event-loop gap while going in %8.1f ms (goal < 100)\n", what,
                figures.longestGap);
    std::printf("%s: peak memory (VmHWM)    %8.1f MB (%.1f MB before the open)\n", what,
                figures.peakMb, figures.beforeMb);
}

/// Milliseconds from Ctrl+End to the end of the file shown.
double goToEnd(TMainForm& form) {
    const auto start = Clock::now();
    form.EditWin->moveCursor(QTextCursor::End);
    form.EditWin->ensureCursorVisible();
    showNow(form);
    return msSince(start);
}

void runInProcess(int runs) {
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("Big.java").toStdString();
    const std::string bytes = bigJavaFile();
    tovin::writeFileBytes(path, bytes);
    std::printf("file: %.2f MB, %d lines\n", bytes.size() / 1e6, 100000);

    std::vector<double> open, ctrlEnd, key, move, commentKey, reopenKey;
    for (int run = 0; run < runs; ++run) {
        tovin::ScriptedDialogs dialogs;
        TMainForm form(dialogs);
        open.push_back(openAndShow(form, dialogs, path));
        ctrlEnd.push_back(goToEnd(form));

        auto start = Clock::now();
        QTest::keyClick(form.EditWin, Qt::Key_X);
        QApplication::processEvents();
        form.EditWin->viewport()->repaint();
        key.push_back(msSince(start));

        const QString before = form.lineCharLabel->text();
        start = Clock::now();
        QTest::keyClick(form.EditWin, Qt::Key_Left);
        QApplication::processEvents();
        form.EditWin->viewport()->repaint();
        move.push_back(msSince(start));
        if (form.lineCharLabel->text() == before)
            std::printf("caret label did not change\n");

        // Inside the open comment of the first line: the line's end state stays the same.
        form.EditWin->moveCursor(QTextCursor::Start);
        form.EditWin->moveCursor(QTextCursor::Right);
        form.EditWin->moveCursor(QTextCursor::Right);
        QApplication::processEvents();
        start = Clock::now();
        QTest::keyClick(form.EditWin, Qt::Key_Y);
        QApplication::processEvents();
        form.EditWin->viewport()->repaint();
        commentKey.push_back(msSince(start));

        // "/*" typed at the top of the second line opens a comment that now runs to the
        // first "*/", so every line below changes colour.
        form.EditWin->moveCursor(QTextCursor::Start);
        form.EditWin->moveCursor(QTextCursor::Down);
        form.EditWin->moveCursor(QTextCursor::Down);
        form.EditWin->moveCursor(QTextCursor::Down);
        form.EditWin->moveCursor(QTextCursor::Down);
        QApplication::processEvents();
        start = Clock::now();
        QTest::keyClicks(form.EditWin, "/*");
        QApplication::processEvents();
        form.EditWin->viewport()->repaint();
        reopenKey.push_back(msSince(start));
        if (form.EditWin->shownColourAt(form.EditWin->document()->characterCount() - 3) !=
            tovin::JavaColour::Comment)
            std::printf("the comment did not reach the end\n");
        form.document().setModified(false);
    }
    std::printf("open and show 5 MB file:   %8.1f ms (median of %d; goal < 500)\n", median(open),
                runs);
    // The plain-text layout places lines as they come into view, so this lays out the lines
    // on the last screen, not the whole file.
    std::printf("Ctrl+End, end of file shown: %8.1f ms (goal < 1000)\n", median(ctrlEnd));
    std::printf("keystroke at its end:      %8.2f ms (goal < 16)\n", median(key));
    std::printf("caret move at its end:     %8.2f ms\n", median(move));
    std::printf("keystroke in the top comment:     %8.2f ms (goal < 50)\n", median(commentKey));
    std::printf("\"/*\" typed at the top (recolours all): %8.1f ms\n", median(reopenKey));
}

/// A file ten times the size: open and show it, then one keystroke at its end.
void runOnFiftyMegabytes() {
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("Big.java").toStdString();
    const std::string tenth = bigJavaFile();
    std::string bytes;
    bytes.reserve(tenth.size() * 10);
    for (int part = 0; part < 10; ++part)
        bytes += tenth;
    tovin::writeFileBytes(path, bytes);
    std::printf("file: %.2f MB, %d lines\n", bytes.size() / 1e6, 1000000);
    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    // The rest goes in a step at a time, the editor read-only meanwhile.
    printLoad("50 MB, 1,000,000 lines", openAndLoad(form, dialogs, path), 2000, 10000);
    std::printf("Ctrl+End, end of file shown: %8.1f ms\n", goToEnd(form));
    const auto start = Clock::now();
    QTest::keyClick(form.EditWin, Qt::Key_X);
    showNow(form);
    std::printf("keystroke at its end:      %8.2f ms (goal < 16)\n", msSince(start));
    form.document().setModified(false);
}

/// The goal for a large file's peak memory: three times its size and 100 MB, in MB.
double memoryGoalMb(std::size_t fileBytes) {
    return 3.0 * double(fileBytes) / (1024 * 1024) + 100;
}

void printPeakGoal(const char* what, const LoadFigures& figures, std::size_t fileBytes) {
    const double goal = memoryGoalMb(fileBytes);
    std::printf("%s: peak memory against goal %8.1f MB (goal < %.0f MB = 3 x file + 100%s)\n",
                what, figures.peakMb, goal, figures.peakMb >= goal ? ", MISSED" : "");
}

/// A file of about megabytes MB whose second line holds all but a few bytes: shown in pieces,
/// read-only.
void runOnOneLongLine(std::size_t megabytes) {
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("Long.java").toStdString();
    std::size_t fileBytes = 0;
    {
        std::string bytes = "class Long {\r\n    String s = \"";
        bytes.reserve(megabytes * 1'000'000 + 64);
        while (bytes.size() < megabytes * 1'000'000)
            bytes += "abcdefghij";
        bytes += "\";\r\n}\r\n";
        tovin::writeFileBytes(path, bytes);
        fileBytes = bytes.size();
    }  // The benchmark's own copy goes before the peak is measured.
    std::printf("file: %.2f MB, one line of %.2f MB\n", fileBytes / 1e6, (fileBytes - 20) / 1e6);
    const std::string what = std::to_string(megabytes) + " MB on one line";
    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    const LoadFigures figures = openAndLoad(form, dialogs, path);
    printLoad(what.c_str(), figures, 2000, 3000 * double(megabytes) / 50);
    printPeakGoal(what.c_str(), figures, fileBytes);
    std::printf("%s: Ctrl+End, end shown %8.1f ms\n", what.c_str(), goToEnd(form));
    form.document().setModified(false);
}

/// A file of nothing but count line breaks: every line costs the editor, however short.
void runOnEmptyLines(std::size_t count) {
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("Empty.java").toStdString();
    tovin::writeFileBytes(path, std::string(count, '\n'));
    const std::string what = std::to_string(count) + " empty lines";
    std::printf("file: %s\n", what.c_str());
    tovin::ScriptedDialogs dialogs;
    TMainForm form(dialogs);
    const LoadFigures figures = openAndLoad(form, dialogs, path);
    printLoad(what.c_str(), figures, 1000, 10000 * double(count) / 1'000'000);
    printPeakGoal(what.c_str(), figures, count);
    form.document().setModified(false);
}

/// The text tools' windows on a file of about 20 MB: from the command to the listing shown.
void runTextToolsOnBigFile() {
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("Big.java").toStdString();
    const std::string quarter = bigJavaFile();
    tovin::writeFileBytes(path, quarter + quarter + quarter + quarter);
    std::printf("file: %.2f MB, %d lines\n", 4 * quarter.size() / 1e6, 400000);
    tovin::ScriptedDialogs dialogs;
    QWidget owner;

    auto start = Clock::now();
    auto* crossReference = new TCReferenceForm(&owner, dialogs, path);
    crossReference->show();
    // A large file's listing is made in the background; shown is when it is in the view.
    if (!QTest::qWaitFor([&] { return !crossReference->isListing(); }, 60000))
        std::printf("the cross-reference did not finish\n");
    QApplication::processEvents();
    crossReference->repaint();
    std::printf("cross-reference shown:     %8.1f ms (goal < 3000)\n", msSince(start));

    auto* lines = new TLinesContForm(&owner, dialogs, path);
    lines->show();
    lines->FindText->setText("compute");
    start = Clock::now();
    lines->ContainingButtonClick();
    if (!QTest::qWaitFor([&] { return !lines->isSearching(); }, 60000))
        std::printf("the search did not finish\n");
    QApplication::processEvents();
    lines->repaint();
    std::printf("lines containing shown:    %8.1f ms\n", msSince(start));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // One part alone (for a profiler): start, small, fifty, oneline, oneline200, empty, empty5m
    // or tools.
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const auto wanted = [&](const char* part) { return only.isEmpty() || only == part; };
    QApplication app(argc, argv);
    if (wanted("start")) {
        std::vector<double> starts;
        for (int run = 0; run < runs; ++run)
            starts.push_back(startToShown(QApplication::applicationFilePath()));
        std::printf("process start to window shown: %8.1f ms (median of %d; goal < 150)\n",
                    median(starts), runs);
    }
    if (wanted("small"))
        runInProcess(runs);
    if (wanted("fifty"))
        runOnFiftyMegabytes();
    if (wanted("oneline"))
        runOnOneLongLine(50);
    if (wanted("oneline200"))
        runOnOneLongLine(200);
    if (wanted("empty"))
        runOnEmptyLines(1'000'000);
    if (wanted("empty5m"))
        runOnEmptyLines(5'000'000);
    if (wanted("tools"))
        runTextToolsOnBigFile();
    return 0;
}
