/*
 * Runs one command line of the re-indenter, from the argument list to an outcome that maps to a
 * process exit code. The input is opened and locked, the engine writes the new text to a temporary
 * file, and the source is replaced only after both files are closed and no failure was found. The
 * order matters: each step returns early with its own outcome and, in most cases, its own message.
 * The name helpers treat paths as plain text and never touch the disk.
 */
#include "command_line.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "reindent.hpp"
#include "source_file.hpp"
#include "source_replacement.hpp"
#include "temp_file.hpp"

namespace strell {
namespace {

constexpr std::string_view BANNER = "Kodra for C/C++/Java        Version 2.1n Aug 14, 1997\n";
// A relative name, so the file lies in the current folder. The failure messages below spell it out
// as text and must change along with it.
constexpr const char* TEMP_NAME = "KD.$$$";
// Used only in the usage text; the name the program was really started with is printed beside it,
// from the first argument.
constexpr std::string_view SHOWN_NAME = "Rindel";

void print_usage(ByteSink& console, std::string_view program) {
    const std::string name(SHOWN_NAME);
    write_text(console, "\nUsage: " + name + " input.fil [indent] [tab]\n");
    write_text(console, "(Executing:  " + std::string(program) + ")\n\n");
    write_text(console, "input.fil - input source file in current directory\n");
    write_text(console, "          - enclose long file name with space in double quotes\n");
    write_text(console, "indent    - where 'indent' is a number from 1 to 8 equal\n");
    write_text(console, "            to number of spaces for each indent level\n");
    write_text(console, "            Default 4 if not supplied on cmd line\n");
    write_text(console, "tab       - output tabs when 't' is supplied on the cmd line\n\n");
    write_text(console, "EXAMPLES:\n");
    write_text(console, "- " + name + " hello.c\n");
    write_text(console, "- " + name + " hello.cpp 6\n");
    write_text(console, "- " + name + " hello.java 8 t\n");
    write_text(console, "- " + name + " \"hello world.cxx\"\n\n");
    write_text(console, "NOTES:\n");
    write_text(console, "- at normal end-of-processing, original source is in input.bak\n");
    write_text(console, "- if abnormal end, original source is not changed\n");
}

/// True when path names the temporary file itself, which creating it anew would destroy.
bool is_temp_file(const std::string& path) {
    std::error_code error;
    // Compares the files themselves, not the spelling, so "./KD.$$$" is recognised too. When no
    // temporary file exists, the answer is false.
    return std::filesystem::equivalent(path, TEMP_NAME, error) && !error;
}

// Looking at the second character as well lets a prefixed form such as "-t" or "/t" count.
bool has_t_in_first_two(std::string_view text) {
    return (!text.empty() && text[0] == 't') || (text.size() > 1 && text[1] == 't');
}

/// Closes the temporary file and the input after the engine ran (the input's lock stays);
/// false when a failure means the temporary file cannot be trusted.
bool close_files(SourceFile& in, TempFile& out) {
    // Buffered output may fail only when it is flushed at close, so this result matters as much as
    // those of the writes. The input is closed whatever the result.
    const bool out_closed = out.close();
    in.close_stream();
    return out_closed;
}

/// Re-indents the open input into the open temporary file, closes both, and on success puts
/// the new text in place of the source.
Outcome reindent_file(SourceFile& in, TempFile& out, const Options& options, ByteSink& console,
                      const RunHooks& hooks) {
    const std::string& source = in.path();
    FileSource input(in.stream());
    FileSink output(out.stream());
    const ReindentResult result = reindent(input, output, console, options);
    // Both files are closed before any result is looked at, so every path below removes or renames
    // a file that is no longer open here.
    const bool closed = close_files(in, out);
    // Tested first, so a run in which both reading and writing failed is reported as a read
    // failure.
    if (result.read_failed) {
        std::remove(TEMP_NAME);
        write_text(console, "Could not read " + source + ", the input file\n");
        return Outcome::io_failed;
    }
    // The engine has already put its own message on the console, so none is added. Returning here
    // keeps the source from being replaced by a partial text.
    if (result.end == EngineEnd::literal_too_long) {
        return Outcome::literal_too_long;
    }
    if (result.write_failed || !closed || result.end == EngineEnd::output_failed) {
        std::remove(TEMP_NAME);
        write_text(console, "Could not write KD.$$$, the temp output file\n");
        return Outcome::io_failed;
    }
    // Runs when the temporary file is complete and closed but the source is still untouched; an
    // unset hook is skipped.
    if (hooks.before_renames) {
        hooks.before_renames();
    }
    return replace_source(in, out, console, hooks);
}

/// Opens and locks the input; false, with the message printed and the outcome set, when the
/// run cannot go on with it.
bool open_source(SourceFile& in, ByteSink& console, const RunHooks& hooks, Outcome& outcome) {
    const std::string& source = in.path();
    switch (in.open(hooks.source_lock_wait)) {
        case SourceOpen::opened:
            return true;
        case SourceOpen::not_found:
            write_text(console, "File not found: " + source + "\n");
            outcome = Outcome::input_not_found;
            return false;
        case SourceOpen::not_a_file:
            write_text(console, "File not found: " + source + "\n" + source + " is " +
                                    std::string(in.kind()) + ", not a file\n");
            outcome = Outcome::input_not_found;
            return false;
        case SourceOpen::locked:
            write_text(console, "Could not lock " + source +
                                    ": another program (another run of strell, say) kept it "
                                    "locked; " +
                                    source + " is left unchanged\n");
            outcome = Outcome::source_locked;
            return false;
    }
    // Each case above returns, so this is reached only by a value that has no case.
    return false;
}

}  // namespace

// These numbers are all that a calling script sees, so changing one changes the program's
// interface. Usage shares 1 with the fallback at the end.
int exit_code(Outcome outcome) {
    switch (outcome) {
        case Outcome::done:
            return 0;
        case Outcome::usage:
            return 1;
        case Outcome::indent_out_of_range:
            return 10;
        case Outcome::bak_input:
            return 20;
        case Outcome::input_not_found:
            return 21;
        case Outcome::temp_not_created:
            return 22;
        case Outcome::io_failed:
            return 23;
        case Outcome::rename_failed:
            return 24;
        case Outcome::literal_too_long:
            return 90;
        case Outcome::source_locked:
            return 25;
    }
    return 1;
}

// Backslash, slash and colon all separate, so "C:hello.c" gives "hello.c". A path ending in a
// separator gives an empty text.
std::string_view last_component(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/:");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// True only when the first dot of the last component starts a three-letter "bak" in any case:
// "a.BAK" has 5 characters with the dot at 1, leaving 4. "a.b.bak" leaves 6 and is not matched.
bool is_backup_name(std::string_view path) {
    const std::string_view component = last_component(path);
    const std::size_t dot = component.find('.');
    if (dot == std::string_view::npos || component.size() - dot != 4) {
        return false;
    }
    const std::string_view ext = component.substr(dot);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(ext[1]) == 'b' && lower(ext[2]) == 'a' && lower(ext[3]) == 'k';
}

// Cuts at the first dot of the last component, so "src.d/a.b.c" becomes "src.d/a.bak". Dots in
// folder names do not count, and a name without a dot just gains the ending.
std::string backup_name(std::string_view path) {
    const std::string_view component = last_component(path);
    const std::size_t start = path.size() - component.size();
    const std::size_t dot = component.find('.');
    const std::size_t keep = dot == std::string_view::npos ? path.size() : start + dot;
    return std::string(path.substr(0, keep)) + ".bak";
}

// Reads like atoi: leading white space, one optional sign, then digits up to the first other
// character. "6x" gives 6, and text without a leading number, such as "t", gives 0.
long long leading_integer(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Large values only need to stay out of range; they are held below overflow.
    constexpr long long ceiling = 1'000'000'000'000LL;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // At the ceiling, one more digit gives at most 10,000,000,000,009, which fits in long long
        // before min brings it down again.
        value = std::min(value * 10 + (text[i] - '0'), ceiling);
    }
    return negative ? -value : value;
}

// Here args starts at the source name, so args[1] and args[2] are the options. With no options the
// defaults stay; false means the indent is out of range.
bool read_options(std::span<const std::string> args, Options& options) {
    options = Options{};
    if (args.size() < 2) {
        return true;
    }
    long long indent = leading_integer(args[1]);
    // Accepts the two options in either order: for "t 6" the first gives 0, so the indent comes
    // from the second and the tab mark is found in the first.
    if (indent == 0 && args.size() == 3) {
        indent = leading_integer(args[2]);
    }
    if (indent < 0) {
        // A sign is dropped, so "-4" means 4. The ceiling in leading_integer keeps this negation
        // from overflowing.
        indent = -indent;
    }
    if (indent < 1 || indent > 8) {
        return false;
    }
    options.indent_width = static_cast<int>(indent);
    if (args.size() == 3) {
        options.use_tabs = has_t_in_first_two(args[2]) || has_t_in_first_two(args[1]);
    }
    return true;
}

Outcome run_command(std::span<const std::string> args, ByteSink& console, const RunHooks& hooks) {
    write_text(console, BANNER);
    // The count includes the program name: the source is required, and at most two options may
    // follow.
    if (args.size() < 2 || args.size() > 4) {
        print_usage(console, args.empty() ? std::string_view() : std::string_view(args[0]));
        return Outcome::usage;
    }
    const std::string& source = args[1];
    // Refused before anything is opened, because the backup name of "a.bak" is "a.bak" itself.
    if (is_backup_name(source)) {
        write_text(console, "Input file can not be a .bak file!\n");
        return Outcome::bak_input;
    }
    // Held from before the first byte is read until the new text is in place, so that a
    // second run on the same file, through whatever name, waits for this one.
    SourceFile in(source);
    if (Outcome refused{}; !open_source(in, console, hooks, refused)) {
        return refused;
    }
    TempFile out(TEMP_NAME);
    bool created = false;
    // When the source is the temporary file, created stays false and the run ends below without
    // deleting it.
    if (!is_temp_file(source)) {
        std::remove(TEMP_NAME);
        if (hooks.after_old_temp_deleted) {
            hooks.after_old_temp_deleted();
        }
        created = out.create();
    }
    if (!created) {
        write_text(console, "Could not create KD.$$$, the temp output file\n");
        return Outcome::temp_not_created;
    }
    Options options;
    // Options are read only after both files are open, so a missing input with indent 9 ends with
    // exit code 21, not 10.
    if (!read_options(args.subspan(1), options)) {
        close_files(in, out);
        write_text(console, "Indent option value out of range, valid from 1 to 8.");
        return Outcome::indent_out_of_range;
    }
    return reindent_file(in, out, options, console, hooks);
}

}  // namespace strell
