#pragma once
// The line protocol between Tovin and its Java shell's helper (a small Java program that drives
// the JDK's jdk.jshell engine). One message per line, UTF-8, fields separated by a tab and
// escaped as the debugger's protocol escapes them (debug_protocol.h). ID is the number Tovin
// gave the command that an answer belongs to.
//
// Tovin to the helper:
//   folder PATH                the folder whose compiled classes the snippets use (empty: none)
//   eval ID INPUT              evaluate INPUT, one complete snippet after another
//   complete ID INPUT          how far INPUT is: complete, or in need of more lines
//   suggest ID INPUT CARET     what may follow at CARET (UTF-16 units into INPUT)
//   memory ID                  the shell's variables and what they reach
//   reset                      a fresh shell: everything declared is forgotten
//   stop                       stop the running snippet (at once, not in turn)
//
// The helper to Tovin:
//   ready VERSION              the helper runs (a shell is being made)
//   fresh REASON               a fresh shell is up: start, reset, exit (System.exit in a
//                              snippet, or its JVM died), folder (another folder's classes)
//   out ID TEXT | err ID TEXT  what a snippet wrote to System.out or System.err
//   cut ID                     the snippet wrote more than the shell keeps; the rest is dropped
//   value ID WHAT NAME TYPE VALUE ACTION UNRESOLVED
//                              WHAT: variable, temporary ($1) or expression (x, x = 5); VALUE
//                              a value's fields (see ShellValue), empty when there is none
//   declared ID WHAT NAME PARAMETERS ACTION UNRESOLVED
//                              WHAT: method, class, interface, enum, record, annotation, import;
//                              PARAMETERS a method's parameter types ("int,String"); ACTION
//                              created or replaced; UNRESOLVED the names it still waits for
//   statement ID               a statement ran
//   error ID SEVERITY LINE COLUMN LENGTH MESSAGE
//                              a compiler message at LINE and COLUMN (from 1, UTF-16 units)
//                              of INPUT; MESSAGE javac's lines
//   exception ID CLASS MESSAGE TRACE   TRACE: "\tat ..." lines and "Caused by: ..." lines
//   unresolved ID NAME MISSING a snippet used NAME, which waits for MISSING to be declared
//   done ID HOW                the evaluation ended: ok, stopped (by stop) or ended (the
//                              shell ended; a fresh line follows)
//   completeness ID KIND       the JDK's word: complete, complete_with_semi,
//                              definitely_incomplete, considered_incomplete, empty, unknown
//   suggestions ID ANCHOR COUNT    then COUNT suggestion lines at most:
//   suggestion ID TEXT SMART SIGNATURES   SMART 1 when it fits the type there; SIGNATURES a
//                              method's parameter lists, one a line
//   snapshot ID                the debugger's memory lines follow (debug_protocol.h), to "end"
//   failed ID WHY              a command the helper could not carry out

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tovin::shell {

/// A snippet's value as the JVM that ran it describes it.
struct ShellValue {
    enum class Kind { Primitive, Char, String, Null, Array, Object };
    Kind kind = Kind::Null;
    /// Its class as the student wrote it ("int", "String", "int[]", "Dog").
    std::string type;
    /// A primitive's Java text, the char, a string's text (cut), an object's toString (cut).
    std::string text;
    /// A string's or array's full length, in UTF-16 units or elements.
    std::int64_t length = 0;
    /// An object whose class has a toString of its own (not Object's "Dog@1b6d3586").
    bool ownToString = false;
    /// An array's first elements.
    std::vector<ShellValue> elements;
    bool operator==(const ShellValue&) const = default;
};

struct Ready {
    std::string version;
    bool operator==(const Ready&) const = default;
};
struct Fresh {
    std::string reason;
    bool operator==(const Fresh&) const = default;
};
struct Output {
    std::uint64_t id = 0;
    bool error = false;  // System.err
    std::string text;
    bool operator==(const Output&) const = default;
};
struct OutputCut {
    std::uint64_t id = 0;
    bool operator==(const OutputCut&) const = default;
};
struct ValueResult {
    std::uint64_t id = 0;
    std::string what;
    std::string name;
    std::string type;
    std::optional<ShellValue> value;
    std::string action;
    std::vector<std::string> unresolved;
    bool operator==(const ValueResult&) const = default;
};
struct Declared {
    std::uint64_t id = 0;
    std::string what;
    std::string name;
    std::vector<std::string> parameters;
    std::string action;
    std::vector<std::string> unresolved;
    bool operator==(const Declared&) const = default;
};
struct StatementRan {
    std::uint64_t id = 0;
    bool operator==(const StatementRan&) const = default;
};
struct CompileError {
    std::uint64_t id = 0;
    bool isError = true;
    int line = 0;
    int column = 0;
    int length = 0;
    std::string message;
    bool operator==(const CompileError&) const = default;
};
struct ExceptionThrown {
    std::uint64_t id = 0;
    std::string className;
    std::string message;
    std::vector<std::string> trace;
    bool operator==(const ExceptionThrown&) const = default;
};
struct Unresolved {
    std::uint64_t id = 0;
    std::string name;
    std::vector<std::string> missing;
    bool operator==(const Unresolved&) const = default;
};
struct Done {
    enum class How { Ok, Stopped, Ended };
    std::uint64_t id = 0;
    How how = How::Ok;
    bool operator==(const Done&) const = default;
};
struct CompletenessAnswer {
    std::uint64_t id = 0;
    std::string kind;
    bool operator==(const CompletenessAnswer&) const = default;
};
struct Suggestions {
    std::uint64_t id = 0;
    int anchor = 0;
    int count = 0;
    bool operator==(const Suggestions&) const = default;
};
struct Suggestion {
    std::uint64_t id = 0;
    std::string text;
    bool smart = false;
    std::vector<std::string> signatures;
    bool operator==(const Suggestion&) const = default;
};
struct SnapshotStart {
    std::uint64_t id = 0;
    bool operator==(const SnapshotStart&) const = default;
};
struct Failed {
    std::string id;
    std::string why;
    bool operator==(const Failed&) const = default;
};
/// A line that is no message of the protocol, with what is wrong with it.
struct Malformed {
    std::string why;
    bool operator==(const Malformed&) const = default;
};

using Answer = std::variant<Ready, Fresh, Output, OutputCut, ValueResult, Declared, StatementRan,
                            CompileError, ExceptionThrown, Unresolved, Done, CompletenessAnswer,
                            Suggestions, Suggestion, SnapshotStart, Failed, Malformed>;

/// One line of the helper (without its line feed).
Answer parseAnswer(std::string_view line);

/// A value's fields as the helper sends them: KIND TYPE TEXT LENGTH OWNTOSTRING [ELEMENT...],
/// each element such fields escaped into one; none when they are no value.
std::optional<ShellValue> parseValue(std::string_view fields);
/// The fields of a value, as the helper would write them (for tests and tools).
std::string valueFields(const ShellValue& value);

/// Command lines for the helper, each ending with "\n".
std::string folderCommand(std::string_view path);
std::string evalCommand(std::uint64_t id, std::string_view input);
std::string completeCommand(std::uint64_t id, std::string_view input);
std::string suggestCommand(std::uint64_t id, std::string_view input, int caret);
std::string memoryCommand(std::uint64_t id);
/// "reset" or "stop".
std::string plainCommand(std::string_view word);

}  // namespace tovin::shell
