#pragma once
// The main window debugging with the real JDK 17: what it shows at each stop, and a session
// driven by a list of moves, one at each stop.

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../tests/tree_rows.h"
#include "code_editor.h"
#include "debug_pane.h"
#include "debug_session.h"
#include "toolchain_fixture.h"

/// The Dog of a program of two files: Main makes one and calls its method (line 4 in it).
inline const std::string kDog =
    "class Dog {\n"
    "    int barks;\n"
    "    void bark(int times) {\n"
    "        barks += times;\n"  // 4
    "        System.out.println(\"Woof\");\n"
    "    }\n"
    "}\n";

/// Polls until done() holds or about ten seconds have gone; whether it holds.
inline bool becomes(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QTest::qWait(20);
    return done();
}

/// What the window showed at one stop.
struct Seen {
    /// The file of the tab shown at the stop.
    std::string file;
    int stopLine = 0;
    bool readOnly = false;
    std::map<std::string, std::string> values;
    std::map<std::string, bool> changed;
    std::vector<std::string> frames;
    std::string status;
    /// The returned value's line above the variables, empty when hidden.
    std::string returned;
};

class DebugEndToEnd : public ToolchainEndToEnd {
protected:
    void SetUp() override {
        ToolchainEndToEnd::SetUp();
        // The user's preferences (keeping the pane open) live in a folder of the test.
        ASSERT_TRUE(configFolder.isValid());
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", configFolder.path().toUtf8());
    }
    void TearDown() override {
        ToolchainEndToEnd::TearDown();
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    /// The Variables row with the given names from the top down, or nullptr.
    QTreeWidgetItem* row(const std::vector<QString>& names) {
        return rowAt(pane().variables, names);
    }

    /// Waits, with a generous limit, until ready says yes.
    static bool eventually(const std::function<bool()>& ready) {
        QElapsedTimer clock;
        clock.start();
        while (!ready() && clock.elapsed() < 30000)
            QTest::qWait(20);
        return ready();
    }

    QTemporaryDir configFolder;
    QByteArray previousConfig;

    DebugPane& pane() { return form->debugger().pane(); }

    Seen look() {
        Seen seen;
        seen.file = form->document().javaFileName;
        seen.stopLine = form->EditWin->stopLine();
        seen.readOnly = form->EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging);
        QTreeWidget* tree = pane().variables;
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = tree->topLevelItem(row);
            const std::string name = item->text(0).toStdString();
            seen.values[name] = item->text(1).toStdString();
            seen.changed[name] = item->data(0, DebugPane::kChangedRole).toBool();
        }
        for (int row = 0; row < pane().callStack->count(); ++row)
            seen.frames.push_back(pane().callStack->item(row)->text().toStdString());
        seen.status = pane().status->text().toStdString();
        if (pane().returned->isVisibleTo(&pane()))
            seen.returned = pane().returned->text().toStdString();
        return seen;
    }

    /// Presses Debug and, at each stop, records what the window shows and runs the next
    /// move; past the moves, Stop. A session that never stops again is stopped after a
    /// generous wait, so a failing test cannot hang. The console's pause is answered.
    std::vector<Seen> debugWith(std::vector<std::function<void()>> moves) {
        std::vector<Seen> seen;
        auto next = std::make_shared<std::size_t>(0);
        auto watchdog = std::make_shared<QTimer>();
        watchdog->setSingleShot(true);
        watchdog->setInterval(60000);
        QObject::connect(watchdog.get(), &QTimer::timeout, [this] {
            ADD_FAILURE() << "no stop came in time";
            form->debugger().stop();
        });
        const auto connection =
            QObject::connect(&form->debugger(), &DebugSession::stopShown, [&, next, watchdog] {
                seen.push_back(look());
                const std::size_t move = (*next)++;
                QTimer::singleShot(0, [this, &moves, move, watchdog] {
                    watchdog->start();
                    if (move < moves.size())
                        moves[move]();
                    else
                        form->debugger().stop();
                });
            });
        // A session ended by Stop closes its console without a pause: the watcher goes with the
        // session, so that it never answers the pause of a later test's console.
        const QPointer<QTimer> pauseWatcher = tovin::console_test::whenConsoleShows(
            "Press any key to continue . . . ",
            [](tovin::ConsoleWindow& console) { QTest::keyClick(&console, Qt::Key_Space); },
            120000);
        dialogs.clearShown();
        watchdog->start();
        form->debugControls.DebugButton->click();
        watchdog->stop();
        QObject::disconnect(connection);
        delete pauseWatcher.data();
        return seen;
    }

    void expectSessionOver() {
        EXPECT_FALSE(form->debugger().isActive());
        EXPECT_TRUE(pane().isHidden()) << "the pane closes after the session";
        EXPECT_EQ(form->EditWin->stopLine(), 0);
        EXPECT_FALSE(form->EditWin->isReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging));
        EXPECT_EQ(pane().status->text(), "Not debugging");
    }

    /// Processes whose command line holds text, other than this one.
    static std::vector<QString> processesWith(const QString& text) {
        std::vector<QString> found;
        QDirIterator entries("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            const QString dir = entries.next();
            QFile cmdline(dir + "/cmdline");
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            const QString line = QString::fromLocal8Bit(cmdline.readAll().replace('\0', ' '));
            if (line.contains(text) &&
                dir != "/proc/" + QString::number(QCoreApplication::applicationPid()))
                found.push_back(line);
        }
        return found;
    }
};
