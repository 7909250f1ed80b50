// A turning cog drawn as a faint line, for the map's gear wheel that the map
// lays over its window's middle: it must never hide the place the map
// centres on, so it is only an outline (ink at "alpha", default 0.3) that
// turns one tooth over the cels.
#include "tools/artgen/Painters.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// "teeth" (default 10), "alpha" the line's opacity.
bool PaintGear(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const int teeth = std::max(4, int(r.Number("teeth", 10)));
    const double outer = std::min(c.width, c.height) / 2 - 2, inner = outer * 0.8, hub = outer * 0.25;
    const double cx = c.width / 2, cy = c.height / 2;
    const double turn = 2 * kPi / teeth * c.cel / std::max(1, c.cels);
    cairo_new_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = turn + 2 * kPi * i / (teeth * 4.0);
        const double radius = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
        const double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, hub, 0, 2 * kPi);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, WithAlpha(Colour(r.Text("color", "ink")), r.Number("alpha", 0.3)));
    cairo_stroke(cr);
    return true;
}

}  // namespace tools
