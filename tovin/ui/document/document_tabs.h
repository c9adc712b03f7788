#pragma once
// The document room's place in the main window: the set of open tabs with its Open and Save
// dialogs, the keys that go round the tabs, the side list of the current program's folder, and
// the tabs kept from one run to the next. The window builds it once and asks it for the tabs.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "dialogs.h"
#include "document_set.h"

class DocumentFileDialogs;
class FolderClassesPane;
class QMainWindow;
class QMenu;
class QString;
class QTabWidget;
struct ToolchainSettings;

class DocumentTabs : public QObject {
    Q_OBJECT
public:
    /// The tab set in tabs, with the Open and Save dialogs kept in open and save; host's Save
    /// dialog is the room's own. The window connects to the set, then opens its first, blank
    /// tab.
    DocumentTabs(QMainWindow& window, QTabWidget& tabs, tovin::Dialogs& dialogs,
                 tovin::FileDialogState& open, tovin::FileDialogState& save,
                 const ToolchainSettings& settings, DocumentSet::Host host);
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
