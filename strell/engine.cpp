#include "engine.hpp"

#include <algorithm>

#include "comments.hpp"
#include "engine_tables.hpp"
#include "line_writer.hpp"

namespace strell {
namespace {

using Char = unsigned char;

// Where a run of characters that a rule copies one by one can be taken in one step instead.
// Ordinary code characters: the default rule of the main loop (commas included).
constexpr StopSet ORDINARY_STOPS = stop_at(" \t\n\"'#()/:;?\\{}");
// Blanks and tabs after the first of a run.
constexpr StopSet BLANK_STOPS = stop_at_all_but(" \t");
// The plain characters of a literal of either quote.
constexpr StopSet DOUBLE_QUOTED_STOPS = stop_at("\"\\\n");
constexpr StopSet SINGLE_QUOTED_STOPS = stop_at("'\\\n");
// The rest of a preprocessor line.
constexpr StopSet LINE_STOPS = stop_at("\n");

/// Copies a run of ordinary characters as their rule would, one by one: appended, and the
/// last one but a comma becomes last_code_ch.
void ordinary_run(State& s) {
    const auto run = take_run(s.reader, ORDINARY_STOPS);
    if (run.empty()) {
        return;
    }
    s.line_buf.append(run);
    for (std::size_t i = run.size(); i-- > 0;) {
        if (run[i] != ',') {
            s.engine.last_code_ch = run[i];
            break;
        }
    }
}

/// One more level until the statement's ";" (or the block it opens) ends it.
void one_statement_indent(State& s) {
    ++s.engine.indent_level;
    Frame& frame = current_frame(s.engine);
    ++frame.pending_count;
    frame.pending_owned = false;
}

/// Ends the output line after a token, taking a trailing comment along.
void finish_the_line(State& s) {
    rest_of_line_empty(s);
    flush_line(s);
    write_line_end(s);
    s.at_line_start = true;
}

/// At an else: the level and frame indents of its if come back.
void restore_if_state(State& s) {
    const IfSlot slot = if_slot(s.engine);
    s.engine.indent_level = slot.level;
    Frame& frame = current_frame(s.engine);
    frame.pending_count = slot.count;
    frame.pending_owned = slot.owned;
    s.engine.if_open = true;
}

/// A blank or tab: writes a leading else at once; drops blanks at the start of a line.
void blank_rule(State& s, Char c) {
    if (starts_with_keyword(s.line_buf, {ELSE_WORD})) {
        // The else is written now; the rest of the input line follows it unindented.
        restore_if_state(s);
        s.line_buf.append(c);
        flush_line(s);
        return;
    }
    // More blanks cannot make the content begin with "else", so the blanks that follow this
    // one are dropped or kept with it.
    const auto more = take_run(s.reader, BLANK_STOPS);
    if (!(s.at_line_start && s.line_buf.empty())) {
        s.line_buf.append(c);
        s.line_buf.append(more);
    }
}

/// A line end: ends the output line; an else line indents its statement, and a line ending
/// in an ordinary character or literal makes the next one a continuation.
void line_end_rule(State& s) {
    const bool else_line = starts_with_keyword(s.line_buf, {ELSE_WORD});
    if (else_line) {
        restore_if_state(s);
    }
    flush_line(s);
    write_line_end(s);
    s.at_line_start = true;
    if (else_line) {
        ++s.engine.indent_level;
        ++current_frame(s.engine).pending_count;
    } else if (s.reader.prev_nonblank == s.engine.last_code_ch) {
        s.continuation = true;
    }
}

/// Copies a string or character literal; false when it outgrew the line buffer.
bool literal_rule(State& s, Char quote) {
    s.line_buf.append(quote);
    const StopSet& plain_end = quote == '"' ? DOUBLE_QUOTED_STOPS : SINGLE_QUOTED_STOPS;
    for (;;) {
        // Plain characters in one step, as far as the limit lets each of them in.
        if (s.line_buf.size() <= LITERAL_LIMIT) {
            s.line_buf.append(take_run(s.reader, plain_end, LITERAL_LIMIT + 1 - s.line_buf.size()));
        }
        const Char d = read_char(s.reader);
        if (d == quote) {
            break;
        }
        if (literal_too_long(s.line_buf, s.console)) {
            return false;
        }
        s.line_buf.append(d);
        Char last = d;
        if (d == '\\') {
            last = read_char(s.reader);
            s.line_buf.append(last);
        }
        if (last == '\n') {
            flush_line(s);
            s.at_line_start = true;
        }
    }
    s.line_buf.append(quote);
    if (rest_of_line_empty(s)) {
        push_back(s.reader, '\n');
        s.engine.last_code_ch = quote;
    }
    return true;
}

/// "#": the rest of the line is written as it stands, without indentation.
void preprocessor_rule(State& s) {
    s.line_buf.append('#');
    for (;;) {
        s.line_buf.append(take_run(s.reader, LINE_STOPS));
        const Char c = read_char(s.reader);
        if (c == END_MARK) {
            break;
        }
        s.line_buf.append(c);
        if (c == '\n') {
            break;
        }
    }
    s.at_line_start = false;
    flush_line(s);
    s.at_line_start = true;
}

/// Appends a literal of a for header up to its closing quote; false at the end mark.
bool copy_header_literal(State& s, Char quote) {
    for (;;) {
        Char d = read_char(s.reader);
        if (d == END_MARK) {
            return false;
        }
        s.line_buf.append(d);
        if (d == '\\') {
            d = read_char(s.reader);
            if (d == END_MARK) {
                return false;
            }
            s.line_buf.append(d);
        } else if (d == quote) {
            return true;
        }
    }
}

/// Appends the next character of a for header and returns it; escapes, literals and line
/// breaks are taken along on the way. Returns the end mark (not appended) at the end.
Char for_header_char(State& s) {
    for (;;) {
        Char c = read_char(s.reader);
        if (c == END_MARK) {
            return c;
        }
        s.line_buf.append(c);
        if (c == '\\') {
            c = read_char(s.reader);
            if (c == END_MARK) {
                return c;
            }
            s.line_buf.append(c);
        } else if (c == '"' || c == '\'') {
            if (!copy_header_literal(s, c)) {
                return END_MARK;
            }
        } else if (c == '\n') {
            flush_line(s);
            s.continuation = true;
        } else {
            return c;
        }
    }
}

/// Takes the rest of a for header after its "(". A ")" that closes the header before any
/// ";" ends it too, so a header without ";" (Java's enhanced for) stops at its own ")".
void for_header(State& s) {
    std::int64_t nested = 0;
    for (;;) {
        const Char c = for_header_char(s);
        if (c == END_MARK) {
            return;
        }
        if (c == ';') {
            break;
        }
        if (c == '(') {
            ++nested;
        } else if (c == ')' && nested-- == 0) {
            return;
        }
    }
    nested = 0;
    for (;;) {
        const Char c = for_header_char(s);
        if (c == END_MARK) {
            return;
        }
        if (c == '(') {
            ++nested;
        } else if (c == ')' && nested-- == 0) {
            return;
        }
    }
}

/// "(": counts it; takes a whole for header, or remembers where an if began.
void open_paren_rule(State& s) {
    s.line_buf.append('(');
    ++s.engine.paren_depth;
    if (starts_with_keyword(s.line_buf, {FOR_WORD})) {
        for_header(s);
        --s.engine.paren_depth;
        flush_line(s);
        if (rest_of_line_empty(s)) {
            one_statement_indent(s);
            push_back(s.reader, '\n');
        }
    } else if (starts_with_keyword(s.line_buf, {IF_WORD})) {
        // Written now, so later parentheses on the line cannot match the keyword again.
        flush_line(s);
        const Frame& frame = current_frame(s.engine);
        store_if_slot(s.engine, {s.engine.indent_level, frame.pending_count, frame.pending_owned});
        ++s.engine.if_count;
        s.engine.if_open = true;
    }
}

/// ")": at a line end, indents the next statement (or continues an open expression).
void close_paren_rule(State& s) {
    --s.engine.paren_depth;
    s.line_buf.append(')');
    flush_line(s);
    if (rest_of_line_empty(s)) {
        push_back(s.reader, '\n');
        if (s.engine.paren_depth != 0) {
            s.continuation = true;
        } else if (s.engine.indent_level > 0) {
            one_statement_indent(s);
        }
    }
}

/// ":": "::" and the colon of "?" stay in the text; any other colon ends a label line.
void colon_rule(State& s) {
    s.line_buf.append(':');
    if (peek(s.reader) == ':') {
        flush_line(s);
        write_token(s, ":");
        drop_pushback(s.reader);
        return;
    }
    if (s.engine.ternary_pending) {
        s.engine.ternary_pending = false;
        return;
    }
    if (starts_with_keyword(s.line_buf, {"case", "default"})) {
        --s.engine.indent_level;
        flush_line(s);
        ++s.engine.indent_level;
    } else {
        // Any other label stands in column 0.
        s.at_line_start = false;
        flush_line(s);
    }
    if (peek(s.reader) == ';') {
        write_token(s, ";");
        drop_pushback(s.reader);
    }
    finish_the_line(s);
}

/// ";": ends the statement, its line, and the one-statement indents not owned by a block.
void semicolon_rule(State& s) {
    s.line_buf.append(';');
    flush_line(s);
    Frame& frame = current_frame(s.engine);
    if (frame.pending_count > 0 && !frame.pending_owned) {
        s.engine.indent_level -= frame.pending_count;
        frame.pending_count = 0;
    }
    finish_the_line(s);
    if (s.engine.if_count > 0) {
        if (s.engine.if_open) {
            --s.engine.if_count;
            s.engine.if_open = false;
        } else {
            s.engine.if_count = 0;
        }
    }
}

/// "{": ends the line, opens a level, and saves the if state of the outer depth.
void open_brace_rule(State& s) {
    Engine& e = s.engine;
    if (starts_with_keyword(s.line_buf, {ELSE_WORD})) {
        restore_if_state(s);
    }
    save_if_at(e, e.brace_depth, {e.if_count, e.if_open});
    e.if_count = 0;
    e.if_open = false;
    ++e.brace_depth;
    Frame& frame = current_frame(e);
    if (s.at_line_start && frame.pending_count != 0) {
        // A brace opening a line under an if, while, for or else lines up with it.
        --frame.pending_count;
        --e.indent_level;
    }
    s.line_buf.append('{');
    flush_line(s);
    finish_the_line(s);
    ++e.indent_level;
    Frame& outer = current_frame(e);
    if (outer.pending_count > 0) {
        outer.pending_owned = true;
        ++e.pending_frame;
        current_frame(e).pending_depth = e.brace_depth;
    }
}

/// "}": written one level out on the current line, which it ends; gives back the if state
/// and ends the indents owned by the block.
void close_brace_rule(State& s) {
    Engine& e = s.engine;
    --e.brace_depth;
    const SavedIf saved = saved_if_at(e, e.brace_depth);
    e.if_count = std::max<std::int64_t>(saved.saved_if_count - 1, 0);
    e.if_open = saved.saved_if_open;
    flush_line(s);
    --e.indent_level;
    write_indent(s, 0);
    if (peek(s.reader) == ';') {
        write_token(s, "};");
        drop_pushback(s.reader);
    } else {
        write_token(s, "}");
    }
    finish_the_line(s);
    if (e.pending_frame > 0 && current_frame(e).pending_depth > e.brace_depth) {
        --e.pending_frame;
    }
    Frame& frame = current_frame(e);
    if (frame.pending_owned) {
        e.indent_level -= frame.pending_count;
        frame.pending_count = 0;
        frame.pending_owned = false;
    }
}

/// A "/" in code: a line comment, a block comment, or a division sign.
void slash_rule(State& s) {
    const Char next = peek(s.reader);
    if (next == '/') {
        drop_pushback(s.reader);
        s.line_buf.append("//");
        line_comment(s);
        write_line_end(s);
    } else if (next == '*') {
        // The code before the comment is written first; the "/" goes with the comment.
        flush_line(s);
        drop_pushback(s.reader);
        s.line_buf.append("/*");
        block_comment(s);
    } else {
        s.line_buf.append('/');
    }
}

/// A backslash takes the next character along, whatever it is.
void backslash_rule(State& s) {
    s.line_buf.append('\\');
    // At the end mark the backslash stands alone; the end mark is never written.
    const Char next = read_char(s.reader);
    if (next != END_MARK) {
        s.line_buf.append(next);
    }
}

}  // namespace

bool rest_of_line_empty(State& s) {
    const std::int64_t remembered_level = s.engine.indent_level;
    Char c = read_char(s.reader);
    while (c == ' ' || c == '\t') {
        s.line_buf.append(c);
        c = read_char(s.reader);
    }
    if (c == '/') {
        const Char next = peek(s.reader);
        if (next == '*') {
            drop_pushback(s.reader);
            s.line_buf.append("/*");
            block_comment(s);
        } else if (next == '/') {
            drop_pushback(s.reader);
            s.line_buf.append("//");
            line_comment(s);
            return true;
        } else {
            s.line_buf.append('/');
        }
    } else {
        push_back(s.reader, c);
    }
    // A comment written above may have raised a negative level to 0; that is undone.
    const bool line_ends = peek(s.reader) == '\n';
    s.engine.indent_level = remembered_level;
    if (line_ends) {
        drop_pushback(s.reader);
    }
    return line_ends;
}

namespace {

/// Handles one character of the main loop by its rule; false when the loop ends, with how.
bool handle_char(State& s, Char c, EngineEnd& end) {
    switch (c) {
        case END_MARK:
            flush_line(s);
            end = EngineEnd::end_mark;
            return false;
        case ' ':
        case '\t':
            blank_rule(s, c);
            return true;
        case '\n':
            line_end_rule(s);
            end = EngineEnd::output_failed;
            return !s.output.failed();
        case '"':
        case '\'':
            end = EngineEnd::literal_too_long;
            return literal_rule(s, c);
        case '#':
            preprocessor_rule(s);
            return true;
        case '(':
            open_paren_rule(s);
            return true;
        case ')':
            close_paren_rule(s);
            return true;
        case '/':
            slash_rule(s);
            return true;
        case ':':
            colon_rule(s);
            return true;
        case ';':
            semicolon_rule(s);
            return true;
        case '?':
            s.line_buf.append(c);
            s.engine.ternary_pending = true;
            return true;
        case '\\':
            backslash_rule(s);
            return true;
        case '{':
            open_brace_rule(s);
            return true;
        case '}':
            close_brace_rule(s);
            return true;
        default:
            s.line_buf.append(c);
            if (c != ',') {
                s.engine.last_code_ch = c;
            }
            return true;
    }
}

}  // namespace

EngineEnd run_engine(State& s) {
    EngineEnd end = EngineEnd::end_mark;
    do {
        ordinary_run(s);
    } while (handle_char(s, read_char(s.reader), end));
    return end;
}

}  // namespace strell
