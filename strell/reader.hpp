// The character reader: text-mode input (CR LF as LF, byte 26 ends it) with one character
// of pushback, and the bookkeeping of the last non-blank character.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string_view>

#include "io.hpp"

namespace strell {

/// Returned by read_char for ever once the input has ended.
inline constexpr unsigned char END_MARK = 0x1A;

struct Reader {
    explicit Reader(ByteSource& source) : source(source) {}

    ByteSource& source;
    // Raw bytes read ahead from the source; pos is the next unread one, len the end of data.
    std::array<unsigned char, 64 * 1024> raw{};
    std::size_t pos = 0;
    std::size_t len = 0;
    // Set once the end of the file or the first byte 26 was reached; nothing is read after it.
    bool input_ended = false;
    // Set when the input ended because reading failed, not because the file ended.
    bool read_failed = false;
    // A character that the next read_char returns instead of reading on; -1 when empty.
    int pushback = -1;
    // The character read_char returned last (a skipped CR included).
    unsigned char last_read = 0;
    // The last non-blank character before the current one; changes only on reads from the input.
    unsigned char prev_nonblank = 0;
};

/// Refills the raw buffer; false when the input has ended (at its end or on a read failure).
bool refill(Reader& r);

/// Next character of the input as a text file: CR LF gives LF, a lone CR stays, 26 ends it.
inline unsigned char next_text_char(Reader& r) {
    if (r.pos == r.len && !refill(r)) {
        return END_MARK;
    }
    const unsigned char c = r.raw[r.pos++];
    if (c == END_MARK) {
        r.input_ended = true;
        r.pos = r.len;
        return END_MARK;
    }
    if (c == '\r' && (r.pos < r.len || refill(r)) && r.raw[r.pos] == '\n') {
        ++r.pos;
        return '\n';
    }
    return c;
}

/// Next character for the engine: the pushback first, else the input; lone CRs are skipped.
inline unsigned char read_char(Reader& r) {
    for (;;) {
        unsigned char c;
        if (r.pushback >= 0) {
            c = static_cast<unsigned char>(r.pushback);
            r.pushback = -1;
        } else {
            if (r.last_read != ' ' && r.last_read != '\t') {
                r.prev_nonblank = r.last_read;
            }
            c = next_text_char(r);
        }
        r.last_read = c;
        if (c != '\r') {
            return c;
        }
    }
}

/// Puts c back; the next read_char returns it.
inline void push_back(Reader& r, unsigned char c) {
    r.pushback = c;
}

/// Consumes a character that was peeked at.
inline void drop_pushback(Reader& r) {
    r.pushback = -1;
}

/// The bytes at which take_run stops. CR and the end mark are in every set, as they need
/// read_char's own handling.
using StopSet = std::array<bool, 256>;

/// A stop set of the given characters (and CR and the end mark).
constexpr StopSet stop_at(std::string_view chars) {
    StopSet set{};
    for (const char c : chars) {
        set[static_cast<unsigned char>(c)] = true;
    }
    set['\r'] = true;
    set[END_MARK] = true;
    return set;
}

/// A stop set of every byte but the given characters.
constexpr StopSet stop_at_all_but(std::string_view chars) {
    StopSet set{};
    set.fill(true);
    for (const char c : chars) {
        set[static_cast<unsigned char>(c)] = false;
    }
    set['\r'] = true;
    set[END_MARK] = true;
    return set;
}

/// Takes in one step the bytes read ahead up to the first byte of stop (at most limit of
/// them), leaving last_read and prev_nonblank as read_char would after returning each one.
/// Empty while the pushback slot is full. The bytes stay valid until the next read_char.
inline std::basic_string_view<unsigned char> take_run(
    Reader& r, const StopSet& stop, std::size_t limit = std::numeric_limits<std::size_t>::max()) {
    if (r.pushback >= 0) {
        return {};
    }
    const unsigned char* const begin = r.raw.data() + r.pos;
    const unsigned char* const end = begin + std::min(r.len - r.pos, limit);
    const unsigned char* p = begin;
    while (p != end && !stop[*p]) {
        ++p;
    }
    if (p == begin) {
        return {};
    }
    // prev_nonblank: the last non-blank of last_read and every byte of the run but its last.
    const unsigned char* q = p - 1;
    while (q != begin && (q[-1] == ' ' || q[-1] == '\t')) {
        --q;
    }
    if (q != begin) {
        r.prev_nonblank = q[-1];
    } else if (r.last_read != ' ' && r.last_read != '\t') {
        r.prev_nonblank = r.last_read;
    }
    r.last_read = p[-1];
    r.pos += static_cast<std::size_t>(p - begin);
    return {begin, static_cast<std::size_t>(p - begin)};
}

/// The next character, left in the pushback slot.
inline unsigned char peek(Reader& r) {
    const unsigned char c = read_char(r);
    push_back(r, c);
    return c;
}

}  // namespace strell
