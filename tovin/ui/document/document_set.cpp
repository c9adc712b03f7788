#include "document_set.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QThread>

#include "code_editor.h"
#include "disk_copy.h"
#include "document_controller.h"
#include "document_rules.h"
#include "messages.h"
#include "paths.h"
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
        showTitle(*made);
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
            [this, made] { showTitle(*made); });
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
    showTitle(added);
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
    if (!current().okToDiscard())
        return false;
    forgetTab(index);
    tabSwitched(tabs_.currentIndex());
    return true;
}

bool DocumentSet::okToCloseAll() {
    const int shown = currentIndex();
    for (int i = 0; i < count(); ++i) {
        if (!open_[static_cast<std::size_t>(i)]->document->isModified())
            continue;
        makeCurrent(i);
        if (!current().okToDiscard())
            return false;
    }
    // The tab the student was in stays the current one, to come back as such.
    makeCurrent(shown);
    return true;
}

void DocumentSet::showTitle(Tab& tab) {
    const int index = tabs_.indexOf(tab.editor);
    if (index < 0)
        return;
    const std::string& file = tab.document->javaFileName;
    QString title = file.empty() ? qs(msg::kUntitledName) : qs(fileNamePart(file, kFlavour));
    if (tab.document->isModified())
        title += QStringLiteral(" *");
    // A "&" in a file name is no mnemonic.
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    tabs_.setTabText(index, title);
    tabs_.setTabToolTip(index, qs(file));
}

void DocumentSet::tabSwitched(int index) {
    if (index < 0 || index >= count())
        return;
    host_.showCaption(open_[static_cast<std::size_t>(index)]->caption);
    emit currentChanged();
}
