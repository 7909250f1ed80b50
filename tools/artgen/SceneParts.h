// Drawing steps that the places' backdrops share (PaintScene.cpp defines
// them): a seeded random sequence, gradients, ridges, trees and bushes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "tools/artgen/Palette.h"

namespace tools {
namespace scene_parts {

class Rand {
public:
    explicit Rand(uint32_t seed) : s_(seed * 2654435761u + 1u) {}
    double Next()
    {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / double(1u << 24);
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }

private:
    uint32_t s_;
};

// Fills the current path with a gradient from top (at y0) to bottom (at y1).
void VerticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
// A ridge of summed sines from the left edge to the right, closed below.
void Ridge(cairo_t* cr, double w, double h, double base, double amp, Rand& rnd, const Rgba& colour);
// A house with a tiled roof, a door and two windows (gold when lit).
void House(cairo_t* cr, double x, double ground, double w, double h, const Rgba& wall, Rand& rnd, bool lit);
// A round-crowned tree of height h standing at (x, ground).
void Tree(cairo_t* cr, double x, double ground, double h, const Rgba& leaf, Rand& rnd);
// A bush of w across on the ground, with flowers when asked.
void Bush(cairo_t* cr, double x, double ground, double w, const Rgba& leaf, Rand& rnd, bool flowers);
// The museum's portico (PaintSceneMuseum.cpp): width across, height from
// the ground to the pediment's top, centred on cx, its doorway left open
// between the columns, its steps below the ground line.
void MuseumFront(cairo_t* cr, double cx, double ground, double width, double height, const Rgba& stone);

}  // namespace scene_parts

// The gardens' backdrop (PaintSceneGardens.cpp), over the whole w x h.
bool PaintGardens(cairo_t* cr, double w, double h, const Rgba& hue, scene_parts::Rand& rnd);

// A place's backdrop laid out other than as a village (PaintSceneLayouts.cpp):
// "ruins", "valley", "temple" or "gardens", over the whole w x h.
bool PaintLayout(cairo_t* cr, const std::string& layout, double w, double h, const Rgba& hue, uint32_t seed,
                 std::string* error);

}  // namespace tools
