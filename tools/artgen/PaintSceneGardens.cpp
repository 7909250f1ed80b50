// The gardens' backdrop: a formal garden at dawn seen through its open
// gates, a long pool with fountains leading to a domed pavilion, clipped
// hedges and cypresses on either side, flower beds and the gate's pillars in
// front.  Layered as every backdrop is (sky, far trees, the middle's pavilion
// and pool, foreground plants); most of it is in the place's leading hue.
#include "tools/artgen/Painters.h"
#include "tools/artgen/SceneParts.h"

#include <cmath>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

using scene_parts::Bush;
using scene_parts::Rand;
using scene_parts::Ridge;
using scene_parts::Tree;
using scene_parts::VerticalGradient;

// Fills the current path lit from the left and outlines it 40 % darker.
void Lit(cairo_t* cr, double x0, double x1, const Rgba& base)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
    const Rgba light = Shade(base, 0.12), dark = Shade(base, -0.15);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Shade(base, -0.4));
    cairo_stroke(cr);
}

// A clipped cypress: a tall flame of dark leaf standing at (x, ground).
void Cypress(cairo_t* cr, double x, double ground, double h, const Rgba& leaf)
{
    const double half = h * 0.13;
    cairo_move_to(cr, x, ground - h);
    cairo_curve_to(cr, x + half * 1.4, ground - h * 0.6, x + half, ground - h * 0.1, x, ground);
    cairo_curve_to(cr, x - half, ground - h * 0.1, x - half * 1.4, ground - h * 0.6, x, ground - h);
    cairo_close_path(cr);
    Lit(cr, x - half, x + half, leaf);
}

// The pavilion: a pale hall with three arches, a dome and two slim towers.
void Pavilion(cairo_t* cr, double cx, double ground, const Rgba& wall)
{
    const double w = 220, hall = 80;
    cairo_rectangle(cr, cx - w / 2, ground - hall, w, hall);
    Lit(cr, cx - w / 2, cx + w / 2, wall);
    for (int i = -1; i <= 1; ++i) {  // the arches, dark inside
        const double ax = cx + i * 62, aw = i == 0 ? 40 : 30, ah = i == 0 ? 58 : 44;
        cairo_move_to(cr, ax - aw / 2, ground);
        cairo_line_to(cr, ax - aw / 2, ground - ah + aw / 2);
        cairo_arc(cr, ax, ground - ah + aw / 2, aw / 2, kPi, 2 * kPi);
        cairo_line_to(cr, ax + aw / 2, ground);
        cairo_close_path(cr);
        SetColour(cr, Mix(Colour("night"), Colour("teal"), 0.3));
        cairo_fill(cr);
    }
    // The dome on its drum, with a gold finial catching the dawn.
    cairo_rectangle(cr, cx - 50, ground - hall - 18, 100, 18);
    Lit(cr, cx - 50, cx + 50, Shade(wall, -0.04));
    cairo_move_to(cr, cx - 54, ground - hall - 18);
    cairo_curve_to(cr, cx - 60, ground - hall - 80, cx - 10, ground - hall - 100, cx, ground - hall - 118);
    cairo_curve_to(cr, cx + 10, ground - hall - 100, cx + 60, ground - hall - 80, cx + 54, ground - hall - 18);
    cairo_close_path(cr);
    Lit(cr, cx - 60, cx + 60, wall);
    cairo_arc(cr, cx, ground - hall - 124, 5, 0, 2 * kPi);
    SetColour(cr, Colour("gold"));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        const double tx = cx + side * (w / 2 + 14);
        cairo_rectangle(cr, tx - 9, ground - 150, 18, 150);
        Lit(cr, tx - 9, tx + 9, Shade(wall, -0.06));
        cairo_move_to(cr, tx - 12, ground - 150);
        cairo_line_to(cr, tx, ground - 176);
        cairo_line_to(cr, tx + 12, ground - 150);
        cairo_close_path(cr);
        Lit(cr, tx - 12, tx + 12, wall);
    }
}

// A fountain's jet at (x, y): a pale arc of spray falling back into the pool.
void Fountain(cairo_t* cr, double x, double y, double h)
{
    SetColour(cr, WithAlpha(Colour("ivory"), 0.75));
    cairo_set_line_width(cr, 2);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + k * 3, y - h, x + k * 8, y - h, x + k * 12, y - 4);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, 20, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, WithAlpha(Colour("ivory"), 0.45));
    cairo_fill(cr);
}

// A stone pillar of the garden's gate with a ball on top, and one open leaf
// of the wrought gate swung back from it.
void GatePillar(cairo_t* cr, double x, double ground, double h, int side, const Rgba& stone)
{
    cairo_rectangle(cr, x - 22, ground - h, 44, h);
    Lit(cr, x - 22, x + 22, stone);
    cairo_rectangle(cr, x - 28, ground - h - 10, 56, 12);
    Lit(cr, x - 28, x + 28, Shade(stone, 0.05));
    cairo_arc(cr, x, ground - h - 24, 14, 0, 2 * kPi);
    Lit(cr, x - 14, x + 14, stone);
    SetColour(cr, Mix(Colour("ink"), Colour("night"), 0.5));
    cairo_set_line_width(cr, 3);
    const double far = x - side * 70;
    cairo_move_to(cr, x - side * 22, ground - h * 0.85);
    cairo_line_to(cr, far, ground - h * 0.75);
    cairo_move_to(cr, x - side * 22, ground - 8);
    cairo_line_to(cr, far, ground - 14);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    for (int i = 1; i <= 5; ++i) {
        const double t = i / 6.0, bx = x - side * 22 + (far - (x - side * 22)) * t;
        cairo_move_to(cr, bx, ground - h * (0.85 - 0.1 * t) - 6);
        cairo_line_to(cr, bx, ground - 8 - 6 * t);
        cairo_stroke(cr);
    }
}

}  // namespace

bool PaintGardens(cairo_t* cr, double w, double h, const Rgba& hue, Rand& rnd)
{
    // Dawn: a pale sky going gold at the horizon, the sun just risen.
    const double horizon = h * 0.5;
    cairo_rectangle(cr, 0, 0, w, horizon + 40);
    VerticalGradient(cr, 0, horizon + 40, Mix(Colour("teal"), Colour("ivory"), 0.55),
                     Mix(Colour("gold"), Colour("ivory"), 0.5));
    const double sx = w * 0.22, sy = horizon - 40;
    cairo_pattern_t* sun = cairo_pattern_create_radial(sx, sy, 10, sx, sy, 160);
    const Rgba glow = Colour("gold");
    cairo_pattern_add_color_stop_rgba(sun, 0, glow.r, glow.g, glow.b, 0.8);
    cairo_pattern_add_color_stop_rgba(sun, 1, glow.r, glow.g, glow.b, 0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    cairo_arc(cr, sx, sy, 24, 0, 2 * kPi);
    SetColour(cr, WithAlpha(Colour("ivory"), 0.95));
    cairo_fill(cr);
    // Far trees, then the garden's lawn.
    Ridge(cr, w, h, horizon - 10, 26, rnd, Mix(hue, Colour("ivory"), 0.35));
    for (int i = 0; i < 7; ++i)
        Tree(cr, w * (0.05 + 0.15 * i) + rnd.Range(-20, 20), horizon + 4, rnd.Range(70, 110),
             Mix(hue, Colour("teal"), 0.25), rnd);
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    VerticalGradient(cr, horizon, h, Shade(hue, 0.15), Shade(hue, -0.2));
    // The pavilion at the far end of the pool.
    const double cx = w * 0.58, far = horizon + 20;
    Pavilion(cr, cx, far, Mix(Colour("ivory"), Colour("sand"), 0.3));
    // The long pool in perspective, from the pavilion to the foreground,
    // with the pavilion's pale reflection and a row of fountains.
    cairo_move_to(cr, cx - 40, far + 4);
    cairo_line_to(cr, cx + 40, far + 4);
    cairo_line_to(cr, cx + 150, h);
    cairo_line_to(cr, cx - 150, h);
    cairo_close_path(cr);
    VerticalGradient(cr, far, h, Mix(Colour("teal"), Colour("ivory"), 0.45), Shade(Colour("teal"), -0.05));
    cairo_move_to(cr, cx - 150, h);
    cairo_line_to(cr, cx - 40, far + 4);
    cairo_line_to(cr, cx + 40, far + 4);
    cairo_line_to(cr, cx + 150, h);
    SetColour(cr, Mix(Colour("sand"), Colour("ivory"), 0.4));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double t = (i + 0.6) / 4.6, y = far + 4 + t * (h - far - 4);
        Fountain(cr, cx, y, 20 + 50 * t);
    }
    // Clipped hedges along the pool and cypresses in pairs.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 70, far + 6);
        cairo_line_to(cr, cx + side * 250, h * 0.86);
        cairo_line_to(cr, cx + side * 250, h * 0.86 - 46);
        cairo_line_to(cr, cx + side * 70, far - 8);
        cairo_close_path(cr);
        Lit(cr, cx - 250, cx + 250, Shade(hue, -0.12));
        for (int k = 0; k < 3; ++k) {
            const double t = (k + 0.5) / 3;
            Cypress(cr, cx + side * (90 + 150 * t), far + 10 + t * (h * 0.86 - far - 56), 90 + 110 * t,
                    Shade(Mix(hue, Colour("night"), 0.25), -0.05));
        }
    }
    // Flower beds in front of the hedges.
    for (int i = 0; i < 60; ++i) {
        const double fx = rnd.Range(0, w), fy = rnd.Range(h * 0.8, h * 0.93);
        if (std::fabs(fx - cx) < 170) continue;
        cairo_arc(cr, fx, fy, rnd.Range(2, 4), 0, 2 * kPi);
        SetColour(cr, WithAlpha(i % 3 ? Colour("terracotta") : Colour("gold"), 0.9));
        cairo_fill(cr);
    }
    // The gate's pillars standing open in the foreground, and bushes.
    GatePillar(cr, w * 0.08, h * 0.98, 250, -1, Mix(Colour("sand"), Colour("ivory"), 0.2));
    GatePillar(cr, w * 0.94, h * 0.98, 250, 1, Mix(Colour("sand"), Colour("ivory"), 0.15));
    Bush(cr, w * 0.2, h + 12, 180, Shade(hue, -0.25), rnd, true);
    Bush(cr, w * 0.8, h + 14, 170, Shade(hue, -0.3), rnd, true);
    return true;
}

}  // namespace tools
