// The command line: arguments, options, the three files, the final renames, the outcome.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "io.hpp"
#include "output.hpp"
#include "run_hooks.hpp"

namespace strell {

/// How a run ended; main turns it into the exit code.
enum class Outcome {
    done,                 // the source holds the new text, the backup the old one
    usage,                // no argument or more than three
    indent_out_of_range,  // the indent is not 1 to 8
    bak_input,            // the input is a .bak file
    input_not_found,      // the input cannot be opened
    temp_not_created,     // "KD.$$$" cannot be created
    io_failed,            // reading the input or writing "KD.$$$" failed, or another program
                          // changed the input meanwhile; nothing replaced
    rename_failed,        // the final step failed; the old text is kept (the message says where)
    literal_too_long,     // a literal outgrew the line buffer
    source_locked,        // another program held the source's lock for the whole wait
};

/// The exit code of an outcome.
int exit_code(Outcome outcome);

/// The last component of a path: the text after its last backslash, slash or colon.
std::string_view last_component(std::string_view path);

/// True when the last component's text from its first "." on is ".bak", in any letter case.
bool is_backup_name(std::string_view path);

/// The path with everything from the first "." of its last component replaced by ".bak"
/// (appended when the component has no ".").
std::string backup_name(std::string_view path);

/// The integer value of text: leading white space, an optional sign, then digits; 0 without.
long long leading_integer(std::string_view text);

/// Reads indent and tab from arguments 2 and 3 (args holds all arguments after the program
/// name); false when the indent is outside 1 to 8.
bool read_options(std::span<const std::string> args, Options& options);

/// Runs strell: args[0] is the program name; messages go to console.
Outcome run_command(std::span<const std::string> args, ByteSink& console,
                    const RunHooks& hooks = {});

}  // namespace strell
