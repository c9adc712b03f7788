/*
 * Keeps the problems a check found attached to the text they are about. place turns each into a
 * cursor selection, which Qt moves along with later edits, and the shown functions read the
 * current lines and columns back from those selections. Marks on the spared line stay placed but
 * are left out of what is shown.
 */
#include "problem_marks.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "typing_check.h"

void ProblemMarks::place(const std::vector<tovin::SourceProblem>& problems) {
    placed_.clear();
    for (const tovin::SourceProblem& problem : problems) {
        const QTextBlock block = lines_.blockOfFileLine(problem.line - 1);
        // Skips a problem whose line has no block, or whose block maps back to another line.
        // Problems count lines from 1, lines_ from 0.
        if (!block.isValid() || lines_.fileLineOfBlock(block.blockNumber()) != problem.line - 1)
            continue;
        // The block's length includes its line break, which the underline must not cover.
        const tovin::ColumnSpan columns = tovin::underlineColumns(problem, block.length() - 1);
        QTextCursor span(block);
        span.setPosition(block.position() + columns.start);
        span.setPosition(block.position() + columns.end, QTextCursor::KeepAnchor);
        placed_.push_back({span, problem});
    }
}

bool ProblemMarks::clear() {
    if (placed_.empty())
        return false;
    placed_.clear();
    return true;
}

// Block numbers count from 0 and both ends are included. True means that marks were removed.
bool ProblemMarks::dropOnBlocks(int first, int last) {
    const auto edited = [first, last](const Placed& placed) {
        const int block = placed.span.block().blockNumber();
        return block >= first && block <= last;
    };
    return std::erase_if(placed_, edited) > 0;
}

bool ProblemMarks::setSparedLine(int line) {
    if (line == sparedLine_)
        return false;
    const auto onLine = [this](int fileLine) {
        return std::any_of(placed_.begin(), placed_.end(),
                           [&](const Placed& placed) { return fileLineOf(placed) == fileLine; });
    };
    const bool changesShown = onLine(line) || onLine(sparedLine_);
    sparedLine_ = line;
    return changesShown;
}

int ProblemMarks::fileLineOf(const Placed& placed) const {
    return lines_.fileLineOfBlock(placed.span.block().blockNumber()) + 1;
}

std::vector<tovin::SourceProblem> ProblemMarks::shown() const {
    std::vector<tovin::SourceProblem> problems;
    for (const Placed& placed : placed_) {
        const int line = fileLineOf(placed);
        if (line == sparedLine_)
            continue;
        const int lineStart = lines_.blockOfFileLine(line - 1).position();
        tovin::SourceProblem now = placed.problem;
        now.line = line;
        // Counted from the start of the file's line, from 1: a selection from 104 to 107 in a line
        // starting at 100 gives columns 5 and 8.
        now.column = placed.span.selectionStart() - lineStart + 1;
        now.endColumn = placed.span.selectionEnd() - lineStart + 1;
        problems.push_back(std::move(now));
    }
    return problems;
}

std::vector<std::pair<QTextCursor, bool>> ProblemMarks::shownSpans() const {
    std::vector<std::pair<QTextCursor, bool>> spans;
    for (const Placed& placed : placed_)
        if (fileLineOf(placed) != sparedLine_)
            spans.emplace_back(placed.span, placed.problem.isError);
    return spans;
}

std::map<int, bool> ProblemMarks::shownLines() const {
    std::map<int, bool> lines;
    for (const Placed& placed : placed_) {
        const int line = fileLineOf(placed);
        // A new entry starts as false, so a line is true once one of its problems is an error,
        // whatever their order.
        if (line != sparedLine_)
            lines[line] = lines[line] || placed.problem.isError;
    }
    return lines;
}
