// The main window's debugger handlers: each hands its work to the debug session, whose Host
// reaches the editor's breakpoints and stop line.
#include <QAction>
#include <QPushButton>

#include "code_editor.h"
#include "debug_pane.h"
#include "debug_session.h"
#include "message_hints.h"
#include "tovincode.h"

void TMainForm::createDebugRoom() {
    // The four callbacks start empty and are filled in below; they capture this and look up
    // EditWin at each call.
    DebugSession::Host host{*document_, *errorListBox, *Hints, *java_, dialogs, *this,
                            {}, {}, {}, {}};
    host.breakpointLines = [this] { return EditWin->breakpointLines(); };
    host.showStopLine = [this](int line) { EditWin->showStopLine(line); };
    host.clearStopLine = [this] { EditWin->clearStopLine(); };
    host.setDebugging = [this](bool on) {
        EditWin->setReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging, on);
    };
    // The session has both the unique_ptr and this form as parent. debug_ is destroyed before the
    // form's QObject part, and a deleted child leaves its parent's list, so it is deleted once.
    debug_ = std::make_unique<DebugSession>(std::move(host), this);
    connect(debug_.get(), &DebugSession::stateChanged, this, &TMainForm::updateDebugActions);
    // The session must exist by now, as the update asks it for its state; stateChanged tells only
    // of later changes.
    updateDebugActions();
}

void TMainForm::updateDebugActions() {
    const bool active = debug_->isActive();
    const bool stopped = debug_->isStopped();
    DebugItem->setEnabled(!active);
    // A running program is active but not stopped, so of these items only Stop Debugging can be
    // used then.
    for (QAction* step : {ContinueItem, StepOverItem, StepIntoItem, StepOutItem})
        step->setEnabled(stopped);
    StopDebuggingItem->setEnabled(active);
}

void TMainForm::DebugClick() {
    debug_->debug();
}

void TMainForm::ContinueClick() {
    debug_->resume();
}

void TMainForm::StepOverClick() {
    debug_->stepOver();
}

void TMainForm::StepIntoClick() {
    debug_->stepInto();
}

void TMainForm::StepOutClick() {
    debug_->stepOut();
}

void TMainForm::StopDebuggingClick() {
    debug_->stop();
}

void TMainForm::ToggleBreakpointClick() {
    EditWin->toggleBreakpointAtCaret();
}
