// Tovin's real window read through AT-SPI, the way a screen reader on the desktop reads it: a
// reader process started after the window finds it, and hears the editor's text, a compiler
// message with its hint, the program's output in the console, and a variable's value at a
// debug stop with what the step changed.
#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "../e2e/toolchain_fixture.h"
#include "code_editor.h"
#include "debug_controls.h"
#include "debug_session.h"
#include "reader_presence.h"
#include "reader_support.h"
#include "source_check.h"

using tovin::ConsoleWindow;
using tovin::console_test::whenConsoleShows;

namespace {

/// One object of the tree as the reader printed it.
struct Read {
    int depth = 0;
    QString role, name, description, text;
};

QString unflat(QString text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            plain += next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

/// Starts the reader now and gives what it read of this process's windows; the window keeps
/// answering it meanwhile.
std::vector<Read> readThroughAtSpi() {
    QProcess reader;
    reader.start(QStringLiteral(TOVIN_ATSPI_READER),
                 {QString::number(QCoreApplication::applicationPid()), "30"});
    QEventLoop wait;
    QObject::connect(&reader, &QProcess::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(90000, &wait, &QEventLoop::quit);
    wait.exec();
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished();
        ADD_FAILURE() << "the reader did not finish";
    }
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    std::vector<Read> tree;
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 5)
            continue;
        tree.push_back({fields[0].toInt(), QString::fromUtf8(fields[1]),
                        unflat(QString::fromUtf8(fields[2])), unflat(QString::fromUtf8(fields[3])),
                        unflat(QString::fromUtf8(fields[4]))});
    }
    return tree;
}

/// The first object whose name satisfies named, or an empty one.
Read find(const std::vector<Read>& tree, const std::function<bool(const Read&)>& wanted) {
    for (const Read& read : tree)
        if (wanted(read))
            return read;
    return {};
}

std::string names(const std::vector<Read>& tree) {
    std::string all;
    for (const Read& read : tree)
        all += std::string(read.depth, ' ') + read.role.toStdString() + ": " +
               read.name.left(100).toStdString() + "\n";
    return all;
}

// Line 4 lacks its ';' in the first version.
std::string sumSource(bool withError) {
    return std::string(
               "public class Sum {\n"
               "    public static void main(String[] args) {\n"
               "        int total = 80;\n") +
           (withError ? "        total += 5\n" : "        total += 5;\n") +
           "        System.out.println(\"Your total is \" + total);\n"
           "    }\n"
           "}\n";
}

class ReadThroughAtSpi : public ToolchainEndToEnd {};

TEST_F(ReadThroughAtSpi, aReaderStartedAfterTovinFindsItsWindow) {
    start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Tovin is up before any reader, and the accessibility bus is not even started yet.
    const auto tree = readThroughAtSpi();
    ASSERT_FALSE(tree.empty()) << "the reader found no Tovin";
    EXPECT_FALSE(
        find(tree, [](const Read& r) { return r.name.startsWith("Tovin"); }).name.isEmpty())
        << names(tree);
    EXPECT_FALSE(find(tree, [](const Read& r) { return r.name == "Messages"; }).name.isEmpty());
}

TEST_F(ReadThroughAtSpi, aReaderHearsTheTextTheErrorWithItsHintTheOutputAndAVariable) {
    startConfigured();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_FALSE(compileProgram("Sum", sumSource(true)));
    form->positionToLine(4);
    {
        const auto tree = readThroughAtSpi();
        const Read editor = find(tree, [](const Read& r) { return r.name == "Editor, Sum.java"; });
        EXPECT_TRUE(editor.text.contains("int total = 80;")) << names(tree);
        // The check while typing may have marked the line too by now.
        EXPECT_TRUE(editor.description.startsWith(
            "line 4, column 1:         total += 5, marked with error, ';' expected"))
            << editor.description.toStdString();
        const Read message = find(
            tree, [](const Read& r) { return r.name.contains("Sum.java:4: error: ';' expected"); });
        EXPECT_TRUE(message.name.contains(" Hint: ")) << names(tree);
        const Read announced = find(tree, [](const Read& r) { return r.role == "notification"; });
        EXPECT_EQ(announced.name.toStdString(),
                  "compilation finished: 1 error, first on line 4 of Sum.java");
        const Read mark =
            find(tree, [](const Read& r) { return r.name.startsWith("line 4: error"); });
        // Compile's mark, and the check while typing's beside it once that has run too.
        const QStringList markNames{
            "line 4: error, ';' expected",
            "line 4: error, ';' expected and found while typing, error, ';' expected"};
        EXPECT_TRUE(markNames.contains(mark.name)) << mark.name.toStdString() << names(tree);
    }

    ASSERT_TRUE(compileProgram("Sum", sumSource(false)));
    std::vector<Read> atPause;
    whenConsoleShows("Press any key to continue . . . ", [&](ConsoleWindow& console) {
        atPause = readThroughAtSpi();
        QTest::keyClick(&console, Qt::Key_Space);
    });
    run();
    const Read output = find(atPause, [](const Read& r) { return r.name == "Program output"; });
    EXPECT_TRUE(output.text.contains("Your total is 85")) << names(atPause);

    form->EditWin->toggleBreakpoint(4);
    std::vector<Read> atStop;
    int stops = 0;
    const auto connection = QObject::connect(&form->debugger(), &DebugSession::stopShown, [&] {
        if (++stops == 1) {
            QTimer::singleShot(0, [this] { form->debugControls.StepOverItem->trigger(); });
            return;
        }
        atStop = readThroughAtSpi();
        QTimer::singleShot(0, [this] { form->debugger().stop(); });
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [this] {
        ADD_FAILURE() << "no stop came in time";
        form->debugger().stop();
    });
    watchdog.start(120000);
    form->debugControls.DebugButton->click();
    QObject::disconnect(connection);
    const Read total = find(atStop, [](const Read& r) { return r.name.startsWith("total, "); });
    EXPECT_EQ(total.name.toStdString(), "total, int, 85, changed") << names(atStop);
    const Read stopped = find(atStop, [](const Read& r) { return r.role == "notification"; });
    EXPECT_EQ(stopped.name.toStdString(), "stopped at line 5 of Sum.java; changed: total 85");
}

TEST_F(ReadThroughAtSpi, aProblemFoundWhileTypingIsReadFromTheGutterAndByF8) {
    startConfigured();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    write("Sum.java", sumSource(true));
    open("Sum.java");
    // No compile: the check while typing alone finds the missing ';'.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !form->EditWin->shownTypingProblems().empty(); }, 120000))
        << "the check while typing found nothing";
    form->positionToLine(1);
    form->readerSupport->nextErrorItem->trigger();
    const auto tree = readThroughAtSpi();
    const Read mark = find(tree, [](const Read& r) { return r.name.startsWith("line 4: "); });
    EXPECT_EQ(mark.name.toStdString(), "line 4: found while typing, error, ';' expected")
        << names(tree);
    EXPECT_EQ(mark.role, "list item");
    const Read editor = find(tree, [](const Read& r) { return r.name == "Editor, Sum.java"; });
    const std::string atTheLine =
        "line 4, column 1:         total += 5, marked with found while typing, error, ';' expected";
    EXPECT_EQ(editor.description.toStdString(), atTheLine) << names(tree);
    const Read announced = find(tree, [](const Read& r) { return r.role == "notification"; });
    EXPECT_EQ(announced.name.toStdString(), atTheLine);
}

TEST_F(ReadThroughAtSpi,
       theCaretIsDescribedOnlyWhileAReaderMayListenAndAReaderThatComesHearsItWhereItIs) {
    start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    CodeEditor& editor = *form->EditWin;
    editor.setPlainText("class A {\n    int a;\n    int b;\n}");
    // A first reader starts the accessibility bus and leaves; Tovin stays on the bus (the
    // window's bridge to readers is on), and no reader is.
    ASSERT_FALSE(readThroughAtSpi().empty());
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000));
    ASSERT_TRUE(
        QTest::qWaitFor([] { return !tovin::ReaderPresence::instance().mayListen(); }, 30000))
        << "a reader seems to listen where none runs";
    editor.setAccessibleDescription(QString());
    form->positionToLine(3);
    QTest::keyClick(&editor, Qt::Key_End);
    EXPECT_EQ(editor.accessibleDescription().toStdString(), "")
        << "the caret was described for no one";

    const auto tree = readThroughAtSpi();
    const Read read =
        find(tree, [](const Read& r) { return r.role == "text" && r.name.startsWith("Editor"); });
    EXPECT_EQ(read.description.toStdString(), "line 3, column 11:     int b;") << names(tree);
    // The reader has gone again.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return !tovin::ReaderPresence::instance().mayListen(); }, 30000));
}

}  // namespace
