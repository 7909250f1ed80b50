/*
 * Colours are looked up in a small fixed table or read from six hex digits, then adjusted by plain
 * arithmetic on channels from 0 to 1. Hex input goes through one converter, which makes it opaque,
 * and the grey adjustment is a blend done by the general mixing function.
 */
#include "tools/artgen/Palette.h"

#include <cstdlib>

namespace tools {

namespace {

struct Named {
    const char* name;
    unsigned hex;
};

constexpr Named kPalette[] = {
    {"ink", 0x2B2A33},   {"ivory", 0xFAF3E0}, {"parchment", 0xE8D8B0}, {"sand", 0xCDB285},
    {"terracotta", 0xC8553D}, {"gold", 0xF2C14E}, {"leaf", 0x5B8C5A}, {"teal", 0x1F6F78},
    {"night", 0x22304A}, {"plum", 0x6C4A78},
};

// Takes 0xRRGGBB: 0xC8553D gives r = 200 / 255, about 0.78.
Rgba FromHex(unsigned hex)
{
    return Rgba{((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, 1.0};
}

}  // namespace

bool PaletteColour(const std::string& name, Rgba* out)
{
    for (const Named& n : kPalette)
        if (name == n.name) {
            *out = FromHex(n.hex);
            return true;
        }
    if (name.size() == 7 && name[0] == '#') {
        char* end = nullptr;
        const unsigned long v = std::strtoul(name.c_str() + 1, &end, 16);
        if (*end == '\0') {
            *out = FromHex(unsigned(v));
            return true;
        }
    }
    return false;
}

Rgba Colour(const std::string& name)
{
    // The lookup leaves c untouched when it fails, so ink has to be set first.
    Rgba c = FromHex(0x2B2A33);
    PaletteColour(name, &c);
    return c;
}

Rgba Shade(const Rgba& c, double amount)
{
    // A channel of 0.2 becomes 0.6 at 0.5 and 0.1 at -0.5; alpha is kept.
    if (amount >= 0)
        return Rgba{c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
    const double k = 1 + amount;
    return Rgba{c.r * k, c.g * k, c.b * k, c.a};
}

Rgba Desaturate(const Rgba& c, double amount)
{
    // The weights add up to 1, so white, black and greys stay as they are.
    const double grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return Mix(c, Rgba{grey, grey, grey, c.a}, amount);
}

Rgba WithAlpha(const Rgba& c, double a)
{
    return Rgba{c.r, c.g, c.b, a};
}

Rgba Mix(const Rgba& a, const Rgba& b, double t)
{
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace tools
