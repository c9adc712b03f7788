/*
 * Runs the compiled program on one or more cases, compares each output with its expected text and
 * hands all results to one window. chooseAndCheck gets a request from the dialog and passes it to
 * check, which stops with a message at the first obstacle and otherwise runs the cases in turn.
 * check also records the request, per source file for the dialog and as the last one for
 * checkAgain. The document and toolchain are asked about through the Host callbacks at each use,
 * so the answers are current.
 */
#include "program_checker.h"

#include <QDir>
#include <QFileInfo>

#include "checked_run.h"
#include "messages.h"
#include "text_files.h"

using namespace tovin;

namespace {

// 4 MiB, or 4194304 bytes. The run and the verdict are given the same cap, so they have to keep
// sharing this constant.
constexpr std::size_t kOutputCapBytes = 4 * 1024 * 1024;

// Gives bare file names without the folder; a folder that cannot be read gives an empty list.
std::vector<std::string> namesInFolderOf(const std::string& path) {
    std::vector<std::string> names;
    for (const QString& name : QFileInfo(QString::fromStdString(path)).dir().entryList(QDir::Files))
        names.push_back(name.toStdString());
    return names;
}

}  // namespace

ProgramChecker::ProgramChecker(Dialogs& dialogs, Host host, QWidget* owner)
    : QObject(owner), dialogs_(dialogs), host_(std::move(host)), owner_(owner) {}

void ProgramChecker::chooseAndCheck() {
    const std::string source = host_.toolchainState().javaFileName;
    // Asked before the dialog opens, so nobody fills in a request that cannot run. check asks
    // again because it is also reached without the dialog.
    if (const std::string refusal = host_.runRefusal(); !refusal.empty()) {
        dialogs_.message(refusal);
        return;
    }
    const auto asked = asked_.find(source);
    RunWithInputDialog dialog(dialogs_, asked != asked_.end() ? asked->second : CheckRequest{},
                              owner_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    check(dialog.request());
}

bool ProgramChecker::check(const CheckRequest& request) {
    if (const std::string refusal = host_.runRefusal(); !refusal.empty()) {
        dialogs_.message(refusal);
        return false;
    }
    if (host_.isApplet()) {
        dialogs_.message("Run With Input is for programs with a main method; an applet reads no "
                         "input. Use Run instead.");
        return false;
    }
    const ToolchainState state = host_.toolchainState();
    // Stored before the request is examined, so one refused below, for a missing file say, is
    // offered again in the dialog for correcting.
    asked_[state.javaFileName] = request;
    last_ = request;
    std::string reason;
    const auto arguments = splitProgramArguments(request.argumentsLine, reason);
    if (!arguments) {
        dialogs_.message("These program arguments cannot be used, because " + reason +
                         ". Put such words in double quotes.");
        return false;
    }
    const auto command = checkRunCommand(state, *arguments);
    if (!command.ok()) {
        dialogs_.message(command.refusal());
        return false;
    }
    const std::vector<CheckCase> cases = casesOf(request);
    if (cases.empty()) {
        dialogs_.message("There are no cases named like " + request.inputFile +
                         " with a .out file beside them.");
        return false;
    }
    // The files of all cases are looked at before the first run, so a missing one in the last case
    // stops the check before any program starts. An empty name is allowed and skipped.
    for (const CheckCase& files : cases) {
        if (!files.input.empty() && !fileExists(files.input)) {
            dialogs_.message("The input file " + files.input + " does not exist.");
            return false;
        }
        if (!files.expected.empty() && !fileExists(files.expected)) {
            dialogs_.message("The expected output file " + files.expected + " does not exist.");
            return false;
        }
    }
    // The program works where Run would run it.
    const std::string& standalone = state.workFilesDir.empty() ? state.startDir : state.workFilesDir;
    const std::string folder =
        TovinWorkingDir(state.networked, state.javaFileName, standalone, state.flavour);
    // Each case gets the time limit for itself, so five cases at 10 seconds can take about 50
    // before the window shows anything.
    std::vector<CaseResult> results;
    for (const CheckCase& files : cases)
        results.push_back(runCase(command.value(), files, folder, request.timeLimitSeconds));
    if (!window_) {
        window_ = new OutputCheckWindow(owner_);
        // Connected only where the window is created; connecting at each check would make one
        // click run checkAgain several times.
        connect(window_, &OutputCheckWindow::runAgainRequested, this, &ProgramChecker::checkAgain);
    }
    window_->showResults(std::move(results));
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

void ProgramChecker::checkAgain() {
    // Only the must-compile refusal is answered by compiling. Another refusal, or one that still
    // holds after the compile, is reported by check, which asks anew.
    if (host_.runRefusal() == msg::kMustCompile)
        host_.compile();
    check(last_);
}

std::vector<CheckCase> ProgramChecker::casesOf(const CheckRequest& request) const {
    if (!request.allCases)
        return {{request.inputFile, request.expectedFile}};
    // The expected file of the request plays no part here; the pairs come from the names found in
    // the input file's folder.
    return casesBeside(request.inputFile, namesInFolderOf(request.inputFile), nativeFlavour());
}

CaseResult ProgramChecker::runCase(const BatchCommand& command, const CheckCase& files,
                                   const std::string& folder, int timeLimitSeconds) const {
    CheckedRunRequest run;
    run.program = command.program;
    run.arguments = command.arguments;
    run.folder = folder;
    run.inputFile = files.input;
    run.timeLimitSeconds = timeLimitSeconds;
    run.outputCapBytes = kOutputCapBytes;
    CaseResult result;
    result.files = files;
    result.run = runChecked(run);
    // Without an expected file the comparison stays empty, and both the verdict and the window
    // receive it that way.
    if (!files.expected.empty()) {
        result.expectedText = readFileBytes(files.expected);
        result.comparison = compareOutput(result.run.output, result.expectedText);
    }
    result.verdict = checkVerdict(result.run, result.comparison, timeLimitSeconds, kOutputCapBytes);
    return result;
}
