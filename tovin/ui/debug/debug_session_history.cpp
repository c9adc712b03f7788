// A debugging session's history: a kept step shown again as it was (looking back), and the
// memory of the step on screen handed to the pane and to whoever draws it.
#include <cstdint>
#include <memory>

#include "debug_pane.h"
#include "debug_session.h"
#include "debug_session_rules.h"
#include "debug_texts.h"
#include "utf8_qstring.h"

using namespace tovin;
using namespace tovin::debug;

void DebugSession::showStep(std::size_t index) {
    if (!active_ || index >= history_.size())
        return;
    const bool latest = index + 1 == history_.size();
    const StepRecord step = history_.at(index);
    std::set<NamePath> changed;
    std::optional<StepRecord> before;
    if (index > 0) {
        before = history_.at(index - 1);
        changed = changedByLastStep(frameIdentityOf(before->stop), before->stop.values,
                                    frameIdentityOf(step.stop), step.stop.values);
    }
    showLineOf(step.stop.file, step.stop.line);
    const int named = namedFrameRow(step.stop);
    showingLatest_ = latest;
    if (latest)
        chosenFrame_ = named;
    pane_->showVariables(latest ? lastValues_ : step.stop.values, changed,
                         openRowsKey(step.stop.frames, static_cast<std::size_t>(named)));
    pane_->showFrames(latest ? latestFrames_ : step.stop.frames, named);
    pane_->setWatchFrame(static_cast<std::size_t>(named));
    showMemory(latest ? latestMemory_ : step.stop.memory, index,
               before ? &before->stop.memory : nullptr);
    const auto newest = history_.ordinalAt(history_.size() - 1);
    // The header names the step on screen, so that it never contradicts the look-back label.
    pane_->showStatus(
        qs(latest ? latestStatus_ : lookBackStatusText(step.ordinal, newest, step.stop.line)));
    pane_->showSteps(static_cast<int>(index), static_cast<int>(history_.size()), step.ordinal,
                     newest, step.stop.line);
    // An earlier step is only to be read; Continue and the steps go on from the latest.
    pane_->setCanStep(stopped_);
}

void DebugSession::showMemory(const MemorySnapshot& memory, std::size_t index,
                              const MemorySnapshot* before) {
    const bool latest = index + 1 == history_.size();
    shownMemory_ = memory;
    pane_->showReturned(memory.returned ? qs(returnedText(*memory.returned, memory)) : QString());
    pane_->showMemory(shownMemory_, before, recordedSteps(), index);
    emit memoryShown(shownMemory_, latest);
}

StepList DebugSession::recordedSteps() const {
    // "Where did this come from" walks back one step at a time and reads each once, so the
    // step last unpacked is all that needs keeping.
    auto unpacked =
        std::make_shared<std::pair<std::size_t, RecordedStep>>(SIZE_MAX, RecordedStep{});
    return {history_.size(), [this, unpacked](std::size_t index) -> const RecordedStep& {
                if (unpacked->first != index) {
                    unpacked->second = history_.recordedAt(index);
                    unpacked->first = index;
                }
                return unpacked->second;
            }};
}

void DebugSession::clearMemory() {
    shownMemory_ = {};
    emit memoryCleared();
}
