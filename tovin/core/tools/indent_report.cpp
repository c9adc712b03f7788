/*
 * Builds the final message of a strell run, adding strell's tidied output only on failure.
 */
#include "indent_report.h"

#include "indent_code.h"
#include "text_files.h"

namespace tovin {

std::string indentCodeReport(bool started, int exitCode, std::string_view strellOutput) {
    std::string report = indentCodeResultMessage(started, exitCode);
    if (started && exitCode == 0)
        return report;
    std::vector<std::string> lines = splitLinesLoaded(strellOutput);
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos)
        lines.pop_back();
    // Output of nothing but blanks ends here too; beyond it, at least one line guarantees a final
    // CR LF to cut.
    if (lines.empty())
        return report;
    report += "\r\n\r\n";
    std::string said = joinLinesCrLf(lines);
    said.resize(said.size() - 2);  // no line break after strell's last line
    return report + said;
}

}  // namespace tovin
