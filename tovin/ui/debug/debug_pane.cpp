#include "debug_pane.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accessibility.h"
#include "debug_texts.h"
#include "memory_view.h"
#include "spoken_texts.h"
#include "user_preferences.h"
#include "utf8_qstring.h"

using tovin::qs;

using namespace tovin::debug;

namespace {

/// The pane's width when it opens: room for a variable's name, value and type.
constexpr int kPaneWidth = 340;
/// The most of the window's width the pane takes when the window cannot grow.
constexpr double kMostPaneShare = 0.3;
/// The same for a width the student chose: the editor keeps half.
constexpr double kMostKeptShare = 0.5;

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
    tovin::nameForReaders(*variables, tr("Variables"), tr("Right opens a row, Left closes it"));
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

void DebugPane::openBeside(QMainWindow& window) {
    const QScreen* screen = window.screen();
    openBeside(window, screen ? screen->availableGeometry() : QRect());
}

void DebugPane::openBeside(QMainWindow& window, const QRect& room) {
    // The width the student left the pane at, else room for a name, a value and a type.
    bool known = false;
    const int kept = tovin::readPreferenceText(kPaneWidthKey).toInt(&known);
    int wanted = std::max(minimumSizeHint().width(), known && kept > 0 ? kept : kPaneWidth);
    // A width kept from a wider screen leaves the editor half of this one.
    if (!room.isEmpty())
        wanted = std::max(minimumSizeHint().width(), std::min(wanted, room.width() / 2));
    if (isHidden()) {
        // The window grows by the pane where the screen has room, so the editor keeps the
        // width it had; otherwise the pane takes a part of the window and no more (up to half
        // of it for the width the student chose).
        const int grow = growWindow(window, wanted, room);
        const double share = known && kept > 0 ? kMostKeptShare : kMostPaneShare;
        if (grow < wanted)
            wanted = std::max(minimumSizeHint().width(),
                              std::min(wanted, static_cast<int>(window.width() * share)));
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
    if (isVisible())
        tovin::writePreferenceText(kPaneWidthKey, QString::number(width()));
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
    watchList_.clear();
    watchFrame_ = 0;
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

void DebugPane::showFrames(const std::vector<Frame>& frames, int selected) {
    settingFrames_ = true;
    callStack->clear();
    for (const Frame& frame : frames)
        callStack->addItem(qs(frameText(frame)));
    callStack->setCurrentRow(selected);
    settingFrames_ = false;
}

void DebugPane::showSteps(int index, int count, std::int64_t step, std::int64_t latest, int line) {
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
    // Stop is left out: it must stay usable while the program runs.
    for (QPushButton* each : {continueButton, stepOverButton, stepIntoButton, stepOutButton})
        each->setEnabled(can);
}
