#pragma once
// The Java shell's room: its pane as a tab beside the message list, View > Java Shell, and
// the window's events it follows (a Compile of the shell's folder, the file shown). The shell
// itself starts when the pane is first shown, never with the window.

#include <QObject>
#include <functional>
#include <string>

class JavaCommands;
class QAction;
class QMenu;
class QTabWidget;
class ShellPane;
class ShellSession;
class QWidget;

/// View > Java Shell's key.
inline constexpr const char* kJavaShellKey = "Ctrl+Shift+J";

class JavaShellRoom : public QObject {
    Q_OBJECT
public:
    struct Host {
        QTabWidget& messageTabs;
        QMenu& viewMenu;
        JavaCommands& java;
        /// The full path of the file shown ("" for a new file never saved).
        std::function<std::string()> currentFile;
    };

    JavaShellRoom(Host host, QObject* parent);

    ShellSession& session() const { return *session_; }
    ShellPane& pane() const { return *pane_; }
    QAction& showItem() const { return *showItem_; }
    /// Shows the pane with the caret in its input line.
    void showShell();

private:
    std::string folder() const;

    Host host_;
    ShellSession* session_ = nullptr;
    ShellPane* pane_ = nullptr;
    QAction* showItem_ = nullptr;
};

/// Makes the room and puts its pane beside window's message list ("messageTabs") and its item
/// into viewMenu.
JavaShellRoom* addJavaShell(QWidget& window, QMenu& viewMenu, JavaCommands& java,
                            std::function<std::string()> currentFile);
