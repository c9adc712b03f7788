#include "document_tabs.h"

#include <unistd.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QTextBlock>

#include "code_editor.h"
#include "disk_copy.h"
#include "document_controller.h"
#include "document_rules.h"
#include "document_set.h"
#include "file_dialogs.h"
#include "file_kind.h"
#include "folder_classes.h"
#include "open_tabs.h"
#include "paths.h"
#include "user_preferences.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

constexpr PathFlavour kFlavour = nativeFlavour();
/// The user's preference that keeps the open tabs from one run to the next.
const QString kKeptTabsKey = QStringLiteral("tabs/open");

/// The kept tabs' text as the preferences hold it, percent-encoded, so that a path keeps its
/// bytes whatever their encoding; and back (a value kept as plain text reads the same).
QString keptTabsPreference(const std::string& text) {
    return QString::fromLatin1(QByteArray::fromStdString(text).toPercentEncoding("/\t*"));
}
std::string keptTabsFromPreference(const QString& value) {
    return QByteArray::fromPercentEncoding(value.toUtf8()).toStdString();
}

}  // namespace

DocumentTabs::DocumentTabs(QMainWindow& window, QTabWidget& tabs, Dialogs& dialogs,
                           FileDialogState& open, FileDialogState& save,
                           const ToolchainSettings& settings, DocumentSet::Host host)
    : QObject(&window), window_(window), dialogs_(dialogs) {
    host.showCaption = [this, showCaption = std::move(host.showCaption)](const QString& caption) {
        showCaption(caption);
        // Save As and Open may take the current tab to another folder.
        showCurrentFolder();
    };
    fileDialogs_ = std::make_unique<DocumentFileDialogs>(dialogs, open, save, settings);
    host.runSaveDialog = [this](const std::string& preset) {
        return fileDialogs_->runSave(preset);
    };
    documents_ = std::make_unique<DocumentSet>(tabs, dialogs, std::move(host));
}

DocumentTabs::~DocumentTabs() = default;

FolderClassesPane* DocumentTabs::addClassesPane(QMenu& viewMenu) {
    classesPane_ = new FolderClassesPane(&window_);
    window_.addDockWidget(Qt::LeftDockWidgetArea, classesPane_);
    window_.resizeDocks({classesPane_}, {150}, Qt::Horizontal);
    // Until the student chooses in the View menu, the list shows itself for a program of
    // several classes only, so a one-class program keeps the whole width for its code.
    const QString shownKey = QStringLiteral("view/classList");
    classesPane_->setVisible(readPreferenceText(shownKey) == QLatin1String("true"));
    connect(classesPane_, &FolderClassesPane::listed, this, [this, shownKey](std::size_t count) {
        if (readPreferenceText(shownKey).isEmpty())
            classesPane_->setVisible(count > 1);
    });
    connect(classesPane_, &FolderClassesPane::openRequested, this, [this](const QByteArray& path) {
        guarded(dialogs_, [&] { documents_->open(path.toStdString()); });
    });
    QAction* showClasses = classesPane_->toggleViewAction();
    showClasses->setObjectName("ShowClassesItem");
    showClasses->setText("Classes of This Folder");
    viewMenu.addAction(showClasses);
    connect(classesPane_, &FolderClassesPane::closedByStudent, this,
            [shownKey] { writePreference(shownKey, false); });
    // Only the student's own choice is kept, not the list showing itself.
    connect(showClasses, &QAction::triggered, this,
            [shownKey](bool shown) { writePreference(shownKey, shown); });
    connect(documents_.get(), &DocumentSet::currentChanged, this, &DocumentTabs::showCurrentFolder);
    showCurrentFolder();
    return classesPane_;
}

void DocumentTabs::showCurrentFolder() {
    if (classesPane_ != nullptr)
        classesPane_->showFolder(folderPart(documents_->current().javaFileName, kFlavour));
}

void DocumentTabs::addTabKeys() {
    const struct {
        const char* keys;
        void (DocumentTabs::*handler)();
    } rows[] = {
        {"Ctrl+Tab", &DocumentTabs::showNextTab},
        {"Ctrl+PgDown", &DocumentTabs::showNextTab},
        {"Ctrl+Shift+Tab", &DocumentTabs::showPreviousTab},
        {"Ctrl+Backtab", &DocumentTabs::showPreviousTab},
        {"Ctrl+PgUp", &DocumentTabs::showPreviousTab},
    };
    for (const auto& row : rows) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(row.keys)), &window_);
        shortcut->setContext(Qt::WindowShortcut);
        const auto handler = row.handler;
        connect(shortcut, &QShortcut::activated, this,
                [this, handler] { guarded(dialogs_, [&] { (this->*handler)(); }); });
    }
}

void DocumentTabs::showNextTab() {
    documents_->makeCurrent((documents_->currentIndex() + 1) % documents_->count());
}

void DocumentTabs::showPreviousTab() {
    const int count = documents_->count();
    documents_->makeCurrent((documents_->currentIndex() + count - 1) % count);
}

void DocumentTabs::openChosenFile() {
    // The file comes in a tab of its own, so nothing open is replaced and nothing is asked.
    if (const auto chosen = fileDialogs_->runOpen())
        documents_->open(*chosen);
}

void DocumentTabs::openStartupFile(const std::string& path) {
    // The file's folder is where the student works: the dialogs start there too.
    fileDialogs_->rememberFolder(path);
    guarded(dialogs_, [&] { documents_->open(path); });
}

void DocumentTabs::keepOpenTabs() {
    KeptTabs kept;
    for (int i = 0; i < documents_->count(); ++i) {
        DocumentController& open = documents_->at(i);
        if (open.javaFileName.empty() || isUntitledDocument(open.javaFileName))
            continue;
        if (i == documents_->currentIndex())
            kept.current = static_cast<int>(kept.tabs.size());
        const int caret = open.editor().textCursor().position();
        kept.tabs.push_back({open.javaFileName, open.editor().fileLineAndColumnAt(caret).first});
    }
    writePreferenceText(kKeptTabsKey, keptTabsPreference(keptTabsText(kept)));
}

void DocumentTabs::reopenKeptTabs() {
    const KeptTabs kept =
        keptTabsFromText(keptTabsFromPreference(readPreferenceText(kKeptTabsKey)));
    const KeptTabs reopened = tabsToReopen(kept, [](const std::string& path) {
        return fileKindOf(path) == FileKind::PlainFile && ::access(path.c_str(), R_OK) == 0
                   ? std::optional<std::string>(realPathOf(path))
                   : std::nullopt;
    });
    for (const KeptTab& tab : reopened.tabs) {
        fileDialogs_->rememberFolder(tab.path);
        bool opened = false;
        guarded(dialogs_, [&] { opened = documents_->open(tab.path); });
        if (!opened)
            continue;
        // Tovin brought it back, not the student: nothing in it is new to save, and Run still
        // waits for a compile, as no compile of this run has seen the text.
        documents_->current().setModified(false);
        // The caret goes back to its line when that line is in already.
        CodeEditor& editor = documents_->currentEditor();
        const QTextBlock line = editor.document()->findBlockByNumber(tab.caretLine);
        if (line.isValid() && !editor.showsLinePieces()) {
            editor.setTextCursor(QTextCursor(line));
            editor.centerCursor();
        }
    }
    if (reopened.current >= 0)
        documents_->makeCurrent(documents_->indexOfFile(reopened.tabs[reopened.current].path));
}
