#pragma once
// Running a program to check it: its standard input from a file, its output captured up to a
// cap, a time limit, and no shell. The windows stay live while it runs, and nothing it
// started outlives it.

#include <QObject>
#include <cstddef>
#include <string>
#include <vector>

#include "output_check.h"

namespace tovin {

/// Lets an event handler end a checked run while the run waits for its program: the program
/// and what it started are ended at once, and a run asked to start after that does not start.
class RunCancel : public QObject {
    Q_OBJECT
public:
    /// Asks the run now waiting, and any later one, to stop.
    void request();
    bool requested() const { return requested_; }

signals:
    void requestedNow();

private:
    bool requested_ = false;  // set by request(), for as long as this object lives
};

/// What a checked run is given.
struct CheckedRunRequest {
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;     // the program's current folder
    std::string inputFile;  // its standard input; empty: an empty input
    int timeLimitSeconds = 10;
    std::size_t outputCapBytes = 4 * 1024 * 1024;  // standard output and error together
    RunCancel* cancel = nullptr;  // when given, ends the run on request (result.cancelled)
};

/// Runs request's program and waits for it, handling window events, until it ends, reaches
/// the time limit or prints more than the cap (then it is stopped with what it started), or
/// the application quits, or cancel is requested.
CheckedRunResult runChecked(const CheckedRunRequest& request);

}  // namespace tovin
