// A search scene's foreground prop ("cover"), drawn over the objects that
// hide behind it: a bush, a fern, a rock, a cut stone, an urn or a tuft of
// grass ("shape"), in "color", standing on the cel's bottom edge and filling
// its width, lit from the top left and outlined in its colour darkened.
#include "tools/artgen/Painters.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Finishes the current path for the other painters: the fill has to keep the path so that the
// stroke can trace it, and the stroke then clears it. The gradient is laid out over the whole cel,
// not the path, so separate pieces drawn with the same w and h share one light.
void CoverLit(cairo_t* cr, double w, double h, const Rgba& base)
{
    FillGradientPreserve(cr, 0, 0, w * 0.6, h, Shade(base, 0.15), Shade(base, -0.18));
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Shade(base, -0.4));
    cairo_stroke(cr);
}

// Leaves: ellipses turned about a point, for bushes and ferns.
void CoverLeaf(cairo_t* cr, double x, double y, double len, double width, double angle)
{
    // The path keeps the turned points after the restore, so the caller fills the leaf in
    // untransformed space. The curves reach only three quarters of their control offset: a width
    // of 4 gives a leaf 6 across at its middle.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -width, len * 0.7, -width, len, 0);
    cairo_curve_to(cr, len * 0.7, width, len * 0.3, width, 0, 0);
    cairo_restore(cr);
}

void CoverBush(cairo_t* cr, double w, double h, const Rgba& base)
{
    // Each row is a centre as fractions of w and h, then a radius as a fraction of the smaller of
    // w and 1.4 h. In a 100 by 100 cel the second ball sits at (50, 50) with radius 30.
    const double balls[][3] = {{0.22, 0.66, 0.22}, {0.5, 0.5, 0.3}, {0.78, 0.64, 0.22}, {0.36, 0.78, 0.22},
                               {0.64, 0.8, 0.22}};
    cairo_new_path(cr);
    for (const auto& b : balls) {
        // Without a new sub-path, cairo would join each circle to the one before with a straight
        // line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, w * b[0], h * b[1], std::min(w, h * 1.4) * b[2], 0, 2 * kPi);
    }
    cairo_rectangle(cr, w * 0.18, h * 0.7, w * 0.64, h * 0.3 - 1);
    // The balls and the rectangle overlap and run the same way round, so the winding rule fills
    // their union; even-odd would leave holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    CoverLit(cr, w, h, base);
    cairo_new_path(cr);
    for (int i = 0; i < 14; ++i) {  // a few leaves catching the light
        // The fractional parts scatter the leaves unevenly yet identically on every run. For i = 2
        // they are 0.236 and 0.74, which puts the leaf near (0.34 w, 0.72 h).
        const double x = w * (0.2 + 0.6 * std::fmod(i * 0.618, 1.0)), y = h * (0.35 + 0.5 * std::fmod(i * 0.37, 1.0));
        CoverLeaf(cr, x, y, 12, 4, -0.6 + i * 0.5);
        SetColour(cr, Shade(base, i % 2 ? 0.2 : -0.25));
        cairo_fill(cr);
    }
}

void CoverFern(cairo_t* cr, double w, double h, const Rgba& base)
{
    const double bx = w / 2, by = h - 2;
    for (int i = 0; i < 7; ++i) {
        // Y grows downwards, so angles between -pi and 0 point up. The fronds run from about -167
        // degrees through -90 at i = 3 to about -13, and later ones overlap earlier ones.
        const double a = -kPi + kPi * (i + 0.5) / 7;  // from the left to the right
        const double len = std::min(w * 0.55, h * 0.95) * (i == 3 ? 1.0 : 0.85);
        cairo_new_path(cr);
        const double ex = bx + std::cos(a) * len, ey = by + std::sin(a) * len * 0.95;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + std::cos(a) * len * 0.3 - 8, by + std::sin(a) * len * 0.6, ex - std::cos(a) * 10,
                       ey - 6, ex, ey);
        cairo_curve_to(cr, ex - std::cos(a) * 12, ey + 8, bx + std::cos(a) * len * 0.3 + 8, by + std::sin(a) * len * 0.4,
                       bx + 4, by);
        cairo_close_path(cr);
        CoverLit(cr, w, h, Shade(base, i % 2 ? -0.08 : 0.04));
        // CoverLit has used up the frond's path and left its own line width and colour set, so the
        // midrib needs all three afresh.
        cairo_new_path(cr);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, ex, ey);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, Shade(base, -0.35));
        cairo_stroke(cr);
    }
}

void CoverRock(cairo_t* cr, double w, double h, const Rgba& base)
{
    cairo_new_path(cr);
    // Half of the 2-wide outline falls on each side of the path, so a base at h - 1 puts its lower
    // edge exactly at h.
    cairo_move_to(cr, 2, h - 1);
    cairo_curve_to(cr, 0, h * 0.55, w * 0.12, h * 0.2, w * 0.38, h * 0.08);
    cairo_curve_to(cr, w * 0.6, 0, w * 0.86, h * 0.18, w * 0.94, h * 0.5);
    cairo_curve_to(cr, w, h * 0.7, w - 2, h * 0.9, w - 2, h - 1);
    cairo_close_path(cr);
    CoverLit(cr, w, h, base);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.58, h * 0.12);  // a crack down its face
    cairo_line_to(cr, w * 0.62, h * 0.4);
    cairo_line_to(cr, w * 0.56, h * 0.62);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Shade(base, -0.35));
    cairo_stroke(cr);
}

// The three faces are separate paths that meet only because they repeat the same corners, such as
// (0.86 w, top + 0.12 h), which all three use. Move a corner in every face that has it, or a gap
// opens.
void CoverBlock(cairo_t* cr, double w, double h, const Rgba& base)
{
    const double top = h * 0.22;
    cairo_new_path(cr);  // the front face, chipped at one corner
    cairo_move_to(cr, 2, top);
    cairo_line_to(cr, w * 0.78, top);
    cairo_line_to(cr, w * 0.86, top + h * 0.12);
    cairo_line_to(cr, w * 0.84, h - 1);
    cairo_line_to(cr, 2, h - 1);
    cairo_close_path(cr);
    CoverLit(cr, w, h, base);
    cairo_new_path(cr);  // the top face in the light
    cairo_move_to(cr, 2, top);
    cairo_line_to(cr, w * 0.16, 2);
    cairo_line_to(cr, w - 2, 2);
    cairo_line_to(cr, w * 0.86, top + h * 0.12);
    cairo_line_to(cr, w * 0.78, top);
    cairo_close_path(cr);
    CoverLit(cr, w, h, Shade(base, 0.15));
    cairo_new_path(cr);  // the side face in shade
    cairo_move_to(cr, w - 2, 2);
    cairo_line_to(cr, w - 2, h * 0.8);
    cairo_line_to(cr, w * 0.84, h - 1);
    cairo_line_to(cr, w * 0.86, top + h * 0.12);
    cairo_close_path(cr);
    CoverLit(cr, w, h, Shade(base, -0.2));
}

void CoverUrn(cairo_t* cr, double w, double h, const Rgba& base)
{
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.3, 2);
    cairo_line_to(cr, w * 0.7, 2);
    cairo_line_to(cr, w * 0.62, h * 0.16);
    // The control points pass the cel's edge but the curve doesn't reach them: the belly's widest
    // point is at about 0.92 w.
    cairo_curve_to(cr, w * 1.02, h * 0.3, w * 1.0, h * 0.78, w * 0.7, h * 0.9);
    cairo_line_to(cr, w * 0.74, h - 1);
    cairo_line_to(cr, w * 0.26, h - 1);
    cairo_line_to(cr, w * 0.3, h * 0.9);
    cairo_curve_to(cr, 0, h * 0.78, w * -0.02, h * 0.3, w * 0.38, h * 0.16);
    cairo_close_path(cr);
    CoverLit(cr, w, h, base);
    cairo_new_path(cr);
    // Each band starts with its own move, so a single stroke after the loop draws both without
    // joining them.
    for (double y : {0.42, 0.6}) {  // two bands round its belly
        cairo_move_to(cr, w * 0.1, h * y);
        cairo_curve_to(cr, w * 0.35, h * (y + 0.05), w * 0.65, h * (y + 0.05), w * 0.9, h * y);
    }
    cairo_set_line_width(cr, 3);
    SetColour(cr, Colour("gold"));
    cairo_stroke(cr);
}

void CoverGrass(cairo_t* cr, double w, double h, const Rgba& base)
{
    for (int i = 0; i < 13; ++i) {
        const double t = (i + 0.5) / 13, x = w * (0.08 + 0.84 * t);
        // The sine varies the tips between 0.05 h and 0.3 h from the top, the same way each time;
        // blade 0 has sine 0 and is the tallest.
        const double tip = h * (0.05 + 0.25 * std::fabs(std::sin(i * 1.7)));
        // Blades lean outwards, more so the further they stand from the middle: blade 6 has t =
        // 0.5 and stays upright.
        const double bend = (t - 0.5) * w * 0.5;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 6, h - 1);
        cairo_curve_to(cr, x - 4, h * 0.5, x + bend * 0.6, tip + 10, x + bend, tip);
        cairo_curve_to(cr, x + bend * 0.5, tip + 14, x + 4, h * 0.5, x + 6, h - 1);
        cairo_close_path(cr);
        CoverLit(cr, w, h, Shade(base, i % 3 ? -0.05 : 0.1));
    }
}

}  // namespace

// Picks the painter by the recipe's shape, a bush in leaf colour by default. An unknown shape
// draws nothing, writes the message through error, which must then be a valid pointer, and returns
// false. A new shape needs a branch here and its name in that message.
bool PaintCover(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const std::string shape = r.Text("shape", "bush");
    const Rgba base = Colour(r.Text("color", "leaf"));
    const double w = c.width, h = c.height;
    if (shape == "bush")
        CoverBush(cr, w, h, base);
    else if (shape == "fern")
        CoverFern(cr, w, h, base);
    else if (shape == "rock")
        CoverRock(cr, w, h, base);
    else if (shape == "block")
        CoverBlock(cr, w, h, base);
    else if (shape == "urn")
        CoverUrn(cr, w, h, base);
    else if (shape == "grass")
        CoverGrass(cr, w, h, base);
    else {
        *error = "unknown shape \"" + shape + "\" (bush, fern, rock, block, urn, grass)";
        return false;
    }
    return true;
}

}  // namespace tools
