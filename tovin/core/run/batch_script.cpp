/*
 * Parses lines of a batch file into commands that can be run without the Windows interpreter, and
 * refuses with a reason what it does not support. Each line is read left to right by one word
 * reader, which moves a shared position forward and strips quotes; the finished words then decide
 * between pause, refusal and a program to run. Further helpers recognise the Java compiler and the
 * applet viewer by path, and build the java command that takes the viewer's place.
 */
#include "batch_script.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "text_files.h"

namespace tovin {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Commands the Windows interpreter runs itself. A program of the same name may exist here
// (echo, dir) and would do something else, so such a line is refused rather than guessed at.
bool isInterpreterCommand(std::string_view word) {
    static constexpr std::array<std::string_view, 24> commands = {
        "assoc", "break", "call", "cd",    "chdir", "cls", "color", "copy",
        "del",   "dir",   "echo", "erase", "exit",  "for", "goto",  "if",
        "md",    "mkdir", "popd", "pushd", "rem",   "set", "start", "title"};
    // The table is in lower case, so "Echo" must be folded before the lookup; new entries have to
    // be lower case too.
    const std::string lower = lowerCase(word);
    return std::find(commands.begin(), commands.end(), lower) != commands.end();
}

// Characters that make the Windows interpreter pipe, redirect, chain or expand when they
// stand outside double quotes.
bool isInterpreterOperator(char c) {
    return c == '<' || c == '>' || c == '|' || c == '&' || c == '^' || c == '%';
}

// Reads one word from line at pos: blanks end it outside quotes, quotes group and vanish.
// Returns none (with reason set) for an operator outside quotes or an open quote.
std::optional<std::string> readWord(std::string_view line, std::size_t& pos, std::string& reason) {
    // Quotes may open and close inside a word: "My Files"\a.java becomes the single word My
    // Files\a.java. On success pos rests on the ending blank or at the end of the line, where the
    // caller goes on.
    std::string word;
    bool quoted = false;
    for (; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            word += c;
        } else if (isBlank(c)) {
            break;
        } else if (isInterpreterOperator(c)) {
            reason = std::string("the character ") + c + " outside double quotes is not supported";
            return std::nullopt;
        } else {
            word += c;
        }
    }
    if (quoted) {
        reason = "a double quote is not closed";
        return std::nullopt;
    }
    return word;
}

BatchCommand refused(std::string reason) {
    BatchCommand command;
    command.kind = BatchCommand::Kind::Refused;
    command.reason = std::move(reason);
    return command;
}

// A word after blanks (or at the start) that begins with "2>" redirects the error output.
bool startsRedirection(std::string_view line, std::size_t pos) {
    // Looked at only where a word begins. In out2>log the word reader has already taken out2 when
    // it meets the > and refuses it.
    return line.substr(pos, 2) == "2>";
}

}  // namespace

// For example, prog "a b" 2> log gives program prog, one argument a b and error target log. The
// redirection may stand anywhere between words, even before the program.
BatchCommand parseBatchLine(std::string_view line) {
    std::vector<std::string> words;
    std::optional<std::string> errorTarget;
    std::string reason;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos >= line.size())
            break;
        if (startsRedirection(line, pos)) {
            pos += 2;
            if (pos < line.size() && line[pos] == '>')
                return refused("appending with 2>> is not supported");
            while (pos < line.size() && isBlank(line[pos]))
                ++pos;
            const auto target = readWord(line, pos, reason);
            if (!target)
                return refused(reason);
            // Empty when the line ends after 2> or when the name is just a pair of quotes.
            if (target->empty())
                return refused("2> is not followed by a file name");
            if (errorTarget)
                return refused("the error output is redirected twice");
            errorTarget = *target;
            continue;
        }
        // Matters only before the first word; later on, an argument such as @files is taken as it
        // is.
        if (words.empty() && (line[pos] == '@' || line[pos] == ':'))
            return refused(std::string("a line starting with ") + line[pos] + " is not supported");
        const auto word = readWord(line, pos, reason);
        if (!word)
            return refused(reason);
        words.push_back(*word);
    }

    BatchCommand command;
    // A blank line gives a default BatchCommand, but a redirection on its own is refused.
    if (words.empty()) {
        if (errorTarget)
            return refused("there is no program to run");
        return command;
    }
    // Words have lost their quotes by now, so "PAUSE" in quotes counts as well. It is handled
    // before the table of interpreter commands, which does not list it.
    if (lowerCase(words.front()) == "pause") {
        if (words.size() > 1 || errorTarget)
            return refused("pause takes nothing after it");
        command.kind = BatchCommand::Kind::Pause;
        return command;
    }
    if (isInterpreterCommand(words.front()))
        return refused(words.front() + " is a command of the Windows command interpreter");
    // A line that starts with "" yields an empty first word.
    if (words.front().empty())
        return refused("the program name is empty");
    command.kind = BatchCommand::Kind::Run;
    command.program = words.front();
    command.arguments.assign(words.begin() + 1, words.end());
    command.errorTarget = std::move(errorTarget);
    return command;
}

// Splits by the same quote and operator rules, but gives 2> no special meaning, so its > is
// refused. A blank line returns an empty list; none means a refusal, with reason set.
std::optional<std::vector<std::string>> splitBatchWords(std::string_view line, std::string& reason) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos >= line.size())
            return words;
        const auto word = readWord(line, pos, reason);
        if (!word)
            return std::nullopt;
        words.push_back(*word);
    }
}

std::vector<std::string> batchFileLines(std::string_view bytes) {
    return splitLinesLoaded(bytes);
}

// The folder directly above must be bin, so a program of the same name elsewhere does not count.
// Both comparisons are exact, including case.
bool namesJavaCompiler(std::string_view program, PathFlavour flavour) {
    const std::string folder = folderPart(program, flavour);
    return fileNamePart(program, flavour) == toolFileName("javac", flavour) &&
           fileNamePart(folder, flavour) == "bin";
}

// Blank options count as none. "-nowarn" becomes "-nowarn -g".
std::string javacOptionsWithDebugInfo(const std::optional<std::string>& userOptions) {
    if (!userOptions || userOptions->find_first_not_of(" \t") == std::string::npos)
        return "-g";
    return *userOptions + " -g";
}

bool namesAppletViewer(std::string_view program, PathFlavour flavour) {
    const std::string folder = folderPart(program, flavour);
    return fileNamePart(program, flavour) == toolFileName("appletviewer", flavour) &&
           fileNamePart(folder, flavour) == "bin";
}

BatchCommand appletViewerStandIn(const BatchCommand& viewerCommand, std::string_view viewerClasses,
                                 PathFlavour flavour) {
    // Starting from a copy keeps the kind and the error target of the original line.
    BatchCommand standIn = viewerCommand;
    const std::string binFolder = folderPart(viewerCommand.program, flavour);
    // Takes java from the viewer's own bin folder, so both belong to the same Java installation.
    standIn.program = binFolder + folderSeparator(flavour) + toolFileName("java", flavour);
    // The order matters: java hands whatever follows the main class to that class, so the viewer's
    // own arguments must come last.
    standIn.arguments = {"-cp", std::string(viewerClasses), std::string(kAppletViewerMainClass)};
    standIn.arguments.insert(standIn.arguments.end(), viewerCommand.arguments.begin(),
                             viewerCommand.arguments.end());
    return standIn;
}

std::string refusedLineMessage(std::string_view line, std::string_view reason) {
    return "This batch line was not run, because " + std::string(reason) + ":\n" +
           std::string(line) + "\n";
}

std::string programNotStartedMessage(std::string_view program, std::string_view why) {
    return "The program " + std::string(program) + " could not be started: " + std::string(why) +
           "\n";
}

}  // namespace tovin
