#pragma once
// The rules of a debugging session as the student lives it: which breakpoint commands bring
// the helper up to the dots shown, where a dot goes when its line has no code, and the texts
// for the program's end and for what is refused while debugging.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "debug_protocol.h"

namespace tovin::debug {

/// The pane's status once the program has ended (the console may still be open).
inline constexpr std::string_view kProgramEnded = "The program has ended.";
/// Under kProgramEnded while the program's console still waits for its key: the session ends,
/// and Debug can start again, only when the console closes.
inline constexpr std::string_view kConsoleWaitsForKey =
    "Its console window is in front: press a key there to close it, then you can debug again.";
/// Shown in the pane, once a session, when a connection not from the program was closed.
inline constexpr std::string_view kStrangerTurnedAway =
    "Another program tried to connect to the debugger. It was turned away.";
inline constexpr std::string_view kNoCompileWhileDebugging =
    "The program is being debugged. Stop debugging (Shift+F5) before you compile.";
inline constexpr std::string_view kNoRunWhileDebugging =
    "The program is being debugged. Stop debugging (Shift+F5) before you run it.";

/// The commands that bring the helper from the lines it was told to the lines shown now.
struct BreakpointChanges {
    std::vector<int> toSet;    // ascending
    std::vector<int> toClear;  // ascending
    bool operator==(const BreakpointChanges&) const = default;
};

/// What differs between told (the lines sent to the helper) and shown (the dots now).
BreakpointChanges breakpointChanges(const std::set<int>& told, const std::vector<int>& shown);

/// A dot to move because the helper placed its breakpoint elsewhere, and the note for it.
struct DotMove {
    int from = 0;
    /// The line it stops at; 0 when it is never reached (the dot stays where it is).
    int to = 0;
    std::string note;
    bool operator==(const DotMove&) const = default;
};

/// For a placed breakpoint of the student's file (file name part sourceName), what happens to
/// its dot; nothing when it landed on its own line or belongs to another file.
std::optional<DotMove> dotMoveFor(const BreakpointPlaced& placed, std::string_view sourceName);

}  // namespace tovin::debug
