#include "editor_colours.h"

namespace tovin {
namespace {

// Chosen on a white page; readableOn shows them lighter on a dark one.
constexpr Rgb kKeyword{0x00, 0x00, 0xa0};
constexpr Rgb kPrimitiveType{0x80, 0x00, 0x80};
constexpr Rgb kString{0xa3, 0x15, 0x15};
constexpr Rgb kChar{0xb0, 0x50, 0x00};
constexpr Rgb kComment{0x00, 0x80, 0x00};
constexpr Rgb kDocComment{0x3f, 0x5f, 0xbf};
constexpr Rgb kNumber{0x09, 0x86, 0x58};
constexpr Rgb kAnnotation{0x80, 0x80, 0x00};

constexpr Rgb kError{0xd0, 0x20, 0x20};
constexpr Rgb kWarning{0xe0, 0x90, 0x00};
constexpr Rgb kBracketGreen{0x30, 0xb0, 0x30};
constexpr Rgb kBreakpoint{0xc8, 0x00, 0x00};
constexpr Rgb kStop{0xff, 0xc0, 0x00};

void set(std::array<Rgb, 9>& java, JavaColour colour, Rgb value) {
    java[static_cast<size_t>(colour)] = value;
}

}  // namespace

EditorColours editorColoursFor(Rgb page, Rgb text) {
    EditorColours colours;
    set(colours.java, JavaColour::Plain, text);
    set(colours.java, JavaColour::Keyword, readableOn(kKeyword, page));
    set(colours.java, JavaColour::PrimitiveType, readableOn(kPrimitiveType, page));
    set(colours.java, JavaColour::String, readableOn(kString, page));
    set(colours.java, JavaColour::Char, readableOn(kChar, page));
    set(colours.java, JavaColour::Comment, readableOn(kComment, page));
    set(colours.java, JavaColour::DocComment, readableOn(kDocComment, page));
    set(colours.java, JavaColour::Number, readableOn(kNumber, page));
    set(colours.java, JavaColour::Annotation, readableOn(kAnnotation, page));

    colours.gutterBackground = mix(page, text, 0.06);
    // Line numbers step back from the text, but stay readable; the marks read as text does, so
    // that a student with low vision sees them at any contrast the desktop chose.
    colours.lineNumber = readableOn(mix(page, text, 0.45), colours.gutterBackground);
    colours.caretLineNumber = text;
    colours.errorMark = readableOn(kError, colours.gutterBackground);
    colours.warningMark = readableOn(kWarning, colours.gutterBackground);

    // A tint strong enough to see on the page, weak enough that the text on it still reads.
    colours.errorTint = mix(page, kError, 0.14);
    colours.warningTint = mix(page, kWarning, 0.18);
    colours.bracketPair = mix(page, kBracketGreen, 0.35);
    colours.bracketAlone = mix(page, kError, 0.45);
    colours.breakpointDot = readableOn(kBreakpoint, colours.gutterBackground);
    // Amber, unlike the blue of a selection and the red of errors: pale on a white page, dim on
    // a dark one, so the text on it reads in both.
    colours.stopLineTint = mix(page, kStop, 0.32);
    colours.stopArrow = readableOn(mix(kStop, Rgb{0x80, 0x50, 0x00}, 0.5), colours.gutterBackground);
    colours.testPassedMark = readableOn(kBracketGreen, colours.gutterBackground);
    return colours;
}

Rgb emphasisColourFor(Rgb link, Rgb page) {
    return readableOn(link, page);
}

DesktopPalette lightPalette() {
    return {"light", {255, 255, 255}, {0, 0, 0}, {0x00, 0x00, 0xff}};
}

DesktopPalette darkPalette() {
    return {"dark", {0x2b, 0x2b, 0x2b}, {0xdc, 0xdc, 0xdc}, {0x2a, 0x82, 0xda}};
}

DesktopPalette highContrastPalette() {
    // White on black with yellow for what stands out, as desktops' high-contrast themes have.
    return {"high contrast", {0, 0, 0}, {255, 255, 255}, {255, 255, 0}};
}

}  // namespace tovin
