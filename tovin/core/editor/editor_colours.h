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
};

EditorColours editorColoursFor(Rgb page, Rgb text);

}  // namespace tovin
