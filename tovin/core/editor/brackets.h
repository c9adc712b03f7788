#pragma once
// The partner of a bracket next to the caret, with strings, characters and comments skipped.

#include <optional>
#include <string_view>

#include "java_syntax.h"

namespace tovin {

struct BracketMatch {
    /// Position of the bracket next to the caret.
    int bracket = -1;
    /// Position of its partner; -1 when the text holds none.
    int partner = -1;
    /// True for ( [ {, whose partner lies after them.
    bool opens = false;
};

/// The bracket just before the caret, else the one at the caret, and its partner: the first
/// bracket of the pair's kind that balances it, counting only brackets in code. No result when
/// neither character is a bracket in code. text starts in startState.
std::optional<BracketMatch> matchBracket(std::u16string_view text, int caret,
                                         JavaLineState startState = JavaLineState::Code);

}  // namespace tovin
