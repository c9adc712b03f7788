#pragma once
// Checking the program in the editor against given input and expected output: Tools > Run With
// Input... asks what to run, runs the compiled program on each case with its input file as
// standard input, and shows the verdicts in the Output Check window, whose Run Again compiles
// first when the text has changed. What was asked is remembered per source file for the
// session. One check runs at a time; the window's Cancel ends it after the running case,
// whose program is ended.

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <map>
#include <string>

#include "checked_run.h"
#include "dialogs.h"
#include "output_check_window.h"
#include "run_with_input_dialog.h"
#include "toolchain.h"

class ProgramChecker : public QObject {
    Q_OBJECT
public:
    /// What the checker needs of the main window.
    struct Host {
        std::function<tovin::ToolchainState()> toolchainState;
        /// The state naming the class a check runs (the folder's class with main when the
        /// current tab's has none); nothing when it could not be made ready.
        std::function<std::optional<tovin::ToolchainState>()> programState;
        /// The message that stops Run now, or empty when the program may run.
        std::function<std::string()> runRefusal;
        std::function<bool()> isApplet;
        /// Compiles as the Compile button does.
        std::function<void()> compile;
        /// A line of the checked program's error output was clicked.
        std::function<void(const QString& line)> errorLineClicked;
    };

    ProgramChecker(tovin::Dialogs& dialogs, Host host, QWidget* owner);

    /// Tools > Run With Input...: asks, then checks.
    void chooseAndCheck();
    /// Checks as request says and shows the result; false when it was refused before running,
    /// also while another check runs.
    bool check(const CheckRequest& request);
    /// Run Again: compiles first when the text changed since the last compile, then checks
    /// the last request once more.
    void checkAgain();

    /// Ends the running check: its program now, and no case after it.
    void cancelCheck();
    /// True while a check runs its cases.
    bool checking() const { return cancel_ != nullptr; }

    /// The result window, once a check has been shown.
    OutputCheckWindow* window() const { return window_; }

private:
    /// The message that refuses a check now, or empty.
    std::string refusal() const;
    std::vector<tovin::CheckCase> casesOf(const CheckRequest& request) const;
    OutputCheckWindow& shownWindow();
    /// Runs cases one after another into the window; false when cancel stopped them.
    bool runCases(const tovin::BatchCommand& command, const std::vector<tovin::CheckCase>& cases,
                  const std::string& folder, int timeLimitSeconds, tovin::RunCancel& cancel);
    CaseResult runCase(const tovin::BatchCommand& command, const tovin::CheckCase& files,
                       const std::string& folder, int timeLimitSeconds,
                       tovin::RunCancel& cancel) const;

    tovin::Dialogs& dialogs_;
    Host host_;
    QWidget* owner_;
    std::map<std::string, CheckRequest> asked_;  // per source file: the last request, this session
    CheckRequest last_;                          // what Run Again repeats
    QPointer<OutputCheckWindow> window_;         // created on the first check, kept
    tovin::RunCancel* cancel_ = nullptr;         // the running check's; none between checks
};
