/*
 * Builds the Java shell's session and pane, puts the pane in the message tabs and wires both to
 * the window. The session is made first because the pane takes a reference to it. Its engine waits
 * for the pane's firstShown, so building the room does not start it. Places chosen in the pane go
 * out to the Java commands, and clean compiles come in from them.
 */
#include "shell_room.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "java_commands.h"
#include "paths.h"
#include "shell_pane.h"
#include "shell_session.h"
#include "utf8_qstring.h"

namespace {
constexpr tovin::PathFlavour kFlavour = tovin::nativeFlavour();
}

JavaShellRoom::JavaShellRoom(Host host, QObject* parent) : QObject(parent), host_(std::move(host)) {
    setObjectName("JavaShellRoom");
    session_ = new ShellSession(
        {[this] { return host_.java.toolchainState().javaSystemDir; }, [this] { return folder(); }},
        this);
    pane_ = new ShellPane(*session_, &host_.messageTabs);
    host_.messageTabs.addTab(pane_, tr("Java Shell"));
    connect(pane_, &ShellPane::firstShown, session_, &ShellSession::start);
    connect(pane_, &ShellPane::placeChosen, this,
            [this](const tovin::SourcePlace& place) { host_.java.showPlace(place); });
    connect(&host_.java, &JavaCommands::compiledCleanly, this,
            [this] { session_->classesCompiled(folder()); });

    showItem_ = host_.viewMenu.addAction(tr("Java Shell"));
    showItem_->setObjectName("JavaShellItem");
    showItem_->setShortcut(QKeySequence(QString::fromLatin1(kJavaShellKey)));
    showItem_->setShortcutContext(Qt::WindowShortcut);
    connect(showItem_, &QAction::triggered, this, &JavaShellRoom::showShell);
}

void JavaShellRoom::showShell() {
    host_.messageTabs.setCurrentWidget(pane_);
    pane_->input()->setFocus();
}

// Worked out anew on each call, so the session gets the folder of the file shown at that moment;
// an empty file name gives an empty folder.
std::string JavaShellRoom::folder() const {
    const std::string file = host_.currentFile();
    return file.empty() ? std::string() : tovin::folderPart(file, kFlavour);
}

JavaShellRoom* addJavaShell(QWidget& window, QMenu& viewMenu, JavaCommands& java,
                            std::function<std::string()> currentFile) {
    auto* tabs = window.findChild<QTabWidget*>("messageTabs");
    return new JavaShellRoom({*tabs, viewMenu, java, std::move(currentFile)}, &window);
}
