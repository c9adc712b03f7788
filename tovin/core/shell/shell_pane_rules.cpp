/*
 * Holds the pane's display decisions as free functions that keep no state between calls. Colours
 * start from fixed hues or the palette's text colour and pass through readableOn for the given
 * background. Completion works in two steps: planCompletion gives the text to insert and the lines
 * to list, and chosenCompletionText turns one listed line back into insertable text.
 */
#include "shell_pane_rules.h"

#include <algorithm>

namespace tovin::shell {

namespace {

using Kind = TranscriptLine::Kind;

// Hues chosen for a light page; readableOn lightens them on a dark one.
constexpr Rgb kOutputGreen{0, 110, 0};
constexpr Rgb kProblemRed{180, 0, 0};
constexpr Rgb kHintBlue{0, 70, 170};

// "String String.substring(int beginIndex)" as "substring(int beginIndex)": from the method's
// name on, the return type and the class left out.
std::string shortSignature(const std::string& signature, std::string_view name) {
    const std::size_t open = signature.find('(');
    if (open == std::string::npos || name.empty())
        return signature;
    const std::size_t start = signature.rfind(name, open);
    // The name must end exactly at the bracket: looking for "sub" in "String String.substring(int
    // beginIndex)" finds a match that stops short of it, so the signature stays whole.
    if (start == std::string::npos || start + name.size() != open)
        return signature;
    return signature.substr(start);
}

}  // namespace

Rgb transcriptColour(Kind kind, Rgb background, Rgb text) {
    switch (kind) {
        case Kind::Input:
        case Kind::Result:
            return readableOn(text, background, 7.0);
        case Kind::Output:
            return readableOn(kOutputGreen, background);
        case Kind::ErrorOutput:
        case Kind::Problem:
            return readableOn(kProblemRed, background);
        case Kind::Hint:
            return readableOn(kHintBlue, background);
        case Kind::Detail:
        case Kind::Note:
            return readableOn(mix(text, background, 0.35), background);
    }
    return text;
}

CompletionPlan planCompletion(std::string_view typed,
                              const std::vector<CompletionChoice>& choices) {
    CompletionPlan plan{std::string(typed), {}};
    if (choices.empty())
        return plan;
    std::string common = choices.front().text;
    for (const CompletionChoice& choice : choices) {
        const auto [mine, theirs] =
            std::mismatch(common.begin(), common.end(), choice.text.begin(), choice.text.end());
        // Cuts common back to what this choice shares with it: "substring(" followed by
        // "subSequence(" leaves "sub".
        common.erase(mine, common.end());
    }
    // The shared text is used only when it extends what was typed; the comparison is
    // case-sensitive, so "SUB" is not replaced by "substring(".
    if (common.size() > typed.size() && common.compare(0, typed.size(), typed) == 0)
        plan.insert = common;
    if (choices.size() == 1)
        return plan;
    for (const CompletionChoice& choice : choices) {
        if (choice.signatures.empty()) {
            plan.list.push_back(choice.text);
            continue;
        }
        // The choice text may carry its opening bracket, which shortSignature expects to find
        // after the name, not in it.
        std::string name = choice.text;
        if (!name.empty() && name.back() == '(')
            name.pop_back();
        for (const std::string& signature : choice.signatures)
            plan.list.push_back(shortSignature(signature, name));
    }
    return plan;
}

std::string spokenResult(const std::vector<TranscriptLine>& lines) {
    std::string said;
    for (const TranscriptLine& line : lines) {
        if (line.kind == Kind::Input || line.kind == Kind::Detail || line.text.empty())
            continue;
        if (!said.empty())
            said += ". ";
        said += line.text;
    }
    return said;
}

std::string chosenCompletionText(std::string_view listed) {
    const std::size_t open = listed.find('(');
    if (open == std::string_view::npos)
        return std::string(listed);
    // "length()" has ")" right after the bracket and stays "length()"; "substring(int beginIndex)"
    // gives "substring(". A bracket at the very end is fine too, since substr then yields an empty
    // piece.
    const bool takesNothing = listed.substr(open + 1, 1) == ")";
    return std::string(listed.substr(0, open + 1)) + (takesNothing ? ")" : "");
}

}  // namespace tovin::shell
