#pragma once
// Plain-language hints for a beginner: one table from javac's messages, and one from the
// exceptions a running program reports, to a sentence or two in our own words with the names
// of the message filled in; and where in the message list such a hint goes.

#include <string>
#include <string_view>
#include <vector>

#include "paths.h"

namespace tovin {

/// The hint for one javac message: message is the text after "error: " or "warning: ",
/// details the lines javac printed under the caret ("  symbol:   variable x", "  found: ..."),
/// pointedAt the source text from the caret's column on ("\"5\";"), empty when not known (a
/// hint that depends on it is then the one that holds either way). The whole message must
/// match a pattern; empty when none does.
std::string compileHint(std::string_view message, const std::vector<std::string>& details,
                        std::string_view pointedAt = {});

/// The words of a hint item of the message list, without the lead that marks it as ours
/// ("    Hint: "); other text as it is, trimmed.
std::string_view hintWords(std::string_view hintItem);

/// The hint for a program's exception: header is the line "Exception in thread ... Name: text",
/// where names the place ("line 5 of Hello.java"), empty when no frame lies in the student's
/// code. Empty when the exception has no hint.
std::string runtimeHint(std::string_view header, std::string_view where);

/// An item of the message list with the hints in: a hint points to the source line it is
/// about (from 1), other items have line -1 and keep their text exactly.
struct HintedItem {
    std::string text;
    bool isHint = false;
    int line = -1;
    /// The file name ("Dog.java") line belongs to; empty for the source's own file.
    std::string file;
};

/// The message list's items as they are, each message block of the source's file (its line,
/// javac's source line and caret, and the detail lines under the caret) followed by its hint.
/// Lines before a message's caret are never read as messages.
std::vector<HintedItem> withCompileHints(const std::vector<std::string>& items,
                                         std::string_view javaFileName, PathFlavour flavour);

/// A run's error lines as they are, each exception's stack trace followed by its hint, which
/// names the first frame in the student's code.
std::vector<HintedItem> withRunHints(const std::vector<std::string>& lines);

/// The hint after the last exception in a console's lines, with the line it points to; text
/// empty when there is none.
HintedItem lastRunHint(const std::vector<std::string>& lines);

/// N of a stack-trace line "at Class.method(Name.java:N)" naming the file part of
/// javaFileName; -1 for any other line.
int traceFrameLine(std::string_view line, std::string_view javaFileName, PathFlavour flavour);

}  // namespace tovin
