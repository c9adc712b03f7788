/*
 * Reads RTF in one pass over the bytes and builds paragraphs made of formatted UTF-8 runs.
 * Parser::run sends braces to the group stack, backslashes to readControl and other bytes, save
 * line ends, to textByte; what a byte or word then does depends on the destination of the current
 * group. Formatting lives in state_, which braces save and restore, while the paragraph being
 * built lives outside it and so runs on across groups. The font and colour tables are filled on
 * the way, so \f and \cf find only entries that came earlier in the text.
 */
#include "rtf_parse.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "unicode_forms.h"

namespace tovin::rtf {

namespace {

/// Where the text of a group goes.
enum class Destination { Text, Skip, FontTable, ColourTable };

/// What a group keeps and restores at its closing brace.
struct GroupState {
    CharFormat chars;
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int firstLineIndent = 0;
    int unicodeSkip = 1;  // \ucN: fallback characters that follow each \uN
    Destination destination = Destination::Text;
};

/// Groups whose content is not document text.
bool isSkippedDestination(std::string_view word) {
    // Matched whole and with case, and only for the first control word of a group. A word straight
    // after \* is not looked up here: the symbol has already ended the group start and set the
    // group to Skip.
    static constexpr std::array<std::string_view, 34> kSkipped = {"stylesheet",
                                                                  "info",
                                                                  "pict",
                                                                  "object",
                                                                  "header",
                                                                  "footer",
                                                                  "headerl",
                                                                  "headerr",
                                                                  "headerf",
                                                                  "footerl",
                                                                  "footerr",
                                                                  "footerf",
                                                                  "listtable",
                                                                  "listoverridetable",
                                                                  "rsidtbl",
                                                                  "generator",
                                                                  "xmlnstbl",
                                                                  "themedata",
                                                                  "colorschememapping",
                                                                  "datastore",
                                                                  "latentstyles",
                                                                  "fldinst",
                                                                  "filetbl",
                                                                  "revtbl",
                                                                  "author",
                                                                  "operator",
                                                                  "title",
                                                                  "subject",
                                                                  "comment",
                                                                  "bkmkstart",
                                                                  "bkmkend",
                                                                  "nonshppict",
                                                                  "footnote",
                                                                  "private"};
    for (std::string_view skipped : kSkipped)
        if (word == skipped)
            return true;
    return false;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // The caller tells a broken \'hh escape by this negative value.
    return -1;
}

// Holds the state of one reading. The input is a view, so the bytes must outlive run(), and run()
// moves the document out, so a Parser serves for one call.
class Parser {
public:
    explicit Parser(std::string_view input) : input_(input) {}

    Document run() {
        while (pos_ < input_.size() && !finished_) {
            const char c = input_[pos_++];
            if (c == '{')
                openGroup();
            else if (c == '}')
                closeGroup();
            else if (c == '\\')
                readControl();
            else if (c != '\r' && c != '\n')
                textByte(static_cast<unsigned char>(c));
        }
        // The last paragraph need not end with \par. With no runs pending nothing is added, so a
        // closing \par does not leave an empty paragraph behind it.
        if (!current_.runs.empty())
            endParagraph();
        return std::move(document_);
    }

private:
    void openGroup() {
        // The new group starts with a copy of the outer state, destination included: the inner
        // groups of a font table are still font table, and those of a skipped group are still
        // skipped.
        stack_.push_back(state_);
        groupStart_ = true;
        // Fallback characters do not reach across a brace, so a count left over here must not eat
        // text of the new group.
        skipFallback_ = 0;
    }

    void closeGroup() {
        // Records a font entry that has no closing semicolon. After a normal entry fontIndex_ is
        // already -1 and the call changes nothing.
        if (state_.destination == Destination::FontTable)
            finishFontName();
        // A closing brace without an opening one ends the text, as there is no state to go back
        // to.
        if (stack_.empty()) {
            finished_ = true;
            return;
        }
        state_ = stack_.back();
        stack_.pop_back();
        skipFallback_ = 0;
        if (stack_.empty())
            finished_ = true;  // the outermost group is closed: the document ends here
    }

    void readControl() {
        // A backslash as the last byte has nothing to escape and is dropped.
        if (pos_ >= input_.size())
            return;
        const char c = input_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < input_.size() && isLetter(input_[pos_]) && pos_ - start < 32)
            ++pos_;
        const std::string_view word = input_.substr(start, pos_ - start);
        bool negative = false;
        if (pos_ < input_.size() && input_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        bool hasParam = false;
        long value = 0;
        while (pos_ < input_.size() && isDigit(input_[pos_])) {
            // Further digits are read but no longer counted: the value stays at 999999999 or less,
            // which fits an int even when negated, and the surplus digits do not show up as text.
            if (value < 100000000)
                value = value * 10 + (input_[pos_] - '0');
            hasParam = true;
            ++pos_;
        }
        // One space after a control word only marks its end and is not text; a second space is
        // kept.
        if (pos_ < input_.size() && input_[pos_] == ' ')
            ++pos_;
        const int param = static_cast<int>(negative ? -value : value);
        const bool atGroupStart = groupStart_;
        // Cleared before the word is handled, since only the first control of a group may name its
        // destination; the old value travels on as atGroupStart.
        groupStart_ = false;
        controlWord(word, hasParam, param, atGroupStart);
    }

    void controlSymbol(char c) {
        const bool atGroupStart = groupStart_;
        groupStart_ = false;
        switch (c) {
            case '\\':
            case '{':
            case '}':
                // Escaped braces and backslashes take the same way as plain text, so they also
                // count as fallback characters and can be part of a font name.
                textByte(static_cast<unsigned char>(c));
                break;
            case '\'': {
                // Two hex digits make one Windows-1252 byte: \'e9 gives 14 * 16 + 9 = 233, shown
                // as é. Both positions are checked against the end of the input before they are
                // read.
                const int high = pos_ < input_.size() ? hexValue(input_[pos_]) : -1;
                const int low = pos_ + 1 < input_.size() ? hexValue(input_[pos_ + 1]) : -1;
                if (high < 0 || low < 0) {
                    // Only a valid first digit is passed over: after \'4x reading goes on at x,
                    // after \'zx at z.
                    pos_ += high < 0 ? 0 : 1;  // a broken escape shows nothing
                    break;
                }
                pos_ += 2;
                textByte(static_cast<unsigned char>(high * 16 + low));
                break;
            }
            case '~':
                appendChar(0xA0);
                break;
            case '_':
                appendChar(0x2011);
                break;
            case '*':
                // An ignorable destination: none of them holds text we show.
                if (atGroupStart)
                    state_.destination = Destination::Skip;
                break;
            case '\r':
            case '\n':
                // A backslash before a line end means the same as \par. Of a CR LF pair the CR
                // ends the paragraph here and run() drops the LF, so the pair counts once.
                endParagraph();
                break;
            default:  // \- (optional hyphen), \: and the rest show nothing
                break;
        }
    }

    void controlWord(std::string_view word, bool hasParam, int param, bool atGroupStart);
    bool charFormatWord(std::string_view word, bool hasParam, int param);
    bool paragraphWord(std::string_view word, int param);
    void specialCharacter(std::string_view word);
    void fontTableWord(std::string_view word, int param);
    void colourTableWord(std::string_view word, int param);

    void textByte(unsigned char byte) {
        // Counts down before looking at the destination. A \'hh escape arrives here as one byte
        // and so uses up one fallback character, as a plain one does.
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        switch (state_.destination) {
            case Destination::Text:
                // Bytes from 0x80 up are taken as Windows-1252 whether they come raw or from a
                // \'hh escape.
                appendText(byte < 0x80 ? std::string(1, static_cast<char>(byte))
                                       : cp1252ToUtf8(byte));
                break;
            case Destination::FontTable:
                if (byte == ';')
                    finishFontName();
                else
                    fontName_ += static_cast<char>(byte);
                break;
            case Destination::ColourTable:
                if (byte == ';') {
                    // An entry without any component stays empty and means the default colour,
                    // which differs from a black given as \red0\green0\blue0. So ";\red255;"
                    // stores an empty entry 0 and red as entry 1.
                    colours_.push_back(colourStarted_ ? std::optional<Colour>(pendingColour_)
                                                      : std::nullopt);
                    pendingColour_ = Colour{};
                    colourStarted_ = false;
                }
                break;
            case Destination::Skip:
                break;
        }
    }

    void appendChar(std::uint32_t code) {
        std::string utf8;
        appendUtf8(utf8, code);
        appendText(utf8);
    }

    void appendText(const std::string& utf8) {
        if (state_.destination != Destination::Text)
            return;
        // A run begins only when text arrives in a format other than that of the last run.
        // Switching bold on and off with no text between therefore leaves no empty run and does
        // not split the text.
        if (current_.runs.empty() || !(current_.runs.back().format == state_.chars))
            current_.runs.push_back(Run{"", state_.chars});
        current_.runs.back().text += utf8;
    }

    void unicodeChar(int param) {
        std::uint32_t code = static_cast<std::uint32_t>(param < 0 ? param + 65536 : param);
        if (code >= 0xD800 && code <= 0xDBFF) {
            highSurrogate_ = code;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            if (highSurrogate_ != 0)
                appendChar(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (code - 0xDC00));
            highSurrogate_ = 0;
        } else {
            highSurrogate_ = 0;
            appendChar(code);
        }
        skipFallback_ = state_.unicodeSkip;
    }

    void endParagraph() {
        // A \par inside a skipped group must not break the paragraph around it.
        if (state_.destination != Destination::Text)
            return;
        current_.alignment = state_.alignment;
        current_.leftIndentTwips = state_.leftIndent;
        current_.firstLineIndentTwips = state_.firstLineIndent;
        document_.paragraphs.push_back(std::move(current_));
        // Starts the next paragraph from a known state, as the move leaves the old object's
        // contents unspecified.
        current_ = Paragraph{};
    }

    // Closes the pending font entry. It is reached from the semicolon, the next \f and the closing
    // brace, so it must bear being called twice; an index of -1 marks that no entry is pending.
    void finishFontName() {
        if (fontIndex_ >= 0) {
            // The name counts as well as the family: "\f2\fnil Courier New;" makes font 2 fixed
            // without \fmodern.
            const bool namedFixed = fontName_.find("Courier") != std::string::npos ||
                                    fontName_.find("Mono") != std::string::npos;
            fixedFonts_[fontIndex_] = fontFixed_ || namedFixed;
        }
        fontIndex_ = -1;
        fontFixed_ = false;
        fontName_.clear();
    }

    std::string_view input_;
    std::size_t pos_ = 0;
    bool finished_ = false;
    bool groupStart_ = false;  // nothing but "{" read in the current group yet
    int skipFallback_ = 0;     // fallback characters still to drop after a \uN
    std::uint32_t highSurrogate_ = 0;
    GroupState state_;
    std::vector<GroupState> stack_;
    Document document_;
    Paragraph current_;
    std::vector<std::optional<Colour>> colours_;
    Colour pendingColour_;
    bool colourStarted_ = false;
    std::map<int, bool> fixedFonts_;  // font number -> fixed pitch
    int fontIndex_ = -1;
    bool fontFixed_ = false;
    std::string fontName_;
};

void Parser::controlWord(std::string_view word, bool hasParam, int param, bool atGroupStart) {
    // The tables come first because their words mean something else there: \f opens a font entry
    // in the font table but selects a font in text.
    if (state_.destination == Destination::FontTable)
        return fontTableWord(word, param);
    if (state_.destination == Destination::ColourTable)
        return colourTableWord(word, param);
    if (word == "fonttbl")
        state_.destination = Destination::FontTable;
    else if (word == "colortbl")
        state_.destination = Destination::ColourTable;
    else if (atGroupStart && isSkippedDestination(word))
        state_.destination = Destination::Skip;
    else if (word == "par")
        endParagraph();
    else if (word == "uc" && hasParam && param >= 0)
        state_.unicodeSkip = param;
    else if (word == "u" && hasParam)
        unicodeChar(param);
    else if (!charFormatWord(word, hasParam, param) && !paragraphWord(word, param))
        specialCharacter(word);
}

// Returns true for each word it knows, even when the parameter is out of range and ignored, so
// that controlWord looks no further.
bool Parser::charFormatWord(std::string_view word, bool hasParam, int param) {
    CharFormat& chars = state_.chars;
    // A switch without a number turns the format on, as does any number but 0: \b and \b1 start
    // bold, \b0 ends it.
    const bool on = !hasParam || param != 0;
    if (word == "plain") {
        chars = CharFormat{};
    } else if (word == "b") {
        chars.bold = on;
    } else if (word == "i") {
        chars.italic = on;
    } else if (word == "ul") {
        chars.underline = on;
    } else if (word == "ulnone") {
        chars.underline = false;
    } else if (word == "fs") {
        if (hasParam && param > 0)
            chars.halfPoints = param;
    } else if (word == "cf") {
        // \cf0, a negative number and one past the end of the table all fall back to no colour,
        // which leaves the choice to the view.
        const bool known = param > 0 && static_cast<std::size_t>(param) < colours_.size();
        chars.colour = known ? colours_[static_cast<std::size_t>(param)] : std::nullopt;
    } else if (word == "f") {
        const auto font = fixedFonts_.find(param);
        // A font number the table did not define counts as proportional.
        chars.fixedPitch = font != fixedFonts_.end() && font->second;
    } else {
        return false;
    }
    return true;
}

// Changes only the group state; the values reach a paragraph when endParagraph copies them, so a
// word given after the text still applies to that paragraph. A missing number arrives as 0, so a
// bare \li removes the indent.
bool Parser::paragraphWord(std::string_view word, int param) {
    if (word == "pard") {
        state_.alignment = Alignment::Left;
        state_.leftIndent = 0;
        state_.firstLineIndent = 0;
    } else if (word == "ql") {
        state_.alignment = Alignment::Left;
    } else if (word == "qc") {
        state_.alignment = Alignment::Centre;
    } else if (word == "qr") {
        state_.alignment = Alignment::Right;
    } else if (word == "qj") {
        state_.alignment = Alignment::Justify;
    } else if (word == "li") {
        state_.leftIndent = param;
    } else if (word == "fi") {
        state_.firstLineIndent = param;
    } else {
        return false;
    }
    return true;
}

// The last stop for a control word: one not found here is dropped without a trace. Note that \line
// puts a line feed into the running text and, unlike \par, does not end the paragraph.
void Parser::specialCharacter(std::string_view word) {
    static const std::map<std::string_view, std::uint32_t> kCharacters = {
        {"line", '\n'},        {"tab", '\t'},       {"bullet", 0x2022},  {"emdash", 0x2014},
        {"endash", 0x2013},    {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005}};
    const auto found = kCharacters.find(word);
    if (found != kCharacters.end())
        appendChar(found->second);
}

void Parser::fontTableWord(std::string_view word, int param) {
    if (word == "f") {
        // Stores the entry before, should its semicolon be missing, before its index is
        // overwritten.
        finishFontName();
        fontIndex_ = param;
    } else if (word == "fmodern") {
        fontFixed_ = true;
    }
}

// The words only fill the pending colour, in any order; the semicolon seen by textByte stores it.
// Components not given stay 0.
void Parser::colourTableWord(std::string_view word, int param) {
    int* component = word == "red"     ? &pendingColour_.red
                     : word == "green" ? &pendingColour_.green
                     : word == "blue"  ? &pendingColour_.blue
                                       : nullptr;
    if (component != nullptr) {
        *component = param;
        colourStarted_ = true;
    }
}

}  // namespace

// Paragraph text can itself hold line feeds, from \line.
std::string Paragraph::plainText() const {
    std::string text;
    for (const Run& run : runs)
        text += run.text;
    return text;
}

bool looksLikeRtf(std::string_view bytes) {
    return bytes.starts_with("{\\rtf");
}

// Does not ask for the opening "{\rtf": text without any group is read as document text, so
// callers that must tell the two apart use looksLikeRtf first.
Document parse(std::string_view bytes) {
    return Parser(bytes).run();
}

std::string cp1252ToUtf8(unsigned char byte) {
    // 0x80 to 0x9F hold the printable characters that Windows puts where Latin-1 has controls.
    static constexpr std::array<std::uint16_t, 32> kHigh = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    // The five bytes without a Windows-1252 character, such as 0x81, map to their own value in the
    // table, and from 0xA0 up byte and code point are the same.
    appendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte);
    return out;
}

}  // namespace tovin::rtf
