// A debugging session's stops: the helper's messages read into stops, each shown whole (its
// line, variables, call stack, memory), a frame of the call stack chosen, an object's insides
// fetched.
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <functional>

#include "accessibility.h"
#include "code_editor.h"
#include "debug_helper.h"
#include "debug_pane.h"
#include "debug_session.h"
#include "debug_session_rules.h"
#include "debug_texts.h"
#include "message_hints.h"
#include "spoken_texts.h"
#include "utf8_qstring.h"

using namespace tovin;
using namespace tovin::debug;

namespace {

/// The rows of values in changed, as a reader says them: "sum" and its value, "a [0]" for a
/// row inside another.
std::vector<std::pair<std::string, std::string>> changedValues(
    const tovin::debug::ValueTree& values, const std::set<tovin::debug::NamePath>& changed) {
    std::vector<std::pair<std::string, std::string>> said;
    const std::function<void(const tovin::debug::ValueNode&, tovin::debug::NamePath)> visit =
        [&](const tovin::debug::ValueNode& node, tovin::debug::NamePath path) {
            path.push_back(node.var.name);
            if (changed.contains(path)) {
                std::string name;
                for (const std::string& part : path)
                    name += (name.empty() ? "" : " ") + part;
                said.emplace_back(name, tovin::debug::variableRow(node).value);
            }
            for (const auto& child : node.children)
                visit(child, path);
        };
    for (const auto& node : values.roots)
        visit(node, {});
    return said;
}

}  // namespace

void DebugSession::onMessage(const Message& message) {
    if (const auto* listening = std::get_if<Listening>(&message)) {
        port_ = listening->port;
        if (waitingForPort_ != nullptr)
            waitingForPort_->quit();
    } else if (const auto* error = std::get_if<HelperError>(&message);
               error != nullptr && waitingForPort_ != nullptr) {
        startErrorCode_ = error->code;
        startErrorText_ = error->text;
        waitingForPort_->quit();
    } else if (std::holds_alternative<Ended>(message)) {
        programEnded();
    } else if (const auto* placed = std::get_if<BreakpointPlaced>(&message)) {
        placeDot(*placed);
    } else if (std::holds_alternative<Refused>(message) && active_ && !strangerTurnedAway_) {
        strangerTurnedAway_ = true;
        showStatus(pane_->status->text().toStdString());
    }
    const ReadResult read = reader_.take(message);
    if (const auto* stop = std::get_if<StopRead>(&read))
        showStop(*stop);
    else if (const auto* frame = std::get_if<FrameVariablesRead>(&read))
        pane_->showVariables(frame->values, {},
                             openRowsKey(latestFrames_, static_cast<std::size_t>(chosenFrame_)));
    else if (const auto* insides = std::get_if<ObjectRead>(&read))
        pane_->showInsides(insides->ref, insides->values);
}

void DebugSession::fetchInsides(std::int64_t ref) {
    // Only the latest stop's objects are still there in the paused program.
    if (!stopped_ || !helper_ || !showingLatest_)
        return;
    helper_->send(openCommand(ref));
}

void DebugSession::showStop(const StopRead& read) {
    const StopSnapshot& stop = read.stop;
    const FrameIdentity frame = frameIdentityOf(stop);
    const auto changed = changedByLastStep(lastFrame_, lastValues_, frame, stop.values);
    lastFrame_ = frame;
    lastValues_ = stop.values;
    latestFrames_ = stop.frames;
    latestMemory_ = stop.memory;
    history_.add(stop);
    stopped_ = true;
    // A stop in another file of the program shows that file's tab.
    showLineOf(stop.file, stop.line);
    // Set before the rows open again: the rows that open fetch their insides from this stop.
    showingLatest_ = true;
    chosenFrame_ = namedFrameRow(stop);
    pane_->showVariables(stop.values, changed,
                         openRowsKey(stop.frames, static_cast<std::size_t>(chosenFrame_)));
    pane_->showFrames(stop.frames, chosenFrame_);
    // What changed is seen against the step before as the history kept it.
    const std::optional<RecordedStep> before =
        history_.size() > 1 ? std::optional(history_.recordedAt(history_.size() - 2))
                            : std::nullopt;
    // The watches are worked out in the frame whose variables are shown.
    pane_->setWatchFrame(static_cast<std::size_t>(chosenFrame_));
    showMemory(latestMemory_, history_.size() - 1, before ? &before->memory : nullptr);
    const bool thrown = stop.reason == "exception" && read.exception;
    latestStatus_ = stopStatusText({stop.reason, stop.file, stop.line, stop.className, stop.method},
                                   thrown ? read.exception->className : "",
                                   thrown ? read.exception->message : "");
    consoleForward_->stop();
    showStatus(latestStatus_);
    const auto latest = history_.ordinalAt(history_.size() - 1);
    pane_->showSteps(static_cast<int>(history_.size()) - 1, static_cast<int>(history_.size()),
                     latest, latest, stop.line);
    pane_->setCanStep(true);
    if (stop.reason == "exception" && read.exception)
        showException(stop, *read.exception);
    host_.window.raise();
    host_.window.activateWindow();
    tovin::announceIn(host_.window, qs(tovin::spokenStop(stop.file, stop.line,
                                                         changedValues(stop.values, changed))));
    emit stateChanged();
    emit stopShown();
}

void DebugSession::showException(const StopSnapshot& stop, const ExceptionThrown& exception) {
    host_.messages.clear();
    host_.messages.addItem(qs(exceptionHeader(exception.className, exception.message)));
    for (const Frame& frame : stop.frames)
        host_.messages.addItem(qs(traceLine(frame)));
    host_.hints.addRunHints();
}

void DebugSession::chooseFrame(int index) {
    if (!stopped_ || !helper_ || index < 0 || index >= static_cast<int>(latestFrames_.size()))
        return;
    if (!showingLatest_)
        return;
    const Frame& frame = latestFrames_[static_cast<std::size_t>(index)];
    // Every frame of the program's own files can be looked at, whichever file it is in.
    if (frame.line <= 0 || !QFileInfo::exists(qs(pathInSession(frame.file))))
        return;
    showLineOf(frame.file, frame.line);
    chosenFrame_ = index;
    pane_->showWatchesInFrame(static_cast<std::size_t>(index));
    reader_.expectFrameVariables();
    helper_->send(frameCommand(frame.index));
}
