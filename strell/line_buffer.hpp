// line_buf: the text of the current output segment. Blanks at its start are only counted,
// the rest is kept in memory up to a fixed size and beyond that in a temporary file, so a
// line of any length is kept whole while memory stays fixed.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "io.hpp"

namespace strell {

/// The limit that literals are held to.
inline constexpr int MAXLEN = 256;

/// Up to how many characters a literal may have collected before the next one is refused.
inline constexpr std::size_t LITERAL_LIMIT = 246;

class LineBuffer {
public:
    LineBuffer() = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    ~LineBuffer();

    /// Appends one character.
    void append(unsigned char c) {
        if (leading_) {
            if (c == ' ') {
                ++lead_blanks_;
                return;
            }
            leading_ = false;
        }
        if (stored_ < held_.size()) {
            held_[stored_++] = c;
        } else {
            spill(c);
        }
    }
    /// Appends n characters in one step.
    void append(const unsigned char* text, std::size_t n) {
        // An empty run may come without any bytes behind it (a null pointer).
        if (n == 0) {
            return;
        }
        if (leading_) {
            for (; n > 0 && *text == ' '; ++text, --n) {
                ++lead_blanks_;
            }
            if (n == 0) {
                return;
            }
            leading_ = false;
        }
        const std::size_t fits = std::min(n, held_.size() - stored_);
        std::memcpy(held_.data() + stored_, text, fits);
        stored_ += fits;
        for (std::size_t i = fits; i < n; ++i) {
            spill(text[i]);
        }
    }
    void append(std::basic_string_view<unsigned char> text) { append(text.data(), text.size()); }
    void append(std::string_view text) {
        append(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }

    /// line_len: the number of characters in the buffer.
    std::size_t size() const { return lead_blanks_ + stored_ + spilled_; }
    bool empty() const { return size() == 0; }
    /// The first character; only meaningful when the buffer is not empty.
    unsigned char front() const { return lead_blanks_ > 0 ? ' ' : held_[0]; }
    /// Number of blanks at the start of the content.
    std::size_t leading_blanks() const { return lead_blanks_; }
    /// The content after the leading blanks, as far as it is held in memory.
    std::string_view after_blanks() const {
        return {reinterpret_cast<const char*>(held_.data()), stored_};
    }
    /// Empties the buffer.
    void clear() {
        lead_blanks_ = 0;
        stored_ = 0;
        spilled_ = 0;
        leading_ = true;
    }

    /// Writes the content from position skip on to sink (skip <= leading blanks); false on failure.
    bool write_to(ByteSink& sink, std::size_t skip = 0);
    /// True when the temporary file for a long line could not be used.
    bool spill_failed() const { return spill_failed_; }

private:
    void spill(unsigned char c);

    // Blanks at the start, counted but not stored.
    std::size_t lead_blanks_ = 0;
    // True while only blanks have been appended, so a blank still counts as leading.
    bool leading_ = true;
    // The content after the leading blanks; the first stored_ characters are valid.
    std::array<unsigned char, 64 * 1024> held_{};
    std::size_t stored_ = 0;
    // Characters beyond held_, in a temporary file opened on first use and reused.
    std::FILE* spill_file_ = nullptr;
    std::size_t spilled_ = 0;
    bool spill_failed_ = false;
};

/// A keyword list of the engine, tried in order.
using KeywordList = std::initializer_list<std::string_view>;
inline constexpr std::string_view IF_WORD = "if";
inline constexpr std::string_view FOR_WORD = "for";
inline constexpr std::string_view ELSE_WORD = "else";

/// True when the content, after its leading blanks (not tabs), starts with one of the words
/// followed by anything but a lower-case letter or the end of the content.
inline bool starts_with_keyword(const LineBuffer& line_buf, KeywordList list) {
    // Asked at every blank: the first letter settles nearly every call.
    const std::string_view text = line_buf.after_blanks();
    if (text.empty()) {
        return false;
    }
    for (const std::string_view word : list) {
        if (text[0] == word[0] && text.starts_with(word) &&
            (text.size() == word.size() || text[word.size()] < 'a' || text[word.size()] > 'z')) {
            return true;
        }
    }
    return false;
}

/// False while a literal may take one more character; else prints the collected line and the
/// limit message to console and returns true.
bool literal_too_long(LineBuffer& line_buf, ByteSink& console);

}  // namespace strell
