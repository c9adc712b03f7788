// The content check: strell changes only layout. Deleting every blank, tab, CR, LF and "*"
// from the input (up to its end mark) and from the output gives the same bytes.
#pragma once

#include <string>
#include <string_view>

namespace strell::testing {

/// The input as far as strell reads it: up to the first byte 26.
inline std::string_view up_to_end_mark(std::string_view input) {
    return input.substr(0, input.find('\x1a'));
}

/// text without blanks, tabs, CRs, LFs and stars.
inline std::string without_layout(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '*') {
            kept += c;
        }
    }
    return kept;
}

/// True when output holds exactly the input's text apart from layout.
inline bool same_content(std::string_view input, std::string_view output) {
    return without_layout(up_to_end_mark(input)) == without_layout(output);
}

/// True when output holds a beginning of the input's text apart from layout (a run cut short).
inline bool content_prefix(std::string_view input, std::string_view output) {
    return without_layout(up_to_end_mark(input)).starts_with(without_layout(output));
}

}  // namespace strell::testing
