// The house palette of the sample art and a few colour operations.
#pragma once

#include <string>

namespace tools {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// A palette colour by name (ink, ivory, parchment, sand, terracotta, gold,
// leaf, teal, night, plum), or "#rrggbb"; false for anything else.
bool PaletteColour(const std::string& name, Rgba* out);
// The named colour, or ink when the name is unknown.
Rgba Colour(const std::string& name);

// Towards white (amount > 0) or black (amount < 0), by that fraction.
Rgba Shade(const Rgba& c, double amount);
// Halfway to grey of the same lightness by `amount` (0..1).
Rgba Desaturate(const Rgba& c, double amount);
Rgba WithAlpha(const Rgba& c, double a);
Rgba Mix(const Rgba& a, const Rgba& b, double t);

}  // namespace tools
