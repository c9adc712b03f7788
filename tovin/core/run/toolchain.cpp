#include "toolchain.h"

#include <filesystem>

#include "messages.h"
#include "program_kind.h"

namespace tovin {

namespace {

// Appends text between double quotes.
void appendQuoted(std::string& line, std::string_view text) {
    line += '"';
    line += text;
    line += '"';
}

std::string workingDirOf(const ToolchainState& state) {
    // A read-only install keeps its standalone work files in the user's own folder instead.
    const std::string& standalone =
        state.workFilesDir.empty() ? state.startDir : state.workFilesDir;
    return TovinWorkingDir(state.networked, state.javaFileName, standalone, state.flavour);
}

// Every piece of a batch line comes from these paths or from fixed text, so checking them is
// enough to keep the line's quotes and its end where they belong. The class name is the
// launcher's last word: one starting with "-" would be taken for an option.
std::string unsafeStateMessage(const ToolchainState& state) {
    auto message = unsafeBatchPathMessage(
        {state.javaFileName, state.javaSystemDir, state.startDir, state.workFilesDir});
    if (message.empty() && fileNamePart(state.javaFileName, state.flavour).starts_with('-'))
        message = fillPercentS(msg::kDashFileName, state.javaFileName);
    return message;
}

// A work file's full path. An unnamed working folder (a source path without a folder) would
// put the file at the root of the file system, so it fails the command instead.
std::string workFilePath(std::string_view workingDir, std::string_view name, PathFlavour flavour) {
    if (workingDir.empty())
        throw FileError("Cannot create file " + std::string(name) + " in an unnamed folder");
    return pathInFolder(workingDir, name, flavour);
}

}  // namespace

bool batchLineSafe(std::string_view path) {
    return path.find_first_of(std::string_view("\"\r\n\0\x1a", 5)) == std::string_view::npos;
}

std::string unsafeBatchPathMessage(std::initializer_list<std::string_view> paths) {
    for (const auto path : paths) {
        if (!batchLineSafe(path))
            return fillPercentS(msg::kUnsafeBatchPath, path);
    }
    return {};
}

std::string TovinWorkingDir(bool useFileFolder, std::string_view javaFileName,
                            std::string_view startDir, PathFlavour flavour) {
    if (useFileFolder)
        return folderPart(javaFileName, flavour);
    return std::string(startDir);
}

std::string pathInFolder(std::string_view folder, std::string_view name, PathFlavour flavour) {
    std::string path(folder);
    path += folderSeparator(flavour);
    path += name;
    return path;
}

std::string javaToolPath(std::string_view javaSystemDir, std::string_view tool,
                         PathFlavour flavour) {
    std::string path(javaSystemDir);
    path += "bin";
    path += folderSeparator(flavour);
    path += toolFileName(tool, flavour);
    return path;
}

std::string classesArchivePath(std::string_view javaSystemDir, PathFlavour flavour) {
    std::string path(javaSystemDir);
    path += "lib";
    path += folderSeparator(flavour);
    path += "classes.zip";
    return path;
}

bool javaSystemHasClassesArchive(std::string_view javaSystemDir, PathFlavour flavour) {
    return !javaSystemDir.empty() && fileExists(classesArchivePath(javaSystemDir, flavour));
}

std::string baseClassPath(std::string_view javaSystemDir, std::string_view startDir,
                          PathFlavour flavour, bool withClassesArchive) {
    std::string path;
    if (withClassesArchive) {
        path = classesArchivePath(javaSystemDir, flavour);
        path += classPathSeparator(flavour);
    }
    path += startDir;
    return path;
}

std::string compileBatchLine(const ToolchainState& state) {
    const char sep = classPathSeparator(state.flavour);
    std::string line;
    appendQuoted(line, javaToolPath(state.javaSystemDir, "javac", state.flavour));
    line += ' ';
    if (state.xlintOn)
        line += " -Xlint ";
    std::string classPath =
        baseClassPath(state.javaSystemDir, state.startDir, state.flavour, state.hasClassesArchive);
    classPath += sep;
    classPath += folderPart(state.javaFileName, state.flavour);
    classPath += sep;
    classPath += '.';
    classPath += sep;
    line += "-classpath ";
    appendQuoted(line, classPath);
    line += "  ";
    appendQuoted(line, state.javaFileName);
    line += " 2> ";
    appendQuoted(line, pathInFolder(workingDirOf(state), kCompileErrorsName, state.flavour));
    return line;
}

std::string classFileName(std::string_view javaFileName) {
    return ReplaceIn(".java", ".class", javaFileName);
}

bool mayDeleteClassFile(std::string_view javaFileName) {
    return classFileName(javaFileName) != javaFileName;
}

std::string applicationRunLine(const ToolchainState& state, bool windowed) {
    const char sep = classPathSeparator(state.flavour);
    std::string line;
    appendQuoted(line, javaToolPath(state.javaSystemDir, "java", state.flavour));
    line += ' ';
    std::string classPath =
        baseClassPath(state.javaSystemDir, state.startDir, state.flavour, state.hasClassesArchive);
    classPath += sep;
    classPath += folderPart(state.javaFileName, state.flavour);
    classPath += folderSeparator(state.flavour);
    classPath += sep;
    classPath += '.';
    classPath += sep;
    line += "-classpath ";
    appendQuoted(line, classPath);
    line += ' ';
    appendQuoted(line, javaClassName(state.javaFileName, state.flavour));
    if (windowed)
        line += " 2>runerrs.txt";
    return line;
}

std::string appletRunLine(const ToolchainState& state) {
    const char sep = classPathSeparator(state.flavour);
    const std::string folder = folderPart(state.javaFileName, state.flavour);
    std::string classPath =
        baseClassPath(state.javaSystemDir, state.startDir, state.flavour, state.hasClassesArchive);
    classPath += sep;
    classPath += folder;
    classPath += sep;
    classPath += '.';
    classPath += sep;
    classPath += folder;
    const std::string page = appletPagePath(state.javaFileName);
    std::string line;
    appendQuoted(line, javaToolPath(state.javaSystemDir, "appletviewer", state.flavour));
    line += " -J-classpath -J";
    appendQuoted(line, classPath);
    line += "  ";
    appendQuoted(line, appletPageAddress(page, state.flavour));
    line += " 2>runerrs.txt";
    return line;
}

std::string_view compileRefusal(const ToolchainState& state) {
    if (state.javaSystemDir.empty())
        return msg::kJavaUnconfigured;
    if (state.javaFileName.empty())
        return msg::kNoJavaProgram;
    return {};
}

std::string runRefusal(const ToolchainState& state, bool modified, bool compiledSinceChange,
                       int errorItemCount) {
    if (const auto refusal = compileRefusal(state); !refusal.empty())
        return std::string(refusal);
    // A file that can never be compiled gets the reason Compile gives, not "compile first".
    if (auto unsafe = unsafeStateMessage(state); !unsafe.empty())
        return unsafe;
    if (modified || !compiledSinceChange)
        return std::string(msg::kMustCompile);
    if (errorItemCount > 0)
        return std::string(msg::kNotCompiledCorrectly);
    return {};
}

Checked<CompilePlan> planCompile(const ToolchainState& state) {
    if (auto message = unsafeStateMessage(state); !message.empty())
        return Checked<CompilePlan>::refused(std::move(message));
    CompilePlan plan;
    plan.workingDir = workingDirOf(state);
    plan.batchBytes = compileBatchLine(state) + "\r\n";
    plan.batchPath = pathInFolder(plan.workingDir, kCompileBatchName, state.flavour);
    plan.classFileName = classFileName(state.javaFileName);
    plan.deleteClassFile = plan.classFileName != state.javaFileName;
    // On Linux the console names what it runs; the Windows console shows the batch file.
    if (state.flavour == PathFlavour::Posix)
        plan.consoleTitle = "javac " + fileNamePart(state.javaFileName, state.flavour);
    return plan;
}

Checked<RunPlan> planRun(const ToolchainState& state, bool isApplet, bool isGUIApplic) {
    if (auto message = unsafeStateMessage(state); !message.empty())
        return Checked<RunPlan>::refused(std::move(message));
    RunPlan plan;
    plan.workingDir = workingDirOf(state);
    if (state.flavour == PathFlavour::Posix)
        plan.consoleTitle = javaClassName(state.javaFileName, state.flavour);
    if (isApplet) {
        plan.batchBytes = appletRunLine(state) + "\r\n";
        plan.showRunErrors = true;
        plan.doneMessage = msg::kAppletDone;
    } else {
        plan.batchBytes = applicationRunLine(state, isGUIApplic) + "\r\n";
        // A console program talks to the student in the console, which waits for a key.
        if (!isGUIApplic)
            plan.batchBytes += "pause\r\n";
        plan.waitMessage = msg::kRunDone;
        plan.showRunErrors = isGUIApplic;
    }
    return plan;
}

void writeCompileWorkFiles(const CompilePlan& plan, PathFlavour flavour) {
    // Only a file goes: a folder that happens to carry the derived name stays.
    if (plan.deleteClassFile && fileExists(plan.classFileName)) {
        std::error_code ignored;
        std::filesystem::remove(plan.classFileName, ignored);
    }
    writeOwnFileBytes(workFilePath(plan.workingDir, kCompileErrorsName, flavour),
                      kCompileErrorsPreset);
    writeOwnFileBytes(workFilePath(plan.workingDir, kCompileBatchName, flavour), plan.batchBytes);
}

void writeRunBatch(const RunPlan& plan, PathFlavour flavour) {
    writeOwnFileBytes(workFilePath(plan.workingDir, kRunBatchName, flavour), plan.batchBytes);
}

std::string debugAgentOption(int port) {
    return "-agentlib:jdwp=transport=dt_socket,server=n,suspend=y,address=127.0.0.1:" +
           std::to_string(port);
}

std::string debugProgramOptions() {
    // A debugged program is stepped, not raced: the serial collector and the first compiler
    // tier, with no performance-data file, keep its JVM a few megabytes smaller beside the
    // debug helper's. What it prints and does is the same as under Run.
    return "-XX:+UseSerialGC -XX:TieredStopAtLevel=1 -XX:-UsePerfData";
}

std::string debugRunLine(const ToolchainState& state, bool windowed, int port) {
    std::string java;
    appendQuoted(java, javaToolPath(state.javaSystemDir, "java", state.flavour));
    std::string line = applicationRunLine(state, windowed);
    // Appended, not prefixed: GCC 12 warns falsely about a literal put before a string.
    std::string options = " ";
    options += debugAgentOption(port);
    options += ' ';
    options += debugProgramOptions();
    line.insert(java.size(), options);
    return line;
}

Checked<RunPlan> planDebugRun(const ToolchainState& state, bool isGUIApplic, int port) {
    auto plan = planRun(state, false, isGUIApplic);
    if (!plan.ok())
        return plan;
    RunPlan debugging = plan.value();
    const std::string runLine = applicationRunLine(state, isGUIApplic);
    debugging.batchBytes.replace(0, runLine.size(), debugRunLine(state, isGUIApplic, port));
    return debugging;
}

void writeDebugBatch(const RunPlan& plan, PathFlavour flavour) {
    writeOwnFileBytes(workFilePath(plan.workingDir, kDebugBatchName, flavour), plan.batchBytes);
}

}  // namespace tovin
