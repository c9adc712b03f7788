#include "find_replace.h"

#include <algorithm>
#include <optional>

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

/// True when neither unit beside a match is a word unit; none means the edge of the text.
bool hasWordBoundaries(std::optional<char16_t> before, std::optional<char16_t> after) {
    return !(before && isWordUnit(*before)) && !(after && isWordUnit(*after));
}

int clampTo(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

/// First match of findText starting in [first, end - size] of text; unitBeforeText is what
/// stands left of text[0] in the whole text, for the whole-word test.
int firstMatch(std::u16string_view text, std::size_t first, std::size_t end,
               std::u16string_view findText, SearchOptions options,
               std::optional<char16_t> unitBeforeText) {
    if (findText.empty() || findText.size() > end - first)
        return -1;
    const auto equal = [&options](char16_t a, char16_t b) {
        return unitsEqual(a, b, options.matchCase);
    };
    auto from = text.begin() + static_cast<std::ptrdiff_t>(first);
    const auto last = text.begin() + static_cast<std::ptrdiff_t>(end);
    while (true) {
        const auto hit = std::search(from, last, findText.begin(), findText.end(), equal);
        if (hit == last)
            return -1;
        const auto position = static_cast<std::size_t>(hit - text.begin());
        const auto afterAt = position + findText.size();
        const std::optional<char16_t> before =
            position > 0 ? std::optional<char16_t>(text[position - 1]) : unitBeforeText;
        const std::optional<char16_t> after =
            afterAt < text.size() ? std::optional<char16_t>(text[afterAt]) : std::nullopt;
        if (!options.wholeWord || hasWordBoundaries(before, after))
            return static_cast<int>(position);
        from = hit + 1;
    }
}

/// Where a search begins: just after a selection, or at 0 when nothing is selected.
int searchStart(int selectionStart, int selectionLength, int textLength) {
    if (selectionLength == 0)
        return 0;
    return clampTo(selectionStart + std::max(selectionLength, 0), 0, textLength);
}

/// The text held with a gap at the place of the last edit, so that a run of replacements
/// moves each unit a bounded number of times instead of shifting the whole tail per edit.
/// The text is units_[0, gapStart_) followed by units_[gapEnd_, size).
class GapText {
public:
    explicit GapText(std::u16string_view text) : units_(text) {}

    /// First match at or after position, as a position of the text.
    int search(int position, std::u16string_view findText, SearchOptions options) {
        moveGapTo(static_cast<std::size_t>(position));
        const std::u16string_view tail = std::u16string_view(units_).substr(gapEnd_);
        const std::optional<char16_t> before =
            gapStart_ > 0 ? std::optional<char16_t>(units_[gapStart_ - 1]) : std::nullopt;
        const int found = firstMatch(tail, 0, tail.size(), findText, options, before);
        return found < 0 ? -1 : static_cast<int>(gapStart_) + found;
    }

    /// Replaces length units at position by replacement.
    void replace(int position, int length, std::u16string_view replacement) {
        moveGapTo(static_cast<std::size_t>(position));
        gapEnd_ += static_cast<std::size_t>(length);
        if (gapEnd_ - gapStart_ < replacement.size())
            widenGap(replacement.size());
        std::copy(replacement.begin(), replacement.end(), units_.begin() + gapStart_);
        gapStart_ += replacement.size();
    }

    std::u16string text() const {
        std::u16string whole = units_.substr(0, gapStart_);
        whole.append(units_, gapEnd_);
        return whole;
    }

private:
    void moveGapTo(std::size_t position) {
        if (position < gapStart_) {
            const std::size_t count = gapStart_ - position;
            std::copy_backward(units_.begin() + position, units_.begin() + gapStart_,
                               units_.begin() + gapEnd_);
            gapStart_ -= count;
            gapEnd_ -= count;
        } else if (position > gapStart_) {
            const std::size_t count = position - gapStart_;
            std::copy(units_.begin() + gapEnd_, units_.begin() + gapEnd_ + count,
                      units_.begin() + gapStart_);
            gapStart_ += count;
            gapEnd_ += count;
        }
    }

    void widenGap(std::size_t needed) {
        const std::size_t extra = std::max(needed, units_.size());
        units_.insert(gapEnd_, extra, u'\0');
        gapEnd_ += extra;
    }

    std::u16string units_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
};

}  // namespace

int searchText(std::u16string_view text, std::u16string_view findText, int start, int count,
               SearchOptions options) {
    const int textLength = static_cast<int>(text.size());
    const int first = clampTo(start, 0, textLength);
    // In 64 bits, so that a count meaning "to the end" such as INT_MAX cannot overflow.
    const auto end = std::clamp<long long>(static_cast<long long>(first) + std::max(count, 0),
                                           first, textLength);
    return firstMatch(text, static_cast<std::size_t>(first), static_cast<std::size_t>(end),
                      findText, options, std::nullopt);
}

int findNext(std::u16string_view text, int selectionStart, int selectionLength,
             std::u16string_view findText, SearchOptions options) {
    const int textLength = static_cast<int>(text.size());
    // Where the caret stands does not matter: without a selection the search starts at 0.
    const int start = searchStart(selectionStart, selectionLength, textLength);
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
    // The same rounds as repeated replaceNext. It ends: each round either removes a non-empty
    // match or moves the search start past a match of the text not yet searched.
    const int findLength = static_cast<int>(findText.size());
    const int replaceLength = static_cast<int>(replaceText.size());
    GapText text(buffer.text);
    int start = searchStart(buffer.selectionStart, buffer.selectionLength,
                            static_cast<int>(buffer.text.size()));
    bool nothingBeforeStartMatches = start == 0;
    int count = 0;
    int lastPosition = 0;
    for (int position; (position = text.search(start, findText, options)) >= 0; ++count) {
        if (observer)
            observer(position, findLength);
        text.replace(position, findLength, replaceText);
        lastPosition = position;
        if (replaceLength > 0) {
            start = position + replaceLength;
        } else {
            // Without a selection the next search starts at 0. Once a search has covered the
            // text from 0, only a match reaching up to the removed one can be new, so starting
            // findLength before it finds the same match without searching everything again.
            start = nothingBeforeStartMatches ? std::max(0, position - findLength) : 0;
            nothingBeforeStartMatches = true;
        }
    }
    if (count > 0) {
        buffer.text = text.text();
        buffer.selectionStart = lastPosition;
        buffer.selectionLength = replaceLength;
    }
    return count;
}

std::string replaceAllMessage(int count) {
    return std::to_string(count) + std::string(msg::kReplacementsMade);
}

}  // namespace tovin
