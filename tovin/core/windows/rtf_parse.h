#pragma once
// A small reader of the rich-text format used by the help and about texts: groups,
// paragraphs, bold, italic, underline, font size, fixed-pitch fonts, the colour table,
// alignment, indents and the \'hh and \uN escapes. Anything else is skipped, so that a
// document written by a word processor still shows its text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovin::rtf {

/// An entry of the document's colour table.
struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Colour&) const = default;
};

/// Character formatting of a run of text.
struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;           // \fsN: font size in half points
    std::optional<Colour> colour;  // none: the view's own text colour
    bool fixedPitch = false;       // the run's font is a fixed-pitch (modern) font
    bool operator==(const CharFormat&) const = default;
};

enum class Alignment { Left, Centre, Right, Justify };

/// Text with one format, as UTF-8.
struct Run {
    std::string text;
    CharFormat format;
};

/// One paragraph: its runs and the paragraph formatting in force when it ended.
struct Paragraph {
    std::vector<Run> runs;
    Alignment alignment = Alignment::Left;
    int leftIndentTwips = 0;       // \liN
    int firstLineIndentTwips = 0;  // \fiN, relative to the left indent

    /// The paragraph's text without formats.
    std::string plainText() const;
};

struct Document {
    std::vector<Paragraph> paragraphs;
};

/// True when bytes begin as a rich-text file does, with "{\rtf".
bool looksLikeRtf(std::string_view bytes);

/// The paragraphs of an RTF text. Lenient: an unknown control word is skipped, a missing
/// closing brace ends the text, and text after the outermost group is ignored.
Document parse(std::string_view bytes);

/// The UTF-8 encoding of a Windows-1252 byte (the code page of \'hh escapes).
std::string cp1252ToUtf8(unsigned char byte);

}  // namespace tovin::rtf
