// Scene backgrounds (sky, far hills, buildings, ground, plants) and the
// full-screen logo.
#include "tools/artgen/Painters.h"
#include "tools/artgen/SceneParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>

namespace tools {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

using scene_parts::Bush;
using scene_parts::House;
using scene_parts::Rand;
using scene_parts::Ridge;
using scene_parts::Tree;
using scene_parts::VerticalGradient;

namespace scene_parts {

void VerticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A ridge of summed sines from the left edge to the right, closed below.
void Ridge(cairo_t* cr, double w, double h, double base, double amp, Rand& rnd, const Rgba& colour)
{
    const double p1 = rnd.Range(0, 6), p2 = rnd.Range(0, 6), f1 = rnd.Range(1.5, 2.5), f2 = rnd.Range(4, 6);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= int(w); x += 4) {
        const double t = x / w;
        cairo_line_to(cr, x, base - amp * (0.6 * std::sin(2 * kPi * f1 * t + p1) + 0.4 * std::sin(2 * kPi * f2 * t + p2)));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
}

void House(cairo_t* cr, double x, double ground, double w, double h, const Rgba& wall, Rand& rnd, bool lit)
{
    // Wall with light from the left.
    cairo_rectangle(cr, x + 2, ground - h + 2, w, h);
    SetColour(cr, WithAlpha(Colour("ink"), 0.3));
    cairo_fill(cr);
    cairo_rectangle(cr, x, ground - h, w, h);
    FillGradientPreserve(cr, x, 0, x + w, 0, Shade(wall, 0.12), Shade(wall, -0.12));
    cairo_set_line_width(cr, 2);
    SetColour(cr, Shade(wall, -0.4));
    cairo_stroke(cr);
    // Roof.
    const double roof = h * rnd.Range(0.35, 0.55);
    cairo_move_to(cr, x - 8, ground - h);
    cairo_line_to(cr, x + w / 2, ground - h - roof);
    cairo_line_to(cr, x + w + 8, ground - h);
    cairo_close_path(cr);
    const Rgba tile = Colour("terracotta");
    SetColour(cr, tile);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(tile, -0.4));
    cairo_stroke(cr);
    // Door and windows.
    const double dw = w * 0.22, dh = h * 0.42;
    const double dx = x + w * 0.5 - dw / 2;
    RoundedRect(cr, dx, ground - dh, dw, dh, dw / 2);
    SetColour(cr, Colour("plum"));
    cairo_fill_preserve(cr);
    SetColour(cr, Colour("ink"));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const Rgba glass = lit ? Colour("gold") : Mix(Colour("teal"), Colour("ivory"), 0.4);
    for (double wx : {x + w * 0.12, x + w * 0.70}) {
        const double ww = w * 0.18, wh = h * 0.22;
        RoundedRect(cr, wx, ground - h * 0.78, ww, wh, 3);
        SetColour(cr, glass);
        cairo_fill_preserve(cr);
        SetColour(cr, Colour("ink"));
        cairo_stroke(cr);
        cairo_move_to(cr, wx + ww / 2, ground - h * 0.78);
        cairo_line_to(cr, wx + ww / 2, ground - h * 0.78 + wh);
        cairo_stroke(cr);
    }
}

void Tree(cairo_t* cr, double x, double ground, double h, const Rgba& leaf, Rand& rnd)
{
    cairo_rectangle(cr, x - h * 0.05, ground - h * 0.45, h * 0.1, h * 0.45);
    SetColour(cr, Shade(Colour("sand"), -0.45));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        const double cx = x + rnd.Range(-0.22, 0.22) * h, cy = ground - h * rnd.Range(0.55, 0.85);
        const double r = h * rnd.Range(0.16, 0.24);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r);
        const Rgba lit = Shade(leaf, 0.18), shade = Shade(leaf, -0.25);
        cairo_pattern_add_color_stop_rgba(g, 0, lit.r, lit.g, lit.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, shade.r, shade.g, shade.b, 1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

void Bush(cairo_t* cr, double x, double ground, double w, const Rgba& leaf, Rand& rnd, bool flowers)
{
    for (int i = 0; i < 6; ++i) {
        const double cx = x + rnd.Range(0, w), r = w * rnd.Range(0.18, 0.3);
        cairo_arc(cr, cx, ground - r * 0.6, r, 0, 2 * kPi);
        SetColour(cr, Shade(leaf, rnd.Range(-0.3, 0.05)));
        cairo_fill(cr);
    }
    if (!flowers)
        return;
    for (int i = 0; i < 7; ++i) {
        const double fx = x + rnd.Range(0.05, 0.95) * w, fy = ground - rnd.Range(0.1, 0.5) * w * 0.5;
        StarPath(cr, fx, fy, 4, 2, 5, rnd.Range(0, 1));
        SetColour(cr, i % 2 ? Colour("ivory") : Colour("terracotta"));
        cairo_fill(cr);
        cairo_arc(cr, fx, fy, 1.3, 0, 2 * kPi);
        SetColour(cr, Colour("gold"));
        cairo_fill(cr);
    }
}

}  // namespace scene_parts

// A ride's backdrop: a sky over a band of land or sea in "hue" from
// "horizon" (of the height) down, with gentle swells whose period divides
// the width, so that two copies side by side join without a seam.
bool PaintStrip(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const double w = c.width, h = c.height;
    const Rgba hue = Colour(r.Text("hue", "leaf"));
    const double horizon = h * r.Number("horizon", 0.6);
    cairo_rectangle(cr, 0, 0, w, h);
    VerticalGradient(cr, 0, horizon, Mix(Colour("teal"), Colour("ivory"), 0.45),
                     Mix(Colour("parchment"), Colour("ivory"), 0.5));
    const int swells = std::max(1, int(r.Number("swells", 4)));
    for (int band = 0; band < 3; ++band) {
        const double top = horizon + band * (h - horizon) / 3.2, amp = 10 + 6 * band;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        for (int x = 0; x <= int(w); x += 4)
            cairo_line_to(cr, x, top + amp * (0.5 + 0.5 * std::sin(2 * kPi * swells * x / w + band)));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        SetColour(cr, Shade(hue, 0.18 - 0.16 * band));
        cairo_fill(cr);
    }
    return true;
}

// A place: "hue" its leading colour, "time" day or dusk, "seed" the
// layout's variations; "layout" (village by default) its composition; a
// village may have the museum's front ("museum") before its houses.
bool PaintScene(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const double w = c.width, h = c.height;
    const Rgba hue = Colour(r.Text("hue", "leaf"));
    const std::string layout = r.Text("layout", "village");
    if (layout != "village")
        return PaintLayout(cr, layout, w, h, hue, uint32_t(r.Int("seed", 1)), error);
    const bool dusk = r.Text("time", "day") == "dusk";
    Rand rnd(uint32_t(r.Int("seed", 1)));
    const double horizon = h * r.Number("horizon", 0.62);

    // Sky and its light.
    cairo_rectangle(cr, 0, 0, w, horizon + 40);
    const Rgba skyTop = dusk ? Colour("night") : Mix(Colour("teal"), Colour("ivory"), 0.45);
    const Rgba skyLow = dusk ? Mix(Colour("terracotta"), Colour("gold"), 0.5) : Mix(Colour("parchment"), Colour("ivory"), 0.5);
    VerticalGradient(cr, 0, horizon, skyTop, skyLow);
    const double sx = w * 0.78, sy = horizon * (dusk ? 0.72 : 0.28);
    cairo_pattern_t* sun = cairo_pattern_create_radial(sx, sy, 10, sx, sy, 120);
    const Rgba glow = dusk ? Colour("gold") : Colour("ivory");
    cairo_pattern_add_color_stop_rgba(sun, 0, glow.r, glow.g, glow.b, 0.9);
    cairo_pattern_add_color_stop_rgba(sun, 1, glow.r, glow.g, glow.b, 0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    cairo_arc(cr, sx, sy, 28, 0, 2 * kPi);
    SetColour(cr, WithAlpha(Colour(dusk ? "gold" : "ivory"), 0.95));
    cairo_fill(cr);
    // A few soft clouds.
    for (int i = 0; i < 4; ++i) {
        const double cx = rnd.Range(0.05, 0.65) * w, cy = rnd.Range(0.08, 0.35) * horizon;
        for (int k = 0; k < 4; ++k) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + k * 22, cy + (k % 2) * -8, 20 + (k % 2) * 8, 0, 2 * kPi);
        }
        SetColour(cr, WithAlpha(Colour("ivory"), dusk ? 0.25 : 0.6));
        cairo_fill(cr);
    }

    // Far hills, then nearer hills in the leading hue.
    const Rgba haze = Mix(hue, skyLow, 0.65);
    Ridge(cr, w, h, horizon - 40, 35, rnd, haze);
    Ridge(cr, w, h, horizon - 5, 22, rnd, Mix(hue, skyLow, 0.35));

    // A shore ("shore", of the height, below the horizon): the sea in the
    // leading hue out to the horizon, a beach of sand with a wavy edge in
    // front, and the plants in leaf; no path.
    const bool shore = r.Has("shore");
    const Rgba green = shore ? Colour("leaf") : hue;
    const double shoreY = std::clamp(h * r.Number("shore", 0.8), horizon + 20, h - 20);
    // The trees stand on the ground, or on the beach.
    const double treeLift = shore ? shoreY + 40 - horizon - 60 : 0;
    if (shore) {
        cairo_rectangle(cr, 0, horizon, w, shoreY - horizon + 20);
        VerticalGradient(cr, horizon, shoreY + 20, Shade(hue, 0.15), Shade(hue, -0.1));
        SetColour(cr, WithAlpha(Colour("ivory"), 0.45));
        cairo_set_line_width(cr, 2);
        for (int i = 0; i < 14; ++i) {
            const double wx = rnd.Range(0, w), wy = rnd.Range(horizon + 8, shoreY - 6), ww = rnd.Range(18, 40);
            cairo_move_to(cr, wx, wy);
            cairo_curve_to(cr, wx + ww * 0.3, wy - 4, wx + ww * 0.7, wy - 4, wx + ww, wy);
            cairo_stroke(cr);
        }
        Ridge(cr, w, h, shoreY + 6, 8, rnd, WithAlpha(Colour("ivory"), 0.7));  // the surf
        Ridge(cr, w, h, shoreY + 12, 8, rnd, Mix(Colour("sand"), Colour("parchment"), 0.4));
        cairo_rectangle(cr, 0, shoreY + 40, w, h - shoreY - 40);
        VerticalGradient(cr, shoreY + 40, h, Mix(Colour("sand"), Colour("parchment"), 0.4), Colour("sand"));
    } else {
    // Ground.
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    VerticalGradient(cr, horizon, h, Shade(hue, 0.1), Shade(hue, -0.35));
    // A sand path winding to the village.
    cairo_move_to(cr, w * 0.38, h);
    cairo_curve_to(cr, w * 0.45, h * 0.85, w * 0.30, h * 0.75, w * 0.48, horizon + 8);
    cairo_line_to(cr, w * 0.53, horizon + 8);
    cairo_curve_to(cr, w * 0.42, h * 0.75, w * 0.62, h * 0.85, w * 0.62, h);
    cairo_close_path(cr);
    SetColour(cr, Mix(Colour("sand"), Colour("parchment"), 0.3));
    cairo_fill(cr);
    }

    // Village: houses along the horizon, lit at dusk.
    const int houses = std::clamp(r.Int("houses", 4), 0, 8);
    double x = w * 0.08;
    for (int i = 0; i < houses; ++i) {
        const double hw = rnd.Range(70, 110), hh = rnd.Range(60, 95);
        const Rgba wall = Mix(Colour(i % 2 ? "parchment" : "ivory"), Colour("sand"), rnd.Range(0, 0.5));
        House(cr, x, horizon + 20, hw, hh, wall, rnd, dusk);
        x += hw + rnd.Range(30, 90);
        if (x > w * 0.5 && x < w * 0.62)
            x = w * 0.64;  // keep the path clear
        if (x > w - 100)
            break;
    }
    // The museum's front ("museum" = centre x, ground y, width, height)
    // stands before the houses' row.
    if (r.Has("museum")) {
        double m[4] = {};
        if (std::sscanf(r.Text("museum").c_str(), "%lf , %lf , %lf , %lf", &m[0], &m[1], &m[2], &m[3]) != 4 ||
            m[2] <= 0 || m[3] <= 0) {
            *error = "museum: centre x, ground y, width and height";
            return false;
        }
        scene_parts::MuseumFront(cr, m[0], m[1], m[2], m[3], Mix(Colour("ivory"), Colour("sand"), 0.45));
    }
    // Trees and bushes in front.
    Tree(cr, w * 0.06, horizon + 60 + treeLift, 170, green, rnd);
    Tree(cr, w * 0.93, horizon + 80 + treeLift, 210, Shade(green, -0.1), rnd);
    Bush(cr, w * 0.12, h - 20, 150, green, rnd, true);
    Bush(cr, w * 0.68, h - 10, 190, Shade(green, -0.15), rnd, true);
    Bush(cr, -30, h + 10, 120, Shade(green, -0.3), rnd, false);
    // Dim overlay at dusk.
    if (dusk) {
        cairo_rectangle(cr, 0, 0, w, h);
        SetColour(cr, WithAlpha(Colour("night"), 0.18));
        cairo_fill(cr);
    }
    return true;
}

// The maker's full-screen logo: a kestrel in flight over a dusk gradient
// with the name ("label") and a line beneath ("caption").  "backdrop = none"
// leaves the gradient out (an emblem to set on other art), "scale" sizes
// the bird and the name (default: the height over 600) and "label_at" puts
// the name's baseline at that part of the height (default 0.70).
bool PaintLogo(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const double w = c.width, h = c.height;
    const bool backdrop = r.Text("backdrop", "dusk") != "none";
    cairo_rectangle(cr, 0, 0, w, h);
    if (!backdrop)
        cairo_new_path(cr);
    if (backdrop) {
        VerticalGradient(cr, 0, h, Colour("night"), Mix(Colour("night"), Colour("plum"), 0.6));
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.42, 20, w / 2, h * 0.42, h * 0.55);
        const Rgba warm = Colour("gold");
        cairo_pattern_add_color_stop_rgba(g, 0, warm.r, warm.g, warm.b, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, warm.r, warm.g, warm.b, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }

    // The bird: two swept wings and a body, in gold with an ink outline.
    const double cx = w / 2, cy = h * 0.38, s = r.Number("scale", h / 600.0);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 10);
    cairo_curve_to(cr, -40, -30, -110, -60, -170, -40);
    cairo_curve_to(cr, -120, -20, -70, 10, -30, 30);
    cairo_curve_to(cr, -20, 50, -10, 80, 0, 100);
    cairo_curve_to(cr, 10, 80, 20, 50, 30, 30);
    cairo_curve_to(cr, 70, 10, 120, -20, 170, -40);
    cairo_curve_to(cr, 110, -60, 40, -30, 0, 10);
    cairo_close_path(cr);
    FillGradientPreserve(cr, 0, -60, 0, 100, Shade(Colour("gold"), 0.3), Shade(Colour("gold"), -0.2));
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Colour("ink"));
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 14, 0, 2 * kPi);
    SetColour(cr, Colour("terracotta"));
    cairo_fill_preserve(cr);
    SetColour(cr, Colour("ink"));
    cairo_stroke(cr);
    cairo_restore(cr);

    OutlinedText(cr, r.Text("label", "TOVO"), w / 2, h * r.Number("label_at", 0.70), 88 * s, true, Colour("ivory"),
                 Colour("ink"), 3, true);
    if (r.Has("caption"))
        OutlinedText(cr, r.Text("caption"), w / 2, h * 0.78, 24 * s, false, Colour("parchment"), Colour("ink"), 2, true);
    return true;
}

}  // namespace tools
