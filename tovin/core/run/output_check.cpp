#include "output_check.h"

#include <algorithm>
#include <cctype>

#include "output_lines.h"

namespace tovin {
namespace {

bool isBlankChar(char c) {
    return c == ' ' || c == '\t';
}

std::string_view withoutTrailingBlanks(std::string_view line) {
    while (!line.empty() && isBlankChar(line.back()))
        line.remove_suffix(1);
    return line;
}

std::string withoutBlanks(std::string_view line) {
    std::string kept;
    for (const char c : line) {
        if (!isBlankChar(c))
            kept += c;
    }
    return kept;
}

bool endsWithLineBreak(std::string_view output) {
    return !output.empty() && (output.back() == '\n' || output.back() == '\r');
}

// What a line that differs only in white space differs in, or empty when it differs in more.
std::string whiteSpaceDifference(int lineNumber, std::optional<std::string_view> actual,
                                 std::optional<std::string_view> expected) {
    const std::string line = "line " + std::to_string(lineNumber);
    if (!actual || !expected) {
        const std::string_view present = actual ? *actual : *expected;
        if (!withoutBlanks(present).empty())
            return {};
        return actual ? line + " is an extra empty line" : line + " (an empty line) is missing";
    }
    if (withoutBlanks(*actual) != withoutBlanks(*expected))
        return {};
    if (withoutTrailingBlanks(*actual) == withoutTrailingBlanks(*expected))
        return actual->size() > expected->size() ? line + " has a blank at its end"
                                                 : line + " is missing a blank at its end";
    return line + " has different spacing between words";
}

std::string fileNameOf(std::string_view path, PathFlavour flavour) {
    return fileNamePart(path, flavour);
}

// "NAME" of "NAME.in" or "NAME-k.in"; none for a name without ".in".
std::optional<std::string> caseBaseName(std::string_view inputName) {
    if (inputName.size() <= 3 || !inputName.ends_with(".in"))
        return std::nullopt;
    std::string_view stem = inputName.substr(0, inputName.size() - 3);
    const std::size_t dash = stem.rfind('-');
    if (dash != std::string_view::npos && dash > 0 && dash + 1 < stem.size() &&
        std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(dash) + 1, stem.end(),
                    [](unsigned char c) { return std::isdigit(c) != 0; }))
        stem = stem.substr(0, dash);
    return std::string(stem);
}

// The case number of name for base: 0 for "NAME.in", k for "NAME-k.in"; none otherwise.
std::optional<long> caseNumber(std::string_view name, std::string_view base) {
    if (!name.starts_with(base) || !name.ends_with(".in") || name.size() < base.size() + 3)
        return std::nullopt;
    const std::string_view middle = name.substr(base.size(), name.size() - base.size() - 3);
    if (middle.empty())
        return 0;
    if (middle.size() < 2 || middle.size() > 9 || middle.front() != '-' ||
        !std::all_of(middle.begin() + 1, middle.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return std::stol(std::string(middle.substr(1)));
}

}  // namespace

std::vector<std::string> outputLines(std::string_view output) {
    std::vector<std::string> lines;
    for (const LineSpan span : lineSpans(output))
        lines.emplace_back(lineAt(output, span));
    return lines;
}

OutputComparison compareOutput(std::string_view actual, std::string_view expected) {
    // Spans into the two outputs, not copies: a check of megabytes of short lines would
    // otherwise hold every line twice over.
    const std::vector<LineSpan> mine = lineSpans(actual);
    const std::vector<LineSpan> wanted = lineSpans(expected);
    OutputComparison result;
    const std::size_t lines = std::max(mine.size(), wanted.size());
    bool onlyWhiteSpace = true;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::optional<std::string_view> a =
            i < mine.size() ? std::optional(lineAt(actual, mine[i])) : std::nullopt;
        const std::optional<std::string_view> e =
            i < wanted.size() ? std::optional(lineAt(expected, wanted[i])) : std::nullopt;
        if (a && e && *a == *e)
            continue;
        const int number = static_cast<int>(i) + 1;
        result.differingLines.push_back(number);
        if (!onlyWhiteSpace)
            continue;
        const std::string note = whiteSpaceDifference(number, a, e);
        if (note.empty())
            onlyWhiteSpace = false;
        else if (result.whiteSpaceNote.empty())
            result.whiteSpaceNote = note;
    }
    if (result.differingLines.empty()) {
        // Same lines; only the last line's break may differ.
        if (!mine.empty() && endsWithLineBreak(actual) != endsWithLineBreak(expected)) {
            result.differingLines.push_back(static_cast<int>(mine.size()));
            result.whiteSpaceNote = endsWithLineBreak(expected) ? "missing line break at the end"
                                                                : "extra line break at the end";
        }
    } else if (!onlyWhiteSpace) {
        result.whiteSpaceNote.clear();
    }
    result.matches = result.differingLines.empty();
    result.firstDifference = result.matches ? 0 : result.differingLines.front();
    return result;
}

std::string checkVerdict(const CheckedRunResult& run, const std::optional<OutputComparison>& comparison,
                         int timeLimitSeconds, std::size_t outputCapBytes) {
    if (run.cancelled)
        return "Stopped by Cancel";
    if (!run.started)
        return "Program could not be started: " + run.startError;
    if (run.timedOut)
        return "Program did not finish in " + std::to_string(timeLimitSeconds) + " s";
    if (run.outputCapped)
        return "Program printed more than " + std::to_string(outputCapBytes / (1024 * 1024)) +
               " MB and was stopped";
    const bool threw = run.errors.find("Exception") != std::string::npos ||
                       run.errors.find("Error") != std::string::npos;
    if ((run.crashed || run.exitCode != 0) && threw)
        return "Program ended with an exception";
    if (run.crashed)
        return "Program was ended by the system";
    if (run.exitCode != 0)
        return "Program ended with exit code " + std::to_string(run.exitCode);
    if (!comparison)
        return "Program finished";
    if (comparison->matches)
        return "Output matches";
    return "Output differs at line " + std::to_string(comparison->firstDifference);
}

bool checkPassed(const CheckedRunResult& run, const std::optional<OutputComparison>& comparison) {
    return run.started && !run.cancelled && !run.timedOut && !run.outputCapped && !run.crashed &&
           run.exitCode == 0 && comparison && comparison->matches;
}

std::string checkProgressText(int caseNumber, int caseCount, std::string_view caseName) {
    if (caseCount <= 1)
        return "Running the program";
    return "Running case " + std::to_string(caseNumber) + " of " + std::to_string(caseCount) +
           " (" + std::string(caseName) + ")";
}

std::string checkSummary(int passed, int ranCount, int caseCount, bool cancelled) {
    if (!cancelled)
        return std::to_string(passed) + " of " + std::to_string(caseCount) + " cases pass";
    return "Stopped after " + std::to_string(ranCount) + " of " + std::to_string(caseCount) +
           " cases: " + std::to_string(passed) + " of " + std::to_string(ranCount) + " pass";
}

std::vector<CheckCase> casesBeside(std::string_view inputPath, const std::vector<std::string>& names,
                                   PathFlavour flavour) {
    const std::string inputName = fileNameOf(inputPath, flavour);
    const auto base = caseBaseName(inputName);
    if (!base)
        return {};
    const std::string folder(inputPath.substr(0, inputPath.size() - inputName.size()));
    std::vector<std::pair<long, std::string>> numbered;
    for (const std::string& name : names) {
        const auto number = caseNumber(name, *base);
        if (!number)
            continue;
        const std::string expected = name.substr(0, name.size() - 3) + ".out";
        if (std::find(names.begin(), names.end(), expected) != names.end())
            numbered.emplace_back(*number, name);
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<CheckCase> cases;
    for (const auto& [number, name] : numbered)
        cases.push_back({folder + name, folder + name.substr(0, name.size() - 3) + ".out"});
    return cases;
}

std::optional<std::vector<std::string>> splitProgramArguments(std::string_view line,
                                                              std::string& reason) {
    return splitBatchWords(line, reason);
}

Checked<BatchCommand> checkRunCommand(const ToolchainState& state,
                                      const std::vector<std::string>& arguments) {
    const auto plan = planRun(state, false, false);
    if (!plan.ok())
        return Checked<BatchCommand>::refused(plan.refusal());
    BatchCommand command = parseBatchLine(applicationRunLine(state, false));
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    return command;
}

}  // namespace tovin
