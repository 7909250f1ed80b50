// Shapes that are not panels: a hill, a tree or a cloud that drifts past on
// a ride,
// the world map (a sea with the land around the places, roads between them
// and a compass), so the map reads as a map rather than a sky, the beacon at
// the map window's edge and a tip's pointer.
#include "tools/artgen/Painters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Spot {
    double x, y;
};

// "x,y x,y ..." as points; anything else is skipped.
std::vector<Spot> Spots(const std::string& text)
{
    std::vector<Spot> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        const std::string::size_type comma = word.find(',');
        if (comma == std::string::npos)
            continue;
        out.push_back({std::atof(word.substr(0, comma).c_str()), std::atof(word.substr(comma + 1).c_str())});
    }
    return out;
}

// A closed blob around (cx, cy): a circle whose radius wobbles with two sines.
void BlobPath(cairo_t* cr, double cx, double cy, double radius, double phase)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i <= 72; ++i) {
        const double a = 2 * kPi * i / 72;
        const double r = radius * (1 + 0.10 * std::sin(3 * a + phase) + 0.06 * std::sin(7 * a + 2 * phase));
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Fill(cairo_t* cr, const Rgba& top, const Rgba& base, double y0, double y1)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, base.r, base.g, base.b, base.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

// A hill seen from the side ("color"): a rounded mound lit from the top
// left, outlined in its own colour darkened, with a few tufts on its crest.
bool PaintHill(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba base = Colour(r.Text("color", "leaf"));
    const double w = c.width, h = c.height;
    cairo_move_to(cr, 1, h - 1);
    cairo_curve_to(cr, w * 0.18, h * 0.20, w * 0.42, h * 0.04, w * 0.55, h * 0.10);
    cairo_curve_to(cr, w * 0.72, h * 0.18, w * 0.86, h * 0.45, w - 1, h - 1);
    cairo_close_path(cr);
    Fill(cr, Shade(base, 0.10), base, 0, h);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Shade(base, -0.40));
    cairo_stroke(cr);
    SetColour(cr, Shade(base, -0.25));
    for (double t : {0.30, 0.50, 0.68}) {
        const double x = w * t, y = h * (t < 0.5 ? 0.30 : 0.28) + 8;
        cairo_move_to(cr, x - 4, y + 4);
        cairo_line_to(cr, x, y - 3);
        cairo_line_to(cr, x + 4, y + 4);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return true;
}

// A tree seen from the side ("color" for the crown): a trunk in ink-brown
// and a round crown of three overlapping balls.
bool PaintTree(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba crown = Colour(r.Text("color", "leaf"));
    const double w = c.width, h = c.height;
    cairo_rectangle(cr, w * 0.44, h * 0.50, w * 0.12, h * 0.48);
    SetColour(cr, Shade(Colour("sand"), -0.45));
    cairo_fill(cr);
    const Spot balls[] = {{0.50, 0.30}, {0.32, 0.45}, {0.68, 0.45}};
    for (const Spot& b : balls) {
        cairo_arc(cr, w * b.x, h * b.y, std::min(w, h) * 0.27, 0, 2 * kPi);
        Fill(cr, Shade(crown, 0.10), crown, h * (b.y - 0.27), h * (b.y + 0.27));
        cairo_set_line_width(cr, 2);
        SetColour(cr, Shade(crown, -0.40));
        cairo_stroke(cr);
    }
    return true;
}

// A cloud drifting past ("color", ivory by default): overlapping puffs on a
// flat bottom, lit from the top, with a soft outline.
bool PaintCloud(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba base = Colour(r.Text("color", "ivory"));
    const double w = c.width, h = c.height, bottom = h * 0.85;
    const Spot puffs[] = {{0.22, 0.62}, {0.42, 0.45}, {0.62, 0.40}, {0.80, 0.60}};
    cairo_new_path(cr);
    for (const Spot& p : puffs) {
        const double radius = std::min(w * 0.2, bottom - h * p.y);
        cairo_new_sub_path(cr);
        cairo_arc(cr, w * p.x, h * p.y + radius * 0.2, radius, 0, 2 * kPi);
    }
    cairo_new_sub_path(cr);
    RoundedRect(cr, w * 0.12, h * 0.55, w * 0.76, bottom - h * 0.55, h * 0.12);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The outline first, twice as wide, and the fill over it: only the
    // outer edge of the puffs shows, not where they overlap.
    cairo_set_line_width(cr, 4);
    SetColour(cr, WithAlpha(Shade(base, -0.40), 0.5));
    cairo_stroke_preserve(cr);
    Fill(cr, base, Shade(base, -0.10), 0, bottom);
    cairo_new_path(cr);
    return true;
}

// The world map: a "sea" colour with wave marks, land in "land" colour
// around every point of "land_at" (radius "land_radius"), a sand coast,
// hills at "hills", a dashed road through "roads" (in order) and a compass
// rose at "compass".
bool PaintWorldMap(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const double w = c.width, h = c.height;
    const Rgba sea = Colour(r.Text("sea", "teal"));
    cairo_rectangle(cr, 0, 0, w, h);
    Fill(cr, Shade(sea, 0.10), sea, 0, h);
    cairo_new_path(cr);
    // Waves: short arcs in a loose grid.
    SetColour(cr, WithAlpha(Colour("ivory"), 0.25));
    cairo_set_line_width(cr, 2);
    for (int y = 40; y < int(h); y += 90)
        for (int x = (y / 90 % 2) * 60 + 30; x < int(w); x += 120) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 10, kPi * 1.15, kPi * 1.85);
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + 20, y, 10, kPi * 1.15, kPi * 1.85);
        }
    cairo_stroke(cr);

    const std::vector<Spot> land = Spots(r.Text("land_at"));
    const double radius = r.Number("land_radius", 220);
    const Rgba ground = Colour(r.Text("land", "parchment"));
    // The coast: the land drawn larger in sand, then the land over it.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        double phase = 0.7;
        for (const Spot& s : land) {
            BlobPath(cr, s.x, s.y, radius + (pass == 0 ? 14 : 0), phase);
            phase += 1.9;
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        if (pass == 0) {
            SetColour(cr, Colour("sand"));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            SetColour(cr, Shade(Colour("sand"), -0.40));
            cairo_stroke(cr);
        } else {
            Fill(cr, Shade(ground, 0.06), ground, 0, h);
            cairo_new_path(cr);
        }
    }

    // Hills: small sand peaks with an ink outline.
    for (const Spot& s : Spots(r.Text("hills"))) {
        cairo_move_to(cr, s.x - 26, s.y + 14);
        cairo_line_to(cr, s.x - 6, s.y - 18);
        cairo_line_to(cr, s.x + 6, s.y - 4);
        cairo_line_to(cr, s.x + 14, s.y - 12);
        cairo_line_to(cr, s.x + 30, s.y + 14);
        cairo_close_path(cr);
        SetColour(cr, Colour("sand"));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        SetColour(cr, WithAlpha(Colour("ink"), 0.7));
        cairo_stroke(cr);
    }

    // Roads: a dashed ink line through the points in order.
    const std::vector<Spot> road = Spots(r.Text("roads"));
    if (road.size() > 1) {
        cairo_move_to(cr, road[0].x, road[0].y);
        for (size_t i = 1; i < road.size(); ++i) {
            const Spot a = road[i - 1], b = road[i];
            cairo_curve_to(cr, a.x + (b.x - a.x) * 0.3, a.y, b.x - (b.x - a.x) * 0.3, b.y, b.x, b.y);
        }
        const double dash[] = {10, 8};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, WithAlpha(Colour("ink"), 0.45));
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }

    // A compass rose: a four-point star in ink and gold inside a ring.
    const std::vector<Spot> compass = Spots(r.Text("compass"));
    for (const Spot& s : compass) {
        cairo_arc(cr, s.x, s.y, 46, 0, 2 * kPi);
        cairo_set_line_width(cr, 2);
        SetColour(cr, WithAlpha(Colour("ink"), 0.6));
        cairo_stroke(cr);
        StarPath(cr, s.x, s.y, 40, 9, 4, 0);
        SetColour(cr, Colour("gold"));
        cairo_fill_preserve(cr);
        SetColour(cr, Colour("ink"));
        cairo_stroke(cr);
    }
    return true;
}

// A beacon at the map window's edge ("color" for its disc): a small compass
// rose on a disc with an ivory rim, so it reads as "a place lies this way"
// from whichever edge it stands at.
bool PaintBeacon(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const double cx = c.width / 2 - 1, cy = c.height / 2 - 1, radius = std::min(c.width, c.height) / 2 - 3;
    cairo_arc(cr, cx + 2, cy + 2, radius, 0, 2 * kPi);
    SetColour(cr, WithAlpha(Colour("ink"), 0.35));
    cairo_fill(cr);
    const Rgba base = Colour(r.Text("color", "teal"));
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    Fill(cr, Shade(base, 0.10), base, cy - radius, cy + radius);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Colour("ivory"));
    cairo_stroke(cr);
    StarPath(cr, cx, cy, radius * 0.78, radius * 0.22, 4, 0);
    SetColour(cr, Colour("gold"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Colour("ink"));
    cairo_stroke(cr);
    return true;
}

// A tip's pointer ("color" as its panel's): a triangle whose base runs along
// the top edge and whose point is the bottom middle, outlined on its two
// slanted sides only, so that it joins the panel it pokes out of.  The game
// turns it about its top middle for the other sides of the panel.
bool PaintTipArrow(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba base = Colour(r.Text("color", "night"));
    const double w = c.width, h = c.height;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w / 2, h - 1);
    cairo_close_path(cr);
    SetColour(cr, base);
    cairo_fill(cr);
    cairo_move_to(cr, 1, 0);
    cairo_line_to(cr, w / 2, h - 1.5);
    cairo_line_to(cr, w - 1, 0);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Shade(base, -0.40));
    cairo_stroke(cr);
    return true;
}

}  // namespace tools
