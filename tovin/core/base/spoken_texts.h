#pragma once
// What a screen reader says for the things Tovin shows only as colours, marks and places on
// screen: a line's marks in the gutter, the caret's place, a variable's row, the look-back
// step, the end of a compile and a debug stop, and a program's new output.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovin {

/// What one line of the gutter shows beside its number.
struct LineMarks {
    int line = 0;
    /// The messages of the line's error or warning mark, one a line; empty for none.
    std::string message;
    bool warning = false;
    bool breakpoint = false;
    bool stopped = false;
    /// The first line of the check while typing's first problem on the line; empty for none.
    std::string problem;
    bool problemIsWarning = false;
    /// The last test run's word for the test method declared on the line ("test failed"); empty
    /// for none.
    std::string testResult;
};

/// "line 7: error, ';' expected and breakpoint": the line and what marks it, in the order
/// error, problem found while typing, breakpoint, stop, joined by words (never by a sign a
/// listener could take for code); just "line 7" for a line without marks. Only a message's
/// first line is said.
std::string spokenLineMarks(const LineMarks& marks);

/// "line 7, column 3: int x = 5;" for the caret (line and column from 1), with the line's marks
/// after the text ("..., marked with error, ';' expected"); an empty line says "blank".
std::string spokenCaret(int line, int column, std::string_view lineText, const LineMarks& marks);

/// "pointing at column 33" for the row javac prints under a source line, blanks and one "^"
/// (column from 1, a tab counting as one); nothing for any other row.
std::optional<std::string> spokenCaretRow(std::string_view row);

/// "breakpoint on line 7" when set, "breakpoint removed from line 7" when cleared.
std::string spokenBreakpoint(int line, bool set);

/// "2 problems, first on line 4" for the check while typing's count; "no problems" for none.
std::string spokenProblemCount(std::size_t count, int firstLine);

/// "total, int, 85, changed": a Variables row as name, type, value and whether the last step
/// changed it; a missing type or value is left out.
std::string spokenVariable(std::string_view name, std::string_view type, std::string_view value,
                           bool changed);

/// "step 3 of 12, line 7": the look-back slider's place; line 0 leaves the line out.
std::string spokenStep(long long step, long long count, int line);

/// "compilation finished: 2 errors, first on line 7 of Dog.java" from the message list's items
/// ("no errors" for none; warnings are counted after the errors).
std::string spokenCompileResult(const std::vector<std::string>& items);

/// "stopped at line 7 of Loop.java; changed: sum 3, i 1" for a debug stop; "nothing changed"
/// when the step changed nothing.
std::string spokenStop(std::string_view fileName, int line,
                       const std::vector<std::pair<std::string, std::string>>& changed);

/// "line 3, differs: Total: 84" or "line 4: Bye": a line of a checked run's output with
/// whether it differs from the expected output.
std::string spokenOutputLine(int line, bool differs, std::string_view text);

/// The part of new output a reader says at once: its last most characters at most, cut at
/// a line's start where one lies in them, line breaks read as pauses; "" for only blanks.
std::string spokenOutput(std::string_view output, std::size_t most);

}  // namespace tovin
