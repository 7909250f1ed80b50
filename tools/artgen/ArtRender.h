// Renders an art recipe into an image and writes it as PNG or JPEG.
//
// Recipe keys: "painter" (see Painters.h), "width" and "height" of one cel,
// "cels" (columns) and "loops" (rows), "noise" (amplitude of the grain that
// keeps flat areas from banding, 0..0.1), "hit_pad" (see AddHitPad, 0..16),
// then the painter's own keys.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/artgen/CelGrid.h"
#include "tools/common/Recipe.h"

namespace tools {

// The grid a recipe asks for (cel size, cels, loops).
CelGrid RecipeGrid(const Recipe& recipe);

// A new ARGB32 image of the recipe, or null (with a reason).  The caller
// destroys it.
cairo_surface_t* RenderRecipe(const Recipe& recipe, std::string* error);

// Adds deterministic grain of that amplitude to the colour channels.
void AddGrain(cairo_surface_t* image, double amplitude, unsigned seed);

// The widest pad a recipe may ask for.
constexpr int kMostHitPad = 16;
// Gives every clear pixel within `pad` pixels of a solid one (alpha at least
// half) in its own cel the least alpha there is: the eye sees nothing, but
// a click there counts as on the picture (the hole of a ring, the gaps of a
// thin shape).
void AddHitPad(cairo_surface_t* image, const CelGrid& grid, int pad);

// Writes the image as PNG, or as JPEG (quality 90, no alpha) when the path
// ends in ".jpg"; beside the target first, then renamed over it.
bool WriteImage(cairo_surface_t* image, const std::string& path, std::string* error);

}  // namespace tools
