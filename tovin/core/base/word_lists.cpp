/*
 * Builds short pieces of a sentence, each returned as a new string.
 */
#include "word_lists.h"

namespace tovin {

std::string joinedWithAnd(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Of three names, i = 1 gets a comma before it and i = 2, the last, gets "and".
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

std::string withArticle(std::string_view word, bool capital) {
    constexpr std::string_view kVowels = "aeiouAEIOU";
    // front() needs at least one character, so the empty check comes first.
    const bool vowel = !word.empty() && kVowels.find(word.front()) != std::string_view::npos;
    std::string text = capital ? "A" : "a";
    if (vowel)
        text += 'n';
    return text + ' ' + std::string(word);
}

}  // namespace tovin
