#include "CrossRef.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>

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

constexpr std::string_view kEntryGap = "    ";
constexpr std::string_view kNumberGap = ", ";
constexpr std::string_view kCrLf = "\r\n";

std::size_t decimalDigits(std::uint32_t number) {
    std::size_t digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

/// Writes into a buffer sized beforehand, so that a listing of a million numbers costs no
/// reallocation and no per-piece bookkeeping.
class BufferWriter {
public:
    explicit BufferWriter(char* at) : at_(at) {}
    void put(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void put(char c) { *at_++ = c; }
    void put(std::uint32_t number) { at_ = std::to_chars(at_, at_ + 10, number).ptr; }

private:
    char* at_;
};

/// The words met so far, each with its first spelling and every line it occurs on.
class CrossRefTable {
public:
    /// Adds every word of text; line counts up at each carriage return, from its value on entry.
    void scan(std::string_view text, std::uint32_t& line) {
        std::size_t at = 0;
        while (at < text.size()) {
            if (collationRank(text[at]) == 0) {
                if (text[at] == '\r')
                    ++line;
                ++at;
                continue;
            }
            const std::size_t start = at;
            std::uint64_t hash = kHashBasis;
            for (; at < text.size() && collationRank(text[at]) != 0; ++at)
                hash = (hash ^ static_cast<std::uint8_t>(collationRank(text[at]))) * kHashPrime;
            add(text.substr(start, at - start), static_cast<std::uint32_t>(hash ^ (hash >> 32)),
                line);
        }
    }

    /// Appends the entry lines, in collation order, to out.
    void appendBlock(std::string& out) const {
        const auto order = entriesInOrder();
        std::size_t size = 0;
        for (const Entry* entry : order)
            size += entryLineSize(*entry);
        const std::size_t start = out.size();
        out.resize(start + size);
        BufferWriter writer(out.data() + start);
        for (const Entry* entry : order)
            writeEntryLine(writer, *entry);
    }

private:
    struct Entry {
        std::string_view spelling;
        /// Where the word's collation key starts in keys; it is as long as the spelling.
        std::size_t keyAt;
        std::vector<std::uint32_t> lines;
    };

    /// A place of the hash table: the key's hash and its entry's index plus one; 0 when free.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;
    };

    // FNV-1a over the collation ranks: words equal without case hash alike.
    static constexpr std::uint64_t kHashBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kHashPrime = 1099511628211ull;

    // An open-addressing table in one array finds a word's entry without chasing the nodes
    // of a node-based map (a cache miss each on a large file); the order is made once at the
    // end, so a new word never shifts a sorted table.
    void add(std::string_view spelling, std::uint32_t hash, std::uint32_t line) {
        if ((entries_.size() + 1) * 2 > slots_.size())
            grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.entry == 0) {
                slot = {hash, static_cast<std::uint32_t>(entries_.size() + 1)};
                const std::size_t keyAt = keys_.size();
                for (const char c : spelling)
                    keys_ += collationRank(c);
                entries_.push_back({spelling, keyAt, {line}});
                return;
            }
            if (slot.hash == hash && hasKeyOf(entries_[slot.entry - 1], spelling)) {
                entries_[slot.entry - 1].lines.push_back(line);
                return;
            }
        }
    }

    bool hasKeyOf(const Entry& entry, std::string_view spelling) const {
        if (entry.spelling.size() != spelling.size())
            return false;
        const char* key = keys_.data() + entry.keyAt;
        for (std::size_t i = 0; i < spelling.size(); ++i)
            if (key[i] != collationRank(spelling[i]))
                return false;
        return true;
    }

    void grow() {
        std::vector<Slot> larger(std::max<std::size_t>(1024, slots_.size() * 2));
        const std::size_t mask = larger.size() - 1;
        for (const Slot& slot : slots_) {
            if (slot.entry == 0)
                continue;
            std::size_t i = slot.hash & mask;
            while (larger[i].entry != 0)
                i = (i + 1) & mask;
            larger[i] = slot;
        }
        slots_ = std::move(larger);
    }

    std::string_view keyOf(const Entry& entry) const {
        return std::string_view(keys_).substr(entry.keyAt, entry.spelling.size());
    }

    std::vector<const Entry*> entriesInOrder() const {
        std::vector<const Entry*> order;
        order.reserve(entries_.size());
        for (const Entry& entry : entries_)
            order.push_back(&entry);
        std::sort(order.begin(), order.end(),
                  [this](const Entry* a, const Entry* b) { return keyOf(*a) < keyOf(*b); });
        return order;
    }

    static std::size_t entryLineSize(const Entry& entry) {
        std::size_t size = entry.spelling.size() + kEntryGap.size() + 1 + kCrLf.size();
        size += (entry.lines.size() - 1) * kNumberGap.size();
        for (std::uint32_t line : entry.lines)
            size += decimalDigits(line);
        return size;
    }

    /// "word    3 , 5, 5" and CR LF: the first number alone is followed by a space.
    static void writeEntryLine(BufferWriter& writer, const Entry& entry) {
        writer.put(entry.spelling);
        writer.put(kEntryGap);
        writer.put(entry.lines.front());
        writer.put(' ');
        for (std::size_t i = 1; i < entry.lines.size(); ++i) {
            writer.put(kNumberGap);
            writer.put(entry.lines[i]);
        }
        writer.put(kCrLf);
    }

    /// The hash table over entries_; its size is a power of two, at most half of it used.
    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    /// The collation keys of all entries, one after the other.
    std::string keys_;
};

/// Lines handled between two steps of the progress: a few milliseconds of work.
constexpr std::size_t kLinesPerStep = 8192;

/// Appends every line as its number from 1, two spaces, the line and CR LF; the progress runs
/// from the share from to 100.
void appendNumberedProgram(std::string& out, std::span<const std::string_view> lines,
                           WorkProgress& progress, int from) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        size += decimalDigits(static_cast<std::uint32_t>(i + 1)) + 2 + lines[i].size() + 2;
    const std::size_t start = out.size();
    out.resize(start + size);
    BufferWriter writer(out.data() + start);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % kLinesPerStep == 0)
            progress.step(from, 100, i, lines.size());
        writer.put(static_cast<std::uint32_t>(i + 1));
        writer.put("  ");
        writer.put(lines[i]);
        writer.put(kCrLf);
    }
}

/// The listing of lines, with the share done running through progress: scanning is the
/// larger half of the work, writing the rest.
std::string listingOfLines(std::string_view fileName, std::span<const std::string_view> lines,
                           WorkProgress& progress, int from) {
    const int scanned = from + (100 - from) * 3 / 5;
    // Scanning line by line, with one line break counted after each, gives the same entries as
    // the lines joined by CR LF (words never span a break) without building that copy.
    CrossRefTable table;
    std::uint32_t line = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % kLinesPerStep == 0)
            progress.step(from, scanned, i, lines.size());
        table.scan(lines[i], line);
        ++line;
    }
    progress.step(scanned);
    std::string listing;
    listing += msg::kCrossRefHeadingHead;
    listing += fileName;
    listing += msg::kCrossRefHeadingTail;
    listing += "\r\n\r\n";
    table.appendBlock(listing);
    listing += "\r\n\r\n";
    listing += msg::kCrossRefBanner;
    listing += "\r\n\r\n";
    appendNumberedProgram(listing, lines, progress, (scanned + 100) / 2);
    progress.step(100);
    return listing;
}

/// The file's text as the editor shows it, cut at its first zero byte.
std::string textOfFile(const std::string& fileName) {
    std::string bytes = readFileBytes(fileName);
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    return decodeBytesForEditor(std::move(bytes)).utf8;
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
    CrossRefTable table;
    std::uint32_t line = 1;
    table.scan(text, line);
    std::string block;
    table.appendBlock(block);
    return block;
}

std::string crossReferenceListing(std::string_view fileName,
                                  const std::vector<std::string>& lines) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    WorkProgress unwatched;
    return listingOfLines(fileName, views, unwatched, 0);
}

std::vector<std::string> readCrossRefLines(const std::string& fileName) {
    return splitLinesLoaded(textOfFile(fileName));
}

std::string crossReferenceListingOfFile(const std::string& fileName) {
    WorkProgress unwatched;
    return crossReferenceListingOfFile(fileName, unwatched);
}

std::string crossReferenceListingOfFile(const std::string& fileName, WorkProgress& progress) {
    progress.step(0);
    const std::string text = textOfFile(fileName);
    progress.step(10);
    const std::vector<std::string_view> lines = lineViewsLoaded(text);
    return listingOfLines(fileName, lines, progress, 15);
}

}  // namespace tovin
