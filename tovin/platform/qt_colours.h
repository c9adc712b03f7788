#pragma once
// The core's colours as Qt's and back, and the core's readability rule on Qt colours.

#include <QColor>

#include "readable_colours.h"

namespace tovin {

inline Rgb rgbOf(const QColor& colour) {
    return {colour.red(), colour.green(), colour.blue()};
}

inline QColor qColourOf(Rgb colour) {
    return {colour.red, colour.green, colour.blue};
}

/// colour, or the same hue lighter or darker, so that it reads on page.
inline QColor readableOn(const QColor& colour, const QColor& page) {
    return qColourOf(readableOn(rgbOf(colour), rgbOf(page)));
}

}  // namespace tovin
