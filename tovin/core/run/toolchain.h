#pragma once
// The one-line batch files that compile and run a Java program, and the names they use.
// Every path rule takes a PathFlavour: the Windows flavour keeps the original layout,
// the POSIX flavour the same pieces with Linux separators and tool names.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "paths.h"
#include "text_files.h"

namespace tovin {

/// Work files, addressed by bare name inside the working folder.
inline constexpr std::string_view kCompileBatchName = "docomp.bat";
inline constexpr std::string_view kCompileErrorsName = "comperrs.txt";
inline constexpr std::string_view kRunBatchName = "doapplic.bat";
inline constexpr std::string_view kRunErrorsName = "runerrs.txt";
/// The run of a program under the debugger, written beside doapplic.bat.
inline constexpr std::string_view kDebugBatchName = "dodebug.bat";
/// Line that presets the compiler's message file, so a compiler that never ran shows up.
inline constexpr std::string_view kCompileErrorsPreset = "empty\r\n";

/// A path that would change the meaning of a batch command; what() is the refusal message.
/// It is a FileError so that a handler's error guard shows it like any other file failure.
class UnsafePathError : public FileError {
public:
    using FileError::FileError;
};

/// The main window's state that the toolchain reads.
struct ToolchainState {
    std::string javaFileName;   // full path of the current source; empty when none
    std::string javaSystemDir;  // Java system folder, ends with a separator; empty = unconfigured
    std::string startDir;       // folder the IDE started in
    bool networked = false;     // work files beside the source instead of in startDir
    bool xlintOn = false;       // pass " -Xlint " to the compiler
    PathFlavour flavour = nativeFlavour();
    std::string workFilesDir = {};  // where standalone work files go; empty = startDir
    // The Java system holds lib\classes.zip (old Java systems did); only then does the class
    // path name it, because a current javac warns about every missing class path entry.
    bool hasClassesArchive = true;
};

/// Either a value or the message that refuses it. Reading the value of a refusal throws
/// UnsafePathError, so a caller that forgets to look still never writes an unsafe batch.
template <class T>
class [[nodiscard]] Checked {
public:
    static Checked refused(std::string message) { return Checked(Refusal{std::move(message)}); }
    Checked(T value) : content_(std::move(value)) {}
    bool ok() const { return std::holds_alternative<T>(content_); }
    /// The refusal message; empty when ok.
    const std::string& refusal() const {
        static const std::string none;
        return ok() ? none : std::get<Refusal>(content_).message;
    }
    const T& value() const {
        if (!ok())
            throw UnsafePathError(refusal());
        return std::get<T>(content_);
    }
    const T* operator->() const { return &value(); }

private:
    struct Refusal {
        std::string message;
    };
    explicit Checked(Refusal refusal) : content_(std::move(refusal)) {}
    std::variant<T, Refusal> content_;
};

/// True when path can stand between double quotes in a batch line without ending the quote,
/// the line or the file: no double quote, CR, LF, NUL or end-of-file byte 26.
bool batchLineSafe(std::string_view path);

/// The refusal message for the first unsafe path among paths; empty when all are safe.
std::string unsafeBatchPathMessage(std::initializer_list<std::string_view> paths);

/// Where the work files go: the folder part of javaFileName when useFileFolder, else startDir.
/// A source in a root gives the root with its separator ("D:\", "/").
std::string TovinWorkingDir(bool useFileFolder, std::string_view javaFileName,
                            std::string_view startDir, PathFlavour flavour);

/// folder + separator + name; a root folder gives a doubled separator, which both systems accept.
std::string pathInFolder(std::string_view folder, std::string_view name, PathFlavour flavour);

/// A Java tool inside the Java system: javaSystemDir + "bin\javac.exe" (POSIX "bin/javac").
std::string javaToolPath(std::string_view javaSystemDir, std::string_view tool,
                         PathFlavour flavour);

/// The Java system's class archive: javaSystemDir + "lib\classes.zip" (POSIX "lib/classes.zip").
std::string classesArchivePath(std::string_view javaSystemDir, PathFlavour flavour);

/// True when the Java system in javaSystemDir holds its class archive as a file.
bool javaSystemHasClassesArchive(std::string_view javaSystemDir, PathFlavour flavour);

/// The head of every class path: javaSystemDir + "lib\classes.zip;" + startDir, or startDir
/// alone when the Java system has no such archive.
std::string baseClassPath(std::string_view javaSystemDir, std::string_view startDir,
                          PathFlavour flavour, bool withClassesArchive = true);

/// The one docomp.bat line without its line end, with " -Xlint " when xlintOn.
std::string compileBatchLine(const ToolchainState& state);

/// The class file of the source: every ".java" replaced by ".class", letter case significant.
std::string classFileName(std::string_view javaFileName);

/// True when the old class file may be deleted: its name differs from the source's own.
bool mayDeleteClassFile(std::string_view javaFileName);

/// The launcher line of doapplic.bat for an application, without its line end; a windowed
/// program's error output goes to runerrs.txt.
std::string applicationRunLine(const ToolchainState& state, bool windowed);

/// The applet viewer line of doapplic.bat, without its line end.
std::string appletRunLine(const ToolchainState& state);

/// The message that stops Compile before anything happens, or empty when it may go on.
std::string_view compileRefusal(const ToolchainState& state);

/// The message that stops Run (unconfigured, no program, a path Run would refuse anyway,
/// modified or changed since the last compile, messages listed), or empty. A save clears
/// modified but is no compile, so compiledSinceChange is what keeps Run from starting a class
/// older than the text.
std::string runRefusal(const ToolchainState& state, bool modified, bool compiledSinceChange,
                            int errorItemCount);

/// Everything a compile writes and runs, worked out before any file is touched.
struct CompilePlan {
    std::string workingDir;        // make current before each work file is written or read
    std::string batchBytes;        // docomp.bat: one line and CR LF
    std::string batchPath;         // working folder + separator + "docomp.bat", for runAndWait
    std::string classFileName;     // the old class file to delete when deleteClassFile
    bool deleteClassFile = false;  // false when the class file name equals the source's name
    std::string consoleTitle;      // the console's caption; empty: the batch file's name
};

/// The compile of state's source, or the refusal of a path unsafe in a batch line.
Checked<CompilePlan> planCompile(const ToolchainState& state);

/// Deletes the old class file when the plan allows it (a failed deletion is ignored), then
/// writes comperrs.txt with its preset line and docomp.bat into the working folder. Throws
/// FileError when the working folder is unnamed or a file cannot be written.
void writeCompileWorkFiles(const CompilePlan& plan, PathFlavour flavour);

/// How a program of a given kind is run.
struct RunPlan {
    std::string workingDir;        // make current before writing, running and reading
    std::string batchBytes;        // doapplic.bat's line(s), each with CR LF
    std::string_view waitMessage;  // runAndWait's message: "run done" for applications, else empty
    bool showRunErrors = false;    // load runerrs.txt into the list after the wait
    std::string_view doneMessage;  // shown after the errors are loaded: "Applet done." or empty
    std::string consoleTitle;      // the console's caption; empty: the batch file's name
};

/// The run of state's program as an applet, a windowed or a console application, or the
/// refusal of a path unsafe in a batch line.
Checked<RunPlan> planRun(const ToolchainState& state, bool isApplet, bool isGUIApplic);

/// Writes doapplic.bat into the working folder; throws FileError like writeCompileWorkFiles.
void writeRunBatch(const RunPlan& plan, PathFlavour flavour);

/// The java option that makes the program connect, suspended, to the debug helper listening on
/// port of this machine.
std::string debugAgentOption(int port);

/// The JVM options of a debugged program beside the agent: a smaller JVM, same behaviour.
std::string debugProgramOptions();

/// The line of dodebug.bat: the application's run line with the debug agent and the options
/// above right after the java program, so the program runs as under Run but for the debugger.
std::string debugRunLine(const ToolchainState& state, bool windowed, int port);

/// The run of state's application under the debugger: Run's plan for it, with dodebug.bat's
/// line in place of doapplic.bat's.
Checked<RunPlan> planDebugRun(const ToolchainState& state, bool isGUIApplic, int port);

/// Writes dodebug.bat into the working folder; throws FileError like writeCompileWorkFiles.
void writeDebugBatch(const RunPlan& plan, PathFlavour flavour);

}  // namespace tovin
