#pragma once
// The lines of a generated batch file, as our command interpreter understands them: a program
// with its arguments and an optional "2>" redirection of its error output, or "pause".
// Nothing here is ever handed to a shell; a line that is not one of these forms is refused
// with a reason, never guessed at.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paths.h"

namespace tovin {

/// What the console shows for "pause" before it waits for a key.
inline constexpr std::string_view kPausePrompt = "Press any key to continue . . . ";

/// What the console shows when Ctrl+C has ended the running program.
inline constexpr std::string_view kInterruptedNote = "^C\nThe program was stopped with Ctrl+C.\n";

/// Main class of our applet viewer, run when the Java system ships no appletviewer.
inline constexpr std::string_view kAppletViewerMainClass = "tovin.viewer.AppletViewer";

/// One line of a batch file, taken apart.
struct BatchCommand {
    enum class Kind {
        Empty,    // blank line: nothing to do
        Pause,    // wait for a key
        Run,      // start program with arguments
        Refused,  // not understood; reason says why
    };
    Kind kind = Kind::Empty;
    std::string program;
    std::vector<std::string> arguments;
    /// Where the program's error output goes, as written after "2>"; relative names are
    /// relative to the batch's current folder. None: the error output stays in the console.
    std::optional<std::string> errorTarget;
    /// Why a refused line is not run.
    std::string reason;
};

/// One batch line taken apart: words split at blanks, double quotes group and are removed
/// (a quoted part may be glued to unquoted text: -J"a b" is one word), "2>" at the start of a
/// word redirects the error output to the next word (with or without a blank between).
/// Pipes, other redirections, variables and the interpreter's own commands are refused.
BatchCommand parseBatchLine(std::string_view line);

/// The words of line by the batch rules (blanks separate, double quotes group and vanish), with
/// no program, redirection or command meaning; none with reason set for an operator outside
/// double quotes or an open quote.
std::optional<std::vector<std::string>> splitBatchWords(std::string_view line, std::string& reason);

/// The lines of a batch file: CR LF, CR or LF end a line.
std::vector<std::string> batchFileLines(std::string_view bytes);

/// The environment variable javac reads extra options from, printing nothing about them.
inline constexpr std::string_view kJavacOptionsVariable = "JDK_JAVAC_OPTIONS";

/// True when program names javac inside a Java system's "bin" folder.
bool namesJavaCompiler(std::string_view program, PathFlavour flavour);

/// The value of JDK_JAVAC_OPTIONS for a compile: the user's own options (none when unset) and
/// "-g", so that every class keeps the names of its local variables for the debugger.
std::string javacOptionsWithDebugInfo(const std::optional<std::string>& userOptions);

/// True when program names the appletviewer inside a Java system's "bin" folder.
bool namesAppletViewer(std::string_view program, PathFlavour flavour);

/// The command that runs our applet viewer in place of the Java system's missing appletviewer:
/// the java launcher beside it, the viewer's classes folder as class path, the viewer's main
/// class, then the same arguments and the same error target.
BatchCommand appletViewerStandIn(const BatchCommand& viewerCommand, std::string_view viewerClasses,
                                 PathFlavour flavour);

/// The console's complaint for a line that was not understood.
std::string refusedLineMessage(std::string_view line, std::string_view reason);

/// The complaint for a program that could not be started; it goes where the line sends its
/// error output, so that a missing compiler shows up in the compiler's message file.
std::string programNotStartedMessage(std::string_view program, std::string_view why);

}  // namespace tovin
