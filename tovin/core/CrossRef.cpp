#include "CrossRef.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <unordered_map>

#include "messages.h"
#include "text_files.h"

namespace tovin {

namespace {

/// Collation rank of each byte: 0 for a separator, then '_' < '0'..'9' < letters (case folded).
constexpr std::array<char, 256> makeCollationRanks() {
    std::array<char, 256> ranks{};
    char next = 1;
    ranks['_'] = next++;
    for (int c = '0'; c <= '9'; ++c)
        ranks[c] = next++;
    for (int c = 'a'; c <= 'z'; ++c) {
        ranks[c] = next;
        ranks[c - 'a' + 'A'] = next++;
    }
    return ranks;
}

constexpr std::array<char, 256> kCollationRanks = makeCollationRanks();

char collationRank(char c) {
    return kCollationRanks[static_cast<unsigned char>(c)];
}

/// One distinct word: its first spelling and every line it occurs on, repeats kept.
struct CrossRefEntry {
    std::string_view spelling;
    std::vector<std::uint32_t> lines;
};

void appendNumber(std::string& out, std::uint32_t number) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

void appendEntryLine(std::string& out, const CrossRefEntry& entry) {
    out += entry.spelling;
    out += "    ";
    appendNumber(out, entry.lines.front());
    out += ' ';
    for (std::size_t i = 1; i < entry.lines.size(); ++i) {
        out += ", ";
        appendNumber(out, entry.lines[i]);
    }
    out += "\r\n";
}

}  // namespace

bool isCrossRefWordChar(char c) {
    return collationRank(c) != 0;
}

std::string crossRefCollationKey(std::string_view word) {
    std::string key(word.size(), '\0');
    std::transform(word.begin(), word.end(), key.begin(), collationRank);
    return key;
}

std::string CrossRef(std::string_view text) {
    // A hash map finds a word's entry in constant time; the order is made once at the end,
    // so a new word never shifts a sorted table.
    std::unordered_map<std::string, std::uint32_t> entryOfKey;
    std::vector<CrossRefEntry> entries;
    std::string key;
    std::uint32_t line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!isCrossRefWordChar(text[at])) {
            if (text[at] == '\r')
                ++line;
            ++at;
            continue;
        }
        const std::size_t start = at;
        key.clear();
        for (; at < text.size() && isCrossRefWordChar(text[at]); ++at)
            key += collationRank(text[at]);
        const auto [found, isNew] = entryOfKey.try_emplace(key, entries.size());
        if (isNew)
            entries.push_back({text.substr(start, at - start), {}});
        entries[found->second].lines.push_back(line);
    }

    std::vector<std::pair<const std::string*, std::uint32_t>> order;
    order.reserve(entryOfKey.size());
    for (const auto& [wordKey, index] : entryOfKey)
        order.emplace_back(&wordKey, index);
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return *a.first < *b.first; });

    std::string block;
    for (const auto& [wordKey, index] : order)
        appendEntryLine(block, entries[index]);
    return block;
}

std::string crossReferenceListing(std::string_view fileName,
                                  const std::vector<std::string>& lines) {
    // The words are counted over the lines joined with CR LF, so that their numbers agree
    // with the numbered program below; the closing space is part of that text.
    std::string source = joinLinesCrLf(lines);
    source += ' ';

    std::string listing;
    listing.reserve(source.size() * 2 + 128);
    listing += msg::kCrossRefHeadingHead;
    listing += fileName;
    listing += msg::kCrossRefHeadingTail;
    listing += "\r\n\r\n";
    listing += CrossRef(source);
    listing += "\r\n\r\n";
    listing += msg::kCrossRefBanner;
    listing += "\r\n\r\n";
    std::uint32_t number = 0;
    for (const std::string& line : lines) {
        appendNumber(listing, ++number);
        listing += "  ";
        listing += line;
        listing += "\r\n";
    }
    return listing;
}

std::vector<std::string> readCrossRefLines(const std::string& fileName) {
    std::string bytes = readFileBytes(fileName);
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    return splitLinesLoaded(decodeForEditor(bytes).utf8);
}

std::string crossReferenceListingOfFile(const std::string& fileName) {
    return crossReferenceListing(fileName, readCrossRefLines(fileName));
}

}  // namespace tovin
