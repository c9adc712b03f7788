#pragma once
// The main window's editor: a plain-text edit (laid out lazily, a line at a time) with a gutter of
// line numbers and error marks, Java colours, auto-indent, bracket matching and zoom. Everything it
// adds is display or typing help; the text, its own formats (bold, sizes) and the main window's
// handlers stay as they are.

#include <QPlainTextEdit>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "editor_colours.h"
#include "error_marks.h"
#include "java_syntax.h"
#include "spoken_texts.h"

class JavaHighlighter;
class ProblemMarks;
namespace tovin {
struct SourceProblem;
}  // namespace tovin
class QPaintEvent;
class QPainter;

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent = nullptr);
    ~CodeEditor() override;

    /// Why the editor takes no typing. Several can hold at once (a large file still going in
    /// while Indent Code waits), and each is dropped by its own owner in any order.
    enum class ReadOnlyReason { Loading, WaitingForTool, LongLines, Debugging };
    /// Adds or drops reason; the editor is read-only while any reason holds. The one way the
    /// main window's editor is made read-only or writable.
    void setReadOnlyFor(ReadOnlyReason reason, bool on);
    bool isReadOnlyFor(ReadOnlyReason reason) const;

    // ---- A file whose long lines are shown in pieces ----
    /// The text just set shows some file lines in pieces: continuations are the shown lines
    /// (from 0) that continue the line above, empty when every line is shown whole. The gutter,
    /// the marks and fileLineAndColumnAt then count the file's lines, not the pieces.
    void setLinePieces(std::vector<int> continuations);
    bool showsLinePieces() const { return !continuations_.empty(); }
    /// The file's line (from 0) and column (from 0) of document position.
    std::pair<int, int> fileLineAndColumnAt(int position) const;
    /// Document positions of the start and end of the file's line (from 0), over all its pieces.
    std::pair<int, int> rangeOfFileLine(int line) const;
    /// A line of plain words above the text (empty hides it), saying what the student should
    /// know about the file shown.
    void setNote(const QString& note);
    /// The note's label; hidden when there is no note.
    QWidget* noteLabel() const;
    /// The note shown above the text; empty when there is none.
    QString note() const;
    /// Says text by the caret for a moment: why the editor takes no change now.
    void showNoteByCaret(const QString& text);
    /// The text last said by the caret, for tests (the tip itself goes by itself).
    const QString& lastCaretNote() const { return lastCaretNote_; }

    /// Sizes the gutter for a text of lineCount lines before it goes in, so filling the editor with
    /// a large file does not change the view's width afterwards (which lays every line out again).
    void prepareGutterForLines(qsizetype lineCount);
    /// Gives every line its colours now rather than when it comes into view (for printing).
    void colourWholeText();

    // ---- Error marks ----
    /// Shows a mark in the gutter and a tinted line for each of marks, replacing the old ones.
    void setErrorMarks(const std::vector<tovin::ErrorMark>& marks);
    void clearErrorMarks();
    /// The marks shown, by the line (from 1) they are on now: a mark moves with its line as
    /// lines are added or removed above it.
    std::map<int, tovin::ErrorMark> errorMarks() const;

    // ---- Problems found while typing: wavy underlines and a bar at the gutter's edge ----
    /// Shows problems, whose lines and columns are the text's as it is now, replacing the old
    /// ones. A problem's marks go when its line is edited.
    void setTypingProblems(const std::vector<tovin::SourceProblem>& problems);
    void clearTypingProblems();
    /// Keeps the problems of the file's line (from 1) unshown while the student types there;
    /// 0 shows them all.
    void setSparedProblemLine(int line);
    /// The problems shown, where they are now (lines and columns from 1), in the answer's order.
    std::vector<tovin::SourceProblem> shownTypingProblems() const;
    /// The tip of the shown problems of the file's line (from 1); empty when it has none.
    QString typingProblemNotes(int line) const;
    /// Counts the changes of the text itself (not of its colours) since the editor was made: the
    /// revision an answer of the check is held against.
    quint64 textRevision() const { return textRevision_; }

    // ---- Breakpoints: dots in the gutter, never part of the text ----
    /// The file's lines (from 1, ascending) with a breakpoint.
    std::vector<int> breakpointLines() const;
    /// Replaces the breakpoints (a file opened again gets its own back); lines past the end
    /// of the text are dropped.
    void setBreakpointLines(const std::vector<int>& lines);
    /// Sets or clears the dot on the file's line (from 1).
    void toggleBreakpoint(int fileLine);
    /// Sets or clears the dot on the caret's line (F9), and says which it did.
    void toggleBreakpointAtCaret();

    // ---- Where a paused program stopped ----
    /// Shades the file's line (from 1), marks it in the gutter and scrolls it into view.
    void showStopLine(int fileLine);
    void clearStopLine();
    /// The file's line (from 1) shown as the stop line; 0 when none.
    int stopLine() const { return stopLine_; }

    // ---- The last test run's result of each test method ----
    /// Marks each line (from 1) of lines, a test method's, passed (true) or not; replaces the old.
    void setTestMarks(const std::map<int, bool>& lines, const std::map<int, std::string>& words);
    /// The marks shown, by the line they are on now.
    std::map<int, bool> testMarks() const;

    // ---- What a screen reader says ----
    /// The marks the gutter shows on the file's line (from 1).
    tovin::LineMarks marksOfLine(int fileLine) const;
    /// Every line with a mark, a breakpoint or the stop, in order: the gutter's rows for readers.
    std::vector<tovin::LineMarks> markedLines() const;
    /// "line 7, column 3: text; error, ..." for the caret; also the editor's accessible
    /// description, kept up to date as the caret moves.
    QString spokenCaretText() const;
    /// The next (or previous) line after the caret's with an error or warning mark or a problem
    /// found while typing, round the end; 0 when there is none.
    int nextMarkedLine(bool forward) const;

    // ---- Zoom: the display only, never the text's own sizes ----
    void zoomInSteps(int steps);
    void resetZoom();
    /// Steps of one point above (or below) the editor's own size.
    int zoomSteps() const { return zoomSteps_; }
    /// The size text without a size of its own has in the document, whatever the zoom.
    double unzoomedPointSize() const;
    /// Shows the editor unzoomed while it lives (for printing), then zooms back.
    class ZoomPause {
    public:
        explicit ZoomPause(CodeEditor& editor) : editor_(editor), steps_(editor.zoomSteps()) {
            editor_.resetZoom();
        }
        ~ZoomPause() { editor_.zoomInSteps(steps_); }
        ZoomPause(const ZoomPause&) = delete;
        ZoomPause& operator=(const ZoomPause&) = delete;

    private:
        CodeEditor& editor_;
        int steps_;
    };

    // ---- What the display shows, for the window and its tests ----
    QWidget* gutter() const { return gutter_; }
    int gutterWidth() const;
    /// Line (from 1) whose number the gutter shows at y (gutter coordinates); 0 for none.
    int lineAtGutterY(int y) const;
    /// Lines (from 1) the gutter paints numbers for, top to bottom, as of the last paint.
    const std::vector<int>& paintedLineNumbers() const { return paintedLines_; }
    /// The colour class the character at document position is shown in (its line gets its
    /// colours now if it has none yet).
    tovin::JavaColour shownColourAt(int position) const;
    /// The colours the editor shows with, chosen from its palette.
    const tovin::EditorColours& colours() const { return colours_; }
    /// Whether line (from 1) has its colours; lines get them as they come into view.
    bool lineHasColours(int line) const;
    /// The positions highlighted as a bracket pair (one when unmatched); empty for none.
    const std::vector<int>& bracketHighlight() const { return bracketPositions_; }
    /// True when the highlighted bracket has no partner.
    bool bracketUnmatched() const { return bracketUnmatched_; }

signals:
    /// A click on the gutter's mark of line (from 1).
    void errorMarkClicked(int line);
    /// A breakpoint was set or cleared, by the student or by setBreakpointLines.
    void breakpointsChanged();
    /// The problems shown changed: a new answer, an edit of a marked line, a line spared.
    void typingProblemsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class EditorGutter;

    bool handleZoomKey(QKeyEvent* event);
    /// The lines (from 1) with a compile's mark or a problem found while typing.
    std::set<int> linesWithProblems() const;
    /// Tells readers that the gutter's rows or the caret's line changed.
    void tellReadersOfMarks();
    void updateGutterWidth();
    /// Takes the editor's colours from the palette: on start and when the palette changes.
    void applyPalette();
    void setGutterDigitsFor(int lineCount);
    /// Gives the lines shown in area of the viewport their colours, if they have none yet.
    void colourLinesIn(const QRect& area);
    void placeGutter();
    /// Gives the note the room above the text its lines need at the editor's width.
    void fitNote();
    int noteWidth() const;
    void matchBrackets();
    /// Keeps the shaped glyphs of the caret's line alone between its layout and its paint.
    void keepCaretLineShaped();
    void refreshExtraSelections();
    /// Follows one change of the document (contentsChange's arguments) when it changed the
    /// text: the revision counts it, the problems of the lines it touched go, the breakpoints
    /// move with their lines.
    void followTextChange(int position, int charsRemoved, int charsAdded);
    void moveBreakpointsWith(int position, int charsRemoved, int charsAdded);
    /// Refreshes what shows the problems after they changed.
    void showTypingProblemsChanged();
    /// Notes what the next change needs to know of the text as it is now.
    void rememberTextShape();

    /// The file's line (from 0) of block (from 0).
    int fileLineOfBlock(int blockNumber) const;

    /// The shown lines (from 0) that continue the file's line above them; empty unless the main
    /// window shows a file with long lines in pieces. Set with each new text.
    std::vector<int> continuations_;
    /// The note above the text; a child of this editor, hidden when empty.
    class QLabel* note_ = nullptr;
    /// The reasons for read-only that hold now, one bit each; changed by setReadOnlyFor alone.
    unsigned readOnlyReasons_ = 0;
    /// The widget at the left that shows line numbers and marks; a child of this editor.
    QWidget* gutter_ = nullptr;
    /// Colours the document; owned by the document's parent (this editor).
    JavaHighlighter* highlighter_ = nullptr;
    struct PlacedMark {
        /// Sits in the marked line and moves with it as the text changes.
        QTextCursor place;
        tovin::ErrorMark mark;
    };
    /// The colours of the gutter, marks and brackets, from the palette.
    tovin::EditorColours colours_;
    /// The marks of the last compile; emptied by clearErrorMarks.
    std::vector<PlacedMark> marks_;
    /// The last test run's marks: passed or not, and what a reader hears; set by setTestMarks.
    struct PlacedTestMark {
        QTextCursor place;
        bool passed = false;
        std::string words;
    };
    std::vector<PlacedTestMark> testMarks_;
    /// The problems of the last check while typing; replaced by each answer.
    std::unique_ptr<ProblemMarks> problems_;
    /// Changes of the text so far; raised by followTextChange alone.
    quint64 textRevision_ = 0;
    /// Zoom in points over the editor's own size; 0 = as the text is.
    int zoomSteps_ = 0;
    /// The editor's own size, taken when the zoom leaves 0.
    double unzoomedPoints_ = 0;
    /// The digits the gutter has room for; widened as the text grows.
    int gutterDigits_ = 0;
    /// Lines of the text last loaded: the gutter keeps room for them.
    int loadedLines_ = 0;
    /// The file's lines (from 1) with a breakpoint; moved with their text on every edit,
    /// emptied by a new text, replaced by setBreakpointLines.
    std::set<int> breakpoints_;
    /// What showNoteByCaret said last; set by it alone.
    QString lastCaretNote_;
    /// The file's line (from 1) where the paused program stopped; 0 when none.
    int stopLine_ = 0;
    /// The text's shape after the last change, which the next change's description needs:
    /// its line count, its length, its revision (a change of colours alone keeps it), and
    /// where each breakpoint's line starts. Set by rememberTextShape alone.
    int blocksBefore_ = 1;
    int charactersBefore_ = 1;
    int revisionBefore_ = 0;
    std::set<int> breakpointLineStartsBefore_;
    /// The width the text was last laid out for; -1 before the first resize.
    int laidOutWidth_ = -1;
    /// Lines painted last, for tests that check what the gutter shows.
    std::vector<int> paintedLines_;
    /// The bracket next to the caret and its partner, as highlighted.
    std::vector<int> bracketPositions_;
    bool bracketUnmatched_ = false;
    /// A cursor in the line whose layout keeps its glyphs, the caret's; set by
    /// keepCaretLineShaped alone, null before the caret's first move.
    QTextCursor shapedLine_;
};
