#pragma once
// Colour classes of Java source text, line by line, with the state a line leaves for the next
// (inside a block comment, a Javadoc comment or a text block). Display only: nothing here
// changes the text.

#include <string_view>
#include <vector>

namespace tovin {

enum class JavaColour {
    Plain,
    Keyword,
    PrimitiveType,
    String,
    Char,
    Comment,
    DocComment,
    Number,
    Annotation,
};

/// Where a line starts: in code, or inside a construct an earlier line opened.
enum class JavaLineState {
    Code = 0,
    BlockComment = 1,
    DocComment = 2,
    TextBlock = 3,
};

/// A run of characters of one colour; positions count UTF-16 units from the line's start.
struct ColourSpan {
    int start = 0;
    int length = 0;
    JavaColour colour = JavaColour::Plain;
};

struct ColouredLine {
    /// Runs that are not plain, left to right, not overlapping.
    std::vector<ColourSpan> spans;
    /// The state the next line starts in.
    JavaLineState endState = JavaLineState::Code;
};

/// Colours one line (without its line break) that starts in startState.
ColouredLine colourJavaLine(std::u16string_view line, JavaLineState startState);

/// The state the next line starts in, as colourJavaLine gives it, without building the
/// colours: cheap enough to run over every line of a large file.
JavaLineState javaLineEndState(std::u16string_view line, JavaLineState startState);

/// The colour of every character of text ("\n" between lines, plain itself), text starting
/// in startState.
std::vector<JavaColour> javaColoursOf(std::u16string_view text,
                                      JavaLineState startState = JavaLineState::Code);

/// Strings, characters and comments hold no code: brackets there are not brackets.
inline bool isCodeColour(JavaColour colour) {
    return colour != JavaColour::String && colour != JavaColour::Char &&
           colour != JavaColour::Comment && colour != JavaColour::DocComment;
}

}  // namespace tovin
