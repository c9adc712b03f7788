// The Output Check window with outputs of megabytes: shown, closed and shown again, it stays
// quick, and its views hold every line with the first difference in sight.
#include "output_check_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <random>

#include "output_lines.h"

namespace {

// Lines "line 0" ... up to about size bytes, with line changed (from 1) reading "changed".
std::string numberedLines(std::size_t size, int changed) {
    std::string text;
    // The last line may run past size, so a little spare room saves a second allocation of
    // megabytes.
    text.reserve(size + 16);
    for (int line = 1; text.size() < size; ++line)
        text += (line == changed ? std::string("changed") : "line " + std::to_string(line)) + "\n";
    return text;
}

// size bytes of noise, the same on every run.
std::string binaryBytes(std::size_t size) {
    // The standard fixes the sequence mt19937 gives for a seed, so the bytes agree between
    // platforms too.
    std::mt19937 noise(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(noise() & 0xFF);
    return bytes;
}

// Builds what a finished check would hand to the window without running a program: the comparison
// and the verdict come from the real functions, so the window is tested with results that fit
// together. The error output stays empty; a test that needs it sets it afterwards.
CaseResult resultOf(const std::string& output, const std::string& expected) {
    CaseResult result;
    result.files = {"/w/big.in", "/w/big.out"};
    result.run.started = true;
    result.run.output = output;
    result.expectedText = expected;
    result.comparison = tovin::compareOutput(output, expected);
    result.verdict = tovin::checkVerdict(result.run, result.comparison, 10, 4 << 20);
    return result;
}

// The lines a view shows, joined with line feeds.
QByteArray shownText(const QListView& view) {
    QByteArray text;
    const QAbstractItemModel& lines = *view.model();
    // The line feed goes before every row but the first, so the text has none at its end, and an
    // empty last row would still show as one.
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (row > 0)
            text += '\n';
        text += lines.index(row, 0).data().toString().toUtf8();
    }
    return text;
}

// Empty when a and b are equal; else their sizes, hashes and first differing byte, never the
// megabytes themselves.
std::string difference(const QByteArray& a, const QByteArray& b) {
    if (a == b)
        return {};
    // Stops at the first unequal byte or at the end of the shorter text: "ab" and "abc" give byte
    // 2, counted from 0.
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    auto hash = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)
            .toHex()
            .left(12)
            .toStdString();
    };
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", hashes " +
           hash(a) + " and " + hash(b) + ", first difference at byte " + std::to_string(at);
}

TEST(OutputCheckWindowTest, aFourMegabyteOutputShownTwiceIsQuickAndWhole) {
    constexpr std::size_t kSize = 4 * 1024 * 1024;
    const std::string output = numberedLines(kSize, 0);
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"against a binary file", binaryBytes(kSize)},
        {"one line differs deep inside", numberedLines(kSize, 300000)},
    };
    for (const auto& c : cases) {
        const CaseResult result = resultOf(output, c.expected);
        // Counted from 1, while the rows of the views count from 0; hence first - 1 below.
        const int first = result.comparison->firstDifference;
        OutputCheckWindow window(nullptr);
        QElapsedTimer clock;
        // Started once for both showings, so the limit covers their sum and not each alone.
        clock.start();
        for (const char* time : {"first", "again"}) {
            window.showResults({result});
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.name;
            QApplication::processEvents();
            // A freeze shows as minutes; a slow machine stays far below this.
            EXPECT_LT(clock.elapsed(), 10000) << c.name << ", shown " << time;
            auto* actual = window.findChild<QListView*>("checkActual");
            auto* expected = window.findChild<QListView*>("checkExpected");
            ASSERT_NE(actual, nullptr);
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(actual->model()->rowCount(), int(tovin::outputLines(output).size()))
                << c.name;
            EXPECT_EQ(expected->model()->rowCount(), int(tovin::lineSpans(c.expected).size()))
                << c.name;
            QByteArray lines;
            for (const std::string& line : tovin::outputLines(output))
                lines += QByteArray::fromStdString(line) + '\n';
            // Each line was given a line feed, but shownText puts them only between rows; the last
            // one must go before the two can be equal.
            lines.chop(1);
            EXPECT_EQ(difference(shownText(*actual), lines), "") << c.name << ", shown " << time;
            for (QListView* view : {actual, expected}) {
                const QModelIndex current = view->currentIndex();
                EXPECT_EQ(current.row(), first - 1) << c.name;
                // Both rectangles are in viewport coordinates, so an overlap means that at least
                // part of the row is visible.
                EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(current)))
                    << c.name << ": the first difference is out of sight";
                EXPECT_TRUE(current.data(Qt::BackgroundRole).isValid()) << c.name;
            }
            // The next round fills and shows this same window, so anything left over from the
            // first showing would come to light.
            window.close();
        }
    }
}

TEST(OutputCheckWindowTest, onlyTheDifferingLinesAreMarked) {
    const CaseResult result = resultOf("a\nb\nc\nd\n", "a\nx\nc\ny\nz\n");
    OutputCheckWindow window(nullptr);
    window.showResults({result});
    const struct {
        const char* view;
        std::vector<bool> marked;
    } cases[] = {
        {"checkActual", {false, true, false, true}},
        {"checkExpected", {false, true, false, true, true}},
    };
    for (const auto& c : cases) {
        const QAbstractItemModel& lines = *window.findChild<QListView*>(c.view)->model();
        ASSERT_EQ(lines.rowCount(), int(c.marked.size())) << c.view;
        // A line counts as marked when it has any background at all; the colour itself is not
        // tested, so it may change freely.
        for (int row = 0; row < lines.rowCount(); ++row)
            EXPECT_EQ(lines.index(row, 0).data(Qt::BackgroundRole).isValid(),
                      bool(c.marked[std::size_t(row)]))
                << c.view << " line " << row + 1;
        // A screen reader hears the verdict the colour shows.
        EXPECT_EQ(lines.index(0, 0).data(Qt::AccessibleTextRole).toString().toStdString(),
                  "line 1: a");
        EXPECT_EQ(lines.index(3, 0).data(Qt::AccessibleTextRole).toString().toStdString(),
                  "line 4, differs: " + std::string(c.view == std::string("checkActual") ? "d" : "y"));
        QAccessibleInterface* view =
            QAccessible::queryAccessibleInterface(window.findChild<QListView*>(c.view));
        EXPECT_FALSE(view->text(QAccessible::Name).isEmpty()) << c.view;
        EXPECT_EQ(view->child(1)->text(QAccessible::Name).toStdString(), "line 2, differs: " +
                  std::string(c.view == std::string("checkActual") ? "b" : "x"));
    }
    EXPECT_EQ(window.findChild<QLabel*>("checkVerdict")->text(), "Output differs at line 2");
}

TEST(OutputCheckWindowTest, aClickOnALineOfTheErrorOutputTellsWhichLine) {
    CaseResult result = resultOf("a\n", "a\n");
    result.run.errors = "Exception in thread \"main\" java.lang.NullPointerException\n"
                        "\tat Dog.bark(Dog.java:3)\n\tat Main.main(Main.java:4)\n";
    OutputCheckWindow window(nullptr);
    window.showResults({result});
    QSignalSpy clicked(&window, &OutputCheckWindow::errorLineClicked);
    auto* errors = window.findChild<QListView*>("checkErrors");
    errors->show();
    // visualRect answers in viewport coordinates, so the click has to go to the viewport and not
    // to the list view around it.
    const QRect row = errors->visualRect(errors->model()->index(1, 0));
    QTest::mouseClick(errors->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(clicked.count(), 1);
    // Row 1 is the second line of the error output. It arrives with its leading tab and without
    // its line feed.
    EXPECT_EQ(clicked.at(0).at(0).toString(), "\tat Dog.bark(Dog.java:3)");
}

TEST(OutputCheckWindowTest, selectedLinesAreCopiedWholeWithCtrlC) {
    const std::string longLine(5000, 'x');
    CaseResult result = resultOf("first\nsecond\n" + longLine + "\nlast\n", "first\n");
    OutputCheckWindow window(nullptr);
    window.showResults({result});
    window.show();
    QApplication::setActiveWindow(&window);
    // Key presses reach the list only with the window active and the focus on the list, so the
    // test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* actual = window.findChild<QListView*>("checkActual");
    actual->setFocus();
    const QAbstractItemModel& lines = *actual->model();
    // Rows 1 and 2 are "second" and the long line; "first" and "last" stay outside, so copying too
    // much would be noticed as well.
    actual->selectionModel()->select(QItemSelection(lines.index(1, 0), lines.index(2, 0)),
                                     QItemSelectionModel::ClearAndSelect);
    // Emptied first, so that text left from before cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(actual, Qt::Key_C, Qt::ControlModifier);
    const QByteArray copied = QApplication::clipboard()->text().toUtf8();
    // The copy has to come from the full line and not from the text on display, which stops after
    // 2000 of its 5000 bytes. The lines are joined by one line feed, with none after the last.
    EXPECT_EQ(difference(copied, QByteArray::fromStdString("second\n" + longLine)), "");
    // The view shows the start of the long line and says what is left out.
    EXPECT_TRUE(lines.index(2, 0).data().toString().endsWith("(3000 more bytes)"));
}

}  // namespace
