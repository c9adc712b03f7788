/*
 * Runs the compiled program on one or more input cases and feeds the verdicts to the result
 * window. chooseAndCheck and checkAgain both lead to check, which turns a request into a command,
 * a list of cases and a working folder, and gives up before anything runs if there is no usable
 * command or no case. runCases then takes the cases in order, and runCase joins each run with its
 * comparison and verdict. cancel_ is the shared state: while it is non-null a second check is
 * refused and cancelCheck has a target.
 */
#include "program_checker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "expected_output.h"
#include "file_kind.h"
#include "messages.h"

using namespace tovin;

namespace {

// 4,194,304 bytes. The run and the verdict both get this number, so a run is judged against the
// cap it was given.
constexpr std::size_t kOutputCapBytes = 4 * 1024 * 1024;

constexpr char kCheckRunning[] =
    "A check is still running. Wait for it to end, or press Cancel in the Output Check window.";

std::vector<std::string> namesInFolderOf(const std::string& path) {
    std::vector<std::string> names;
    for (const QString& name : QFileInfo(QString::fromStdString(path)).dir().entryList(QDir::Files))
        names.push_back(name.toStdString());
    return names;
}

}  // namespace

// owner becomes the QObject parent and so deletes the checker; the dialog and the result window
// are parented to it too. dialogs is kept by reference and must outlive this object.
ProgramChecker::ProgramChecker(Dialogs& dialogs, Host host, QWidget* owner)
    : QObject(owner), dialogs_(dialogs), host_(std::move(host)), owner_(owner) {
    // A check still running when the IDE quits starts no further case.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &ProgramChecker::cancelCheck);
}

void ProgramChecker::chooseAndCheck() {
    const std::string source = host_.toolchainState().javaFileName;
    // Tested before the dialog opens, so nobody fills it in for nothing. check tests it again, as
    // things can change while the dialog is up.
    if (const std::string refused = refusal(); !refused.empty()) {
        dialogs_.message(refused);
        return;
    }
    // A source file not asked about yet starts from a default CheckRequest: no files, a single
    // case, 10 seconds.
    const auto asked = asked_.find(source);
    RunWithInputDialog dialog(dialogs_, asked != asked_.end() ? asked->second : CheckRequest{},
                              owner_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    check(dialog.request());
}

bool ProgramChecker::check(const CheckRequest& request) {
    if (const std::string refused = refusal(); !refused.empty()) {
        dialogs_.message(refused);
        return false;
    }
    if (host_.isApplet()) {
        dialogs_.message("Run With Input is for programs with a main method; an applet reads no "
                         "input. Use Run instead.");
        return false;
    }
    // Remembered before the steps that can still refuse it, so a request with, say, unusable
    // arguments comes back in the next dialog to be corrected. last_ is set a little later, once
    // there is a program state to run.
    asked_[host_.toolchainState().javaFileName] = request;
    const auto program = host_.programState ? host_.programState()
                                            : std::optional<ToolchainState>(host_.toolchainState());
    if (!program)
        return false;
    // Refers into the local optional, so the whole check works from one copy of the state even if
    // the host's own changes meanwhile.
    const ToolchainState& state = *program;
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
    // Only a request for all cases can come up empty; otherwise casesOf yields exactly one case.
    if (cases.empty()) {
        dialogs_.message("There are no cases named like " + request.inputFile +
                         " with a .out file beside them.");
        return false;
    }
    // Looked at without opening them: opening a named pipe would wait for a writer.
    if (const std::string problem = unreadableCheckFile(cases); !problem.empty()) {
        dialogs_.message(problem);
        return false;
    }
    // The program works where Run would run it.
    const std::string& standalone = state.workFilesDir.empty() ? state.startDir : state.workFilesDir;
    const std::string folder =
        TovinWorkingDir(state.networked, state.javaFileName, standalone, state.flavour);

    RunCancel cancel;
    // cancel_ points at a local object, so it must be null again before this function is left;
    // otherwise checking() would stay true and cancelCheck would reach a dead object.
    cancel_ = &cancel;
    OutputCheckWindow& window = shownWindow();
    window.beginCheck(int(cases.size()));
    bool finished = false;
    try {
        finished = runCases(command.value(), cases, folder, request.timeLimitSeconds, cancel);
    } catch (...) {
        cancel_ = nullptr;
        if (window_)
            window_->endCheck(true);
        throw;
    }
    cancel_ = nullptr;
    if (window_)
        window_->endCheck(!finished);
    // True even after a cancel: false is kept for checks refused before a case ran.
    return true;
}

void ProgramChecker::checkAgain() {
    if (checking()) {
        dialogs_.message(kCheckRunning);
        return;
    }
    // Compiling is tried for this one refusal only. check asks for the refusal again, so whatever
    // still stands in the way is reported there.
    if (host_.runRefusal() == msg::kMustCompile)
        host_.compile();
    check(last_);
}

void ProgramChecker::cancelCheck() {
    if (cancel_ != nullptr)
        cancel_->request();
}

std::string ProgramChecker::refusal() const {
    if (checking())
        return kCheckRunning;
    return host_.runRefusal();
}

// For a single case the expected file may be empty, and the case then runs without a comparison.
// For all cases request.expectedFile is not used.
std::vector<CheckCase> ProgramChecker::casesOf(const CheckRequest& request) const {
    if (!request.allCases)
        return {{request.inputFile, request.expectedFile}};
    return casesBeside(request.inputFile, namesInFolderOf(request.inputFile), nativeFlavour());
}

OutputCheckWindow& ProgramChecker::shownWindow() {
    // window_ turns null by itself if the window is deleted, and the next check then makes a new
    // one. Connecting inside this branch keeps one click from being handled twice after several
    // checks.
    if (!window_) {
        window_ = new OutputCheckWindow(owner_);
        connect(window_, &OutputCheckWindow::runAgainRequested, this, &ProgramChecker::checkAgain);
        connect(window_, &OutputCheckWindow::cancelRequested, this, &ProgramChecker::cancelCheck);
        connect(window_, &OutputCheckWindow::errorLineClicked, this, [this](const QString& line) {
            if (host_.errorLineClicked)
                host_.errorLineClicked(line);
        });
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return *window_;
}

// With three cases and a cancel during the second, the second result is still added, then the test
// before the third returns false. A cancel during the last case is caught by the final return
// instead.
bool ProgramChecker::runCases(const BatchCommand& command, const std::vector<CheckCase>& cases,
                              const std::string& folder, int timeLimitSeconds, RunCancel& cancel) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The window goes only with the IDE; then nothing is left to show.
        if (cancel.requested() || !window_)
            return false;
        window_->showProgress(int(i) + 1, fileNamePart(cases[i].input, nativeFlavour()));
        CaseResult result = runCase(command, cases[i], folder, timeLimitSeconds, cancel);
        if (!window_)
            return false;
        window_->addResult(std::move(result));
    }
    return !cancel.requested();
}

CaseResult ProgramChecker::runCase(const BatchCommand& command, const CheckCase& files,
                                   const std::string& folder, int timeLimitSeconds,
                                   RunCancel& cancel) const {
    CheckedRunRequest run;
    run.program = command.program;
    run.arguments = command.arguments;
    run.folder = folder;
    run.inputFile = files.input;
    run.timeLimitSeconds = timeLimitSeconds;
    run.outputCapBytes = kOutputCapBytes;
    run.cancel = &cancel;
    CaseResult result;
    result.files = files;
    result.run = runChecked(run);
    // A cancelled run may have only part of its output, so comparing it would mislead; comparison
    // then keeps its default value.
    if (!files.expected.empty() && !result.run.cancelled) {
        // Read a piece at a time: an expected file of any size costs only the start it shows.
        ExpectedOutput expected =
            compareWithExpectedFile(result.run.output, files.expected, "expected output file");
        // The note is made while expected is still whole; the next two lines move its parts out.
        result.expectedNote = expectedShownNote(expected);
        result.expectedText = std::move(expected.shown);
        result.comparison = std::move(expected.comparison);
    }
    result.verdict = checkVerdict(result.run, result.comparison, timeLimitSeconds, kOutputCapBytes);
    return result;
}
