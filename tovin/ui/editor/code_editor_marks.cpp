// The editor's marks on lines: the compile's error marks, the check while typing's problems,
// breakpoints and the stop line, and what a screen reader hears of them.
#include <QAccessible>
#include <QHelpEvent>
#include <QTextBlock>
#include <QToolTip>

#include "accessibility.h"
#include "breakpoints.h"
#include "code_editor.h"
#include "long_lines.h"
#include "problem_marks.h"
#include "qt_colours.h"
#include "typing_check.h"
#include "utf8_qstring.h"

namespace {

using tovin::qColourOf;

}  // namespace

// ---------------------------------------------------------------------------------------
// Error marks

void CodeEditor::setErrorMarks(const std::vector<tovin::ErrorMark>& marks) {
    // Each call replaces the whole set. ErrorMark lines count from 1 while blocks and file lines
    // inside the editor count from 0, hence the - 1. continuations_ is needed because one long
    // file line may be shown as several blocks.
    marks_.clear();
    for (const tovin::ErrorMark& mark : marks) {
        const QTextBlock block = document()->findBlockByNumber(
            tovin::firstShownLineOfFileLine(continuations_, mark.line - 1));
        // The second test drops a mark whose line is not in the shown text, so it can't land on a
        // block of some other line. What is kept is a cursor, which Qt moves along with edits
        // above it.
        if (block.isValid() && fileLineOfBlock(block.blockNumber()) == mark.line - 1)
            marks_.push_back({QTextCursor(block), mark});
    }
    refreshExtraSelections();
    gutter_->update();
    tellReadersOfMarks();
}

void CodeEditor::clearErrorMarks() {
    // With nothing to clear, no repaint is asked for and screen readers get no event.
    if (marks_.empty())
        return;
    marks_.clear();
    refreshExtraSelections();
    gutter_->update();
    tellReadersOfMarks();
}

std::map<int, tovin::ErrorMark> CodeEditor::errorMarks() const {
    std::map<int, tovin::ErrorMark> byLine;
    for (const PlacedMark& placed : marks_) {
        tovin::ErrorMark mark = placed.mark;
        // The line stored in the mark is the one the compile gave, so it is worked out again from
        // where the cursor stands now. With a line added above, a mark set on 7 comes back as 8.
        mark.line = fileLineOfBlock(placed.place.blockNumber()) + 1;
        // Edits can join two marked lines into one; try_emplace then keeps the mark that comes
        // first in marks_.
        byLine.try_emplace(mark.line, std::move(mark));
    }
    return byLine;
}

void CodeEditor::refreshExtraSelections() {
    // setExtraSelections replaces the whole list, so error tints, stop line, underlines and
    // brackets are all rebuilt together. Later entries are drawn over earlier ones, which is why
    // the stop line is prepended. Whatever changes one of these sources has to call this again.
    QList<QTextEdit::ExtraSelection> selections;
    for (const PlacedMark& placed : marks_) {
        QTextEdit::ExtraSelection tint;
        tint.cursor = placed.place;
        tint.cursor.clearSelection();
        tint.format.setBackground(
            qColourOf(placed.mark.warning ? colours_.warningTint : colours_.errorTint));
        // With this property a cursor without a selection is enough: Qt fills the full width of
        // the row it stands in.
        tint.format.setProperty(QTextFormat::FullWidthSelection, true);
        selections.append(tint);
    }
    if (stopLine_ > 0) {
        // Every piece of the stopped line, full width, under the marks' tints.
        const auto [start, end] = rangeOfFileLine(stopLine_ - 1);
        for (QTextBlock block = document()->findBlock(start);
             block.isValid() && block.position() <= end; block = block.next()) {
            QTextEdit::ExtraSelection stop;
            stop.cursor = QTextCursor(block);
            stop.format.setBackground(qColourOf(colours_.stopLineTint));
            stop.format.setProperty(QTextFormat::FullWidthSelection, true);
            selections.prepend(stop);
        }
    }
    for (const auto& [span, isError] : problems_->shownSpans()) {
        QTextEdit::ExtraSelection underline;
        underline.cursor = span;
        underline.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        underline.format.setUnderlineColor(
            qColourOf(isError ? colours_.errorMark : colours_.warningMark));
        selections.append(underline);
    }
    for (const int position : bracketPositions_) {
        QTextEdit::ExtraSelection bracket;
        bracket.cursor = QTextCursor(document());
        bracket.cursor.setPosition(position);
        // Moving on with KeepAnchor selects just the bracket: position 12 gives the selection from
        // 12 to 13.
        bracket.cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        bracket.format.setBackground(
            qColourOf(bracketUnmatched_ ? colours_.bracketAlone : colours_.bracketPair));
        selections.append(bracket);
    }
    setExtraSelections(selections);
}

void CodeEditor::setTestMarks(const std::map<int, bool>& lines,
                              const std::map<int, std::string>& words) {
    // Test results have no tint in the text, so only the gutter and the readers are told here. A
    // line that has no entry in words gets an empty string.
    testMarks_.clear();
    for (const auto& [line, passed] : lines) {
        const QTextBlock block = document()->findBlockByNumber(
            tovin::firstShownLineOfFileLine(continuations_, line - 1));
        const auto said = words.find(line);
        if (block.isValid())
            testMarks_.push_back(
                {QTextCursor(block), passed, said == words.end() ? std::string() : said->second});
    }
    gutter_->update();
    tellReadersOfMarks();
}

std::map<int, bool> CodeEditor::testMarks() const {
    std::map<int, bool> byLine;
    // Lines come from the cursors' present places, as in errorMarks, and the first mark wins when
    // two have ended up on one line.
    for (const PlacedTestMark& mark : testMarks_)
        byLine.try_emplace(fileLineOfBlock(mark.place.blockNumber()) + 1, mark.passed);
    return byLine;
}

// ---------------------------------------------------------------------------------------
// Problems found while typing

void CodeEditor::setTypingProblems(const std::vector<tovin::SourceProblem>& problems) {
    problems_->place(problems);
    showTypingProblemsChanged();
}

void CodeEditor::clearTypingProblems() {
    // The repaint and the signal follow only when clear() reports true, unlike setTypingProblems,
    // which announces each new set.
    if (problems_->clear())
        showTypingProblemsChanged();
}

void CodeEditor::setSparedProblemLine(int line) {
    if (problems_->setSparedLine(line))
        showTypingProblemsChanged();
}

std::vector<tovin::SourceProblem> CodeEditor::shownTypingProblems() const {
    return problems_->shown();
}

QString CodeEditor::typingProblemNotes(int line) const {
    // The line counts from 1. Without a problem on it the result is an empty string, which the
    // gutter's tool tip takes as nothing to show.
    QStringList notes;
    for (const tovin::SourceProblem& problem : problems_->shown())
        if (problem.line == line)
            notes << tovin::qs(tovin::problemNote(problem));
    return notes.join(QStringLiteral("\n\n"));
}

void CodeEditor::showTypingProblemsChanged() {
    // The common end of each change to problems_. The signal goes last, so that its listeners find
    // the underlines already redrawn from the new state.
    refreshExtraSelections();
    gutter_->update();
    tellReadersOfMarks();
    emit typingProblemsChanged();
}

bool CodeEditor::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QPlainTextEdit::viewportEvent(event);
    // Pointing at an underline shows what it is about.
    const auto* help = static_cast<QHelpEvent*>(event);
    // The position under the pointer is asked for, not the caret's. cursorForPosition gives the
    // nearest place in the text, even when the pointer is past the end of a line.
    const int position = cursorForPosition(help->pos()).position();
    const auto [line, column] = fileLineAndColumnAt(position);
    QStringList notes;
    // Line and column count from 0 here and from 1 in the problem, and both ends of the range
    // match. For columns 5 to 8, a column of 4 becomes 5 and matches, while 8 becomes 9 and
    // doesn't.
    for (const tovin::SourceProblem& problem : problems_->shown())
        if (problem.line == line + 1 && column + 1 >= problem.column &&
            column + 1 <= problem.endColumn)
            notes << tovin::qs(tovin::problemNote(problem));
    if (notes.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), notes.join(QStringLiteral("\n\n")), viewport());
    // The tool tip event ends here whether or not there was a note; the base class doesn't see it.
    return true;
}

// ---------------------------------------------------------------------------------------
// Breakpoints and the stop line

std::vector<int> CodeEditor::breakpointLines() const {
    return {breakpoints_.begin(), breakpoints_.end()};
}

void CodeEditor::setBreakpointLines(const std::vector<int>& lines) {
    // A file still going in has lines past the text shown yet.
    const int lastLine = std::max(fileLineOfBlock(document()->blockCount() - 1) + 1, loadedLines_);
    // Lines below 1 or past lastLine are dropped. With 100 lines shown and loadedLines_ at 5000, a
    // breakpoint on 4000 is kept, though it has no block yet.
    breakpoints_.clear();
    for (const int line : lines)
        if (line >= 1 && line <= lastLine)
            breakpoints_.insert(line);
    // The remembered line starts belong to the lines in breakpoints_, so they must be taken again
    // whenever that set changes; otherwise the next edit is judged by the old dots.
    rememberTextShape();
    gutter_->update();
    emit breakpointsChanged();
}

void CodeEditor::toggleBreakpoint(int fileLine) {
    if (fileLine < 1)
        return;
    tovin::toggleBreakpoint(breakpoints_, fileLine);
    rememberTextShape();
    gutter_->update();
    tellReadersOfMarks();
    emit breakpointsChanged();
}

void CodeEditor::toggleBreakpointAtCaret() {
    const int line = fileLineAndColumnAt(textCursor().position()).first + 1;
    // The toggle comes first because the announcement below reads breakpoints_ for the new state.
    toggleBreakpoint(line);
    // The dot is only seen: a reader hears what the key did.
    tovin::announceIn(*this, tovin::qs(tovin::spokenBreakpoint(line, breakpoints_.contains(line))));
}

void CodeEditor::rememberTextShape() {
    // Qt reports an edit after it is done, when the old counts can no longer be read. This
    // snapshot is what followTextChange and moveBreakpointsWith compare against, so it has to be
    // renewed after each change.
    blocksBefore_ = document()->blockCount();
    charactersBefore_ = document()->characterCount();
    revisionBefore_ = document()->revision();
    breakpointLineStartsBefore_.clear();
    // A breakpoint on a line that isn't shown yet has no start in the document, so it is passed
    // over.
    for (const int line : breakpoints_)
        if (line - 1 <= fileLineOfBlock(blocksBefore_ - 1))
            breakpointLineStartsBefore_.insert(rangeOfFileLine(line - 1).first);
}

void CodeEditor::followTextChange(int position, int charsRemoved, int charsAdded) {
    // A change of colours alone (the highlighter) reports a change but leaves the text be.
    const bool textChanged = document()->revision() != revisionBefore_ ||
                             document()->blockCount() != blocksBefore_ ||
                             document()->characterCount() != charactersBefore_;
    if (!textChanged) {
        rememberTextShape();
        return;
    }
    // Counts changes of the text itself; a change of colours has already returned above.
    ++textRevision_;
    // Both positions are looked up in the text as it is after the edit, so the range is the blocks
    // that the added text now covers. Typing inside one line gives the same block twice.
    const int firstEdited = document()->findBlock(position).blockNumber();
    const int lastEdited = document()->findBlock(position + charsAdded).blockNumber();
    if (problems_->dropOnBlocks(firstEdited, lastEdited))
        showTypingProblemsChanged();
    // This ends by taking a new snapshot on each of its paths, so the old counts are gone once it
    // returns.
    moveBreakpointsWith(position, charsRemoved, charsAdded);
}

void CodeEditor::moveBreakpointsWith(int position, int charsRemoved, int charsAdded) {
    if (breakpoints_.empty()) {
        rememberTextShape();
        return;
    }
    // A new text (setPlainText, or all of it replaced) takes no dots along.
    if (position == 0 && charsRemoved >= charactersBefore_ - 1) {
        // The count in charactersBefore_ includes the document's closing paragraph separator:
        // "abc" counts as 4, so removing 3 characters from position 0 is the whole text.
        breakpoints_.clear();
    } else {
        // The text before position is untouched by the edit, so this place is the same in the old
        // text and the new one.
        const auto [line, column] = fileLineAndColumnAt(position);
        tovin::LineEdit edit;
        edit.line = line + 1;
        edit.column = column;
        edit.addedLineBreaks = document()->findBlock(position + charsAdded).blockNumber() -
                               document()->findBlock(position).blockNumber();
        // The removed text is gone, so its breaks come from the change in block count. Replacing a
        // selection with 2 breaks by text with 1 takes 10 blocks to 9: 1 - (9 - 10) = 2.
        edit.removedLineBreaks = edit.addedLineBreaks - (document()->blockCount() - blocksBefore_);
        // Only a line with a dot can care whether the removed text left it whole.
        edit.removedEndsAtLineStart =
            charsRemoved > 0 && breakpointLineStartsBefore_.contains(position + charsRemoved);
        breakpoints_ = tovin::breakpointsAfterEdit(breakpoints_, edit);
    }
    // Must come after the edit is worked out, since it overwrites blocksBefore_ and the old line
    // starts, and after breakpoints_ is replaced, since it collects the starts of the new lines.
    rememberTextShape();
    gutter_->update();
    emit breakpointsChanged();
}

void CodeEditor::showStopLine(int fileLine) {
    // Set before the refresh, which reads it. A value below 1 takes the tint away and leaves the
    // caret where it is.
    stopLine_ = fileLine;
    refreshExtraSelections();
    gutter_->update();
    tellReadersOfMarks();
    if (fileLine < 1)
        return;
    const QTextBlock block = document()->findBlock(rangeOfFileLine(fileLine - 1).first);
    const QRectF shown = blockBoundingGeometry(block).translated(contentOffset());
    // Measured before the caret moves, because setTextCursor may scroll the view itself. In a
    // viewport 400 high, a block from 390 to 408 counts as out of view and is centred.
    const bool inView = shown.top() >= 0 && shown.bottom() <= viewport()->height();
    QTextCursor caret(block);
    setTextCursor(caret);
    if (!inView)
        centerCursor();
}

void CodeEditor::clearStopLine() {
    // File lines start at 1, so 0 matches none of them. The caret and the scroll position stay as
    // they are.
    stopLine_ = 0;
    refreshExtraSelections();
    gutter_->update();
    tellReadersOfMarks();
}

// ---------------------------------------------------------------------------------------
// What a screen reader says

tovin::LineMarks CodeEditor::marksOfLine(int fileLine) const {
    tovin::LineMarks marks;
    marks.line = fileLine;
    // Asking errorMarks instead of marks_ gives the line each mark is on now, and the same mark
    // that the gutter paints.
    const auto errors = errorMarks();
    if (const auto mark = errors.find(fileLine); mark != errors.end()) {
        marks.message = mark->second.message;
        marks.warning = mark->second.warning;
    }
    marks.breakpoint = breakpoints_.contains(fileLine);
    marks.stopped = stopLine_ == fileLine;
    for (const PlacedTestMark& mark : testMarks_)
        if (fileLineOfBlock(mark.place.blockNumber()) + 1 == fileLine)
            marks.testResult = mark.words;
    // The first of the line's problems, as its underline's tip begins.
    for (const tovin::SourceProblem& problem : problems_->shown())
        if (problem.line == fileLine) {
            marks.problem = problem.message;
            marks.problemIsWarning = !problem.isError;
            break;
        }
    return marks;
}

std::set<int> CodeEditor::linesWithProblems() const {
    // The set merges a line that has both a compile mark and a typing problem, and its order is
    // what nextMarkedLine searches by. Breakpoints, the stop line and test results are left out,
    // so the jump passes them by.
    std::set<int> lines;
    for (const auto& [line, mark] : errorMarks())
        lines.insert(line);
    for (const auto& [line, isError] : problems_->shownLines())
        lines.insert(line);
    return lines;
}

std::vector<tovin::LineMarks> CodeEditor::markedLines() const {
    // Each line appears once and in rising order, however many kinds of mark it has; marksOfLine
    // then gathers them all into one entry.
    std::set<int> lines = linesWithProblems();
    lines.insert(breakpoints_.begin(), breakpoints_.end());
    if (stopLine_ > 0)
        lines.insert(stopLine_);
    for (const auto& [line, passed] : testMarks())
        lines.insert(line);
    std::vector<tovin::LineMarks> marked;
    for (int line : lines)
        marked.push_back(marksOfLine(line));
    return marked;
}

QString CodeEditor::spokenCaretText() const {
    const QTextCursor caret = textCursor();
    // A selected line (a message's click) is said from its start.
    const auto [line, column] = fileLineAndColumnAt(caret.selectionStart());
    // The range covers the whole file line, so a long line shown in several blocks is read as one.
    const auto [start, end] = rangeOfFileLine(line);
    QTextCursor lineText(document());
    lineText.setPosition(start);
    lineText.setPosition(end, QTextCursor::KeepAnchor);
    return QString::fromStdString(tovin::spokenCaret(
        line + 1, column + 1, lineText.selectedText().toStdString(), marksOfLine(line + 1)));
}

int CodeEditor::nextMarkedLine(bool forward) const {
    const std::set<int> marks = linesWithProblems();
    // Lines count from 1, so 0 tells the caller that there is nowhere to go.
    if (marks.empty())
        return 0;
    const int caretLine = fileLineAndColumnAt(textCursor().position()).first + 1;
    if (forward) {
        const auto next = marks.upper_bound(caretLine);
        return next != marks.end() ? *next : *marks.begin();
    }
    // lower_bound finds the first mark at or after the caret, so the one before it is strictly
    // earlier. With the same marks, 9 leads to 4, 4 wraps round to 20, and 25 gives 20.
    const auto at = marks.lower_bound(caretLine);
    return at != marks.begin() ? *std::prev(at) : *marks.rbegin();
}

void CodeEditor::tellReadersOfMarks() {
    // Building the spoken text walks all the marks, so it is skipped while no accessibility client
    // is active.
    if (!QAccessible::isActive())
        return;
    // Tells readers that the gutter's children have changed. The description is then built from
    // the current marks, so callers have to store their change before they call this.
    QAccessibleEvent rows(gutter_, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&rows);
    setAccessibleDescription(spokenCaretText());
}
