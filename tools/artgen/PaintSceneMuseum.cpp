// The museum's front for a village backdrop: a stone portico on three
// steps, columns either side of a doorway left open in the middle (the
// game's door stands there), an entablature and a pediment with a gold
// medallion.  Light comes from the top left.
#include "tools/artgen/Painters.h"
#include "tools/artgen/SceneParts.h"

#include <cmath>

namespace tools {
namespace scene_parts {

namespace {

constexpr double kPi = 3.14159265358979323846;

void Outlined(cairo_t* cr, const Rgba& fill, const Rgba& line, double width)
{
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A column from top to ground, lit on its left.
void Column(cairo_t* cr, double cx, double top, double ground, double w, const Rgba& stone)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - w / 2, top + 8, w, ground - top - 16);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    const Rgba lit = Shade(stone, 0.15), dark = Shade(stone, -0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Shade(stone, -0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (const double y : {top, ground - 8}) {
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - w / 2 - 4, y, w + 8, 8);
        Outlined(cr, Shade(stone, 0.05), Shade(stone, -0.45), 1.5);
    }
}

}  // namespace

void MuseumFront(cairo_t* cr, double cx, double ground, double width, double height, const Rgba& stone)
{
    const double half = width / 2, bodyTop = ground - height * 0.68, beamH = height * 0.08;
    const Rgba line = Shade(stone, -0.45);
    // The wall behind the columns, a little in shadow.
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - half + 12, bodyTop, width - 24, ground - bodyTop);
    Outlined(cr, Shade(stone, -0.12), line, 2);
    // The columns, three on each side of the doorway.
    const double colW = width * 0.055;
    for (int side : {-1, 1})
        for (int i = 0; i < 3; ++i)
            Column(cr, cx + side * (half - 28 - i * width * 0.11), bodyTop, ground, colW, stone);
    // The entablature and the pediment above it.
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - half, bodyTop - beamH, width, beamH);
    Outlined(cr, stone, line, 2);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - half - 6, bodyTop - beamH);
    cairo_line_to(cr, cx, ground - height);
    cairo_line_to(cr, cx + half + 6, bodyTop - beamH);
    cairo_close_path(cr);
    Outlined(cr, Shade(stone, 0.08), line, 2);
    const double my = (ground - height + bodyTop - beamH) / 2 + 6, mr = height * 0.06;
    cairo_new_path(cr);
    cairo_arc(cr, cx, my, mr, 0, 2 * kPi);
    Outlined(cr, Colour("gold"), Shade(Colour("gold"), -0.45), 1.5);
    cairo_new_path(cr);
    cairo_arc(cr, cx - mr * 0.35, my - mr * 0.35, mr * 0.25, 0, 2 * kPi);
    SetColour(cr, WithAlpha(Colour("ivory"), 0.8));
    cairo_fill(cr);
    // Three steps before it, the widest at the bottom.
    for (int i = 0; i < 3; ++i) {
        const double sw = width * (0.56 + 0.08 * i), sy = ground + 6.0 * i;
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - sw / 2, sy, sw, 6);
        Outlined(cr, Shade(stone, 0.05 - 0.05 * i), line, 1.5);
    }
}

}  // namespace scene_parts
}  // namespace tools
