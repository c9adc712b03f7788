#include "debug_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "accessibility.h"
#include "code_editor.h"
#include "console_window.h"
#include "debug_helper.h"
#include "debug_pane.h"
#include "debug_session_rules.h"
#include "debug_stop_reader.h"
#include "debug_texts.h"
#include "dialogs.h"
#include "document_controller.h"
#include "java_commands.h"
#include "message_hints.h"
#include "paths.h"
#include "program_kind.h"
#include "resident_compiler.h"
#include "run_and_wait.h"
#include "spoken_texts.h"
#include "toolchain.h"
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

constexpr PathFlavour kFlavour = nativeFlavour();

// The helper's JVM starts in a second or two; a busy machine may take many times that.
constexpr int kListenBoundMs = 60'000;

// A step stops within some milliseconds; one still running after this waits for the program
// (for input, say), so the console comes forward for the student to type in.
constexpr int kConsoleForwardMs = 400;

}  // namespace

DebugSession::DebugSession(Host host, QObject* parent)
    : QObject(parent),
      host_(std::move(host)),
      pane_(new DebugPane(&host_.window)),
      consoleForward_(new QTimer(this)) {
    host_.window.addDockWidget(Qt::RightDockWidgetArea, pane_);
    pane_->hide();
    consoleForward_->setSingleShot(true);
    consoleForward_->setInterval(kConsoleForwardMs);
    connect(consoleForward_, &QTimer::timeout, this, &DebugSession::raiseConsoleIfRunning);
    connect(pane_->continueButton, &QPushButton::clicked, this, &DebugSession::resume);
    connect(pane_->stepOverButton, &QPushButton::clicked, this, &DebugSession::stepOver);
    connect(pane_->stepIntoButton, &QPushButton::clicked, this, &DebugSession::stepInto);
    connect(pane_->stepOutButton, &QPushButton::clicked, this, &DebugSession::stepOut);
    connect(pane_->stopButton, &QPushButton::clicked, this, &DebugSession::stop);
    connect(pane_, &DebugPane::frameChosen, this, &DebugSession::chooseFrame);
    connect(pane_, &DebugPane::insidesWanted, this, &DebugSession::fetchInsides);
    connect(&host_.java, &JavaCommands::compiledCleanly, this, &DebugSession::prepareSpare);
    connect(pane_, &DebugPane::stepChosen, this,
            [this](int index) { showStep(static_cast<std::size_t>(index)); });
    // "Last changed at step N": the look back goes to the kept step of that number.
    connect(pane_, &DebugPane::goToStep, this, [this](std::int64_t ordinal) {
        for (std::size_t index = 0; index < history_.size(); ++index)
            if (history_.ordinalAt(index) == ordinal)
                return showStep(index);
    });
}

DebugSession::~DebugSession() = default;

qint64 DebugSession::helperProcessId() const {
    return helper_ ? helper_->processId() : 0;
}

void DebugSession::debug() {
    if (active_) {
        resume();
        return;
    }
    if (const auto refusal = host_.java.currentRunRefusal(); !refusal.empty()) {
        host_.dialogs.message(refusal);
        return;
    }
    if (document().isApplet) {
        host_.dialogs.message(std::string(kAppletsCannotBeDebugged));
        return;
    }
    if (!startHelper())
        return;
    try {
        runProgram(port_);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void DebugSession::prepareSpare() {
    const QString jdk = qs(host_.java.toolchainState().javaSystemDir);
    if (active_ || jdk.isEmpty() || (spare_ && spare_->isRunning() && spareJdk_ == jdk))
        return;
    // The resident compiler's JVM, up already, becomes the helper when Debug is pressed: one
    // JVM waits instead of two.
    if (const ResidentCompiler* resident = host_.java.residentCompiler();
        resident != nullptr && resident->willHandOverForDebugging(jdk)) {
        spare_.reset();
        return;
    }
    spare_ = std::make_unique<DebugHelper>();
    sparePort_ = 0;
    spareJdk_ = jdk;
    connect(spare_.get(), &DebugHelper::messageArrived, this, [this](const Message& message) {
        if (const auto* listening = std::get_if<Listening>(&message))
            sparePort_ = listening->port;
    });
    // A spare that cannot start (no debugger in this Java system) is simply not there: Debug
    // starts its own helper and says what is wrong.
    if (!spare_->start(jdk))
        spare_.reset();
}

std::unique_ptr<DebugHelper> DebugSession::takeSpare(const QString& jdk) {
    std::unique_ptr<DebugHelper> spare = std::move(spare_);
    if (!spare || !spare->isRunning() || spareJdk_ != jdk)
        return nullptr;
    disconnect(spare.get(), nullptr, this, nullptr);
    return spare;
}

bool DebugSession::startHelper() {
    const QString jdk = qs(host_.java.toolchainState().javaSystemDir);
    const int sparePort = sparePort_;
    helper_ = takeSpare(jdk);
    bool warm = helper_ != nullptr;
    if (!warm)
        helper_ = std::make_unique<DebugHelper>();
    connect(helper_.get(), &DebugHelper::messageArrived, this, &DebugSession::onMessage);
    connect(helper_.get(), &DebugHelper::helperEnded, this, &DebugSession::onHelperEnded);
    port_ = warm ? sparePort : 0;
    startErrorCode_.clear();
    startErrorText_.clear();
    // A spare still starting is nearer to listening than a new helper would be.
    if (warm && port_ > 0)
        return true;
    // Without a spare, the resident compiler's JVM is nearer too: only the debug interface
    // is still to load.
    if (ResidentCompiler* resident = host_.java.residentCompiler(); !warm && resident != nullptr)
        warm = helper_->adopt(resident->handOverForDebugging(jdk));
    if (!warm && !helper_->start(jdk)) {
        const std::string why = helper_->startError().toStdString();
        helper_.reset();
        host_.dialogs.message(startFailureText("", why));
        return false;
    }
    // The window stays live while the helper's JVM starts.
    QEventLoop waiting;
    waitingForPort_ = &waiting;
    QTimer::singleShot(kListenBoundMs, &waiting, &QEventLoop::quit);
    if (port_ == 0 && helper_->isRunning())
        waiting.exec();
    waitingForPort_ = nullptr;
    if (port_ > 0)
        return true;
    helper_.reset();
    host_.dialogs.message(startFailureText(startErrorCode_, startErrorText_));
    return false;
}

void DebugSession::watchEditor(CodeEditor& editor) {
    connect(&editor, &CodeEditor::breakpointsChanged, this, [this] {
        if (active_)
            syncBreakpoints();
    });
}

std::vector<DocumentController*> DebugSession::sessionDocuments() const {
    std::vector<DocumentController*> inFolder;
    if (sessionFolder_.empty())
        return inFolder;
    for (DocumentController* open : host_.documents())
        if (!open->javaFileName.empty() && folderPart(open->javaFileName, kFlavour) == sessionFolder_)
            inFolder.push_back(open);
    return inFolder;
}

DocumentController* DebugSession::documentOf(const std::string& fileName) const {
    for (DocumentController* open : sessionDocuments())
        if (fileNamePart(open->javaFileName, kFlavour) == fileName)
            return open;
    return nullptr;
}

std::string DebugSession::pathInSession(const std::string& fileName) const {
    return pathInFolder(sessionFolder_, fileName, kFlavour);
}

void DebugSession::freeze(CodeEditor& editor) {
    if (editor.isReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging))
        return;
    editor.setReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging, true);
    frozen_.emplace_back(&editor);
}

void DebugSession::clearStopLine() {
    if (stopEditor_)
        stopEditor_->clearStopLine();
    stopEditor_ = nullptr;
}

bool DebugSession::showLineOf(const std::string& fileName, int line) {
    if (fileName.empty() || line <= 0 || sessionFolder_.empty())
        return false;
    const std::string path = pathInSession(fileName);
    DocumentController* document = documentOf(fileName);
    // A stop in a file of the program that is not open yet opens it, read-only like the rest.
    if (document == nullptr && !(QFileInfo::exists(qs(path)) && host_.showFile(path)))
        return false;
    if (document != nullptr && &host_.document() != document && !host_.showFile(path))
        return false;
    document = documentOf(fileName);
    if (document == nullptr)
        return false;
    freeze(document->editor());
    if (stopEditor_ && stopEditor_ != &document->editor())
        stopEditor_->clearStopLine();
    stopEditor_ = &document->editor();
    stopEditor_->showStopLine(line);
    return true;
}

DocumentController& DebugSession::document() const {
    return host_.document();
}

void DebugSession::runProgram(int port) {
    // The class Run would start: the tab's, or the folder's class with main.
    const auto program = host_.java.programToRun();
    if (!program)
        return;
    const ToolchainState& state = program->state;
    const auto plan = planDebugRun(state, program->windowed, port);
    if (!plan.ok()) {
        host_.dialogs.message(plan.refusal());
        return;
    }
    sessionFolder_ = folderPart(state.javaFileName, kFlavour);
    consolePausesAtEnd_ = !plan->showRunErrors;
    // The program runs under Tovin's supervisor, so it is in Tovin's process tree.
    helper_->send(expectCommand(static_cast<long>(QCoreApplication::applicationPid())));
    toldBreakpoints_.clear();
    syncBreakpoints();
    const bool noBreakpoints = std::ranges::all_of(
        toldBreakpoints_, [](const auto& file) { return file.second.empty(); });
    // Without a breakpoint the program stops at main's first line, so Debug always shows a stop.
    helper_->send(startCommand(javaClassName(state.javaFileName, kFlavour), noBreakpoints));
    makeFolderCurrent(plan->workingDir);
    writeDebugBatch(plan.value(), kFlavour);
    active_ = true;
    programEnded_ = false;
    strangerTurnedAway_ = false;
    breakpointNotes_.clear();
    noteBefore_.clear();
    history_ = StepHistory();
    lastValues_ = {};
    lastFrame_ = {};
    // Nothing changes the program's text while it runs: every tab is read-only.
    for (DocumentController* open : host_.documents())
        freeze(open->editor());
    pane_->openBeside(host_.window);
    pane_->showRunning();
    showStatus(kProgramRunning);
    emit stateChanged();
    makeFolderCurrent(plan->workingDir);
    runAndWait(std::string(kDebugBatchName), std::string(plan->waitMessage), host_.dialogs,
               &host_.window, plan->consoleTitle);
    makeFolderCurrent(plan->workingDir);
    if (plan->showRunErrors)
        host_.java.showRunErrors(std::string(kRunErrorsName));
}

void DebugSession::finish() {
    if (helper_ && helper_->isRunning()) {
        stopping_ = true;
        helper_->send(plainCommand("stop"));
        helper_->closeInput();
    }
    helper_.reset();
    consoleForward_->stop();
    stopping_ = false;
    active_ = false;
    stopped_ = false;
    toldBreakpoints_.clear();
    // No tab closes while a session runs, so each editor noted is still there.
    for (const auto& [editor, note] : noteBefore_)
        editor->setNote(note);
    breakpointNotes_.clear();
    noteBefore_.clear();
    reader_ = StopReader();
    clearStopLine();
    for (const QPointer<CodeEditor>& editor : frozen_)
        if (editor)
            editor->setReadOnlyFor(CodeEditor::ReadOnlyReason::Debugging, false);
    frozen_.clear();
    sessionFolder_.clear();
    latestMemory_ = {};
    clearMemory();
    pane_->showNotDebugging();
    // The pane is for the session; the student who wants it beside the editor keeps it.
    pane_->closeAfterSession(host_.window);
    emit stateChanged();
    prepareSpare();
}

void DebugSession::send(std::string_view word) {
    if (!stopped_ || !helper_)
        return;
    stopped_ = false;
    clearStopLine();
    pane_->showRunning();
    clearMemory();
    showStatus(kProgramRunning);
    emit stateChanged();
    helper_->send(plainCommand(word));
    consoleForward_->start();
}

void DebugSession::syncBreakpoints() {
    if (!helper_ || !helper_->isRunning() || programEnded_)
        return;
    // The dots of every open file of the program, each by its file's name.
    for (DocumentController* open : sessionDocuments()) {
        const std::string file = fileNamePart(open->javaFileName, kFlavour);
        std::set<int>& told = toldBreakpoints_[file];
        const BreakpointChanges changes = breakpointChanges(told, open->editor().breakpointLines());
        // The new line is set before the old one is cleared, so a moved breakpoint is never
        // missing while the program runs.
        for (int line : changes.toSet) {
            helper_->send(breakCommand(file, line));
            told.insert(line);
        }
        for (int line : changes.toClear) {
            helper_->send(clearCommand(file, line));
            told.erase(line);
        }
    }
}

void DebugSession::placeDot(const BreakpointPlaced& placed) {
    DocumentController* document = documentOf(placed.file);
    if (document == nullptr)
        return;
    CodeEditor& editor = document->editor();
    const auto move = dotMoveFor(placed, placed.file);
    // A report for a dot cleared meanwhile is old news.
    if (!move || !toldBreakpoints_[placed.file].contains(move->from))
        return;
    const std::vector<int> dots = editor.breakpointLines();
    const auto has = [&dots](int line) { return std::ranges::find(dots, line) != dots.end(); };
    if (!has(move->from))
        return;
    if (move->to > 0) {
        editor.toggleBreakpoint(move->from);
        if (!has(move->to))
            editor.toggleBreakpoint(move->to);
    }
    const QString note = qs(move->note);
    QStringList& notes = breakpointNotes_[&editor];
    if (!noteBefore_.contains(&editor))
        noteBefore_[&editor] = editor.note();
    if (!notes.contains(note))
        notes.append(note);
    editor.setNote(notes.join('\n'));
}

void DebugSession::programEnded() {
    programEnded_ = true;
    stopped_ = false;
    consoleForward_->stop();
    clearStopLine();
    pane_->setCanStep(false);
    // A console program's console waits for a key before the session can end: it comes to the
    // front, where that key is pressed, and the pane says so.
    const bool consoleWaits = consolePausesAtEnd_ && raiseConsole();
    const std::string ended =
        consoleWaits ? std::string(kProgramEnded) + '\n' + std::string(kConsoleWaitsForKey)
                     : std::string(kProgramEnded);
    showStatus(ended);
    // The window's status line says it too, not the last stop any more.
    tovin::announceIn(host_.window, qs(ended).replace('\n', ' '));
    emit stateChanged();
}

void DebugSession::raiseConsoleIfRunning() {
    if (!active_ || stopped_ || programEnded_)
        return;
    raiseConsole();
}

bool DebugSession::raiseConsole() {
    bool raised = false;
    for (auto* console : host_.window.findChildren<ConsoleWindow*>()) {
        if (console->isVisible()) {
            console->raise();
            console->activateWindow();
            raised = true;
        }
    }
    return raised;
}

void DebugSession::showStatus(std::string_view text) {
    QString status = qs(text);
    if (strangerTurnedAway_)
        status += '\n' + qs(kStrangerTurnedAway);
    pane_->showStatus(status);
}

void DebugSession::resume() {
    send("continue");
}

void DebugSession::stepOver() {
    send("over");
}

void DebugSession::stepInto() {
    send("into");
}

void DebugSession::stepOut() {
    send("out");
}

void DebugSession::stop() {
    if (!active_)
        return;
    stopping_ = true;
    stopped_ = false;
    if (helper_ && helper_->isRunning()) {
        helper_->send(plainCommand("stop"));
        helper_->closeInput();
    }
    // Closing the console ends the batch and, through the supervisor, all the program started.
    for (auto* console : host_.window.findChildren<ConsoleWindow*>())
        console->close();
}

void DebugSession::onHelperEnded() {
    if (waitingForPort_ != nullptr) {
        waitingForPort_->quit();
        return;
    }
    // After "ended" the helper ends too: only a helper that dies before is a failure.
    if (!active_ || stopping_ || programEnded_)
        return;
    stopped_ = false;
    consoleForward_->stop();
    clearStopLine();
    pane_->setCanStep(false);
    showStatus(kHelperEndedEarly);
    emit stateChanged();
    host_.dialogs.message(std::string(kHelperEndedEarly));
}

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
    showMemory(latest ? latestMemory_ : step.stop.memory, index,
               before ? &before->stop.memory : nullptr);
    const auto newest = history_.ordinalAt(history_.size() - 1);
    // The header names the step on screen, so that it never contradicts the look-back label.
    pane_->showStatus(qs(latest ? latestStatus_
                                : lookBackStatusText(step.ordinal, newest, step.stop.line)));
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
    auto unpacked = std::make_shared<std::pair<std::size_t, RecordedStep>>(SIZE_MAX, RecordedStep{});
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
    reader_.expectFrameVariables();
    helper_->send(frameCommand(frame.index));
}
