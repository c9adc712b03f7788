#pragma once
// The document room's place in the main window: the set of open tabs with its Open and Save
// dialogs, the keys that go round the tabs, the side list of the current program's folder, and
// the tabs kept from one run to the next. The window builds it once and asks it for the tabs.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "dialogs.h"

class CodeEditor;
class DocumentFileDialogs;
class DocumentSet;
class FolderClassesPane;
class QMainWindow;
class QMenu;
class QString;
class QTabWidget;
struct ToolchainSettings;

class DocumentTabs : public QObject {
    Q_OBJECT
public:
    /// What the tabs ask of the window they live in.
    struct Host {
        /// A new editor set up as the window's editors are.
        std::function<CodeEditor*()> makeEditor;
        /// Shows the caption naming the current file.
        std::function<void(const QString& caption)> showCaption;
        /// Empties the message list.
        std::function<void()> clearMessages;
        /// A new text is in the current editor with the caret at its start.
        std::function<void()> showNewText;
    };

    /// The tab set in tabs, with the Open and Save dialogs kept in open and save; the window
    /// connects to the set, then opens its first, blank tab.
    DocumentTabs(QMainWindow& window, QTabWidget& tabs, tovin::Dialogs& dialogs,
                 tovin::FileDialogState& open, tovin::FileDialogState& save,
                 const ToolchainSettings& settings, Host host);
    ~DocumentTabs() override;

    DocumentSet& set() { return *documents_; }
    DocumentFileDialogs& fileDialogs() { return *fileDialogs_; }

    /// The side list, docked on the window's left, with its switch in viewMenu.
    FolderClassesPane* addClassesPane(QMenu& viewMenu);
    /// Ctrl+Tab and Ctrl+PgDn, Ctrl+Shift+Tab and Ctrl+PgUp, as window-wide shortcuts.
    void addTabKeys();
    /// The next or previous tab, round.
    void showNextTab();
    void showPreviousTab();

    /// File > Open: the chosen file in a tab of its own.
    void openChosenFile();
    /// Opens the file named on the command line; a failure shows in an error box.
    void openStartupFile(const std::string& path);
    /// Opens again the tabs open when Tovin last closed (a file gone since is skipped without a
    /// word), the current one current, each caret on its line.
    void reopenKeptTabs();
    /// Notes the open tabs in the user's preferences, for the next start.
    void keepOpenTabs();

private:
    /// The side list follows the current tab's folder.
    void showCurrentFolder();

    QMainWindow& window_;
    tovin::Dialogs& dialogs_;
    std::unique_ptr<DocumentFileDialogs> fileDialogs_;
    std::unique_ptr<DocumentSet> documents_;
    /// Made by addClassesPane; owned by the window as its dock.
    FolderClassesPane* classesPane_ = nullptr;
};
