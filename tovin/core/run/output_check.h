#pragma once
// Checking a program against expected output: how a run's output compares with what was
// expected, line by line, the verdict a student reads, and the cases of a folder that follows
// the NAME.in / NAME.out convention. Line ends do not count: CR LF and LF are the same.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch_script.h"
#include "output_lines.h"
#include "toolchain.h"

namespace tovin {

/// How two outputs compare, line by line (line i of one with line i of the other).
struct OutputComparison {
    bool matches = false;
    /// First line (from 1) that differs; 0 when the outputs match.
    int firstDifference = 0;
    /// Lines (from 1) that differ, extra lines of either side included.
    std::vector<int> differingLines;
    /// When only white space differs: what it is, in words ("line 3 has a blank at its end");
    /// empty otherwise.
    std::string whiteSpaceNote;
};

/// Compares a program's output with the expected output.
OutputComparison compareOutput(std::string_view actual, std::string_view expected);

/// How one line differs: in more than white space, or in white space alone and how.
enum class LineNote {
    RealDifference, BlankAtEnd, MissingBlankAtEnd, Spacing, ExtraEmptyLine, MissingEmptyLine
};

/// Compares a program's output (held whole) with expected output that comes in pieces of any
/// size, cut anywhere, even between the CR and LF of a line break: it keeps nothing of a piece,
/// so an expected file of gigabytes costs what one piece costs. Lines that differ are listed up
/// to line listUpTo; firstDifference and the white space note count every line.
class ExpectedOutputComparer {
public:
    explicit ExpectedOutputComparer(std::string_view actual,
                                    std::size_t listUpTo = std::size_t(-1));
    /// The next bytes of the expected output.
    void feed(std::string_view piece);
    /// The comparison, once every piece has been fed.
    OutputComparison finish();

private:
    void takeLinePart(std::string_view part);
    void endExpectedLine();
    void judgeLine(std::size_t index, bool equal, LineNote note);
    std::optional<std::string_view> actualLine(std::size_t index) const;

    std::string_view actual_;             // the program's output, owned by the caller
    std::vector<LineSpan> actualLines_;   // where its lines lie
    std::size_t listUpTo_;                // lines past this number differ unlisted
    OutputComparison result_;             // what is known so far
    bool onlyWhiteSpace_ = true;          // no line so far differs in more than white space
    std::size_t line_ = 0;                // the expected line (from 0) now coming in
    // What is known of the expected line coming in, compared with actual line line_:
    std::size_t length_ = 0;              // its bytes so far
    std::size_t mismatch_ = npos;         // first byte that differs; npos while all agree
    std::size_t nonBlankInActual_ = 0;    // where its next non-blank should be in the actual
    bool nonBlanksAgree_ = true;          // its non-blanks so far are the actual's, in order
    std::size_t trimmedLength_ = 0;       // its length without the blanks at its end
    bool open_ = false;                   // bytes of it came in after the last line break
    bool afterCr_ = false;                // the last byte was a CR, which an LF may complete
    bool endsWithBreak_ = false;          // the last byte was a line break
    static constexpr std::size_t npos = std::size_t(-1);
};

/// The lines of an output as compared: CR LF and lone CR end lines like LF, and a final line
/// break ends the last line instead of starting an empty one.
std::vector<std::string> outputLines(std::string_view output);

/// How a checked run ended, as the runner saw it.
struct CheckedRunResult {
    bool started = false;
    std::string startError;   // why it did not start
    bool timedOut = false;    // stopped at the time limit
    bool outputCapped = false;  // stopped for printing more than the cap
    bool crashed = false;     // ended by a signal
    bool cancelled = false;   // ended by the student's Cancel
    int exitCode = 0;
    std::string output;       // standard output
    std::string errors;       // standard error
};

/// The verdict line of a run: "Output matches", "Output differs at line 3", "Program did not
/// finish in 10 s", "Program ended with an exception", ... comparison is none when no expected
/// output was given.
std::string checkVerdict(const CheckedRunResult& run, const std::optional<OutputComparison>& comparison,
                         int timeLimitSeconds, std::size_t outputCapBytes);

/// True when the verdict is a pass: the output matched and the program ended normally.
bool checkPassed(const CheckedRunResult& run, const std::optional<OutputComparison>& comparison);

/// The line above the cases while a check runs: "Running case 3 of 500 (Sum-3.in)", or for
/// a check of one case "Running the program".
std::string checkProgressText(int caseNumber, int caseCount, std::string_view caseName);

/// The verdict over several cases: "2 of 3 cases pass", and when Cancel stopped the check
/// after ranCount of caseCount cases "Stopped after 3 of 500 cases: 2 of 3 pass".
std::string checkSummary(int passed, int ranCount, int caseCount, bool cancelled);

/// One input file and the expected output beside it (empty when there is none).
struct CheckCase {
    std::string input;
    std::string expected;
};

/// The cases of the folder of inputPath that follow its name: for "NAME.in" or "NAME-k.in",
/// every "NAME.in" and "NAME-k.in" among names (the folder's file names) that has its ".out"
/// beside it, in order of k. Empty when inputPath does not end in ".in".
std::vector<CheckCase> casesBeside(std::string_view inputPath, const std::vector<std::string>& names,
                                   PathFlavour flavour);

/// Program arguments typed as one line, split into words by the batch rules (blanks separate,
/// double quotes group and vanish); none with reason set when the line cannot be split.
std::optional<std::vector<std::string>> splitProgramArguments(std::string_view line,
                                                              std::string& reason);

/// The launcher command that runs state's program with arguments, as Run would run it, or the
/// refusal of an unsafe path.
Checked<BatchCommand> checkRunCommand(const ToolchainState& state,
                                      const std::vector<std::string>& arguments);

}  // namespace tovin
