#include "debug_pane.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "accessibility.h"
#include "debug_texts.h"
#include "memory_text.h"
#include "memory_view.h"
#include "watch_expression.h"
#include "qt_colours.h"
#include "spoken_texts.h"
#include "user_preferences.h"
#include "utf8_qstring.h"

using tovin::qs;

using namespace tovin::debug;

namespace {

/// Item data role of a row's path of names, from the top of the tree down to it.
constexpr int kPathRole = Qt::UserRole + 3;
/// Item data role of the one row under an opened row that stands for insides not yet there.
constexpr int kPlaceholderRole = Qt::UserRole + 4;
/// The pane's width when it opens: room for a variable's name, value and type.
constexpr int kPaneWidth = 340;
/// The most of the window's width the pane takes when the window cannot grow.
constexpr double kMostPaneShare = 0.3;

QPushButton* button(const char* caption, const char* name, const char* hint, QWidget* parent) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(name);
    made->setToolTip(hint);
    return made;
}

/// A click in the slider's groove goes to the step clicked, not one page towards it.
class ClickGoesThere : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStringList pathText(const NamePath& path) {
    QStringList names;
    for (const std::string& name : path)
        names << qs(name);
    return names;
}

/// Puts under item the one row that stands for its insides, across all columns.
void addPlaceholderRow(QTreeWidgetItem* item, std::string_view text) {
    auto* row = new QTreeWidgetItem({qs(text)});
    row->setData(0, kPlaceholderRole, true);
    row->setToolTip(0, qs(text));
    item->addChild(row);
    // Only a row in a tree can span; the name column alone is too narrow for the text.
    row->setFirstColumnSpanned(true);
}

}  // namespace

DebugPane::DebugPane(QWidget* parent) : QDockWidget("Debug", parent) {
    setObjectName("DebugPane");
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    status = new QLabel(body);
    status->setObjectName("debugStatus");
    status->setWordWrap(true);
    status->setTextFormat(Qt::PlainText);
    layout->addWidget(status);
    layout->addWidget(buildButtons());
    returned = new QLabel(body);
    returned->setObjectName("debugReturned");
    returned->setTextFormat(Qt::PlainText);
    returned->setWordWrap(true);
    returned->setTextInteractionFlags(Qt::TextSelectableByMouse);
    returned->setAccessibleName("Returned value");
    returned->hide();
    layout->addWidget(returned);
    auto* split = new QSplitter(Qt::Vertical, body);
    views = new QTabWidget(split);
    views->setObjectName("debugViews");
    variables = new QTreeWidget(views);
    variables->setObjectName("debugVariables");
    variables->setHeaderLabels({"Name", "Value", "Type"});
    // The value is what the student reads: it takes the room the name and type leave.
    QHeaderView* header = variables->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->resizeSection(0, 100);
    header->resizeSection(2, 70);
    variables->setContextMenuPolicy(Qt::CustomContextMenu);
    views->addTab(variables, "Variables");
    views->addTab(buildMemoryTab(), "Memory");
    split->addWidget(buildWatches());
    callStack = new QListWidget(split);
    callStack->setObjectName("debugCallStack");
    // The Variables and the Memory view take most of the height; the watches and the call
    // stack a few lines each.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 1);
    tovin::nameForReaders(*variables, tr("Variables"),
                          tr("Right opens a row, Left closes it"));
    tovin::nameForReaders(*callStack, tr("Call stack"));
    layout->addWidget(split, 1);
    stepCounter = new QLabel(body);
    stepCounter->setObjectName("debugStepCounter");
    lookBack = new QSlider(Qt::Horizontal, body);
    lookBack->setObjectName("debugLookBack");
    auto* clickGoesThere = new ClickGoesThere;
    clickGoesThere->setParent(lookBack);
    lookBack->setStyle(clickGoesThere);
    lookBack->setToolTip("Move back to see an earlier step as it was");
    tovin::nameForReaders(*lookBack, tr("Look back"));
    lookingBack = new QLabel(body);
    lookingBack->setObjectName("debugLookingBack");
    keepOpen = new QCheckBox(qs(tovin::debug::kKeepPaneOpen), body);
    keepOpen->setObjectName("debugKeepOpen");
    keepOpen->setChecked(tovin::readPreference(kKeepOpenKey, false));
    for (QWidget* widget : {static_cast<QWidget*>(stepCounter), static_cast<QWidget*>(lookBack),
                            static_cast<QWidget*>(lookingBack), static_cast<QWidget*>(keepOpen)})
        layout->addWidget(widget);
    setWidget(body);
    connect(keepOpen, &QCheckBox::toggled, this,
            [](bool keep) { tovin::writePreference(kKeepOpenKey, keep); });
    // The current row, not the clicked one: the arrow keys choose a frame as the mouse does.
    connect(callStack, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!settingFrames_ && row >= 0)
            emit frameChosen(row);
    });
    connect(variables, &QTreeWidget::itemExpanded, this, &DebugPane::rowOpened);
    connect(variables, &QTreeWidget::customContextMenuRequested, this,
            &DebugPane::showVariablesMenu);
    connect(memory, &MemoryView::goToStep, this, &DebugPane::goToStep);
    connect(memory, &MemoryView::watchWanted, this, &DebugPane::addWatch);
    connect(stringsAsObjects, &QCheckBox::toggled, this, [this](bool asObjects) {
        tovin::writePreference(kStringsAsObjectsKey, asObjects);
        memory->setStringsAsObjects(asObjects);
    });
    connect(memoryAsText, &QPushButton::toggled, this, [this](bool asText) {
        auto* pages = static_cast<QStackedWidget*>(memoryText->parentWidget());
        pages->setCurrentIndex(asText ? 1 : 0);
        refreshMemoryText();
    });
    // From anywhere in the window: the Memory view as text with the focus in it, and back.
    auto* asTextKey = new QShortcut(QKeySequence(kMemoryAsTextKey), this);
    asTextKey->setContext(Qt::WindowShortcut);
    connect(asTextKey, &QShortcut::activated, this, [this] {
        const bool toText = !(views->currentIndex() == 1 && memoryAsText->isChecked());
        views->setCurrentIndex(1);
        memoryAsText->setChecked(toText);
        if (toText)
            memoryText->setFocus();
        else
            memory->setFocus();
    });
    connect(watchEntry, &QLineEdit::returnPressed, this, [this] {
        addWatch(watchEntry->text());
        watchEntry->clear();
    });
    connect(variables, &QTreeWidget::itemCollapsed, this, &DebugPane::rowClosed);
    connect(lookBack, &QSlider::valueChanged, this, [this](int index) {
        if (!settingSteps_)
            emit stepChosen(index);
    });
    showNotDebugging();
}

QWidget* DebugPane::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    continueButton = button("Continue", "debugContinue", "Run on to the next breakpoint (F5)", row);
    stepOverButton = button("Step Over", "debugStepOver", "Run this line (F10)", row);
    stepIntoButton =
        button("Step Into", "debugStepInto", "Go into the method called here (F11)", row);
    stepOutButton =
        button("Step Out", "debugStepOut", "Run to the end of this method (Shift+F11)", row);
    stopButton = button("Stop", "debugStop", "End the program (Shift+F5)", row);
    // Two rows, so that the pane stays narrow and the editor keeps its width: the steps above,
    // Continue and Stop below.
    layout->addWidget(stepOverButton, 0, 0);
    layout->addWidget(stepIntoButton, 0, 1);
    layout->addWidget(stepOutButton, 0, 2);
    layout->addWidget(continueButton, 1, 0);
    layout->addWidget(stopButton, 1, 2);
    return row;
}

QWidget* DebugPane::buildMemoryTab() {
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    stringsAsObjects = new QCheckBox("Strings as objects", tab);
    stringsAsObjects->setObjectName("debugStringsAsObjects");
    stringsAsObjects->setToolTip("Draw each string as an object of its own, with an arrow to it");
    stringsAsObjects->setChecked(tovin::readPreference(kStringsAsObjectsKey, false));
    memoryAsText = new QPushButton("As text", tab);
    memoryAsText->setObjectName("debugMemoryAsText");
    memoryAsText->setCheckable(true);
    memoryAsText->setToolTip(QString("Read the memory as sentences (%1)").arg(kMemoryAsTextKey));
    row->addWidget(stringsAsObjects);
    row->addStretch(1);
    row->addWidget(memoryAsText);
    layout->addLayout(row);
    auto* pages = new QStackedWidget(tab);
    auto* scroll = new QScrollArea(pages);
    scroll->setObjectName("debugMemoryScroll");
    memory = new MemoryView(scroll);
    memory->setStringsAsObjects(stringsAsObjects->isChecked());
    // A picture says nothing to a screen reader: its sentences are a key away.
    tovin::nameForReaders(*memory, "Memory picture",
                          QString("%1 reads it as sentences").arg(kMemoryAsTextKey));
    scroll->setWidget(memory);
    scroll->setWidgetResizable(false);
    memoryText = new QPlainTextEdit(pages);
    memoryText->setObjectName("debugMemoryText");
    memoryText->setReadOnly(true);
    // Read-only, but the caret stays, so that the keyboard walks the lines.
    memoryText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    memoryText->setAccessibleName("Memory as text");
    pages->addWidget(scroll);
    pages->addWidget(memoryText);
    layout->addWidget(pages, 1);
    return tab;
}

QWidget* DebugPane::buildWatches() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    watches = new QTreeWidget(box);
    watches->setObjectName("debugWatches");
    watches->setAccessibleName("Watches");
    watches->setHeaderLabels({"Watch", "Value"});
    watches->setRootIsDecorated(false);
    watches->header()->setStretchLastSection(true);
    watches->header()->resizeSection(0, 120);
    watches->setContextMenuPolicy(Qt::CustomContextMenu);
    watches->installEventFilter(this);
    watchEntry = new QLineEdit(box);
    watchEntry->setObjectName("debugWatchEntry");
    watchEntry->setPlaceholderText("Add a watch: a name or a Java expression, then Enter");
    watchEntry->setAccessibleName("Add a watch");
    layout->addWidget(watches, 1);
    layout->addWidget(watchEntry);
    connect(watches, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = watches->itemAt(at);
        if (item == nullptr)
            return;
        const int row = watches->indexOfTopLevelItem(item);
        auto* menu = new QMenu(watches);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        connect(menu->addAction("Remove Watch"), &QAction::triggered, this,
                [this, row] { removeWatch(row); });
        menu->popup(watches->viewport()->mapToGlobal(at));
    });
    return box;
}

bool DebugPane::eventFilter(QObject* watched, QEvent* event) {
    // Delete takes the chosen watch away, as in every list of things the student added.
    if (watched == watches && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && watches->currentItem()) {
        removeWatch(watches->indexOfTopLevelItem(watches->currentItem()));
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

void DebugPane::openBeside(QMainWindow& window) {
    const QScreen* screen = window.screen();
    openBeside(window, screen ? screen->availableGeometry() : QRect());
}

void DebugPane::openBeside(QMainWindow& window, const QRect& room) {
    int wanted = std::max(minimumSizeHint().width(), kPaneWidth);
    if (isHidden()) {
        // The window grows by the pane where the screen has room, so the editor keeps the
        // width it had; otherwise the pane takes a part of the window and no more.
        const int grow = growWindow(window, wanted, room);
        if (grow < wanted)
            wanted = std::max(minimumSizeHint().width(),
                              std::min(wanted, static_cast<int>(window.width() * kMostPaneShare)));
    }
    show();
    window.resizeDocks({this}, {wanted}, Qt::Horizontal);
}

int DebugPane::growWindow(QMainWindow& window, int wanted, const QRect& room) {
    grownBy_ = 0;
    if (room.isEmpty() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return 0;
    const QRect frame = window.frameGeometry();
    const int grow = std::min(wanted, room.width() - frame.width());
    if (grow <= 0)
        return 0;
    QRect inside = window.geometry();
    inside.setWidth(inside.width() + grow);
    // Moved left as far as the screen's right edge needs it.
    const int over = frame.right() + grow - room.right();
    if (over > 0)
        inside.moveLeft(inside.left() - over);
    window.setGeometry(inside);
    grownBy_ = grow;
    grownTo_ = inside.width();
    return grow;
}

void DebugPane::closeAfterSession(QMainWindow& window) {
    if (keepsOpen())
        return;
    hide();
    // Back to the width it had, unless the student has sized the window meanwhile.
    if (grownBy_ > 0 && window.width() == grownTo_ &&
        !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        window.resize(window.width() - grownBy_, window.height());
    grownBy_ = 0;
}

bool DebugPane::keepsOpen() const {
    return keepOpen->isChecked();
}

void DebugPane::showNotDebugging() {
    showStatus(qs(kNotDebugging));
    showReturned({});
    // Watches last for the session; the next one starts with none.
    watchesByFile_.clear();
    watchFile_.clear();
    shownMemory_.reset();
    memoryBefore_.reset();
    memory->clear();
    refreshWatches();
    refreshMemoryText();
    openRows_.clear();
    shownKey_.clear();
    settingRows_ = true;
    variables->clear();
    settingRows_ = false;
    callStack->clear();
    showSteps(0, 0, 0, 0);
    setCanStep(false);
    stopButton->setEnabled(false);
}

void DebugPane::showRunning() {
    showStatus(qs(kProgramRunning));
    showReturned({});
    shownMemory_.reset();
    memoryBefore_.reset();
    memory->clear();
    refreshWatches();
    refreshMemoryText();
    settingRows_ = true;
    variables->clear();
    settingRows_ = false;
    callStack->clear();
    setCanStep(false);
    stopButton->setEnabled(true);
}

void DebugPane::showStatus(const QString& text) {
    status->setText(text);
}

void DebugPane::showReturned(const QString& text) {
    returned->setText(text);
    returned->setVisible(!text.isEmpty());
}

void DebugPane::showVariables(const ValueTree& values, const std::set<NamePath>& changed,
                              const std::string& key) {
    variables->setUpdatesEnabled(false);
    settingRows_ = true;
    variables->clear();
    for (const ValueNode& node : values.roots)
        variables->addTopLevelItem(addNode(node, {}, changed));
    shownKey_ = key;
    std::set<NamePath>& open = openRows_[key];
    open = rowsToReopen(open, values);
    openRows(open, nullptr);
    settingRows_ = false;
    variables->setUpdatesEnabled(true);
}

void DebugPane::showInsides(std::int64_t ref, const ValueTree& insides) {
    std::vector<QTreeWidgetItem*> waiting;
    for (QTreeWidgetItemIterator it(variables); *it != nullptr; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->data(0, kInsidesRole).toLongLong() == ref && item->childCount() == 1 &&
            item->child(0)->data(0, kPlaceholderRole).toBool())
            waiting.push_back(item);
    }
    settingRows_ = true;
    for (QTreeWidgetItem* item : waiting) {
        delete item->takeChild(0);
        item->setData(0, kInsidesRole, QVariant());
        const NamePath path = pathOf(item);
        for (const ValueNode& node : insides.roots)
            item->addChild(addNode(node, path, {}));
        // Its preview now shows what came, as a row sent whole does.
        const std::string type = item->text(2).toStdString();
        const bool array = type.find("[]") != std::string::npos;
        const ValueNode whole{VarLine{0, "", type, array ? "array" : "object", "", 0,
                                      static_cast<std::int64_t>(insides.roots.size())},
                              insides.roots};
        item->setText(1, qs(valueText(whole)));
        item->setToolTip(1, item->text(1));
        openRows(rowsToReopen(openRows_[shownKey_], insides, path), item);
    }
    settingRows_ = false;
}

void DebugPane::openRows(const std::set<NamePath>& paths, QTreeWidgetItem* parent) {
    const int count = parent ? parent->childCount() : variables->topLevelItemCount();
    for (int row = 0; row < count; ++row) {
        QTreeWidgetItem* item = parent ? parent->child(row) : variables->topLevelItem(row);
        if (paths.contains(pathOf(item)))
            item->setExpanded(true);
        openRows(paths, item);
    }
}

void DebugPane::rowOpened(QTreeWidgetItem* item) {
    if (!settingRows_)
        openRows_[shownKey_].insert(pathOf(item));
    const QVariant insides = item->data(0, kInsidesRole);
    if (!insides.isValid() || item->childCount() > 0)
        return;
    const std::int64_t ref = insides.toLongLong();
    // A step looked back at kept only the levels it recorded; the program has moved on.
    addPlaceholderRow(item, ref == 0 ? kNotRecorded : kOpening);
    if (ref != 0)
        emit insidesWanted(ref);
}

void DebugPane::rowClosed(QTreeWidgetItem* item) {
    if (!settingRows_)
        openRows_[shownKey_].erase(pathOf(item));
}

NamePath DebugPane::pathOf(const QTreeWidgetItem* item) {
    NamePath path;
    for (const QString& name : item->data(0, kPathRole).toStringList())
        path.push_back(name.toStdString());
    return path;
}

QTreeWidgetItem* DebugPane::addNode(const ValueNode& node, NamePath path,
                                    const std::set<NamePath>& changed) {
    path.push_back(node.var.name);
    const VariableRow row = variableRow(node);
    auto* item = new QTreeWidgetItem({qs(row.name), qs(row.value), qs(row.type)});
    item->setData(0, Qt::AccessibleTextRole,
                  qs(tovin::spokenVariable(row.name, row.type, row.value, changed.contains(path))));
    item->setToolTip(1, qs(row.value));
    item->setData(0, kPathRole, pathText(path));
    if (node.children.empty() && canOpen(node)) {
        item->setData(0, kInsidesRole, QVariant::fromValue<qlonglong>(node.var.ref));
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (changed.contains(path)) {
        // Bold and the link colour, so the change shows on light and dark themes and
        // without colour too.
        item->setData(0, kChangedRole, true);
        QFont bold = variables->font();
        bold.setBold(true);
        for (int column = 0; column < 3; ++column) {
            item->setFont(column, bold);
            item->setForeground(column, tovin::readableOn(variables->palette().color(QPalette::Link),
                                                          variables->palette().color(QPalette::Base)));
        }
        item->setToolTip(0, "Changed by the last step");
    }
    for (const ValueNode& child : node.children)
        item->addChild(addNode(child, path, changed));
    return item;
}

void DebugPane::showFrames(const std::vector<Frame>& frames, int selected) {
    settingFrames_ = true;
    callStack->clear();
    for (const Frame& frame : frames)
        callStack->addItem(qs(frameText(frame)));
    callStack->setCurrentRow(selected);
    settingFrames_ = false;
}

void DebugPane::showSteps(int index, int count, std::int64_t step, std::int64_t latest,
                          int line) {
    settingSteps_ = true;
    lookBack->setRange(0, std::max(0, count - 1));
    lookBack->setValue(index);
    lookBack->setEnabled(count > 1);
    settingSteps_ = false;
    stepCounter->setText(count == 0 ? QString() : qs(stepCounterText(step, latest)));
    const bool back = count > 0 && index < count - 1;
    lookingBack->setText(back ? qs(lookingBackText(latest)) : QString());
    lookingBack->setVisible(back);
    lookBack->setAccessibleDescription(count == 0 ? QString()
                                                  : qs(tovin::spokenStep(step, latest, line)));
}

void DebugPane::setCanStep(bool can) {
    for (QPushButton* each : {continueButton, stepOverButton, stepIntoButton, stepOutButton})
        each->setEnabled(can);
}

void DebugPane::showMemory(const MemorySnapshot& now, const MemorySnapshot* previous,
                           StepList steps, std::size_t index) {
    memory->setMemory(now, previous, std::move(steps), index);
    shownMemory_ = now;
    if (previous)
        memoryBefore_ = *previous;
    else
        memoryBefore_.reset();
    const std::string file = now.frames.empty() ? std::string() : now.frames.front().file;
    // Watches added before the first stop belong to the file the program stops in.
    if (watchFile_.empty() && !file.empty() && watchesByFile_.contains(std::string()))
        watchesByFile_[file] += watchesByFile_.extract(std::string()).mapped();
    watchFile_ = file;
    refreshWatches();
    refreshMemoryText();
}

void DebugPane::addWatch(const QString& expression) {
    const QString text = expression.trimmed();
    if (text.isEmpty())
        return;
    QStringList& list = watchesByFile_[watchFile_];
    if (!list.contains(text))
        list << text;
    refreshWatches();
}

QStringList DebugPane::watchList() const {
    const auto found = watchesByFile_.find(watchFile_);
    return found == watchesByFile_.end() ? QStringList() : found->second;
}

void DebugPane::removeWatch(int row) {
    QStringList& list = watchesByFile_[watchFile_];
    if (row >= 0 && row < list.size())
        list.removeAt(row);
    refreshWatches();
}

void DebugPane::refreshWatches() {
    const QStringList list = watchList();
    const int current = watches->currentIndex().row();
    watches->clear();
    QFont bold = watches->font();
    bold.setBold(true);
    QFont italic = watches->font();
    italic.setItalic(true);
    for (const QString& expression : list) {
        auto* item = new QTreeWidgetItem({expression});
        if (!shownMemory_) {
            item->setText(1, "\u2014");
            item->setToolTip(1, "Worked out when the program stops");
        } else {
            const std::string code = expression.toStdString();
            const WatchResult result = evaluateWatch(code, *shownMemory_);
            item->setText(1, qs(result.ok ? result.text : result.error));
            item->setToolTip(1, item->text(1));
            if (!result.ok) {
                item->setFont(1, italic);
            } else if (memoryBefore_ && evaluateWatch(code, *memoryBefore_) != result) {
                // Changed by the last step: bold and the link colour, as in the Variables.
                item->setData(0, kChangedRole, true);
                for (int column = 0; column < 2; ++column) {
                    item->setFont(column, bold);
                    item->setForeground(column, watches->palette().color(QPalette::Link));
                }
            }
        }
        // Read as the Variables' rows are: the watch, its value, whether the step changed it.
        item->setData(0, Qt::AccessibleTextRole,
                      expression + ", " + item->text(1) +
                          (item->data(0, kChangedRole).toBool() ? ", changed" : ""));
        watches->addTopLevelItem(item);
    }
    if (current >= 0 && current < watches->topLevelItemCount())
        watches->setCurrentItem(watches->topLevelItem(current));
}

void DebugPane::refreshMemoryText() {
    if (!memoryAsText->isChecked())
        return;
    memoryText->setPlainText(shownMemory_ ? qs(tovin::debug::memoryText(
                                                   *shownMemory_, memoryBefore_ ? &*memoryBefore_ : nullptr))
                                          : QString());
}

void DebugPane::showVariablesMenu(const QPoint& point) {
    QTreeWidgetItem* item = variables->itemAt(point);
    if (item == nullptr || item->data(0, kPlaceholderRole).toBool())
        return;
    const NamePath path = pathOf(item);
    const QString expression = qs(watchTextOfPath(path));
    auto* menu = new QMenu(variables);
    menu->setObjectName("debugVariablesMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction("Watch `" + expression + "`"), &QAction::triggered, this,
            [this, expression] { addWatch(expression); });
    menu->popup(variables->viewport()->mapToGlobal(point));
}
