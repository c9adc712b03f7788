#pragma once
// Starting a generated batch file (or another program) and waiting for it while the windows
// stay live: the IDE's stand-in for starting a file through the Windows shell.

#include <functional>
#include <string>

class QString;

class QWidget;

namespace tovin {

class Dialogs;
class ResidentCompiler;

/// The resident compiler every batch runAndWait runs from now on hands its javac lines to (none:
/// each line starts its program). Not owned; forgotten by itself when compiler is destroyed.
void useResidentCompiler(ResidentCompiler* compiler);

/// Starts fileName (a full path, or a name relative to the current folder) in the current
/// folder: a ".bat" file runs in our interpreter with its console window, anything else as a
/// program. Handles events until it has ended or the application quits. A failed start shows
/// "Error running:" followed directly by fileName; otherwise a non-empty message is shown once
/// the process has ended. owner is the window the console belongs to; consoleTitle is its
/// caption (empty: fileName); a click on a line of the console's output calls
/// onConsoleLineClicked, when given, with the line's text.
void runAndWait(const std::string& fileName, const std::string& message, Dialogs& dialogs,
                QWidget* owner, const std::string& consoleTitle = {},
                const std::function<void(const QString&)>& onConsoleLineClicked = {});

/// Makes folder the process's current folder, where batch files and their relative names are
/// looked up. Throws FileError "Cannot change to folder %s" for an empty or missing folder.
void makeFolderCurrent(const std::string& folder);

}  // namespace tovin
