#include "indent_code.h"

#include "messages.h"
#include "text_files.h"

namespace tovin {

IndentCodePlan planIndentCode(std::string_view javaFileName, std::string_view startDir,
                              PathFlavour flavour) {
    const std::string folder = folderPart(javaFileName, flavour);
    IndentCodePlan plan;
    // The separator is added even after a root, as the path rules give it; a bare name keeps
    // the copy in the current folder instead of the root.
    if (!folder.empty()) {
        plan.safeCopyPath = folder;
        plan.safeCopyPath += folderSeparator(flavour);
    }
    plan.safeCopyPath += msg::kSafeOriginalName;
    plan.strell.program = std::string(startDir);
    plan.strell.program += folderSeparator(flavour);
    plan.strell.program += toolFileName(msg::kStrellProgram, flavour);
    plan.strell.arguments = {std::string(javaFileName)};
    plan.strell.workingFolder = folder;
    return plan;
}

std::string indentCodeRefusal(std::string_view fileBytes, TextEncoding encoding,
                              std::string_view javaFileName, PathFlavour flavour) {
    const std::string name = fileNamePart(javaFileName, flavour);
    if (isUtf16(encoding))
        return fillPercentS(msg::kIndentRefusedUtf16, name);
    const std::size_t stop = fileBytes.find('\x1a');
    if (stop == std::string_view::npos)
        return {};
    // Only line ends (or more Ctrl-Z) after it: strell's early end loses nothing of worth.
    if (fileBytes.find_first_not_of("\r\n\x1a", stop) == std::string_view::npos)
        return {};
    const std::size_t line = splitLinesLoaded(fileBytes.substr(0, stop + 1)).size();
    return fillPercentS(fillPercentS(msg::kIndentRefusedCtrlZ, std::to_string(line)), name);
}

bool copySafeOriginal(const std::string& source, const std::string& copyPath) {
    try {
        writeOwnFileBytes(copyPath, readFileBytes(source));
        return true;
    } catch (const FileError&) {
        return false;
    }
}

namespace {

/// Why strell left the file as it was, by its exit code.
std::string strellFailureReason(int exitCode) {
    switch (exitCode) {
        case 20:
            return std::string(msg::kIndentBakInput);
        case 21:
            return std::string(msg::kIndentNotFound);
        case 22:
            return std::string(msg::kIndentNoTempFile);
        case 90:
            return std::string(msg::kIndentLiteralTooLong);
        default:
            return fillPercentS(msg::kIndentExitCode, std::to_string(exitCode));
    }
}

}  // namespace

std::string indentCodeResultMessage(bool started, int exitCode) {
    if (!started)
        return fillPercentS(msg::kIndentFailed, msg::kIndentNotStarted);
    if (exitCode == 0)
        return std::string(msg::kIndentCompleted);
    return fillPercentS(msg::kIndentFailed, strellFailureReason(exitCode));
}

}  // namespace tovin
