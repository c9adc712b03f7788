#pragma once
// The main window with the real JDK 17 and its Java shell's pane open: what a student types in
// the input line, and what the transcript shows.

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <string>
#include <vector>

#include "java_shell.h"
#include "shell_pane.h"
#include "shell_room.h"
#include "shell_session.h"
#include "toolchain_fixture.h"

class ShellPaneEndToEnd : public ToolchainEndToEnd {
protected:
    JavaShellRoom& room() const { return *form->findChild<JavaShellRoom*>("JavaShellRoom"); }
    ShellPane& pane() const { return room().pane(); }
    QPlainTextEdit& input() const { return *pane().input(); }

    /// Starts the window with the JDK configured and opens the shell by its menu item.
    void openShell() {
        startConfigured();
        form->show();
        room().showItem().trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return room().session().engine() != nullptr; }, 5000));
    }

    /// The transcript's lines from mark on, one a line.
    std::string transcriptFrom(std::size_t mark) const {
        std::string text;
        const auto& lines = pane().lines();
        for (std::size_t i = mark; i < lines.size(); ++i)
            text += lines[i].text + "\n";
        return text;
    }

    /// Types text into the input line and presses Enter, as a student does.
    void typeAndEnter(const QString& text) {
        QTest::keyClicks(&input(), text);
        QTest::keyClick(&input(), Qt::Key_Return);
    }

    /// Types each line of snippet with Enter after it and waits for the evaluation; what the
    /// transcript said of it.
    std::string evaluate(const QStringList& lines, int timeoutMs = 20000) {
        QSignalSpy done(&room().session(), &ShellSession::evaluated);
        const std::size_t mark = pane().lines().size();
        for (const QString& line : lines) {
            const int before = input().blockCount();
            typeAndEnter(line);
            if (&line != &lines.back()) {
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return input().blockCount() > before; }, timeoutMs))
                    << "an unfinished snippet goes on to a new line: " << line.toStdString();
            }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, timeoutMs))
            << "no result for " << lines.join(" ").toStdString();
        return transcriptFrom(mark);
    }
    std::string evaluate(const QString& line) { return evaluate(QStringList{line}); }
};
