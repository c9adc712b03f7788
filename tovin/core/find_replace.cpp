#include "find_replace.h"

#include <algorithm>

#include "messages.h"

namespace tovin {

namespace {

/// Lower-case partner of an upper-case letter of Latin, Greek or Cyrillic; c otherwise.
char16_t foldCase(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 80);
    if (c == 0x178)
        return 0xFF;
    // Latin Extended-A pairs an upper-case letter with the next code, except where the pairs
    // shift by one after the letter kra; the dotted capital I is left alone.
    const bool upperIsEven =
        (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool upperIsOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((upperIsEven && c % 2 == 0) || (upperIsOdd && c % 2 == 1))
        return static_cast<char16_t>(c + 1);
    return c;
}

/// Letters, digits and underscore; every code unit beyond Latin-1 counts as a letter except
/// the general punctuation, symbol and space blocks.
bool isWordUnit(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_';
    if (c < 0x100)
        return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    const bool punctuationOrSymbol = (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
                                     (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF0F);
    return !punctuationOrSymbol;
}

bool unitsEqual(char16_t a, char16_t b, bool matchCase) {
    return matchCase ? a == b : foldCase(a) == foldCase(b);
}

/// True when the match at position of length count has no word character beside it.
bool standsAsWholeWord(std::u16string_view text, std::size_t position, std::size_t count) {
    const bool wordBefore = position > 0 && isWordUnit(text[position - 1]);
    const bool wordAfter = position + count < text.size() && isWordUnit(text[position + count]);
    return !wordBefore && !wordAfter;
}

int clampTo(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

}  // namespace

int searchText(std::u16string_view text, std::u16string_view findText, int start, int count,
               SearchOptions options) {
    const int textLength = static_cast<int>(text.size());
    const int first = clampTo(start, 0, textLength);
    const int end = clampTo(first + std::max(count, 0), first, textLength);
    if (findText.empty() || static_cast<int>(findText.size()) > end - first)
        return -1;
    const auto equal = [&options](char16_t a, char16_t b) {
        return unitsEqual(a, b, options.matchCase);
    };
    auto from = text.begin() + first;
    const auto last = text.begin() + end;
    while (true) {
        const auto hit = std::search(from, last, findText.begin(), findText.end(), equal);
        if (hit == last)
            return -1;
        const auto position = static_cast<std::size_t>(hit - text.begin());
        if (!options.wholeWord || standsAsWholeWord(text, position, findText.size()))
            return static_cast<int>(position);
        from = hit + 1;
    }
}

int findNext(std::u16string_view text, int selectionStart, int selectionLength,
             std::u16string_view findText, SearchOptions options) {
    const int textLength = static_cast<int>(text.size());
    // Where the caret stands does not matter: without a selection the search starts at 0.
    const int start = selectionLength != 0
                          ? clampTo(selectionStart + std::max(selectionLength, 0), 0, textLength)
                          : 0;
    return searchText(text, findText, start, textLength - start, options);
}

bool findAndSelect(EditorBuffer& buffer, std::u16string_view findText, SearchOptions options) {
    const int position =
        findNext(buffer.text, buffer.selectionStart, buffer.selectionLength, findText, options);
    if (position < 0)
        return false;
    buffer.selectionStart = position;
    buffer.selectionLength = static_cast<int>(findText.size());
    return true;
}

bool replaceNext(EditorBuffer& buffer, std::u16string_view findText,
                 std::u16string_view replaceText, SearchOptions options,
                 const ReplacementObserver& observer) {
    const int position =
        findNext(buffer.text, buffer.selectionStart, buffer.selectionLength, findText, options);
    if (position < 0)
        return false;
    if (observer)
        observer(position, static_cast<int>(findText.size()));
    buffer.text.replace(static_cast<std::size_t>(position), findText.size(), replaceText);
    // The inserted text stays selected, so the next search starts after it.
    buffer.selectionStart = position;
    buffer.selectionLength = static_cast<int>(replaceText.size());
    return true;
}

int replaceAll(EditorBuffer& buffer, std::u16string_view findText, std::u16string_view replaceText,
               SearchOptions options, const ReplacementObserver& observer) {
    // Ends: a non-empty find text is removed each time, and the search never goes back into
    // inserted text, so the text left to search shrinks by at least one match per round.
    int count = 0;
    while (replaceNext(buffer, findText, replaceText, options, observer))
        ++count;
    return count;
}

std::string replaceAllMessage(int count) {
    return std::to_string(count) + std::string(msg::kReplacementsMade);
}

}  // namespace tovin
