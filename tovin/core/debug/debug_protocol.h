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
//   returned METHOD KIND VALUE REF       what the call a Step Over or Step Out just finished
//                                        gave back, as a slot's KIND VALUE REF (see slot)
//   memory LEFTOUT                       the stop's memory follows, up to the stop's end
//   locals INDEX                         the slots that follow are frame INDEX's variables
//   heap REF TYPE KIND LENGTH CUT SUMMARY   the slots that follow are object REF's
//   slot NAME TYPE KIND VALUE REF        one variable, field, array cell or element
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
// KIND is one of prim, null, string, array, list, map, object, value, cycle, cut: list is a
// list or set of the Java system by its elements ("[i]"), map a map by its entries (each named
// by its key as Java writes it: "Ada" in quotes, 3), value an object of the Java system shown
// by its toString (VALUE, empty when it could not run in time), with no children; a cut
// line's VALUE is the KIND its insides have (array, list, map or object). VALUE is the primitive's Java text (a char's
// value is the character itself, a boxed number's its number), the string's text (cut by the
// helper; CHILDREN is always its full length in UTF-16 units, as QString counts), or empty. CHILDREN is the element or field count; children below the helper's depth bound
// are not sent (KIND cut), and a REF seen higher on the same path is sent as KIND cycle.
//
// A stop's memory: after the var lines of its frame come, when the stop ends a Step Over or
// Step Out that finished a call of the student's code with a value, its returned line, then
// memory, a locals block for each frame (innermost first, the frames beyond the helper's
// bound without one), then a heap block for each object reached from those variables (and
// from the returned value), each object once, in the order first reached (breadth first).
// REF is the object's identity in the program, the same at every stop while it lives. A
// slot's KIND is prim (VALUE the Java text, a boxed number's its number), null, ref (REF an
// object, sent in a heap block unless a bound left it out) or text (a String: VALUE its text,
// cut; REF its identity). A heap KIND is object (the fields of the student's classes), array
// (cells named "[i]", the first and the last kept when it is long), contents (a list, set
// or map of the Java system by its elements: "[i]", or a map's key as Java writes it) or
// value (any other object of the Java system: SUMMARY its toString, cut, empty when it could
// not run in time, with no slots). LENGTH counts cells, elements or fields; CUT is 1 when
// slots were left out. LEFTOUT counts the objects that kept ones refer to but that the
// bounds (objects per stop, hops from a variable) left out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "memory_model.h"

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
struct ReturnedLine {
    ReturnedValue returned;
    bool operator==(const ReturnedLine&) const = default;
};
struct MemoryStart {
    std::int64_t leftOut = 0;
    bool operator==(const MemoryStart&) const = default;
};
struct LocalsOf {
    int frame = 0;
    bool operator==(const LocalsOf&) const = default;
};
/// An object's heading; its slots come in the slot lines after it.
struct HeapLine {
    HeapObject object;
    bool operator==(const HeapLine&) const = default;
};
struct SlotLine {
    Slot slot;
    bool operator==(const SlotLine&) const = default;
};
struct Ended { bool operator==(const Ended&) const = default; };
struct HelperError {
    std::string code;
    std::string text;
    bool operator==(const HelperError&) const = default;
};

using Message = std::variant<Ready, Listening, Refused, Connected, BreakpointPlaced,
                             ExceptionThrown, Stopped, Frame, VarsOf, VarLine, End, Ended,
                             HelperError, ObjectInsides, ReturnedLine, MemoryStart, LocalsOf,
                             HeapLine, SlotLine>;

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
