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

// Defined here, where debug_helper.h makes DebugHelper a complete type, as destroying the
// unique_ptr members requires.
DebugSession::~DebugSession() = default;

qint64 DebugSession::helperProcessId() const {
    return helper_ ? helper_->processId() : 0;
}

void DebugSession::debug() {
    if (active_) {
        resume();
        return;
    }
    if (chooser_ && chooser_())
        return;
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
    // Nothing compiles or checks while the session runs: a resident compiler beside a helper
    // of the session's own waits for the session's end.
    if (ResidentCompiler* resident = host_.java.residentCompiler(); resident != nullptr)
        resident->standAsideWhile(helper_.get());
    try {
        runProgram(port_);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void DebugSession::debugTest(const TestProgram& test) {
    if (active_ || !startHelper())
        return;
    test_ = test;
    try {
        runProgram(port_);
    } catch (...) {
        test_.reset();
        finish();
        throw;
    }
    test_.reset();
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
    // The spare leaves spare_ whatever follows, so one that is unfit is destroyed at the return.
    std::unique_ptr<DebugHelper> spare = std::move(spare_);
    if (!spare || !spare->isRunning() || spareJdk_ != jdk)
        return nullptr;
    // startHelper connects the helper to onMessage instead; a Listening still to come must set
    // port_ and no longer sparePort_.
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
        if (!open->javaFileName.empty() &&
            folderPart(open->javaFileName, kFlavour) == sessionFolder_)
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
    std::optional<Checked<RunPlan>> planned;
    std::string folder;
    std::string startAt;
    if (test_) {
        planned.emplace(test_->plan(port));
        folder = test_->folder;
        startAt = test_->stopAt;
    } else {
        // The class Run would start: the tab's, or the folder's class with main.
        const auto program = host_.java.programToRun();
        if (!program)
            return;
        planned.emplace(planDebugRun(program->state, program->windowed, port));
        folder = folderPart(program->state.javaFileName, kFlavour);
        startAt = javaClassName(program->state.javaFileName, kFlavour);
    }
    const Checked<RunPlan>& plan = *planned;
    if (!plan.ok()) {
        host_.dialogs.message(plan.refusal());
        return;
    }
    sessionFolder_ = folder;
    consolePausesAtEnd_ = !plan->showRunErrors;
    // The program runs under Tovin's supervisor, so it is in Tovin's process tree.
    helper_->send(expectCommand(static_cast<long>(QCoreApplication::applicationPid())));
    // The session before may have ended with its program: this one's program has not, and
    // its dots must reach the helper before the start.
    programEnded_ = false;
    strangerTurnedAway_ = false;
    toldBreakpoints_.clear();
    syncBreakpoints();
    const bool noBreakpoints =
        std::ranges::all_of(toldBreakpoints_, [](const auto& file) { return file.second.empty(); });
    // Without a breakpoint the program stops at main's first line, so Debug always shows a stop.
    helper_->send(startCommand(startAt, noBreakpoints));
    makeFolderCurrent(plan->workingDir);
    writeDebugBatch(plan.value(), kFlavour);
    active_ = true;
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
    // This only starts the end: closing the consoles lets runAndWait return, and debug() then does
    // the clean-up in finish().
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

bool DebugSession::refuses(std::string_view why) {
    if (!isActive())
        return false;
    host_.dialogs.message(std::string(why));
    return true;
}
