// The Debug pane's Memory tab: the picture, its text form, and the memory both are drawn from.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "accessibility.h"
#include "debug_pane.h"
#include "memory_text.h"
#include "memory_view.h"
#include "user_preferences.h"
#include "utf8_qstring.h"

using tovin::qs;

using namespace tovin::debug;

// Builds the tab from the top down: the row with the check box and the button, then a stack
// holding the picture first and the text second. A stacked widget starts on the page added first,
// so the tab opens on the picture, in step with the unchecked button.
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
    // The view takes its starting state from the box, which has just been set from the stored
    // preference, so the two agree before anything is drawn.
    memory->setStringsAsObjects(stringsAsObjects->isChecked());
    // A picture says nothing to a screen reader: its sentences are a key away.
    tovin::nameForReaders(*memory, "Memory picture",
                          QString("%1 reads it as sentences").arg(kMemoryAsTextKey));
    scroll->setWidget(memory);
    // The view keeps its own size instead of being fitted to the scroll area, so a picture larger
    // than the tab can be scrolled.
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

// Both snapshots are stored before the refreshes, which read only the stored ones. That also lets
// a watch added later be worked out without another call here.
void DebugPane::showMemory(const MemorySnapshot& now, const MemorySnapshot* previous,
                           StepList steps, std::size_t index) {
    memory->setMemory(now, previous, std::move(steps), index);
    shownMemory_ = now;
    // With no step before, the old one must go, or the new memory would be compared with an
    // unrelated stop.
    if (previous)
        memoryBefore_ = *previous;
    else
        memoryBefore_.reset();
    refreshWatches();
    refreshMemoryText();
}

void DebugPane::refreshMemoryText() {
    // The sentences are not worked out while the button is up; the stored snapshots are enough to
    // make them later.
    if (!memoryAsText->isChecked())
        return;
    memoryText->setPlainText(
        shownMemory_
            ? qs(tovin::debug::memoryText(*shownMemory_, memoryBefore_ ? &*memoryBefore_ : nullptr))
            : QString());
}
