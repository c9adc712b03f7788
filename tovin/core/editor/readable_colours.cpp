#include "readable_colours.h"

#include <algorithm>
#include <cmath>

namespace tovin {
namespace {

double linearChannel(int channel) {
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int channelOf(double value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 255.0)));
}

}  // namespace

double luminance(Rgb colour) {
    return 0.2126 * linearChannel(colour.red) + 0.7152 * linearChannel(colour.green) +
           0.0722 * linearChannel(colour.blue);
}

double contrastRatio(Rgb a, Rgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDark(Rgb background) {
    // The luminance of mid grey (128, 128, 128).
    return luminance(background) < 0.2158;
}

Rgb mix(Rgb a, Rgb b, double part) {
    const auto blend = [part](int from, int to) { return channelOf(from + (to - from) * part); };
    return {blend(a.red, b.red), blend(a.green, b.green), blend(a.blue, b.blue)};
}

Rgb readableOn(Rgb colour, Rgb background, double minContrast) {
    if (contrastRatio(colour, background) >= minContrast)
        return colour;
    // Moving toward white (or black) keeps the hue while the colour gains contrast; the first
    // step that is enough keeps as much of the colour as it can.
    const Rgb end = isDark(background) ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    constexpr int kSteps = 40;
    for (int step = 1; step < kSteps; ++step) {
        const Rgb candidate = mix(colour, end, static_cast<double>(step) / kSteps);
        if (contrastRatio(candidate, background) >= minContrast)
            return candidate;
    }
    return end;
}

}  // namespace tovin
