/*
 * Decides when a check may be asked, whether its answer still counts and how its problems are
 * shown. The caller supplies the clock and the caret: TypedLine stores just a line and a time, so
 * sparedLine is right only if edited and caretOn are told of each change and caret move. The other
 * functions keep no state.
 */
#include "typing_check.h"

#include <algorithm>

#include "compile_hints.h"
#include "document_rules.h"

namespace tovin {

namespace {

bool isJavaSourceName(std::string_view name) {
    constexpr std::string_view kSuffix = ".java";
    // A bare ".java" has no class name before the suffix and is refused.
    return name.size() > kSuffix.size() && name.ends_with(kSuffix);
}

}  // namespace

bool typingCheckMayRun(const TypingCheckConditions& conditions) {
    if (!conditions.switchedOn || !conditions.checkerReady || conditions.loading ||
        conditions.longLines || conditions.debugging ||
        conditions.textLength > kMostCheckedCharacters)
        return false;
    // A new program not saved yet has no folder for its classes, and javac takes only a file
    // named as a Java source.
    return !conditions.path.empty() && !isUntitledDocument(conditions.path) &&
           !folderPart(conditions.path, conditions.flavour).empty() &&
           isJavaSourceName(fileNamePart(conditions.path, conditions.flavour));
}

bool isSiblingSource(std::string_view path, std::string_view other, PathFlavour flavour) {
    return other != path && isJavaSourceName(fileNamePart(other, flavour)) &&
           folderPart(other, flavour) == folderPart(path, flavour);
}

bool answerIsCurrent(std::uint64_t answerId, const std::optional<AskedCheck>& asked,
                     std::uint64_t revisionNow) {
    return asked && asked->id == answerId && asked->revision == revisionNow;
}

void TypedLine::edited(int line, std::int64_t nowMs) {
    line_ = line;
    lastEditMs_ = nowMs;
}

// Coming back to the line does not make it wait again; that takes a new edit.
void TypedLine::caretOn(int line) {
    if (line != line_)
        line_ = 0;
}

int TypedLine::sparedLine(std::int64_t nowMs, int graceMs) const {
    return line_ != 0 && nowMs - lastEditMs_ < graceMs ? line_ : 0;
}

// After an edit at 10000 with a grace of 2000, asking at 10500 gives 1500; at 12000 the line is no
// longer spared and the answer is -1.
std::int64_t TypedLine::msUntilShown(std::int64_t nowMs, int graceMs) const {
    if (sparedLine(nowMs, graceMs) == 0)
        return -1;
    return lastEditMs_ + graceMs - nowMs;
}

ColumnSpan underlineColumns(const SourceProblem& problem, int lineLength) {
    if (lineLength <= 0)
        return {0, 0};
    // Columns count from 1; the compiler places a missing token just after the last one.
    const int start = std::clamp(problem.column - 1, 0, lineLength - 1);
    // For column 11 in a line of 10, start is 9 and end is 10. As start is at most lineLength - 1,
    // the lower bound never passes the upper one, which std::clamp requires.
    const int end = std::clamp(problem.endColumn - 1, start + 1, lineLength);
    return {start, end};
}

std::string problemCountText(std::size_t count) {
    if (count == 0)
        return {};
    return std::to_string(count) + (count == 1 ? " problem" : " problems");
}

std::string problemNote(const SourceProblem& problem) {
    const std::string_view message = problem.message;
    const std::size_t firstBreak = message.find('\n');
    const std::string_view first = message.substr(0, firstBreak);
    std::vector<std::string> details;
    // For the last detail next is npos, and substr cuts the oversized count to the message's end.
    // A message of one line skips the loop.
    for (std::size_t at = firstBreak; at != std::string_view::npos;) {
        const std::size_t next = message.find('\n', at + 1);
        details.emplace_back(message.substr(at + 1, next - (at + 1)));
        at = next;
    }
    std::string note = problem.isError ? problem.message : "warning: " + problem.message;
    if (const std::string hint = compileHint(first, details); !hint.empty())
        note += "\nHint: " + hint;
    return note;
}

}  // namespace tovin
