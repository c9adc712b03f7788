#pragma once
// Checking a source while the student types: the compiler's findings on the text in the
// editor, before any file is saved or compiled.

#include <cstdint>
#include <string>
#include <vector>

namespace tovin {

/// One problem the compiler found in the checked text.
struct SourceProblem {
    /// Line and columns from 1, columns in UTF-16 units of that line as the editor counts
    /// them; endColumn is one past the last column marked (at least column + 1).
    int line = 0;
    int column = 0;
    int endColumn = 0;
    bool isError = true;
    /// The compiler's own message: its first line says what is wrong ("';' expected"), lines
    /// after it give details ("  symbol:   variable y").
    std::string message;
    bool operator==(const SourceProblem&) const = default;
};

/// Another source of the program whose text is open in the editor (maybe not saved).
struct OpenSource {
    std::string path;  ///< absolute
    std::string text;  ///< UTF-8
};

/// What to check: the text of one tab, as if saved at path, with the sibling classes of its
/// folder read from the open tabs' texts where given and from disk otherwise.
struct CheckRequest {
    std::string path;  ///< absolute
    std::string text;  ///< UTF-8
    std::vector<OpenSource> openSiblings;
    /// The same -Xlint choice Compile uses, so warnings agree with Compile's.
    bool lint = true;
};

struct CheckResult {
    /// False when the check could not run (no helper, it died, it ran too long): show nothing
    /// new and keep no stale marks either.
    bool ran = false;
    std::vector<SourceProblem> problems;
};

}  // namespace tovin
