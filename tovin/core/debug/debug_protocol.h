#pragma once
// The line protocol between Tovin and its debug helper (a small Java program that drives the
// JDK's debug interface). One message per line, UTF-8, fields separated by a tab. Inside a
// field, "\\" stands for a backslash, "\t" for a tab, "\n" for a line feed and "\r" for a
// carriage return, so no field can break a line or a field apart.
//
// Tovin to the helper (commands):
//   expect PID              only a process in the tree under PID may connect
//   break FILE LINE         set a breakpoint; FILE is the source's file name ("Average.java")
//   clear FILE LINE         clear one
//   start MAINCLASS STOPINMAIN   let the program run; STOPINMAIN 1 stops at main's first line
//   over | into | out | continue
//   frame INDEX             the variables of frame INDEX of the current stop
//   open REF                the insides of an object the current stop sent as cut
//   stop                    end the program and the helper
//
// The helper to Tovin (messages):
//   ready VERSION                        the helper runs and the debug interface is there
//   listening PORT                       waiting on 127.0.0.1:PORT for the program
//   refused REASON                       a connection not from the program was closed
//   connected                            the program is attached; the listener is closed
//   breakpoint FILE ASKED ACTUAL         where a breakpoint landed: ACTUAL is the first line
//                                        at or after ASKED with code, 0: no code there or
//                                        after (a later message for the same breakpoint
//                                        replaces it: a nested class loaded later may hold
//                                        a nearer line)
//   exception CLASS MESSAGE              an uncaught exception; a stop follows
//   stopped REASON FILE LINE CLASS METHOD   REASON: breakpoint, step, main, exception
//   frame INDEX CLASS METHOD FILE LINE   one per frame of the stop, innermost first
//   vars INDEX                           the variables of frame INDEX follow
//   var DEPTH NAME TYPE KIND VALUE REF CHILDREN   one variable, parents before children
//   object REF                           the insides of object REF follow, from depth 0
//   end                                  closes a stop (after its frames and vars 0), a vars
//                                        or an object
//   ended                                the program ended or was stopped
//   error CODE TEXT                      CODE: no-jdi, listen-failed, timeout, connect-failed,
//                                        bad-command, not-stopped, bad-frame, unknown-object,
//                                        internal
//
// A stop is: stopped, its frames, vars N with its var lines, end. N is the frame the stop names
// (its FILE and LINE): 0, but for an exception thrown inside the Java system's code the
// innermost frame of the student's. A stop's reason, when one event set has several, is the
// first of exception, step, breakpoint, main; any stop ends a step in progress. "frame N" is
// answered with vars N, its var lines and end, or with error bad-frame; "open REF" with object
// REF, its var lines and end, or with error unknown-object. A frame's variables are its
// locals, this, and the static fields of the student's class it runs in, named "Class.field".
// KIND is one of prim, null, string, array, list, object, value, cycle, cut: value is an
// object of the Java system shown by its toString (VALUE, empty when it could not run in
// time), with no children. VALUE is the primitive's Java text (a char's
// value is the character itself, a boxed number's its number), the string's text (cut by the
// helper; CHILDREN is always its full length in UTF-16 units, as QString counts), or empty. CHILDREN is the element or field count; children below the helper's depth bound
// are not sent (KIND cut), and a REF seen higher on the same path is sent as KIND cycle.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tovin::debug {

/// One variable of a stop, as the helper sends it.
struct VarLine {
    int depth = 0;
    std::string name;
    std::string type;
    std::string kind;
    std::string value;
    std::int64_t ref = 0;
    std::int64_t children = 0;
    bool operator==(const VarLine&) const = default;
};

struct Ready { std::string version; bool operator==(const Ready&) const = default; };
struct Listening { int port = 0; bool operator==(const Listening&) const = default; };
struct Refused { std::string reason; bool operator==(const Refused&) const = default; };
struct Connected { bool operator==(const Connected&) const = default; };
struct BreakpointPlaced {
    std::string file;
    int asked = 0;
    int actual = 0;
    bool operator==(const BreakpointPlaced&) const = default;
};
struct ExceptionThrown {
    std::string className;
    std::string message;
    bool operator==(const ExceptionThrown&) const = default;
};
struct Stopped {
    std::string reason;
    std::string file;
    int line = 0;
    std::string className;
    std::string method;
    bool operator==(const Stopped&) const = default;
};
struct Frame {
    int index = 0;
    std::string className;
    std::string method;
    std::string file;
    int line = 0;
    bool operator==(const Frame&) const = default;
};
struct VarsOf { int frame = 0; bool operator==(const VarsOf&) const = default; };
struct ObjectInsides {
    std::int64_t ref = 0;
    bool operator==(const ObjectInsides&) const = default;
};
struct End { bool operator==(const End&) const = default; };
struct Ended { bool operator==(const Ended&) const = default; };
struct HelperError {
    std::string code;
    std::string text;
    bool operator==(const HelperError&) const = default;
};

using Message = std::variant<Ready, Listening, Refused, Connected, BreakpointPlaced,
                             ExceptionThrown, Stopped, Frame, VarsOf, VarLine, End, Ended,
                             HelperError, ObjectInsides>;

/// A line that is no message of the protocol, with what is wrong with it.
struct Malformed { std::string why; };

/// One line from the helper (no line break) as a message, or why it is none.
std::variant<Message, Malformed> parseMessage(std::string_view line);

/// A field with backslash, tab, line feed and carriage return escaped.
std::string escapeField(std::string_view text);
/// The field's text back; nothing when it holds a lone or unknown escape.
std::optional<std::string> unescapeField(std::string_view field);

/// Command lines for the helper, each ending with "\n".
std::string expectCommand(long pid);
std::string breakCommand(std::string_view file, int line);
std::string clearCommand(std::string_view file, int line);
std::string startCommand(std::string_view mainClass, bool stopInMain);
/// "over", "into", "out", "continue" or "stop".
std::string plainCommand(std::string_view word);
std::string frameCommand(int index);
std::string openCommand(std::int64_t ref);

}  // namespace tovin::debug
