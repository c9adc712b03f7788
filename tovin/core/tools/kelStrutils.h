#pragma once
// Letter-case conversions of a selected text. Every conversion changes only the ASCII letters,
// keeps the length and leaves every other byte where it was, so UTF-8 text stays whole.
// Positions are byte offsets counted from 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovin {

/// True for the bytes that end a word: tab, LF, CR, space and ! " ( ) , . : ; ? [ ] { }.
bool isSeparatorChar(char c);

/// True when position lies inside text and holds a separator.
bool isSeparatorAt(std::string_view text, std::size_t position);

/// True when position lies inside text and holds a word character (any non-separator byte).
bool isWordCharAt(std::string_view text, std::size_t position);

/// The run of separators starting at position (empty when none); position moves past it.
std::string scanSeparators(std::string_view text, std::size_t& position);

/// The run of word characters starting at position (empty when none); position moves past it.
std::string scanWord(std::string_view text, std::size_t& position);

/// c lower-cased when it is 'A' to 'Z', else c.
char asciiLower(char c);

/// c upper-cased when it is 'a' to 'z', else c.
char asciiUpper(char c);

/// text with 'A' to 'Z' made small; every other byte kept.
std::string asciiLowerCase(std::string_view text);

/// text with 'a' to 'z' made capital; every other byte kept.
std::string asciiUpperCase(std::string_view text);

/// text with every ASCII letter's case swapped; applied twice it gives text back.
std::string toggleCase(std::string_view text);

/// Every word's first byte upper-cased (only when it is a small letter); with lowerRest the
/// rest of the word lower-cased, else kept.
std::string capitaliseWords(std::string_view text, bool lowerRest);

/// "hello WORLD" gives "Hello World": every word capitalised, the rest small.
std::string titleCase(std::string_view text);

/// "hello WORLD" gives "Hello WORLD": only the first letter of every word capitalised.
std::string initialCaps(std::string_view text);

/// The whole text small, then its very first byte upper-cased; no sentence ends are sought.
std::string sentenceCase(std::string_view text);

/// The Change Case dialog's choice, numbered as its radio items; Unknown when none is selected.
enum class CaseChoice : std::uint8_t {
    Sentence = 0,
    Lower = 1,
    Upper = 2,
    Title = 3,
    InitialCaps = 4,
    Toggle = 5,
    Unknown = 6
};

/// The choice for a radio group's selected index; any index outside 0 to 5 gives Unknown.
CaseChoice caseChoiceFromIndex(int selectedIndex);

/// text converted by choice; nullopt for Unknown, where the caller shows
/// "Error: Unknown formatting selected!".
std::optional<std::string> convertCase(CaseChoice choice, std::string_view text);

/// What to write over a selection: the converted text cut at every CR and at every LF, one
/// piece per stretch between them, in order. The editor writes each piece over its stretch and
/// steps over the line-break character between pieces, so its own line breaks stay untouched.
/// An empty text gives no piece: nothing is written.
std::vector<std::string> selectionPiecesToWrite(std::string_view convertedText);

}  // namespace tovin
