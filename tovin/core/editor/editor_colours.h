#pragma once
// The editor's own colours (Java colours, gutter, error marks, bracket highlights), chosen from
// the page and text colours of the desktop's palette, so that a dark palette reads as well as a
// light one.

#include <array>

#include "java_syntax.h"
#include "readable_colours.h"

namespace tovin {

struct EditorColours {
    /// One per colour class, indexed by the class; the plain class is the text's own colour.
    std::array<Rgb, 9> java{};
    Rgb gutterBackground;
    Rgb lineNumber;
    Rgb caretLineNumber;
    Rgb errorMark;
    Rgb warningMark;
    /// Backgrounds of marked lines and of bracket highlights: the page tinted.
    Rgb errorTint;
    Rgb warningTint;
    Rgb bracketPair;
    Rgb bracketAlone;
    /// A breakpoint's dot in the gutter.
    Rgb breakpointDot;
    /// The band across the line where a paused program stopped, and its gutter arrow.
    Rgb stopLineTint;
    Rgb stopArrow;
    /// The tick in the gutter of a test method that passed (one that did not gets errorMark).
    Rgb testPassedMark;
};

EditorColours editorColoursFor(Rgb page, Rgb text);

/// The colour of what must stand out in a list (a changed value, a hint): the palette's link
/// colour, or its hue made readable on page.
Rgb emphasisColourFor(Rgb link, Rgb page);

/// The few colours of a desktop palette that ours are chosen from.
struct DesktopPalette {
    const char* name;
    Rgb page;
    Rgb text;
    Rgb link;
};

/// Qt's own light palette, a dark desktop's, and the high-contrast one Tovin offers itself
/// (View > High Contrast) when the desktop has none.
DesktopPalette lightPalette();
DesktopPalette darkPalette();
DesktopPalette highContrastPalette();

}  // namespace tovin
