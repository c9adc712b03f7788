/*
 * Compares a program's output with the expected output, words the verdict on a run, and picks the
 * test cases of a folder. The comparison works as a state machine: feed cuts each piece at its
 * line breaks, takeLinePart folds the parts into what is known of the current line,
 * endExpectedLine classes the finished line, and judgeLine enters it in the result. The fields
 * about one line start afresh after it, while onlyWhiteSpace_ and result_ last for the whole
 * comparison. finish comes once, after the last feed, because it moves the result out.
 */
#include "output_check.h"

#include <algorithm>
#include <cctype>

#include "output_lines.h"

namespace tovin {
namespace {

// Only space and tab count as blank, so a form feed or a no-break space makes a real difference.
bool isBlankChar(char c) {
    return c == ' ' || c == '\t';
}

bool isBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), isBlankChar);
}

// An all-blank line gives 0 and "ab \t" gives 2; blanks between words stay counted.
std::size_t trimmedLength(std::string_view line) {
    std::size_t length = line.size();
    while (length > 0 && isBlankChar(line[length - 1]))
        --length;
    return length;
}

// How line number differs when it differs in white space alone.
std::string lineNoteText(LineNote note, int number) {
    const std::string line = "line " + std::to_string(number);
    switch (note) {
        case LineNote::BlankAtEnd:
            return line + " has a blank at its end";
        case LineNote::MissingBlankAtEnd:
            return line + " is missing a blank at its end";
        case LineNote::Spacing:
            return line + " has different spacing between words";
        case LineNote::ExtraEmptyLine:
            return line + " is an extra empty line";
        case LineNote::MissingEmptyLine:
            return line + " (an empty line) is missing";
        // judgeLine asks for no text on a real difference, so this case only completes the switch.
        case LineNote::RealDifference:
            break;
    }
    return {};
}

bool endsWithLineBreak(std::string_view output) {
    return !output.empty() && (output.back() == '\n' || output.back() == '\r');
}

std::string fileNameOf(std::string_view path, PathFlavour flavour) {
    return fileNamePart(path, flavour);
}

// "NAME" of "NAME.in" or "NAME-k.in"; none for a name without ".in".
std::optional<std::string> caseBaseName(std::string_view inputName) {
    // The size test turns down a bare ".in", whose name would be empty.
    if (inputName.size() <= 3 || !inputName.ends_with(".in"))
        return std::nullopt;
    std::string_view stem = inputName.substr(0, inputName.size() - 3);
    // "Sum-3" loses its "-3" and becomes "Sum". A dash at the very start, or with anything but
    // digits after it, belongs to the name, so "-3" and "Sum-a" stay whole.
    const std::size_t dash = stem.rfind('-');
    if (dash != std::string_view::npos && dash > 0 && dash + 1 < stem.size() &&
        std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(dash) + 1, stem.end(),
                    [](unsigned char c) { return std::isdigit(c) != 0; }))
        stem = stem.substr(0, dash);
    return std::string(stem);
}

// The case number of name for base: 0 for "NAME.in", k for "NAME-k.in"; none otherwise.
std::optional<long> caseNumber(std::string_view name, std::string_view base) {
    // The size test keeps base and ".in" from overlapping in name; without it the length of middle
    // could wrap below zero.
    if (!name.starts_with(base) || !name.ends_with(".in") || name.size() < base.size() + 3)
        return std::nullopt;
    const std::string_view middle = name.substr(base.size(), name.size() - base.size() - 3);
    if (middle.empty())
        return 0;
    // At most eight digits may follow the dash, which fits even a 32-bit long, so stol cannot
    // overflow. A name such as "Sums.in" fails here for base "Sum".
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
    ExpectedOutputComparer comparer(actual);
    comparer.feed(expected);
    return comparer.finish();
}

ExpectedOutputComparer::ExpectedOutputComparer(std::string_view actual, std::size_t listUpTo)
    : actual_(actual), actualLines_(lineSpans(actual)), listUpTo_(listUpTo) {}

// None past the last line is kept apart from an empty line, so that endExpectedLine can tell a
// missing line from one that is there but empty.
std::optional<std::string_view> ExpectedOutputComparer::actualLine(std::size_t index) const {
    if (index >= actualLines_.size())
        return std::nullopt;
    return lineAt(actual_, actualLines_[index]);
}

// With "ab\r" and then "\ncd", the CR ends line "ab" and the LF at the front of the second piece
// is skipped, so no empty line appears between "ab" and "cd".
void ExpectedOutputComparer::feed(std::string_view piece) {
    std::size_t i = 0;
    if (afterCr_ && !piece.empty() && piece.front() == '\n')
        i = 1;  // the LF of a CR LF cut between two pieces
    // The next LF and the next CR, each found with one fast search and kept until passed.
    const auto nextOf = [&](char c, std::size_t from) {
        const std::size_t at = piece.find(c, from);
        return at == std::string_view::npos ? piece.size() : at;
    };
    std::size_t nextLf = nextOf('\n', i);
    std::size_t nextCr = nextOf('\r', i);
    while (i < piece.size()) {
        // A position is looked up again only after i has passed it. A piece without any CR is
        // therefore searched for one once, not again at every line.
        if (nextLf < i)
            nextLf = nextOf('\n', i);
        if (nextCr < i)
            nextCr = nextOf('\r', i);
        const std::size_t lineBreak = std::min(nextLf, nextCr);
        takeLinePart(piece.substr(i, lineBreak - i));
        // Without a break the line stays open, and the next piece goes on with it.
        if (lineBreak == piece.size())
            break;
        endExpectedLine();
        const bool crLf = piece[lineBreak] == '\r' && lineBreak + 1 < piece.size() &&
                          piece[lineBreak + 1] == '\n';
        i = lineBreak + (crLf ? 2 : 1);
    }
    // An empty piece leaves both flags alone, since the last byte seen is still the same.
    if (!piece.empty()) {
        afterCr_ = piece.back() == '\r';
        endsWithBreak_ = afterCr_ || piece.back() == '\n';
    }
}

// Adds a part to the open line without keeping its bytes. An empty part returns early so that
// open_ stays false after a line break; otherwise finish would judge a line that does not exist.
void ExpectedOutputComparer::takeLinePart(std::string_view part) {
    if (part.empty())
        return;
    open_ = true;
    const std::optional<std::string_view> mine = actualLine(line_);
    const std::string_view a = mine.value_or(std::string_view());
    std::size_t agreed = 0;
    if (mismatch_ == npos) {
        // The usual case: the line agrees so far, and this part is compared at once.
        const std::size_t both = std::min(part.size(), a.size() - std::min(a.size(), length_));
        agreed = std::size_t(
            std::mismatch(part.begin(), part.begin() + std::ptrdiff_t(both), a.begin() + std::ptrdiff_t(std::min(a.size(), length_)))
                .first -
            part.begin());
        // Running past the end of the actual line is a mismatch too: "abc" against the actual "ab"
        // sets mismatch_ to 2.
        if (agreed < part.size())
            mismatch_ = length_ + agreed;
        // The non-blanks of an agreeing start are the actual's own, up to here.
        nonBlankInActual_ = length_ + agreed;
    }
    // Only a line that may differ in white space alone needs its non-blanks followed.
    if (onlyWhiteSpace_ && nonBlanksAgree_) {
        // Blanks are skipped on both sides, and each non-blank must be the actual's next one. For
        // "a b" against the actual "a  b" the agreeing start is 2 bytes; 'b' then moves
        // nonBlankInActual_ over the second blank to 3, where it matches.
        for (const char c : part.substr(agreed)) {
            if (isBlankChar(c))
                continue;
            while (nonBlankInActual_ < a.size() && isBlankChar(a[nonBlankInActual_]))
                ++nonBlankInActual_;
            if (nonBlankInActual_ >= a.size() || a[nonBlankInActual_] != c) {
                nonBlanksAgree_ = false;
                break;
            }
            ++nonBlankInActual_;
        }
    }
    // A part of blanks alone leaves trimmedLength_ as it is; a later non-blank shows that those
    // blanks lie inside the line and takes them in.
    if (const std::size_t kept = trimmedLength(part); kept > 0)
        trimmedLength_ = length_ + kept;
    length_ += part.size();
}

void ExpectedOutputComparer::endExpectedLine() {
    const std::optional<std::string_view> mine = actualLine(line_);
    const std::string_view a = mine.value_or(std::string_view());
    // The length test catches an expected line that is only the start of the actual one, where
    // mismatch_ is still npos.
    const bool equal = mine && mismatch_ == npos && length_ == a.size();
    LineNote note = LineNote::RealDifference;
    if (!equal && onlyWhiteSpace_) {
        // Whatever the actual line holds after the last matched non-blank must be blank, or "a"
        // would pass for "a b".
        const bool sameNonBlanks =
            nonBlanksAgree_ && isBlankLine(a.substr(std::min(a.size(), nonBlankInActual_)));
        // With no actual line left, only a blank expected line counts as a white space difference;
        // a line with text in it is a real one.
        if (!mine) {
            if (trimmedLength_ == 0 && sameNonBlanks)
                note = LineNote::MissingEmptyLine;
        } else if (sameNonBlanks) {
            // Expected "a b" against the actual "a b " has both trimmed lengths at 3 and first
            // differs at 3, so the blank is at the end. Against "a  b" the trimmed lengths are 3
            // and 4, so the spacing differs.
            const std::size_t firstDiffering =
                mismatch_ == npos ? std::min(length_, a.size()) : mismatch_;
            if (trimmedLength_ == trimmedLength(a) && firstDiffering >= trimmedLength_)
                note = a.size() > length_ ? LineNote::BlankAtEnd : LineNote::MissingBlankAtEnd;
            else
                note = LineNote::Spacing;
        }
    }
    // The line must be judged before line_ moves on and the fields below are reset for the next
    // one.
    judgeLine(line_, equal, note);
    ++line_;
    length_ = 0;
    mismatch_ = npos;
    nonBlankInActual_ = 0;
    nonBlanksAgree_ = true;
    trimmedLength_ = 0;
    open_ = false;
}

// Takes lines in rising order, which is why the first difference and the first note can simply be
// kept once set.
void ExpectedOutputComparer::judgeLine(std::size_t index, bool equal, LineNote note) {
    if (equal)
        return;
    const int number = static_cast<int>(index) + 1;
    if (result_.firstDifference == 0)
        result_.firstDifference = number;
    if (index < listUpTo_)
        result_.differingLines.push_back(number);
    if (!onlyWhiteSpace_)
        return;
    // One real difference switches the white space notes off for good, and takeLinePart then stops
    // following non-blanks.
    if (note == LineNote::RealDifference)
        onlyWhiteSpace_ = false;
    else if (result_.whiteSpaceNote.empty())
        result_.whiteSpaceNote = lineNoteText(note, number);
}

OutputComparison ExpectedOutputComparer::finish() {
    // A last expected line without a break has not been judged yet.
    if (open_)
        endExpectedLine();
    // Lines the program printed beyond the expected ones.
    for (std::size_t i = line_; i < actualLines_.size(); ++i) {
        const std::string_view extra = lineAt(actual_, actualLines_[i]);
        judgeLine(i, false, isBlankLine(extra) ? LineNote::ExtraEmptyLine : LineNote::RealDifference);
    }
    OutputComparison result = std::move(result_);
    if (result.firstDifference == 0) {
        // Same lines; only the last line's break may differ.
        if (!actualLines_.empty() && endsWithLineBreak(actual_) != endsWithBreak_) {
            result.firstDifference = static_cast<int>(actualLines_.size());
            result.differingLines.push_back(result.firstDifference);
            result.whiteSpaceNote = endsWithBreak_ ? "missing line break at the end"
                                                   : "extra line break at the end";
        }
    } else if (!onlyWhiteSpace_) {
        // Drops a note taken from a line before the first real difference.
        result.whiteSpaceNote.clear();
    }
    result.matches = result.firstDifference == 0;
    return result;
}

// The first condition that holds decides, so the order matters: a run that was cancelled or timed
// out is reported as such even if crashed or a non-zero exit code is set as well.
std::string checkVerdict(const CheckedRunResult& run, const std::optional<OutputComparison>& comparison,
                         int timeLimitSeconds, std::size_t outputCapBytes) {
    if (run.cancelled)
        return "Stopped by Cancel";
    if (!run.started)
        return "Program could not be started: " + run.startError;
    if (run.timedOut)
        return "Program did not finish in " + std::to_string(timeLimitSeconds) + " s";
    // The division rounds down, so a cap of 1572864 bytes reads as 1 MB.
    if (run.outputCapped)
        return "Program printed more than " + std::to_string(outputCapBytes / (1024 * 1024)) +
               " MB and was stopped";
    const bool threw = run.errors.find("Exception") != std::string::npos ||
                       run.errors.find("Error") != std::string::npos;
    // The words in standard error count only with a crash or a non-zero exit code; a program that
    // prints "Error" and exits with 0 is judged by its output.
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

// Without a comparison this is false, even where the verdict reads "Program finished".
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

// After a cancel the passes are counted against the cases that ran, not against all of them.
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
    // Only the file name is cut off, so folder keeps its separator and names can be appended
    // directly.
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
    // Sorts by number rather than by text, so "Sum-2.in" comes before "Sum-10.in"; equal numbers
    // fall back to the name.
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
    // The arguments go in as finished words after those of the parsed line, so a blank inside one
    // does not split it.
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    return command;
}

}  // namespace tovin
