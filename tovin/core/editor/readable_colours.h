#pragma once
// Colours that stay readable on whatever background the desktop's palette gives: the editor's
// Java colours, its gutter and tints, and the colours of the help text were chosen for a light
// page; on a dark one the same hue is shown light enough to read.

namespace tovin {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

/// Relative luminance, 0 (black) to 1 (white), as used for contrast between two colours.
double luminance(Rgb colour);

/// How much lighter the lighter of two colours is: 1 (the same) to 21 (black on white).
double contrastRatio(Rgb a, Rgb b);

/// A background darker than its middle grey.
bool isDark(Rgb background);

/// colour itself when it stands out from background by minContrast; otherwise the colour of
/// the same hue made lighter (on a dark background) or darker (on a light one) until it does.
Rgb readableOn(Rgb colour, Rgb background, double minContrast = 4.5);

/// The colour part way from a to b: 0 gives a, 1 gives b.
Rgb mix(Rgb a, Rgb b, double part);

}  // namespace tovin
