/*
 * Turns javac's error messages and the stack traces of a running Java program into short hints for
 * a beginner, placed in the list of lines they came from. For a compile, the list is cut into
 * message blocks; a message's text, detail lines and the source text at its caret are tried
 * against a table of patterns, and the first row that fits has its hint filled in with the matched
 * names. For a run, an exception header is joined with the first frame of the student's code and
 * looked up in a second table by the same means. Both ways share one cache of compiled patterns.
 * Input lines are copied unchanged and in order; hints are only added between them.
 */
#include "compile_hints.h"

#include <cctype>
#include <map>
#include <optional>
#include <regex>

#include "compile_messages.h"
#include "word_lists.h"

namespace tovin {
namespace {

// What starts a hint item, so that it reads as ours and never as javac's.
constexpr std::string_view kHintLead = "    Hint: ";

// One row of the compiler's table. message must match javac's whole text; symbol, when set,
// must match the whole "symbol:" detail; pointed, when set, must match the start of the source
// text javac's caret points at. In hint, $1..$9 are message groups, %1..%9 symbol groups,
// {key} the detail line "key: value", and "a~" or "A~" before a word the article it takes.
struct CompileRule {
    // A regular expression, not plain text, so brackets that javac prints must be escaped here.
    // Since the whole text has to match, a row for the start of a message needs ".+" or ".*" at
    // its end.
    const char* message;
    // With nullptr the row ignores the symbol detail, and %1..%9 in its hint then come out empty.
    const char* symbol;
    const char* hint;
    // Unlike the other two patterns this one may leave text over behind its match. Rows that give
    // three values leave it at nullptr and apply whatever the caret points at.
    const char* pointed = nullptr;
};

// A string literal standing alone as the value: "5"; or "5", or "5").
constexpr const char* kLoneStringLiteral = R"re("[^"\\]*"\s*[;,)])re";

// Classes a beginner uses from java.util and java.io without knowing they need an import.
#define TOVIN_UTIL_CLASSES                                                                     \
    "Scanner|ArrayList|List|LinkedList|HashMap|Map|TreeMap|HashSet|Set|TreeSet|Random|Arrays|" \
    "Collections|Iterator|Stack|Queue|Deque|ArrayDeque|Objects|Optional"
// The class lists are macros because adjacent string literals join at compile time, which builds
// the pattern "class (BufferedReader|...)" inside the table. A class added here is caught before
// the general "class (\\w+)" row, but a name that is also in the java.util list would get that
// row's hint, as it stands earlier.
#define TOVIN_IO_CLASSES                                                                   \
    "BufferedReader|InputStreamReader|IOException|File|FileReader|FileWriter|PrintWriter|" \
    "FileNotFoundException"

// Order matters: the first row that matches gives the hint, so special cases come first.
const CompileRule kCompileRules[] = {
    {"';' expected", nullptr,
     "Java expects a ';' here: every statement ends with one. Add it at the end of the "
     "statement, where the caret points."},
    {"'([)\\]}])' expected", nullptr,
     "A closing '$1' is missing: every opening bracket needs its partner. Count the brackets "
     "on this line."},
    {"<identifier> expected", nullptr,
     "Java expected a name here. Check that this statement is inside a method and that every "
     "type is followed by a variable's name."},
    {"'(.+)' expected", nullptr,
     "Java expected '$1' where the caret points. Something just before it is missing or "
     "misspelt."},
    {"class, interface, enum, or record expected", nullptr,
     "This code stands outside the class. Check the '{' and '}' above: a '}' too many ends the "
     "class early, and every method must be inside it."},
    {"cannot find symbol", "variable (\\w+)",
     "Java knows no variable '%1' here. Check its spelling and capitals, and that it is "
     "declared before this line in this method or block."},
    {"cannot find symbol", "method (\\w+)\\((.*)\\)",
     "Java finds no method '%1' that takes (%2). Check the spelling and capitals of its name, "
     "and the number and types of the arguments."},
    {"cannot find symbol", "class (" TOVIN_UTIL_CLASSES ")",
     "'%1' belongs to the package java.util. Add 'import java.util.%1;' at the top of the "
     "file."},
    {"cannot find symbol", "class (" TOVIN_IO_CLASSES ")",
     "'%1' belongs to the package java.io. Add 'import java.io.%1;' at the top of the file."},
    {"cannot find symbol", "class (\\w+)",
     "Java knows no class or type '%1'. Check its spelling and capitals (String, not string), "
     "or import the package it comes from."},
    {"incompatible types: int cannot be converted to boolean", nullptr,
     "A condition must be true or false, and this is an int. To compare, write '==' instead "
     "of '='."},
    {"incompatible types: String cannot be converted to (int|double|long)", nullptr,
     "A String holds text, not a number of type $1. Convert it with Integer.parseInt(...) or "
     "Double.parseDouble(...), or drop the quotes if you meant the number itself.",
     kLoneStringLiteral},
    {"incompatible types: String cannot be converted to (int|double|long)", nullptr,
     "A String holds text, not a number of type $1. Convert it with Integer.parseInt(...) or "
     "Double.parseDouble(...)."},
    {"incompatible types: possible lossy conversion from (\\w+) to (\\w+)", nullptr,
     "A value of type $1 does not fit into type $2 without losing part of it. Write ($2) "
     "before the value if you mean to cut it off, or make the variable a~$1."},
    {"incompatible types: unexpected return value", nullptr,
     "This method is void, so its return cannot give back a value. Remove the value, or give "
     "the method a return type instead of void."},
    {"incompatible types: (\\S+) cannot be converted to (\\S+)", nullptr,
     "A~$1 is given where a~$2 is needed. Check the type of the variable and of the value you "
     "give it."},
    {"missing return statement", nullptr,
     "The method promises a value, but it can reach its end without a 'return'. Add a return "
     "at the end, or in every branch of the if."},
    {"class (\\w+) is public, should be declared in a file named \\w+\\.java", nullptr,
     "A public class must be in a file of exactly its name. Save the file as $1.java, or "
     "rename the class to the file's name."},
    {"unclosed string literal", nullptr,
     "A text in double quotes is not closed. Add the closing '\"' on the same line."},
    {"reached end of file while parsing", nullptr,
     "The file ends while a block is still open: a '}' is missing. Check that each '{' has its "
     "matching '}'."},
    {"illegal start of expression", nullptr,
     "Java did not expect this here. Often a bracket or ';' is missing just before it, or a "
     "method was started inside another method."},
    {"not a statement", nullptr,
     "This line works out a value but does nothing with it. Did you mean to store it "
     "(x = x + 1) or print it?"},
    {"'else' without 'if'", nullptr,
     "This 'else' has no 'if' right before it. Look for a ';' after the if's condition, or "
     "for '{' '}' missing around the if's statements."},
    {"variable (\\w+) might not have been initialized", nullptr,
     "'$1' may have no value yet when this line runs. Give it a first value where you declare "
     "it, or in every branch before this line."},
    {"variable (\\w+) is already defined in .+", nullptr,
     "There already is a variable '$1' here. Choose another name, or leave out the type to use "
     "the existing one."},
    {"non-static method (\\w+)\\(.*\\) cannot be referenced from a static context", nullptr,
     "A static method such as main cannot call '$1' directly, because $1 belongs to an object. "
     "Make $1 static, or create an object and call $1 on it."},
    {"non-static variable (\\w+) cannot be referenced from a static context", nullptr,
     "A static method such as main cannot use '$1' directly, because $1 belongs to an object. "
     "Make $1 static, or create an object and use its $1."},
    {"method (\\w+) in class (\\w+) cannot be applied to given types;", nullptr,
     "The call does not match how '$1' is declared in $2: it takes ({required}) but is given "
     "({found}). Check the number, order and types of the arguments."},
    {"unreachable statement", nullptr,
     "This statement can never run: a return, break or endless loop comes before it. Remove "
     "it, or move it before that."},
    {"bad operand types for binary operator '(.+)'", nullptr,
     "'$1' cannot be used with {first type} and {second type}. Check the types on both sides; "
     "Strings are compared with equals() or compareTo()."},
    {"unreported exception (\\w+); must be caught or declared to be thrown", nullptr,
     "This call may throw $1, and Java wants you to handle it. Put it inside try { } "
     "catch ($1 e) { }, or add 'throws $1' to the method's header."},
    {"invalid method declaration; return type required", nullptr,
     "A method needs a return type before its name (void when it returns nothing). A "
     "constructor must be named exactly as its class."},
    {"(\\w+) cannot be dereferenced", nullptr,
     "A~$1 is a plain value, not an object, so no method can be called on it with '.'. Use a "
     "String or a wrapper such as Integer if you need methods."},
    {"cannot return a value from method whose result type is void", nullptr,
     "This method is void, so its return cannot give back a value. Remove the value, or give "
     "the method a return type instead of void."},
    {"incompatible types: .+", nullptr,
     "The value here has another type than the place it goes to. Check the types on both "
     "sides."},
};

// One row of the runtime table: the exception's simple class name and its text (the part
// after ": ", whole). In hint, $1..$9 are text groups and {Where} names the student's line.
struct RunRule {
    // Compared as plain text with the name without its package, so "ArithmeticException" fits
    // java.lang.ArithmeticException. A subclass needs a row of its own.
    const char* exception;
    // A regular expression for the whole text. ".*" also fits an exception that came without any
    // text.
    const char* text;
    const char* hint;
};

// The first fitting row wins here as well. "Index 5 out of bounds for length 0" fits both array
// rows, so the one for empty arrays has to stay first; likewise the NullPointerException row that
// can name the variable must precede its ".*" row.
const RunRule kRunRules[] = {
    {"ArithmeticException", "/ by zero",
     "{Where} divides by zero. Check the divisor before dividing, for example with if."},
    {"ArrayIndexOutOfBoundsException", "Index (-?\\d+) out of bounds for length 0",
     "{Where} uses index $1 of an empty array, which has no elements at all."},
    {"ArrayIndexOutOfBoundsException", "Index (-?\\d+) out of bounds for length (\\d+)",
     "{Where} uses index $1 of an array of length $2, whose indexes go from 0 up to, but not "
     "including, $2. A loop over an array usually needs '<' where it has '<='."},
    {"StringIndexOutOfBoundsException", ".*",
     "{Where} uses a position outside the string; positions go from 0 to length() - 1. Check "
     "the index against the string's length."},
    // A name, or a static field as Java names it ("Npe.name"); "<local1>" tells nothing.
    {"NullPointerException", ".*because \"([A-Za-z_$][\\w$]*(?:\\.[A-Za-z_$][\\w$]*)*)\" is null",
     "{Where} uses '$1', which is null. Give it an object (with new, or a value) before using "
     "it."},
    {"NullPointerException", ".*",
     "{Where} uses a variable that is null. Give it an object (with new, or a value) before "
     "using it."},
    {"InputMismatchException", ".*",
     "{Where} reads a number with the Scanner, but the input is not one. Check what was "
     "typed, or test it first with hasNextInt()."},
    {"NumberFormatException", "For input string: \"(.*)\"(.*)",
     "{Where} turns \"$1\" into a number, but it is not one. Check the text (spaces count "
     "too) before converting it."},
    {"NoSuchElementException", ".*",
     "{Where} asks the Scanner for more input, but the input has ended. Check with hasNext() "
     "or hasNextLine() before reading."},
    {"StackOverflowError", ".*",
     "{Where} calls a method that never stops calling itself. Check that the recursion reaches "
     "a case that returns without calling again."},
    {"OutOfMemoryError", ".*",
     "{Where} keeps taking memory until none is left, for example by adding to a list in a "
     "loop that never ends. Check the loop's condition."},
    {"ClassCastException",
     "class (?:[\\w$]+\\.)*([\\w$]+) cannot be cast to class (?:[\\w$]+\\.)*([\\w$]+).*",
     "{Where} casts a~$1 to $2, which it is not. Check the object's type with instanceof before "
     "the cast."},
    {"ConcurrentModificationException", ".*",
     "{Where} changes a list while a for-each loop walks over it. Collect the changes and make "
     "them after the loop, or use an Iterator's remove()."},
};

// The result is a view into the caller's text and is valid no longer than that text.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks and tabs alone has no first character to keep, and substr would throw when
    // started at npos.
    if (first == std::string_view::npos)
        return {};
    // The CR of a CR LF line end goes too. The patterns must match a whole text, and a CR left at
    // its end would make them fail.
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The value of the detail line "key: value" under a message, empty when there is none.
std::string detailValue(const std::vector<std::string>& details, std::string_view key) {
    // The first line with the key wins. For "  symbol:   variable x" the part before the first
    // colon is the key "symbol" and the rest, trimmed, is the value "variable x"; later colons
    // stay in the value. The key must be equal to the letter, capitals included.
    for (const auto& line : details) {
        const std::string_view text = trimmed(line);
        const auto colon = text.find(':');
        if (colon != std::string_view::npos && text.substr(0, colon) == key)
            return std::string(trimmed(text.substr(colon + 1)));
    }
    return {};
}

// "a~" or "A~" before a word become the article the word takes: "A~int" gives "An int".
std::string articlesFilledIn(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool marked =
            (text[i] == 'a' || text[i] == 'A') && i + 1 < text.size() && text[i + 1] == '~';
        if (!marked) {
            result += text[i];
            continue;
        }
        // The word starts after the two marker characters and runs over letters, digits, '_' and
        // '$'. For "a~int[]" it is "int", and the "[]" is then copied as ordinary text.
        std::size_t end = i + 2;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 ||
                                     text[end] == '_' || text[end] == '$'))
            ++end;
        result += withArticle(std::string_view(text).substr(i + 2, end - i - 2), text[i] == 'A');
        // Steps back to the word's last character, because the loop's own ++i moves on to the one
        // after it.
        i = end - 1;
    }
    return result;
}

// Fills the hint in one pass from left to right. Values that go in are not searched again for '$',
// '%' or '{', so a "$1" inside the student's own string stays as typed. With the detail line "
// required: int,int", "takes ({required})" becomes "takes (int,int)".
std::string groupsFilledIn(std::string_view hint, const std::smatch& message,
                           const std::smatch& symbol, const std::vector<std::string>& details) {
    std::string result;
    for (std::size_t i = 0; i < hint.size(); ++i) {
        const char c = hint[i];
        // Only the digits 1 to 9 make a group. A '$' or '%' before anything else is copied as it
        // stands.
        const bool numbered = (c == '$' || c == '%') && i + 1 < hint.size() && hint[i + 1] >= '1' &&
                              hint[i + 1] <= '9';
        if (numbered) {
            // Moves i onto the digit as well, so that the loop continues behind it; '2' - '0'
            // gives group 2.
            const auto group = static_cast<std::size_t>(hint[++i] - '0');
            const std::smatch& match = c == '$' ? message : symbol;
            // A match that was never run has size 0, which is the case for the symbol groups of a
            // row without a symbol pattern. Its groups add nothing instead of being read.
            if (group < match.size())
                result += match[group].str();
            continue;
        }
        // Only "{" before a letter opens a key; braces of Java code in a hint stay as they are.
        const bool key = c == '{' && i + 1 < hint.size() &&
                         std::isalpha(static_cast<unsigned char>(hint[i + 1])) != 0;
        const auto close = key ? hint.find('}', i) : std::string_view::npos;
        // Reached for ordinary characters, for a '{' that opens no key and for a key without a
        // closing '}'; in these cases the character itself is copied.
        if (close == std::string_view::npos) {
            result += c;
            continue;
        }
        // A key that javac printed no detail line for leaves an empty place in the sentence.
        result += detailValue(details, hint.substr(i + 1, close - i - 1));
        i = close;
    }
    // The articles come last, since "A~$1" shows its word only after the group is in: "A~$1"
    // becomes "A~int" and then "An int".
    return articlesFilledIn(result);
}

// The cache is keyed by the pointer, not by the characters behind it, so a pattern must be a
// string that lives as long as the program, as the literals in the tables do. The reference stays
// valid when more patterns are added, because a std::map does not move its entries. A malformed
// pattern throws std::regex_error when it is first tried, not at start-up.
const std::regex& compiled(const char* pattern) {
    // Patterns are compiled once, on first use; the tables never change.
    static std::map<const char*, std::regex> cache;
    auto found = cache.find(pattern);
    if (found == cache.end())
        found = cache.emplace(pattern, std::regex(pattern)).first;
    return found->second;
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The text after "error: " or "warning: " of a message line of the source's file.
std::optional<std::string> messageText(std::string_view item, std::string_view javaFileName,
                                       PathFlavour flavour) {
    // An indented line is a copied source line or a detail, even if its words look like a message.
    if (item.empty() || item.front() == ' ' || item.front() == '\t' ||
        ErrorLineIn(item, javaFileName, flavour) <= 0)
        return std::nullopt;
    // The first colon ends the file name and the second the line number. In "Hello.java:5: error:
    // ';' expected" they are at 10 and 12, so afterLine is 13, where " error: " begins, and the
    // result is "';' expected".
    const auto firstColon = item.find(':');
    const auto afterLine = item.find(':', firstColon + 1) + 1;
    for (const std::string_view kind : {" error: ", " warning: "})
        if (item.substr(afterLine, kind.size()) == kind)
            return std::string(item.substr(afterLine + kind.size()));
    return std::nullopt;
}

bool isCaretLine(std::string_view item) {
    return trimmed(item) == "^";
}

// The source text from javac's caret on: the line before items[caret], from the caret's column.
std::string_view pointedText(const std::vector<std::string>& items, std::size_t caret) {
    // A caret in the first item has no source line before it.
    if (caret == 0)
        return {};
    const std::string_view source = items[caret - 1];
    // The caret's column is used unchanged as an index into the source line, so both lines must
    // still have their leading blanks. A caret behind the end of the source line gives empty text.
    const std::size_t column = items[caret].find('^');
    return column < source.size() ? source.substr(column) : std::string_view();
}

// A frame "at Class.method(File.java:N)" of the student's code: no module before the class.
struct Frame {
    std::string file;
    int line = -1;
};

std::optional<Frame> studentFrame(std::string_view line) {
    // Frames of the Java system carry a module, as in "java.base/java.util.Scanner.next(...)", and
    // the '/' keeps them from matching. A constructor's "Dog.<init>(Dog.java:3)" does match and
    // gives Dog.java and 3. At most six digits are taken, so std::stoi below cannot overflow.
    static const std::regex frame(R"(\s*at ([^\s(/]+)\(([^():/\\]+\.java):(\d{1,6})\)\s*)");
    // The match holds iterators into this string, so it has to be a named copy that outlives the
    // match; the groups are copied out before returning.
    const std::string text(line);
    std::smatch match;
    if (!std::regex_match(text, match, frame))
        return std::nullopt;
    return Frame{match[2].str(), std::stoi(match[3].str())};
}

bool isTraceLine(std::string_view line) {
    const std::string_view text = trimmed(line);
    // Something must have been trimmed off, normally the tab Java puts before a frame, so a bare
    // "at last" printed by the program does not count as a frame. "..." stands for Java's "... 5
    // more". "Caused by: " is accepted at the margin, which keeps a chained exception in the same
    // trace.
    return (line.size() > text.size() && (startsWith(text, "at ") || startsWith(text, "..."))) ||
           startsWith(text, "Caused by: ");
}

// The exception's simple name and its text from "Exception in thread "main" a.b.Name: text".
std::optional<std::pair<std::string, std::string>> exceptionOf(std::string_view header) {
    // The package is skipped and the text is optional: "java.lang.ArithmeticException: / by zero"
    // gives "ArithmeticException" and "/ by zero", while a bare name gives an empty text. A class
    // whose name ends in neither Exception nor Error is not recognised.
    static const std::regex exception(
        R"(Exception in thread ".*" (?:[\w$]+\.)*([\w$]+(?:Exception|Error))(?:: (.*))?)");
    const std::string text(trimmed(header));
    std::smatch match;
    if (!std::regex_match(text, match, exception))
        return std::nullopt;
    return std::pair{match[1].str(), match[2].str()};
}

// The hint of the exception whose header is lines[header], with where its trace ends.
struct TraceHint {
    HintedItem hint;
    // Index one past the trace's last line, so it is at least the header's index plus 1.
    std::size_t end = 0;
};

std::optional<TraceHint> traceHint(const std::vector<std::string>& lines, std::size_t header) {
    if (!exceptionOf(lines[header]))
        return std::nullopt;
    TraceHint found;
    found.end = header + 1;
    std::optional<Frame> frame;
    // Java prints the innermost call first, so the first student frame is the place in the
    // student's code nearest to the failure. The frames under "Caused by: " count only if none was
    // found above them. The loop goes on after a frame is found, since it must also find the
    // trace's end.
    for (; found.end < lines.size() && isTraceLine(lines[found.end]); ++found.end)
        if (!frame)
            frame = studentFrame(lines[found.end]);
    std::string where;
    if (frame) {
        where = "line " + std::to_string(frame->line) + " of " + frame->file;
        found.hint.line = frame->line;
        found.hint.file = frame->file;
    }
    const std::string text = runtimeHint(lines[header], where);
    // The exception was recognised but has no row in the table; the caller then treats its header
    // and frames as ordinary lines.
    if (text.empty())
        return std::nullopt;
    found.hint.text = std::string(kHintLead) + text;
    found.hint.isHint = true;
    return found;
}

}  // namespace

std::string_view hintWords(std::string_view hintItem) {
    // The lead without its indent, "Hint: ", because the item is trimmed before the two are
    // compared.
    const std::string_view lead = kHintLead.substr(kHintLead.find_first_not_of(' '));
    const auto trimmed = [](std::string_view text) {
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            return std::string_view();
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    };
    std::string_view words = trimmed(hintItem);
    if (words.starts_with(lead))
        words = trimmed(words.substr(lead.size()));
    return words;
}

std::string compileHint(std::string_view message, const std::vector<std::string>& details,
                        std::string_view pointedAt) {
    // These strings stay alive through the whole loop because the matches point into them until
    // groupsFilledIn has run.
    const std::string text(trimmed(message));
    // Empty when javac gave no symbol line. A "cannot find symbol" message then gets no hint, as
    // the rows for it all ask for a symbol.
    const std::string symbol = detailValue(details, "symbol");
    const std::string pointed(pointedAt);
    for (const CompileRule& rule : kCompileRules) {
        std::smatch messageMatch;
        std::smatch symbolMatch;
        if (!std::regex_match(text, messageMatch, compiled(rule.message)))
            continue;
        if (rule.symbol != nullptr && !std::regex_match(symbol, symbolMatch, compiled(rule.symbol)))
            continue;
        // The match must begin at the caret but need not reach the end. "\"5\";" fits, whereas
        // "\"5\" + x;" does not, since ';', ',' or ')' must follow the literal. Empty pointed text
        // fails as well, and the next row gives the same advice without mentioning quotes.
        if (rule.pointed != nullptr && !std::regex_search(pointed, compiled(rule.pointed),
                                                          std::regex_constants::match_continuous))
            continue;
        return groupsFilledIn(rule.hint, messageMatch, symbolMatch, details);
    }
    return {};
}

std::string runtimeHint(std::string_view header, std::string_view where) {
    const auto exception = exceptionOf(header);
    if (!exception)
        return {};
    // Never empty from here on, which place.front() below relies on.
    std::string place = where.empty() ? "the program" : std::string(where);
    for (const RunRule& rule : kRunRules) {
        std::smatch textMatch;
        if (exception->first != rule.exception ||
            !std::regex_match(exception->second, textMatch, compiled(rule.text)))
            continue;
        // The hints open with the place, so it starts with a capital there.
        place.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(place.front())));
        return groupsFilledIn(rule.hint, textMatch, textMatch, {"Where: " + place});
    }
    return {};
}

// The file below the program's folder that a message of another of its files names:
// ".../Dog.java:7: error: ..." gives "Dog.java" (".../zoo/Cat.java:2: ..." gives "zoo/Cat.java").
std::string otherSourceOf(std::string_view item, PathFlavour flavour) {
    // The length is tested first, so that item[3] exists.
    if (item.size() < 4 || item.substr(0, 3) != "..." || !isFolderSeparator(item[3], flavour))
        return {};
    const auto end = item.find(".java:", 4);
    if (end == std::string_view::npos)
        return {};
    // Skips the four characters of ".../" and keeps the five of ".java" without the colon. For
    // ".../Dog.java:7:" end is 7, and 7 + 5 - 4 = 8 characters give "Dog.java".
    return std::string(item.substr(4, end + 5 - 4));
}

std::vector<HintedItem> withCompileHints(const std::vector<std::string>& items,
                                         std::string_view javaFileName, PathFlavour flavour) {
    std::vector<HintedItem> result;
    std::size_t i = 0;
    while (i < items.size()) {
        // A message of another file of the program gets its hint too, naming that file.
        std::string other;
        if (ErrorLineIn(items[i], javaFileName, flavour) <= 0)
            other = otherSourceOf(items[i], flavour);
        // May be a view of other, so other must not change while file is in use.
        const std::string_view file = other.empty() ? javaFileName : std::string_view(other);
        const int line = ErrorLineIn(items[i], file, flavour);
        const auto message = messageText(items[i], file, flavour);
        result.push_back({items[i], false, -1, {}});
        ++i;
        // Anything that is no message is passed through alone, and the loop looks at the next item
        // afresh.
        if (!message)
            continue;
        // javac's copy of the source line comes before the caret and may look like anything,
        // a message included; after the caret only indented detail lines belong to the block.
        std::size_t caret = i;
        // Up to three lines may stand between the message and its caret.
        while (caret < items.size() && caret < i + 3 && !isCaretLine(items[caret]))
            ++caret;
        // Without a caret the block's extent is unknown, so no hint is given, and the following
        // items are examined one by one as usual.
        if (caret == items.size() || !isCaretLine(items[caret]))
            continue;
        std::vector<std::string> details;
        std::size_t end = caret + 1;
        // The next message starts at the margin and so ends the details.
        for (; end < items.size() && (items[end].starts_with(' ') || items[end].starts_with('\t'));
             ++end)
            details.push_back(items[end]);
        // Copies the rest of the block and moves i past it, so none of its lines is taken for a
        // message. With the message at 0, the source line at 1, the caret at 2 and two details,
        // end is 5: items 1 to 4 are copied, the hint follows, and reading goes on at 5.
        for (; i < end; ++i)
            result.push_back({items[i], false, -1, {}});
        if (const std::string hint = compileHint(*message, details, pointedText(items, caret));
            !hint.empty())
            result.push_back({std::string(kHintLead) + hint, true, line, other});
    }
    return result;
}

std::vector<HintedItem> withRunHints(const std::vector<std::string>& lines) {
    std::vector<HintedItem> result;
    std::size_t i = 0;
    while (i < lines.size()) {
        const auto hint = traceHint(lines, i);
        // A line without a hint advances by one and a trace by its whole length, so the loop moves
        // on in either case.
        const std::size_t end = hint ? hint->end : i + 1;
        for (; i < end; ++i)
            result.push_back({lines[i], false, -1, {}});
        if (hint)
            result.push_back(hint->hint);
    }
    return result;
}

HintedItem lastRunHint(const std::vector<std::string>& lines) {
    // Tests i before lowering it, so the body sees the last index down to 0 and an empty list is
    // skipped.
    for (std::size_t i = lines.size(); i-- > 0;)
        if (exceptionOf(lines[i])) {
            const auto hint = traceHint(lines, i);
            // The search ends at the last exception even when it has no hint. An earlier one's
            // hint is not used in its place, as it would be about a different failure.
            return hint ? hint->hint : HintedItem{};
        }
    return {};
}

int traceFrameLine(std::string_view line, std::string_view javaFileName, PathFlavour flavour) {
    const auto frame = studentFrame(line);
    // A frame names its file without a folder, so only the name part of the path is compared, and
    // it must be equal exactly.
    if (!frame || frame->file != fileNamePart(javaFileName, flavour))
        return -1;
    return frame->line;
}

}  // namespace tovin
