#pragma once
// The rules of the check while typing: when a check may run, which answer is still wanted,
// which problems show while the student types on a line, where an underline goes, and the
// words of the status and of a problem's tip.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paths.h"
#include "source_check.h"

namespace tovin {

/// How long the check waits, in milliseconds.
struct TypingCheckDelays {
    /// From the last change of the text to the check.
    int pauseMs = 500;
    /// From the last change to the moment the line typed on gets its marks, caret there or not.
    int typedLineGraceMs = 2000;
};

/// The longest text checked while typing, in characters: a file far beyond any student's
/// program (a generated table, a log opened by mistake) would keep the compiler busy past its
/// time limit at every pause.
inline constexpr int kMostCheckedCharacters = 500000;

/// What decides whether a check of the current tab is asked now.
struct TypingCheckConditions {
    bool switchedOn = true;
    bool checkerReady = false;
    /// A large file still going in: the text is not all there.
    bool loading = false;
    /// The file's long lines are shown in pieces; it cannot be edited.
    bool longLines = false;
    bool debugging = false;
    /// The text's length in characters.
    int textLength = 0;
    /// The tab's file; empty, Untitled or not a ".java" file has no class to check.
    std::string path;
    PathFlavour flavour = PathFlavour::Posix;
};

/// Whether a check may be asked under conditions: on, a checker that can answer, the whole text
/// in and editable, no debug session, a text of at most kMostCheckedCharacters, and a Java
/// source file of its own.
bool typingCheckMayRun(const TypingCheckConditions& conditions);

/// Whether other, a tab's file, is a source of the same program as path: another ".java" file
/// in the same folder.
bool isSiblingSource(std::string_view path, std::string_view other, PathFlavour flavour);

/// The check asked last for one tab: the id the checker gave it and the tab's text revision
/// it was asked for.
struct AskedCheck {
    std::uint64_t id = 0;
    std::uint64_t revision = 0;
};

/// Whether the answer with answerId is still wanted by the tab: it answers the tab's last
/// request, and the text has not changed since (an answer older than the text is dropped).
bool answerIsCurrent(std::uint64_t answerId, const std::optional<AskedCheck>& asked,
                     std::uint64_t revisionNow);

/// The line the student is typing on, whose problems wait: a line half typed is not shouted at.
/// Its marks show once the caret leaves it or when typing has paused for the grace.
class TypedLine {
public:
    /// The text changed by typing, leaving the caret on line (from 1), at nowMs.
    void edited(int line, std::int64_t nowMs);
    /// The caret is on line now; another line than the one typed on ends the waiting.
    void caretOn(int line);
    /// The line whose problems wait at nowMs, given the grace; 0 when none.
    int sparedLine(std::int64_t nowMs, int graceMs) const;
    /// Milliseconds from nowMs until the spared line's marks show by the grace; -1 when no
    /// line waits.
    std::int64_t msUntilShown(std::int64_t nowMs, int graceMs) const;

private:
    int line_ = 0;                 ///< the line typed on, 0 once the caret left it
    std::int64_t lastEditMs_ = 0;  ///< when it was last changed
};

/// Columns of a line (from 0, end exclusive) that an underline covers.
struct ColumnSpan {
    int start = 0;
    int end = 0;
    bool operator==(const ColumnSpan&) const = default;
};

/// Where problem's underline goes in a line of lineLength UTF-16 units: its columns clamped to
/// the line; a problem at or past the end (a missing ';') marks the line's last character, so
/// it can be seen. Empty (start == end) only on an empty line.
ColumnSpan underlineColumns(const SourceProblem& problem, int lineLength);

/// The status beside the caret box: "1 problem", "2 problems", nothing for none.
std::string problemCountText(std::size_t count);

/// The tip of a problem: the compiler's message (a warning says so), then its plain-language
/// hint when it has one. Lines of the message after its first are the compiler's details
/// ("symbol: variable x"), which some hints need.
std::string problemNote(const SourceProblem& problem);

}  // namespace tovin
