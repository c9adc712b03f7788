// The character reader: text-mode input (CR LF as LF, byte 26 ends it) with one character
// of pushback, and the bookkeeping of the last non-blank character.
#pragma once

#include <array>
#include <cstddef>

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

/// The next character, left in the pushback slot.
inline unsigned char peek(Reader& r) {
    const unsigned char c = read_char(r);
    push_back(r, c);
    return c;
}

}  // namespace strell
