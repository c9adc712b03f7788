#pragma once
// Checking the program in the editor against given input and expected output: Tools > Run With
// Input... asks what to run, runs the compiled program on each case with its input file as
// standard input, and shows the verdicts in the Output Check window, whose Run Again compiles
// first when the text has changed. What was asked is remembered per source file for the
// session.

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <string>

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
        /// The message that stops Run now, or empty when the program may run.
        std::function<std::string()> runRefusal;
        std::function<bool()> isApplet;
        /// Compiles as the Compile button does.
        std::function<void()> compile;
    };

    ProgramChecker(tovin::Dialogs& dialogs, Host host, QWidget* owner);

    /// Tools > Run With Input...: asks, then checks.
    void chooseAndCheck();
    /// Checks as request says and shows the result; false when it was refused before running.
    bool check(const CheckRequest& request);
    /// Run Again: compiles first when the text changed since the last compile, then checks
    /// the last request once more.
    void checkAgain();

    /// The result window, once a check has been shown.
    OutputCheckWindow* window() const { return window_; }

private:
    std::vector<tovin::CheckCase> casesOf(const CheckRequest& request) const;
    CaseResult runCase(const tovin::BatchCommand& command, const tovin::CheckCase& files,
                       const std::string& folder, int timeLimitSeconds) const;

    tovin::Dialogs& dialogs_;
    Host host_;
    QWidget* owner_;
    std::map<std::string, CheckRequest> asked_;  // per source file: the last request, this session
    CheckRequest last_;                          // what Run Again repeats
    QPointer<OutputCheckWindow> window_;         // created on the first check, kept
};
