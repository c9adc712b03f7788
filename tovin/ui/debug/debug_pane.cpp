/*
 * Shows one moment of a debugged program: a status line, buttons, the variables as a tree, the
 * call stack and a slider over the steps kept. The pane does no debugging itself; its user pushes
 * each part in through the show methods, and choices made in the stack and on the slider go back
 * out as frameChosen and stepChosen. The buttons are only made and enabled here, and their clicks
 * are connected by the pane's user.
 */
#include "debug_pane.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "debug_texts.h"
#include "utf8_qstring.h"

using tovin::qs;

using namespace tovin::debug;

namespace {

QPushButton* button(const char* caption, const char* name, const char* hint, QWidget* parent) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(name);
    made->setToolTip(hint);
    return made;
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
    // Plain text, so that angle brackets in a status are shown and not read as markup.
    status->setTextFormat(Qt::PlainText);
    layout->addWidget(status);
    layout->addWidget(buildButtons());
    auto* split = new QSplitter(Qt::Vertical, body);
    variables = new QTreeWidget(split);
    variables->setObjectName("debugVariables");
    variables->setHeaderLabels({"Name", "Value", "Type"});
    // The value is what the student reads: it takes the room the name and type leave.
    QHeaderView* header = variables->header();
    header->setStretchLastSection(false);
    // Sets the mode of all columns, so it has to come before the stretch of column 1, which it
    // would undo.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->resizeSection(0, 110);
    header->resizeSection(2, 90);
    callStack = new QListWidget(split);
    callStack->setObjectName("debugCallStack");
    layout->addWidget(split, 1);
    stepCounter = new QLabel(body);
    stepCounter->setObjectName("debugStepCounter");
    lookBack = new QSlider(Qt::Horizontal, body);
    lookBack->setObjectName("debugLookBack");
    lookBack->setToolTip("Move back to see an earlier step as it was");
    lookingBack = new QLabel(body);
    lookingBack->setObjectName("debugLookingBack");
    for (QWidget* widget : {static_cast<QWidget*>(stepCounter), static_cast<QWidget*>(lookBack),
                            static_cast<QWidget*>(lookingBack)})
        layout->addWidget(widget);
    setWidget(body);
    // itemClicked comes from a click only, so setCurrentRow in showFrames raises no frameChosen.
    connect(callStack, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit frameChosen(callStack->row(item)); });
    connect(lookBack, &QSlider::valueChanged, this, [this](int index) {
        if (!settingSteps_)
            emit stepChosen(index);
    });
    showNotDebugging();
}

QWidget* DebugPane::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    continueButton = button("Continue", "debugContinue", "Run on to the next breakpoint (F5)", row);
    stepOverButton = button("Step Over", "debugStepOver", "Run this line (F10)", row);
    stepIntoButton =
        button("Step Into", "debugStepInto", "Go into the method called here (F11)", row);
    stepOutButton =
        button("Step Out", "debugStepOut", "Run to the end of this method (Shift+F11)", row);
    stopButton = button("Stop", "debugStop", "End the program (Shift+F5)", row);
    for (QPushButton* each :
         {continueButton, stepOverButton, stepIntoButton, stepOutButton, stopButton})
        layout->addWidget(each);
    return row;
}

void DebugPane::showNotDebugging() {
    showStatus(qs(kNotDebugging));
    variables->clear();
    callStack->clear();
    // A count of 0 empties both labels and disables the slider.
    showSteps(0, 0, 0, 0);
    setCanStep(false);
    stopButton->setEnabled(false);
}

// The slider and its labels are left as they were until the next showSteps.
void DebugPane::showRunning() {
    showStatus(qs(kProgramRunning));
    variables->clear();
    callStack->clear();
    setCanStep(false);
    stopButton->setEnabled(true);
}

void DebugPane::showStatus(const QString& text) {
    status->setText(text);
}

void DebugPane::showVariables(const ValueTree& values, const std::set<NamePath>& changed) {
    // No repaint between the clear and the last row, so the tree does not flicker at each step.
    variables->setUpdatesEnabled(false);
    variables->clear();
    for (const ValueNode& node : values.roots)
        variables->addTopLevelItem(addNode(node, {}, changed));
    variables->setUpdatesEnabled(true);
}

QTreeWidgetItem* DebugPane::addNode(const ValueNode& node, NamePath path,
                                    const std::set<NamePath>& changed) {
    // path is a copy, so each level adds its name without touching its siblings' paths: a field x
    // of p is looked up as p, x. Only the exact path is marked; a changed child does not mark its
    // parent.
    path.push_back(node.var.name);
    const VariableRow row = variableRow(node);
    auto* item = new QTreeWidgetItem({qs(row.name), qs(row.value), qs(row.type)});
    // The full value stays readable when the column cuts it short.
    item->setToolTip(1, qs(row.value));
    if (changed.contains(path)) {
        // Bold and the link colour, so the change shows on light and dark themes and
        // without colour too.
        item->setData(0, kChangedRole, true);
        QFont bold = variables->font();
        bold.setBold(true);
        for (int column = 0; column < 3; ++column) {
            item->setFont(column, bold);
            item->setForeground(column, variables->palette().color(QPalette::Link));
        }
        item->setToolTip(0, "Changed by the last step");
    }
    for (const ValueNode& child : node.children)
        item->addChild(addNode(child, path, changed));
    return item;
}

void DebugPane::showFrames(const std::vector<Frame>& frames, int selected) {
    callStack->clear();
    for (const Frame& frame : frames)
        callStack->addItem(qs(frameText(frame)));
    callStack->setCurrentRow(selected);
}

void DebugPane::showSteps(int index, int count, std::int64_t step, std::int64_t latest) {
    // setRange and setValue can both raise valueChanged, as setRange may have to clamp the old
    // value; the flag keeps either from being taken for the user's move.
    settingSteps_ = true;
    lookBack->setRange(0, std::max(0, count - 1));
    lookBack->setValue(index);
    lookBack->setEnabled(count > 1);
    settingSteps_ = false;
    stepCounter->setText(count == 0 ? QString() : qs(stepCounterText(step, latest)));
    // With 5 steps kept, index 4 is the latest and shows no hint, while index 2 is below 4 and
    // counts as looking back.
    const bool back = count > 0 && index < count - 1;
    lookingBack->setText(back ? qs(lookingBackText(latest)) : QString());
    lookingBack->setVisible(back);
}

void DebugPane::setCanStep(bool can) {
    // Stop is left out: it must stay usable while the program runs.
    for (QPushButton* each : {continueButton, stepOverButton, stepIntoButton, stepOutButton})
        each->setEnabled(can);
}
