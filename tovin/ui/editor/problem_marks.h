#pragma once
// The problems the check while typing found, placed in the editor's text: each sits on its
// columns and moves with them while lines above are added or removed, goes when its own line
// is edited (its columns no longer mean anything), and waits unshown while its line is the
// one being typed.

#include <QTextCursor>
#include <functional>
#include <map>
#include <vector>

#include "source_check.h"

class QTextBlock;
class QTextDocument;

class ProblemMarks {
public:
    /// The block (a shown line) where the file's line (from 0) starts; the file's line (from 0)
    /// of a block number. They differ only while long lines are shown in pieces.
    struct LineMap {
        std::function<QTextBlock(int fileLine)> blockOfFileLine;
        std::function<int(int blockNumber)> fileLineOfBlock;
    };

    explicit ProblemMarks(LineMap lines) : lines_(std::move(lines)) {}

    /// Places problems, whose lines and columns are the text's as it is now, replacing the old
    /// ones; a problem on a line the text has not is left out.
    void place(const std::vector<tovin::SourceProblem>& problems);
    /// False when there were none to clear.
    bool clear();
    /// Takes away the marks on blocks first..last (block numbers), which an edit changed; false
    /// when none was there.
    bool dropOnBlocks(int first, int last);
    /// Marks on the file's line (from 1) are kept but not shown; 0 shows them all. False when
    /// that changes nothing shown.
    bool setSparedLine(int line);

    /// The problems shown, where they are now: line from 1, columns from 1 of that line (end
    /// one past the last marked), in the order placed.
    std::vector<tovin::SourceProblem> shown() const;
    /// The stretches of text shown underlined, each with whether it is an error.
    std::vector<std::pair<QTextCursor, bool>> shownSpans() const;
    /// The lines (from 1) with a shown problem, each with whether one of them is an error.
    std::map<int, bool> shownLines() const;

private:
    struct Placed {
        /// Selects the problem's columns; follows edits elsewhere in the text.
        QTextCursor span;
        tovin::SourceProblem problem;
    };
    int fileLineOf(const Placed& placed) const;

    LineMap lines_;
    /// Every problem of the last answer still in place, shown or waiting.
    std::vector<Placed> placed_;
    /// The file's line (from 1) whose marks wait; 0 when none does.
    int sparedLine_ = 0;
};
