#include "document_set.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include "code_editor.h"
#include "disk_copy.h"
#include "document_controller.h"
#include "document_rules.h"
#include "messages.h"
#include "paths.h"
#include "tab_titles.h"
#include "utf8_qstring.h"

using namespace tovin;

namespace {

constexpr PathFlavour kFlavour = nativeFlavour();

/// The file's real path (links followed, "." and ".." gone, its bytes kept whatever their
/// encoding); empty for a file not on disk.
std::string realFileOf(const std::string& path) {
    if (isUntitledDocument(path))
        return {};
    return realPathOf(path);
}

}  // namespace

struct DocumentSet::Tab {
    /// The tab's page; owned by the tab widget once the tab is in the bar, else by this.
    CodeEditor* editor = nullptr;
    std::unique_ptr<DocumentController> document;
    /// The window caption this document asked for last, shown again when it becomes current.
    QString caption;
    /// A file is going into this new tab: the list's messages stay, as the tab may yet go.
    bool opening = false;
    /// The tab's file was found deleted on disk at the last look.
    bool fileGone = false;
};

DocumentSet::DocumentSet(QTabWidget& tabs, Dialogs& dialogs, Host host, QObject* parent)
    : QObject(parent), tabs_(tabs), dialogs_(dialogs), host_(std::move(host)) {
    connect(&tabs_, &QTabWidget::currentChanged, this, &DocumentSet::tabSwitched);
    connect(&tabs_, &QTabWidget::tabCloseRequested, this,
            [this](int index) { guarded(dialogs_, [&] { closeTab(index); }); });
    connect(tabs_.tabBar(), &QTabBar::tabMoved, this, [this](int from, int to) {
        auto moved = std::move(open_[static_cast<std::size_t>(from)]);
        open_.erase(open_.begin() + from);
        open_.insert(open_.begin() + to, std::move(moved));
    });
    // Another program may delete a tab's file at any time; a look every second is a few stat
    // calls, and it finds a file of any name on any file system.
    auto* diskLook = new QTimer(this);
    diskLook->setInterval(1000);
    connect(diskLook, &QTimer::timeout, this, &DocumentSet::lookAtFilesOnDisk);
    diskLook->start();
}

void DocumentSet::openBlankTab() {
    addTab(makeTab());
}

DocumentSet::~DocumentSet() {
    // The documents go before the editors they work on.
    for (auto& tab : open_)
        tab->document.reset();
}

std::unique_ptr<DocumentSet::Tab> DocumentSet::makeTab() {
    auto tab = std::make_unique<Tab>();
    Tab* made = tab.get();
    tab->editor = host_.makeEditor();
    DocumentController::Host documentHost;
    documentHost.showCaption = [this, made](const QString& caption) {
        made->caption = caption;
        // A tab that now holds a file open in another tab replaces that one.
        takeOverFile(*made);
        showTitles();
        if (indexOf(made->document.get()) == currentIndex())
            host_.showCaption(caption);
    };
    documentHost.clearMessages = [this, made] {
        if (!made->opening && indexOf(made->document.get()) == currentIndex())
            host_.clearMessages();
    };
    documentHost.showNewText = [this, made] {
        if (indexOf(made->document.get()) == currentIndex())
            host_.showNewText();
    };
    documentHost.runSaveDialog = [this](const std::string& preset) {
        return host_.runSaveDialog(preset);
    };
    tab->document =
        std::make_unique<DocumentController>(*tab->editor, dialogs_, std::move(documentHost), this);
    tab->document->clearDocument();
    connect(tab->editor->document(), &QTextDocument::modificationChanged, this,
            [this] { showTitles(); });
    emit editorAdded(tab->editor);
    return tab;
}

void DocumentSet::addTab(std::unique_ptr<Tab> tab) {
    Tab& added = *tab;
    const int at = open_.empty() ? 0 : currentIndex() + 1;
    open_.insert(open_.begin() + at, std::move(tab));
    {
        // The new tab is announced once, as current, below.
        const QSignalBlocker quiet(&tabs_);
        tabs_.insertTab(at, added.editor, QString());
    }
    showTitles();
    makeCurrent(at);
    tabSwitched(at);
}

DocumentController& DocumentSet::current() {
    return *open_.at(static_cast<std::size_t>(currentIndex()))->document;
}

const DocumentController& DocumentSet::current() const {
    return *open_.at(static_cast<std::size_t>(currentIndex()))->document;
}

CodeEditor& DocumentSet::currentEditor() {
    return *open_.at(static_cast<std::size_t>(currentIndex()))->editor;
}

int DocumentSet::count() const {
    return static_cast<int>(open_.size());
}

int DocumentSet::currentIndex() const {
    return std::max(0, tabs_.currentIndex());
}

DocumentController& DocumentSet::at(int index) {
    return *open_.at(static_cast<std::size_t>(index))->document;
}

std::vector<DocumentController*> DocumentSet::documents() const {
    std::vector<DocumentController*> all;
    for (const auto& tab : open_)
        all.push_back(tab->document.get());
    return all;
}

void DocumentSet::makeCurrent(int index) {
    if (index < 0 || index >= count())
        return;
    tabs_.setCurrentIndex(index);
    open_[static_cast<std::size_t>(index)]->editor->setFocus();
}

int DocumentSet::indexOf(const DocumentController* document) const {
    for (int i = 0; i < count(); ++i)
        if (open_[static_cast<std::size_t>(i)]->document.get() == document)
            return i;
    return -1;
}

int DocumentSet::indexOfFile(const std::string& path) const {
    const std::string real = realFileOf(path);
    if (real.empty())
        return -1;
    for (int i = 0; i < count(); ++i)
        if (realFileOf(open_[static_cast<std::size_t>(i)]->document->javaFileName) == real)
            return i;
    return -1;
}

bool DocumentSet::isBlank(const DocumentController& document) {
    return document.javaFileName.empty() && !document.isModified() &&
           document.editor().document()->isEmpty();
}

bool DocumentSet::open(const std::string& path) {
    if (const int open = indexOfFile(path); open >= 0) {
        makeCurrent(open);
        return true;
    }
    if (isBlank(current()))
        return current().openFile(path);
    // The tab is shown before its text goes in: an editor given its width only after a long
    // text is in lays out every line at once and keeps a layout for each. A file that cannot be
    // read takes its tab away again, and the list's messages stay either way.
    const int shownBefore = currentIndex();
    std::unique_ptr<Tab> tab = makeTab();
    Tab& added = *tab;
    added.opening = true;
    addTab(std::move(tab));
    bool opened = false;
    try {
        opened = added.document->openFile(path);
    } catch (...) {
        dropTab(added, shownBefore);
        throw;
    }
    if (!opened) {
        dropTab(added, shownBefore);
        return false;
    }
    added.opening = false;
    host_.showNewText();
    return true;
}

void DocumentSet::forgetTab(int index) {
    std::unique_ptr<Tab> forgotten = std::move(open_[static_cast<std::size_t>(index)]);
    open_.erase(open_.begin() + index);
    // The window always has a tab to type in.
    if (open_.empty())
        openBlankTab();
    {
        const QSignalBlocker quiet(&tabs_);
        tabs_.removeTab(tabs_.indexOf(forgotten->editor));
    }
    forgotten->document.reset();
    forgotten->editor->hide();
    forgotten->editor->deleteLater();
    showTitles();
}

void DocumentSet::dropTab(Tab& tab, int showAgain) {
    const int index = indexOf(tab.document.get());
    if (index < 0)
        return;
    forgetTab(index);
    makeCurrent(std::min(showAgain, count() - 1));
    tabSwitched(currentIndex());
}

DocumentController& DocumentSet::tabForNewText() {
    if (!isBlank(current()))
        openBlankTab();
    return current();
}

bool DocumentSet::closeTab(int index) {
    if (index < 0 || index >= count())
        return true;
    // A command waiting for a program (a compile, a run, a debug session) works on its tab's
    // document until the program ends.
    if (QThread::currentThread()->loopLevel() > 1) {
        dialogs_.message(std::string(msg::kTabWaitsForProgram));
        return false;
    }
    makeCurrent(index);
    DocumentController* closing = &current();
    if (!closing->okToDiscard())
        return false;
    // A Save As in the question may have taken another tab away, and this one's place with it.
    forgetTab(indexOf(closing));
    tabSwitched(tabs_.currentIndex());
    return true;
}

bool DocumentSet::okToCloseAll() {
    const DocumentController* shown = &current();
    // By document, not by place: a Save As in a question may take another tab away.
    for (DocumentController* document : documents()) {
        const int index = indexOf(document);
        if (index < 0 || !document->needsSaveQuestion())
            continue;
        makeCurrent(index);
        if (!current().okToDiscard())
            return false;
    }
    // The tab the student was in stays the current one, to come back as such.
    makeCurrent(std::max(0, indexOf(shown)));
    return true;
}

void DocumentSet::takeOverFile(Tab& taker) {
    const std::string& file = taker.document->javaFileName;
    if (file.empty() || isUntitledDocument(file))
        return;
    const std::string real = realFileOf(file);
    for (int i = count() - 1; i >= 0; --i) {
        Tab& other = *open_[static_cast<std::size_t>(i)];
        const std::string& theirs = other.document->javaFileName;
        if (&other == &taker || (theirs != file && (real.empty() || realFileOf(theirs) != real)))
            continue;
        // Text the other tab never saved (or whose file is gone) was never in the file now
        // written over: it stays, in a tab of no file, to be saved under a name of its own.
        if (other.document->hasUnsavedEdits() || other.document->fileIsGone()) {
            other.document->setModified(true);
            other.document->setCurrentFile(std::string(msg::kUntitledName));
        } else {
            forgetTab(i);
        }
    }
}

void DocumentSet::lookAtFilesOnDisk() {
    // While a command waits for a program (Indent Code puts a new file in the old one's place)
    // a file may be away for a moment.
    if (QThread::currentThread()->loopLevel() > 1)
        return;
    bool changed = false;
    for (auto& tab : open_) {
        const bool gone = tab->document->fileIsGone();
        if (gone == tab->fileGone)
            continue;
        tab->fileGone = gone;
        changed = true;
        if (gone && indexOf(tab->document.get()) == currentIndex())
            tellFileIsGone(*tab);
    }
    if (changed)
        showTitles();
}

void DocumentSet::tellFileIsGone(Tab& tab) {
    tab.editor->showNoteByCaret(
        qs(fileQuestionText(tab.document->javaFileName, kFileDeletedNote, kFlavour)));
}

void DocumentSet::showTitles() {
    std::vector<TabTitleState> states;
    for (const auto& tab : open_)
        states.push_back({tab->document->javaFileName, tab->document->isModified(), tab->fileGone});
    const std::vector<std::string> titles = tabTitles(states, kFlavour);
    for (std::size_t i = 0; i < open_.size(); ++i) {
        const int index = tabs_.indexOf(open_[i]->editor);
        if (index < 0)
            continue;
        QString title = qs(titles[i]);
        // A "&" in a file name is no mnemonic.
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        tabs_.setTabText(index, title);
        tabs_.setTabToolTip(index, qs(open_[i]->document->javaFileName));
    }
}

void DocumentSet::tabSwitched(int index) {
    if (index < 0 || index >= count())
        return;
    Tab& shown = *open_[static_cast<std::size_t>(index)];
    host_.showCaption(shown.caption);
    emit currentChanged();
    if (shown.fileGone)
        tellFileIsGone(shown);
}
