/*
 * Turns editor marks, caret places, variables, compile messages and program output into short
 * phrases to be spoken. Each function builds its text from its arguments alone, so no call depends
 * on an earlier one. spokenLineMarks and spokenCaret share marksText, which keeps the wording and
 * order of marks the same in both. spokenCompileResult takes its counts and first place from the
 * message text itself, and spokenOutput cuts long output to its tail before joining the lines.
 */
#include "spoken_texts.h"

#include <algorithm>
#include <cctype>

namespace tovin {
namespace {

std::string firstLine(std::string_view text) {
    // Without a line break end is npos, and substr then takes the whole text.
    const std::size_t end = text.find_first_of("\r\n");
    return std::string(text.substr(0, end));
}

/// The text after "error: " or "warning: " of a compiler message, else the whole message.
std::string messageWords(std::string_view message) {
    // Both kinds need the colon and blank around them, so a message that merely contains the word
    // "error" is not cut. From "Dog.java:7: error: ';' expected" the words "';' expected" remain.
    for (std::string_view kind : {": error: ", ": warning: "}) {
        const std::size_t at = message.find(kind);
        if (at != std::string_view::npos)
            return std::string(message.substr(at + kind.size()));
    }
    return std::string(message);
}

// Collects the marks first and joins them afterwards, so absent marks leave no stray "and". The
// result is empty when nothing marks the line, and both callers test for that before adding their
// own lead-in.
std::string marksText(const LineMarks& marks) {
    std::vector<std::string> parts;
    if (!marks.message.empty())
        parts.push_back((marks.warning ? "warning, " : "error, ") +
                        messageWords(firstLine(marks.message)));
    if (!marks.problem.empty())
        parts.push_back(std::string("found while typing, ") +
                        (marks.problemIsWarning ? "warning, " : "error, ") +
                        firstLine(marks.problem));
    if (marks.breakpoint)
        parts.emplace_back("breakpoint");
    if (marks.stopped)
        parts.emplace_back("stopped here");
    if (!marks.testResult.empty())
        parts.push_back(marks.testResult);
    // Words between the parts: a ";" or "," there would sound like the code's own.
    std::string text;
    // The joining word goes in only once text has content: "error, ';' expected" and "breakpoint"
    // become "error, ';' expected and breakpoint".
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " and ") + part;
    return text;
}

// True for empty text as well. The lambda takes unsigned char because isspace is undefined for
// negative values, which bytes above 127 would give where char is signed.
bool onlyBlanks(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

std::string spokenLineMarks(const LineMarks& marks) {
    const std::string what = marksText(marks);
    return "line " + std::to_string(marks.line) + (what.empty() ? "" : ": " + what);
}

std::string spokenCaret(int line, int column, std::string_view lineText, const LineMarks& marks) {
    std::string text = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                       ": " + (onlyBlanks(lineText) ? std::string("blank") : std::string(lineText));
    const std::string what = marksText(marks);
    if (!what.empty())
        text += ", marked with " + what;
    return text;
}

std::optional<std::string> spokenCaretRow(std::string_view row) {
    // The row qualifies only if a caret exists, nothing but blanks, tabs and carets appears, and
    // no second caret follows. With four blanks before the caret its index is 4 and the column
    // said is 5.
    const std::size_t caret = row.find('^');
    if (caret == std::string_view::npos ||
        row.find_first_not_of(" \t^") != std::string_view::npos ||
        row.find('^', caret + 1) != std::string_view::npos)
        return std::nullopt;
    return "pointing at column " + std::to_string(caret + 1);
}

std::string spokenBreakpoint(int line, bool set) {
    return (set ? "breakpoint on line " : "breakpoint removed from line ") + std::to_string(line);
}

std::string spokenProblemCount(std::size_t count, int firstLine) {
    if (count == 0)
        return "no problems";
    return std::to_string(count) + (count == 1 ? " problem" : " problems") + ", first on line " +
           std::to_string(firstLine);
}

std::string spokenVariable(std::string_view name, std::string_view type, std::string_view value,
                           bool changed) {
    std::string text(name);
    // Type and value each bring their own leading comma, so leaving one out leaves no gap: a name
    // "i" with no type and the value "3" gives "i, 3".
    for (std::string_view part : {type, value})
        if (!part.empty())
            text += ", " + std::string(part);
    if (changed)
        text += ", changed";
    return text;
}

std::string spokenStep(long long step, long long count, int line) {
    std::string text = "step " + std::to_string(step) + " of " + std::to_string(count);
    // Any line below 1 counts as unknown, negative ones included.
    if (line > 0)
        text += ", line " + std::to_string(line);
    return text;
}

// Counts an item by the marker inside it; an item with neither marker adds to neither count. The
// error marker is looked for first, so an item holding both is an error only.
std::string spokenCompileResult(const std::vector<std::string>& items) {
    int errors = 0;
    int warnings = 0;
    std::string first;
    for (const std::string& item : items) {
        const std::size_t error = item.find(": error:");
        if (error != std::string::npos) {
            // Only the first error can supply the place. If its text has no colon before the
            // marker, it is still counted but first stays empty, and later errors do not fill it
            // in.
            if (errors++ == 0) {
                // ".../Dog.java:7: error: ..." names the file and the line before the kind.
                const std::string_view place(item.data(), error);
                // Searching from the right finds the colon before the line number, so a drive
                // colon earlier in the path does no harm. "src/Dog.java:7" splits into
                // "src/Dog.java" and "7", and the folder is then dropped.
                const std::size_t colon = place.rfind(':');
                if (colon != std::string_view::npos) {
                    const std::string_view path = place.substr(0, colon);
                    const std::size_t slash = path.find_last_of("/\\");
                    first = ", first on line " + std::string(place.substr(colon + 1)) + " of " +
                            std::string(slash == std::string_view::npos ? path
                                                                        : path.substr(slash + 1));
                }
            }
        } else if (item.find(": warning:") != std::string::npos) {
            ++warnings;
        }
    }
    const auto count = [](int n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    std::string text = "compilation finished: ";
    // first is added only beside an error count, and it already begins with its own comma.
    text += errors == 0 ? std::string("no errors") : count(errors, "error") + first;
    if (warnings > 0)
        text += ", " + count(warnings, "warning");
    return text;
}

std::string spokenStop(std::string_view fileName, int line,
                       const std::vector<std::pair<std::string, std::string>>& changed) {
    std::string text = "stopped at line " + std::to_string(line) + " of " + std::string(fileName);
    if (changed.empty())
        return text + "; nothing changed";
    text += "; changed:";
    // Only the first pair follows the colon with a plain blank; the rest get a comma, as in
    // "changed: sum 3, i 1".
    bool firstOne = true;
    for (const auto& [name, value] : changed) {
        text += (firstOne ? " " : ", ") + name + " " + value;
        firstOne = false;
    }
    return text;
}

std::string spokenOutputLine(int line, bool differs, std::string_view text) {
    return "line " + std::to_string(line) + (differs ? ", differs: " : ": ") + std::string(text);
}

std::string spokenOutput(std::string_view output, std::size_t most) {
    // tail is a view into output, so narrowing it copies nothing; only the lines that are said get
    // copied into text.
    std::string_view tail = output;
    if (tail.size() > most) {
        tail = tail.substr(tail.size() - most);
        // Start at a line's start when one is in the tail, so no word is said in half.
        const std::size_t lineStart = tail.find('\n');
        if (lineStart != std::string_view::npos && lineStart + 1 < tail.size())
            tail = tail.substr(lineStart + 1);
    }
    // Each line is said as a sentence of its own; blank lines are not said.
    std::string text;
    std::size_t begin = 0;
    // begin may equal the size, which gives one last empty line that is skipped. When no line
    // break is left, end is the size, begin moves past it and the loop ends.
    while (begin <= tail.size()) {
        std::size_t end = tail.find('\n', begin);
        if (end == std::string_view::npos)
            end = tail.size();
        std::string_view line = tail.substr(begin, end - begin);
        // Trailing blanks go, including the CR of a CR LF, so that the last character kept in text
        // is the line's real ending when the next line looks at it.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())) != 0)
            line.remove_suffix(1);
        if (!onlyBlanks(line)) {
            // A full stop is added only if the text so far does not already end in a mark that
            // makes a pause. "Name?\nBob\nBye" becomes "Name? Bob. Bye".
            if (!text.empty())
                text += std::string_view(".!?:").find(text.back()) == std::string_view::npos ? ". "
                                                                                             : " ";
            text += line;
        }
        begin = end + 1;
    }
    return text;
}

}  // namespace tovin
