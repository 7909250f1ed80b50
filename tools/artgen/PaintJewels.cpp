// The match-three board's painters: the jewels and the cursor markers.
#include <algorithm>
#include <cmath>

#include "tools/artgen/Painters.h"

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The outline of a cut gem (an octagon with softened corners) of the given
// radius around (cx, cy).
void GemPath(cairo_t* cr, double cx, double cy, double radius)
{
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = kPi / 8 + i * kPi / 4;
        const double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

}  // namespace

// A cut jewel in one palette colour.  "motion = glint" (the default) sweeps
// a highlight across the stone over the cels; "motion = pulse" lets the
// stone swell and brighten and settle again (the rolled-over strip).
// "rim = <colour>" rings the stone's outline in that colour, so that a
// light stone still stands out on a light tile (a gilded board cell).
bool PaintJewel(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const std::string motion = r.Text("motion", "glint");
    if (motion != "glint" && motion != "pulse") {
        *error = "a jewel's motion is glint or pulse";
        return false;
    }
    const Rgba base = Colour(r.Text("color", "teal"));
    const double t = c.cels > 1 ? double(c.cel) / (c.cels - 1) : 0.0;
    const double swell = motion == "pulse" ? std::sin(kPi * t) : 0.0;
    const double radius = (std::min(c.width, c.height) / 2 - 4) * (1 + 0.08 * swell);
    const double cx = c.width / 2 - 1, cy = c.height / 2 - 1;
    const Rgba stone = Shade(base, 0.15 * swell);

    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    GemPath(cr, cx + 2, cy + 2, radius);
    SetColour(cr, WithAlpha(Colour("ink"), 0.35));
    cairo_fill(cr);
    // The stone: lighter towards the top left.
    GemPath(cr, cx, cy, radius);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - radius, cy - radius, cx + radius, cy + radius);
    const Rgba light = Shade(stone, 0.35), dark = Shade(stone, -0.2);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.55, stone.r, stone.g, stone.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Shade(base, -0.4));
    cairo_stroke(cr);
    if (r.Has("rim")) {
        // Just outside the stone's own edge, an eighth of its radius wide.
        const double width = std::max(1.5, radius / 8);
        GemPath(cr, cx, cy, radius + width / 2 + 0.5);
        cairo_set_line_width(cr, width);
        SetColour(cr, Colour(r.Text("rim")));
        cairo_stroke(cr);
    }
    // The table facet.
    GemPath(cr, cx, cy, radius * 0.5);
    SetColour(cr, WithAlpha(Shade(stone, 0.25), 0.8));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColour(cr, WithAlpha(Shade(base, -0.3), 0.7));
    cairo_stroke(cr);
    // The steady highlight at the top left.
    cairo_arc(cr, cx - radius * 0.4, cy - radius * 0.42, radius * 0.13, 0, 2 * kPi);
    SetColour(cr, WithAlpha(Colour("ivory"), 0.85));
    cairo_fill(cr);

    if (motion == "glint") {
        // A soft band of light crossing the stone from the top left to the
        // bottom right, clipped to the stone, then a small star where it
        // leaves the table facet.
        cairo_save(cr);
        GemPath(cr, cx, cy, radius);
        cairo_clip(cr);
        const double along = -1.4 * radius + t * 2.8 * radius;
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -kPi / 4);
        cairo_pattern_t* band = cairo_pattern_create_linear(along - radius * 0.35, 0, along + radius * 0.35, 0);
        const Rgba iv = Colour("ivory");
        cairo_pattern_add_color_stop_rgba(band, 0, iv.r, iv.g, iv.b, 0);
        cairo_pattern_add_color_stop_rgba(band, 0.5, iv.r, iv.g, iv.b, 0.55);
        cairo_pattern_add_color_stop_rgba(band, 1, iv.r, iv.g, iv.b, 0);
        cairo_set_source(cr, band);
        cairo_paint(cr);
        cairo_pattern_destroy(band);
        cairo_restore(cr);
        const double spark = std::max(0.0, std::sin(kPi * (t - 0.3) / 0.5));
        if (t > 0.3 && t < 0.8) {
            StarPath(cr, cx + radius * 0.35, cy - radius * 0.3, radius * 0.45 * spark, radius * 0.08, 4, 0);
            SetColour(cr, WithAlpha(Colour("gold"), 0.5 + 0.5 * spark));
            cairo_fill(cr);
        }
    } else if (swell > 0.2) {
        // A gold rim while the stone is raised.
        GemPath(cr, cx, cy, radius + 1.5);
        cairo_set_line_width(cr, 1.5);
        SetColour(cr, WithAlpha(Colour("gold"), swell));
        cairo_stroke(cr);
    }
    return true;
}

// The cursor marker around a space: a rounded ring in "color" whose alpha
// and width pulse over the cels ("corners = yes" draws only its corners).
bool PaintMarker(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba base = Colour(r.Text("color", "gold"));
    const double phase = c.cels > 1 ? 0.5 - 0.5 * std::cos(2 * kPi * c.cel / c.cels) : 1.0;
    const double inset = 2 + phase;
    const double w = c.width - 2 * inset, h = c.height - 2 * inset;
    RoundedRect(cr, inset, inset, w, h, r.Number("radius", 8));
    cairo_set_line_width(cr, 2.5 + phase);
    SetColour(cr, WithAlpha(Shade(base, -0.4), 0.5 + 0.3 * phase));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.5 + phase);
    SetColour(cr, WithAlpha(base, 0.6 + 0.4 * phase));
    if (r.Text("corners") == "yes") {
        const double dash[] = {w * 0.3, w * 0.7};
        cairo_set_dash(cr, dash, 2, w * 0.85);
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    return true;
}

// The rim around a board, one cel for each way a position outside the board
// meets it: cels 0 to 15 are the sum of 8 (a board cell on the left), 2 (on
// the right), 4 (below) and 1 (above), each drawing a rim along that side;
// cels 16 to 19 the corners with a board cell diagonally above-left,
// above-right, below-right and below-left.  Cel 0 is clear: a position with
// no board cell beside it shows what lies behind ("color", "rim").
bool PaintBoardEdge(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba rim = Colour(r.Text("color", "plum"));
    const double t = r.Number("rim", 4);
    const double w = c.width, h = c.height;
    auto strip = [&](double x, double y, double sw, double sh) {
        cairo_rectangle(cr, x, y, sw, sh);
        SetColour(cr, Shade(rim, -0.35));
        cairo_fill(cr);
    };
    auto corner = [&](double x, double y) {
        cairo_arc(cr, x, y, t, 0, 2 * kPi);
        SetColour(cr, Shade(rim, -0.35));
        cairo_fill(cr);
    };
    if (c.cel < 16) {
        if (c.cel & 8) strip(0, 0, t, h);
        if (c.cel & 2) strip(w - t, 0, t, h);
        if (c.cel & 4) strip(0, h - t, w, t);
        if (c.cel & 1) strip(0, 0, w, t);
        return true;
    }
    switch (c.cel) {
        case 16: corner(0, 0); break;
        case 17: corner(w, 0); break;
        case 18: corner(w, h); break;
        default: corner(0, h); break;
    }
    return true;
}

}  // namespace tools
