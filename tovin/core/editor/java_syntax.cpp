/*
 * Splits Java source into coloured runs with a scanner that sees one line at a time. What a line
 * cannot know about earlier ones arrives as a start state, and the state it leaves must be handed
 * to the line below, so lines are scanned from the top down. One template serves both uses: with
 * SpanList it collects runs, with NoSpans it yields just the state, so the two agree on where a
 * comment or text block ends. javaColoursOf chains the lines and spreads their runs over a flat
 * array.
 */
#include "java_syntax.h"

#include <algorithm>
#include <array>
#include <string>

namespace tovin {
namespace {

// Matching is by the word alone, so record or with is coloured wherever it stands as a whole word.
// The array's size must be raised when a word is added.
constexpr std::array<std::u16string_view, 56> kKeywords = {
    u"abstract",   u"assert",    u"break",      u"case",         u"catch",  u"class",
    u"const",      u"continue",  u"default",    u"do",           u"else",   u"enum",
    u"extends",    u"final",     u"finally",    u"for",          u"goto",   u"if",
    u"implements", u"import",    u"instanceof", u"interface",    u"native", u"new",
    u"package",    u"private",   u"protected",  u"public",       u"return", u"static",
    u"strictfp",   u"super",     u"switch",     u"synchronized", u"this",   u"throw",
    u"throws",     u"transient", u"try",        u"volatile",     u"while",  u"true",
    u"false",      u"null",      u"var",        u"record",       u"yield",  u"sealed",
    u"permits",    u"exports",   u"module",     u"requires",     u"opens",  u"uses",
    u"provides",   u"with",
};

constexpr std::array<std::u16string_view, 9> kPrimitiveTypes = {
    u"boolean", u"byte", u"char", u"double", u"float", u"int", u"long", u"short", u"void",
};

// Every unit from 0x80 up counts as a letter, which keeps both halves of a surrogate pair inside
// one word.
bool isIdentifierStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' ||
           c >= 0x80;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool isIdentifierPart(char16_t c) {
    return isIdentifierStart(c) || isDigit(c);
}

/// Collects spans, joining a run to the one before it when they touch and match.
class SpanList {
public:
    static constexpr bool kWantsColours = true;
    void add(int start, int end, JavaColour colour) {
        if (end <= start || colour == JavaColour::Plain)
            return;
        if (!spans.empty() && spans.back().colour == colour &&
            spans.back().start + spans.back().length == start) {
            spans.back().length += end - start;
            return;
        }
        spans.push_back({start, end - start, colour});
    }
    std::vector<ColourSpan> spans;
};

/// Index just past the closing quote of a literal opened at open, skipping escapes; the
/// line's end when the literal is not closed on the line.
size_t endOfQuoted(std::u16string_view line, size_t open, char16_t quote) {
    for (size_t i = open + 1; i < line.size(); ++i) {
        // A backslash takes the next character with it, so an escaped quote does not close the
        // literal. One at the very end of the line moves i past the end, which is why the fallback
        // returns line.size() and not i.
        if (line[i] == u'\\')
            ++i;
        else if (line[i] == quote)
            return i + 1;
    }
    return line.size();
}

/// Index of the first unescaped closing """ at or after from, or npos.
size_t closingTextBlock(std::u16string_view line, size_t from) {
    for (size_t i = from; i < line.size(); ++i) {
        if (line[i] == u'\\')
            ++i;
        else if (line.substr(i, 3) == u"\"\"\"")
            return i;
    }
    return std::u16string_view::npos;
}

// The character at start must be a digit or a dot: the first pass then always advances, and line[i
// - 1] below stays in range. Letters are taken unchecked, which covers suffixes and hex digits, as
// in 1.5f or 0xFFL.
size_t endOfNumber(std::u16string_view line, size_t start) {
    const bool hex = line.substr(start, 2) == u"0x" || line.substr(start, 2) == u"0X";
    size_t i = start;
    while (i < line.size()) {
        const char16_t c = line[i];
        if (isIdentifierPart(c) || c == u'.') {
            ++i;
            continue;
        }
        // An exponent's sign belongs to the number: 1e-3, 0x1p+4.
        const char16_t before = line[i - 1];
        // In hex, e is a digit and the exponent letter is p: 0x1e+3 ends after 0x1e, while 1e+3 is
        // one number.
        const bool exponent =
            hex ? (before == u'p' || before == u'P') : (before == u'e' || before == u'E');
        if ((c == u'+' || c == u'-') && exponent) {
            ++i;
            continue;
        }
        break;
    }
    return i;
}

JavaColour wordColour(std::u16string_view word) {
    if (std::find(kKeywords.begin(), kKeywords.end(), word) != kKeywords.end())
        return JavaColour::Keyword;
    if (std::find(kPrimitiveTypes.begin(), kPrimitiveTypes.end(), word) != kPrimitiveTypes.end())
        return JavaColour::PrimitiveType;
    return JavaColour::Plain;
}

/// Takes no spans: for passes that need only the state a line leaves.
struct NoSpans {
    static constexpr bool kWantsColours = false;
    void add(int, int, JavaColour) {}
};

/// Scans one line that starts in startState, handing each coloured run to spans, and returns
/// the state the next line starts in.
template <class Spans>
JavaLineState scanJavaLine(std::u16string_view line, JavaLineState startState, Spans& spans) {
    JavaLineState state = startState;
    size_t i = 0;
    const auto at = [](size_t index) { return static_cast<int>(index); };
    while (i < line.size()) {
        if (state == JavaLineState::BlockComment || state == JavaLineState::DocComment) {
            const JavaColour colour =
                state == JavaLineState::DocComment ? JavaColour::DocComment : JavaColour::Comment;
            // The search starts at i, which is 0 on a line that continues a comment and just past
            // the opener otherwise. Without a closer the state stays as it is and the rest of the
            // line is coloured.
            const size_t close = line.find(u"*/", i);
            const size_t end = close == std::u16string_view::npos ? line.size() : close + 2;
            spans.add(at(i), at(end), colour);
            if (close != std::u16string_view::npos)
                state = JavaLineState::Code;
            i = end;
            continue;
        }
        if (state == JavaLineState::TextBlock) {
            const size_t close = closingTextBlock(line, i);
            const size_t end = close == std::u16string_view::npos ? line.size() : close + 3;
            spans.add(at(i), at(end), JavaColour::String);
            if (close != std::u16string_view::npos)
                state = JavaLineState::Code;
            i = end;
            continue;
        }
        const char16_t c = line[i];
        const std::u16string_view rest = line.substr(i);
        if (rest.starts_with(u"//")) {
            spans.add(at(i), at(line.size()), JavaColour::Comment);
            break;
        }
        if (rest.starts_with(u"/*")) {
            // "/**/" is an empty ordinary comment, not the start of a Javadoc comment.
            const bool doc = rest.starts_with(u"/**") && !rest.starts_with(u"/**/");
            state = doc ? JavaLineState::DocComment : JavaLineState::BlockComment;
            const JavaColour colour = doc ? JavaColour::DocComment : JavaColour::Comment;
            spans.add(at(i), at(i + 2), colour);
            i += 2;
            continue;
        }
        // This has to come before the single quote case, which would read the first two quotes as
        // an empty string.
        if (rest.starts_with(u"\"\"\"")) {
            spans.add(at(i), at(i + 3), JavaColour::String);
            state = JavaLineState::TextBlock;
            i += 3;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            const size_t end = endOfQuoted(line, i, c);
            spans.add(at(i), at(end), c == u'"' ? JavaColour::String : JavaColour::Char);
            i = end;
            continue;
        }
        if (c == u'@' && i + 1 < line.size() && isIdentifierStart(line[i + 1])) {
            size_t end = i + 1;
            while (end < line.size() && (isIdentifierPart(line[end]) || line[end] == u'.'))
                ++end;
            const bool declaresAnnotation = line.substr(i + 1, end - i - 1) == u"interface";
            spans.add(at(i), at(end),
                      declaresAnnotation ? JavaColour::Keyword : JavaColour::Annotation);
            i = end;
            continue;
        }
        // Digits within a name never get here, since the word branch below takes the whole name:
        // x1 is one word.
        if (isDigit(c) || (c == u'.' && i + 1 < line.size() && isDigit(line[i + 1]))) {
            const size_t end = endOfNumber(line, i);
            spans.add(at(i), at(end), JavaColour::Number);
            i = end;
            continue;
        }
        if (isIdentifierStart(c)) {
            size_t end = i + 1;
            while (end < line.size() && isIdentifierPart(line[end]))
                ++end;
            // The state pass skips the search through both word lists, as a word never changes the
            // state.
            if constexpr (Spans::kWantsColours)
                spans.add(at(i), at(end), wordColour(line.substr(i, end - i)));
            i = end;
            continue;
        }
        ++i;
    }
    // A string or character literal never runs past its line; the comments and text blocks do.
    return state;
}

}  // namespace

ColouredLine colourJavaLine(std::u16string_view line, JavaLineState startState) {
    SpanList spans;
    const JavaLineState endState = scanJavaLine(line, startState, spans);
    return {std::move(spans.spans), endState};
}

JavaLineState javaLineEndState(std::u16string_view line, JavaLineState startState) {
    NoSpans none;
    return scanJavaLine(line, startState, none);
}

std::vector<JavaColour> javaColoursOf(std::u16string_view text, JavaLineState startState) {
    std::vector<JavaColour> colours(text.size(), JavaColour::Plain);
    JavaLineState state = startState;
    size_t lineStart = 0;
    // With <=, an empty text or one ending in a line break gets a last pass over an empty line,
    // which adds no colour; lineStart then becomes size + 1 and the loop ends.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find(u'\n', lineStart);
        if (lineEnd == std::u16string_view::npos)
            lineEnd = text.size();
        const ColouredLine coloured =
            colourJavaLine(text.substr(lineStart, lineEnd - lineStart), state);
        for (const ColourSpan& span : coloured.spans)
            std::fill_n(colours.begin() + static_cast<long>(lineStart) + span.start, span.length,
                        span.colour);
        state = coloured.endState;
        lineStart = lineEnd + 1;
    }
    return colours;
}

}  // namespace tovin
