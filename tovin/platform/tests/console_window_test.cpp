// The console's cost under a flood, counted rather than timed: how often it reads the program's
// pipe and how often it updates its view for a given stream of output, and how long its open
// line may get at any update. A busy machine changes the times, never these counts' bounds.
#include "console_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <atomic>
#include <thread>

#include "batch_interpreter.h"
#include "console_output.h"
#include "output_pipe.h"

namespace tovin {
namespace {

// Updates of the console's view: each flush is one edit of its document.
struct ViewUpdates {
    explicit ViewUpdates(ConsoleWindow& console)
        : output(*console.findChild<QPlainTextEdit*>("consoleOutput")) {
        QObject::connect(output.document(), &QTextDocument::contentsChange, [this] {
            ++count;
            longestOpenLine =
                std::max(longestOpenLine, output.document()->lastBlock().length() - 1);
        });
    }
    QPlainTextEdit& output;
    int count = 0;
    int longestOpenLine = 0;
};

TEST(ConsoleWindowCost, manyReadsInABurstAreShownInAFewUpdates) {
    struct Case {
        const char* name;
        QByteArray read;
    };
    const Case cases[] = {
        {"one character a read", "x"},
        {"a short line a read", "line\n"},
    };
    for (const Case& c : cases) {
        BatchInterpreter interpreter;
        ConsoleWindow console(interpreter, "flood", nullptr);
        console.show();
        ViewUpdates updates(console);
        constexpr int kReads = 3000;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kReads; ++i) {
            emit interpreter.output(c.read);
            QCoreApplication::processEvents();
        }
        const QString all = QString::fromLatin1(c.read).repeated(kReads);
        QTRY_VERIFY_WITH_TIMEOUT(console.text().endsWith(all.right(100)), 5000);
        // One update per flush interval (50 ms) that passed, and one to end with.
        const qint64 allowed = clock.elapsed() / 50 + 2;
        EXPECT_LE(updates.count, allowed) << c.name << " in " << clock.elapsed() << " ms";
        EXPECT_GE(updates.count, 1) << c.name;
    }
}

TEST(ConsoleWindowCost, theOpenLineStaysWithinItsBoundAtEveryUpdate) {
    BatchInterpreter interpreter;
    ConsoleWindow console(interpreter, "flood", nullptr);
    console.show();
    ViewUpdates updates(console);
    // A line four times the bound, in reads of a thousand characters, shown a few reads at a
    // time as it comes, and then in bursts longer than the bound.
    const QByteArray read(1000, 'y');
    const int reads = 4 * ConsoleWindow::kLongestLine / int(read.size());
    for (const int readsPerUpdate : {3, 15}) {
        for (int i = 1; i <= reads; ++i) {
            emit interpreter.output(read);
            if (i % readsPerUpdate == 0)
                QTest::qWait(80);
        }
    }
    QTest::qWait(200);
    EXPECT_GT(updates.count, reads / 3);
    EXPECT_GE(updates.longestOpenLine, ConsoleWindow::kLongestLine);
    EXPECT_LE(updates.longestOpenLine,
              ConsoleWindow::kLongestLine + static_cast<int>(kConsoleCutMark.size()));
}

TEST(OutputPipeCost, aFloodIsReadAFewTimesASecondNotAtEveryWrite) {
    OutputPipe pipe;
    ASSERT_TRUE(pipe.open());
    int reads = 0;
    qint64 bytes = 0;
    QObject::connect(&pipe, &OutputPipe::output, [&](const QByteArray& got) {
        ++reads;
        bytes += got.size();
    });
    // A program printing a few bytes at a time as fast as it can.
    std::atomic<bool> stop = false;
    std::atomic<bool> stopped = false;
    const int writeEnd = pipe.writeEnd();
    std::thread writer([&] {
        while (!stop)
            (void)::write(writeEnd, "xxxxxxxx", 8);
        stopped = true;
    });
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(600);
    const qint64 elapsed = clock.elapsed();
    stop = true;
    // The writer may be waiting on a full pipe: the reads go on until its last write is in.
    QTRY_VERIFY_WITH_TIMEOUT(stopped, 10000);
    writer.join();
    pipe.closeWriteEnd();
    bytes += pipe.drain().size();
    EXPECT_GT(bytes, 10000);
    EXPECT_LE(reads, elapsed / OutputPipe::kReadPauseMs + 4) << "in " << elapsed << " ms";
}

}  // namespace
}  // namespace tovin
