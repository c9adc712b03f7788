#pragma once
// The texts the debugger's panes and boxes show a student, and the rules that pick them.

#include <cstdint>
#include <string>
#include <string_view>

#include "debug_protocol.h"
#include "memory_model.h"

namespace tovin::debug {

inline constexpr std::string_view kNotDebugging = "Not debugging";
inline constexpr std::string_view kProgramRunning = "The program is running.";
inline constexpr std::string_view kAppletsCannotBeDebugged =
    "Applets cannot be debugged. Debug works for applications with a main method.";
inline constexpr std::string_view kNoDebuggerInJava =
    "This Java system has no debugger (the module jdk.jdi is missing). Configure Java with a "
    "full JDK to debug.";
inline constexpr std::string_view kHelperDidNotStart =
    "The debugger could not start, so the program was not run. ";
inline constexpr std::string_view kHelperEndedEarly =
    "The debugger stopped working. The program goes on in the console without it.";

/// A row opened beyond the depth a step kept, while looking back at that step.
inline constexpr std::string_view kNotRecorded =
    "Not recorded at this step: go to the latest step to open it";
/// A row whose insides are being fetched from the paused program.
inline constexpr std::string_view kOpening = "Opening\u2026";
/// The switch that keeps the Debug pane open after a session.
inline constexpr std::string_view kKeepPaneOpen = "Keep this pane open after debugging";

/// The status line of a stop: "Stopped: <Exception> at line N" for an uncaught exception,
/// with the exception's own message on a line of its own when it has one, else "Stopped at
/// line N".
std::string stopStatusText(const Stopped& stop, std::string_view exceptionClass,
                           std::string_view exceptionMessage = {});

/// The status line while an earlier step is on screen, naming the step shown and where it
/// was: "Step 3 of 12: stopped at line 7".
std::string lookBackStatusText(std::int64_t step, std::int64_t latest, int line);

/// What the call a step just finished gave back, shown above the variables until the next
/// step: "average returned 59.0", "name returned "node 5"", "make returned Node", "marks
/// returned int[3]", "find returned null". memory is the stop's, which holds the object.
std::string returnedText(const ReturnedValue& returned, const MemorySnapshot& memory);

/// A call stack row: "method (File.java:line)"; a frame without a source says so.
std::string frameText(const Frame& frame);

/// True when frame lies in the student's source file, whose file name part is sourceName.
bool isStudentsFrame(const Frame& frame, std::string_view sourceName);

/// The look-back counter: "Step 3 of 12".
std::string stepCounterText(std::int64_t step, std::int64_t latest);

/// Shown while an earlier step is on screen: "Looking back: the program is at step 12".
std::string lookingBackText(std::int64_t latest);

/// Why a start failed, from the helper's error code and text (empty when it just ended).
std::string startFailureText(std::string_view code, std::string_view text);

/// The lines Java prints for an uncaught exception, as the message list shows a run's
/// errors: "Exception in thread "main" CLASS: MESSAGE" and "\tat CLASS.METHOD(FILE:LINE)".
std::string exceptionHeader(std::string_view className, std::string_view message);
std::string traceLine(const Frame& frame);

}  // namespace tovin::debug
