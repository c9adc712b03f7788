#pragma once
// What the Java shell's transcript says: a value with its type, what a declaration declared,
// a compiler message with the same plain-language hint as Compile at the snippet's column, an
// exception with the first frame in the student's code (leading to its file and line when it
// lies in the folder's classes), and what happened to the shell itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "message_places.h"
#include "shell_protocol.h"

namespace tovin::shell {

/// One line of the transcript, with what it is (the pane gives each kind its colour).
struct TranscriptLine {
    enum class Kind {
        Input,        ///< what the student typed
        Result,       ///< a value or a declaration
        Output,       ///< the snippet's System.out
        ErrorOutput,  ///< the snippet's System.err
        Problem,      ///< a compiler message or an exception
        Detail,       ///< the source line and caret under a message, a frame of a trace
        Hint,         ///< our plain-language hint
        Note,         ///< what happened to the shell (stopped, ended, reset, output cut)
    };
    Kind kind = Kind::Note;
    std::string text;
    /// The file and line a frame or its hint leads to; none for the others.
    std::optional<SourcePlace> place;
    bool operator==(const TranscriptLine&) const = default;
};

/// A value as Java writes it: 3.5, 'a', "a\tb" (quoted, with escapes), null,
/// int[3] { 1, 2, 3 }, and an object's toString ("Dog@1b6d3586" without one of its own).
std::string valueText(const ShellValue& value);

/// The echo of what was typed: "> " before its first line, two blanks before each further one.
std::vector<TranscriptLine> echoLines(std::string_view input);

/// "$1 ==> 3.5 (double)", "s ==> \"bc\" (String)"; a note follows an object without a
/// toString of its own and a variable that waits for a declaration.
std::vector<TranscriptLine> valueLines(const ValueResult& result);

/// "created method twice(int)", "replaced class Dog", "imported java.util.*"; a declaration
/// that waits for another says what it waits for.
std::string declaredText(const Declared& declared);

/// The engine's message as javac's command line writes it: the classes of java.lang by their
/// plain names ("String cannot be converted to int").
std::string asJavacWritesIt(std::string_view message);

/// A compiler message at its line and column of input: the message, the input's line with a
/// caret under the column, and Compile's hint for it when there is one.
std::vector<TranscriptLine> compileErrorLines(const CompileError& error, std::string_view input);

/// An exception: "Exception java.lang.ArithmeticException: / by zero", the frames in the
/// student's code (a frame of the folder's classes leads to its file there, when it exists;
/// a frame of a snippet says its line), and the hint for the exception at the first of them.
std::vector<TranscriptLine> exceptionLines(const ExceptionThrown& thrown, std::string_view folder,
                                           const FileExists& exists);

/// "twice cannot be used until bar is declared."
std::string unresolvedText(const Unresolved& unresolved);

/// The transcript's lines for one result of an evaluation of input (a value, a declaration, a
/// statement, a compiler message, an exception, a wait for a declaration); none for the other
/// answers, which the pane shows in their own way.
std::vector<TranscriptLine> resultLines(const Answer& answer, std::string_view input,
                                        std::string_view folder, const FileExists& exists);

/// What the transcript says when an evaluation ends other than normally; empty for Ok.
std::string doneText(Done::How how);
/// What it says when a fresh shell is up, by its reason; empty at the first start.
std::string freshText(std::string_view reason);
/// What it says when a snippet printed more than the shell keeps.
std::string outputCutText();
/// What it says after a new Compile of the folder the shell uses.
std::string classesChangedText();

/// What Enter does with the input so far, from the JDK's completeness word.
enum class EnterAction { Evaluate, NextLine, Nothing };
EnterAction enterAction(std::string_view completeness);

}  // namespace tovin::shell
