// The places' backdrops that are not a village: the ruins in the jungle,
// the valley between misty peaks and the temple over its moat.  Each is
// layered as every backdrop is (sky, far silhouette, the middle's stone,
// foreground plants) and most of it is in the place's leading hue.
#include "tools/artgen/Painters.h"
#include "tools/artgen/SceneParts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tools {

namespace {

// Paints three whole-picture backdrops with cairo, back to front, so each shape covers what was
// drawn before it and the order of calls sets the depth. PaintLayout seeds one Rand, picks a scene
// by name and hands the generator on by reference. The scene passes it to its helpers, so adding
// or dropping a single draw shifts the variations that follow. The helpers share the cairo
// context's current path and source: most build a path and end by filling or stroking it, which
// leaves the path empty for the next shape. Coordinates are pixels with y growing downward, so a
// smaller y is higher up.
constexpr double kPi = 3.14159265358979323846;

using scene_parts::Bush;
using scene_parts::Rand;
using scene_parts::Ridge;
using scene_parts::Tree;
using scene_parts::VerticalGradient;

void FillRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c)
{
    cairo_rectangle(cr, x, y, w, h);
    SetColour(cr, c);
    cairo_fill(cr);
}

// Fills and outlines the current path: lit from the left, outlined darker.
void LitFill(cairo_t* cr, double x0, double x1, const Rgba& base, double outline = 1.5)
{
    // The gradient runs horizontally between x0 and x1, which callers set at or near the shape's
    // sides. Parts of the path beyond them take the nearest end colour, since cairo pads gradients
    // by default. Both stops have alpha 1, so the alpha of `base` does not reach the fill.
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
    const Rgba light = Shade(base, 0.12), dark = Shade(base, -0.15);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, g);
    // The path must survive the fill because the outline strokes the same path; the stroke then
    // clears it.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source pattern, so ours can be dropped at once.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, outline);
    SetColour(cr, Shade(base, -0.4));
    cairo_stroke(cr);
}

// The sky from top to the horizon, a sun's glow at (sx, sy) and soft clouds.
void Sky(cairo_t* cr, double w, double horizon, const Rgba& top, const Rgba& low, double sx, double sy,
         const Rgba& glow, double cloudAlpha, Rand& rnd)
{
    // The sky reaches 60 px below the horizon so that no bare strip shows through the uneven
    // silhouettes painted over it next.
    cairo_rectangle(cr, 0, 0, w, horizon + 60);
    VerticalGradient(cr, 0, horizon + 60, top, low);
    cairo_pattern_t* sun = cairo_pattern_create_radial(sx, sy, 10, sx, sy, 130);
    cairo_pattern_add_color_stop_rgba(sun, 0, glow.r, glow.g, glow.b, 0.85);
    cairo_pattern_add_color_stop_rgba(sun, 1, glow.r, glow.g, glow.b, 0);
    cairo_set_source(cr, sun);
    // Paint covers the whole surface, not just a disc. Beyond the radius of 130 the gradient stays
    // at alpha 0, so the rest of the picture is left as it is.
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    cairo_arc(cr, sx, sy, 26, 0, 2 * kPi);
    SetColour(cr, WithAlpha(glow, 0.95));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        const double cx = rnd.Range(0.15, 0.9) * w, cy = rnd.Range(0.08, 0.3) * horizon;
        for (int k = 0; k < 5; ++k) {
            // Without a new sub-path cairo would join each arc to the end of the one before by a
            // straight line. The five puffs stay in one path and are filled once, so their
            // overlaps do not become denser than the rest of the translucent cloud.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + k * 20, cy + (k % 2) * -6, 14 + (k % 2) * 7, 0, 2 * kPi);
        }
        SetColour(cr, WithAlpha(Colour("ivory"), cloudAlpha));
        cairo_fill(cr);
    }
}

// A band of mist: clear at its edges, `alpha` thick at its middle line y.
void Mist(cairo_t* cr, double w, double y, double half, double alpha)
{
    const Rgba m = Colour("ivory");
    cairo_rectangle(cr, 0, y - half, w, 2 * half);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - half, 0, y + half);
    // All three stops carry the same ivory and differ only in alpha, so the band fades out without
    // changing tint.
    cairo_pattern_add_color_stop_rgba(g, 0, m.r, m.g, m.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, m.r, m.g, m.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, m.r, m.g, m.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A stone course of blocks from x to x + w, its top at y: joints in ink, a
// few blocks missing where the wall has crumbled.
void Course(cairo_t* cr, double x, double y, double w, double h, const Rgba& stone, Rand& rnd, bool crumbled)
{
    // The whole course is painted first and the joints, holes and highlights go on top, so the
    // stone left of the first joint is still covered. `h` must be above zero: the block length
    // comes from it, and a length of zero would keep the loop below from advancing.
    cairo_rectangle(cr, x, y, w, h);
    LitFill(cr, x, x + w, stone, 2);
    const double block = h * 1.6;
    int n = 0;
    // The random start, up to half a block, keeps the joints of stacked courses from lining up.
    // Stopping 6 px short of the end avoids slivers and keeps the widths used below positive. With
    // w = 470, h = 46 and a start of 20, blocks are 73.6 long and the last begins at 461.6, cut to
    // 8.4.
    for (double bx = x + rnd.Range(0, block * 0.5); bx < x + w - 6; bx += block, ++n) {
        const double bw = std::min(block, x + w - bx);
        // The draw happens only when `crumbled` is set, so switching the flag also changes the
        // random numbers that later shapes receive.
        if (crumbled && rnd.Next() < 0.12) {
            // The hole is inset by 2 px at the sides and bottom and 3 px at the top, which leaves
            // a rim of the course's own stone around it.
            cairo_rectangle(cr, bx + 2, y + 3, bw - 4, h - 5);
            SetColour(cr, Shade(stone, -0.45));
            cairo_fill(cr);
            continue;
        }
        cairo_rectangle(cr, bx, y, bw, h);
        SetColour(cr, WithAlpha(Colour("ink"), 0.28));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_move_to(cr, bx + 2, y + 2);  // the block's lit upper edge
        cairo_line_to(cr, bx + bw - 3, y + 2);
        SetColour(cr, WithAlpha(Colour("ivory"), 0.35));
        cairo_stroke(cr);
    }
}

// An arched doorway, dark inside, in a stone frame.
void Doorway(cairo_t* cr, double cx, double bottom, double w, double h, const Rgba& stone)
{
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2 - 6, bottom);
    cairo_line_to(cr, cx - w / 2 - 6, bottom - h + w / 2);
    // Angles from pi to 2 pi pass over the top because y grows downward. Placing the centre w / 2
    // below the crown makes the opening exactly `h` tall: for 54 by 84 the centre is 57 above the
    // sill and the opening ends at 84, the frame at 90. `h` should be at least w / 2, or the
    // centre drops below the sill.
    cairo_arc(cr, cx, bottom - h + w / 2, w / 2 + 6, kPi, 2 * kPi);
    cairo_line_to(cr, cx + w / 2 + 6, bottom);
    cairo_close_path(cr);
    SetColour(cr, Shade(stone, -0.2));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, bottom);
    cairo_line_to(cr, cx - w / 2, bottom - h + w / 2);
    cairo_arc(cr, cx, bottom - h + w / 2, w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + w / 2, bottom);
    cairo_close_path(cr);
    VerticalGradient(cr, bottom - h, bottom, Mix(Colour("ink"), Colour("night"), 0.5), Colour("ink"));
}

// A column from its base up to a broken top, fluted, with its capital
// when whole.
void Column(cairo_t* cr, double cx, double bottom, double w, double h, const Rgba& stone, Rand& rnd, bool broken)
{
    const double top = bottom - h;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, bottom);
    cairo_line_to(cr, cx - w / 2, top + (broken ? rnd.Range(4, 14) : 0));
    if (broken) {
        // The break zigzags around `top`: the left edge is 4 to 14 px below it, then a spike up to
        // 10 above, a notch 8 to 18 below and the right edge up to 8 below. A whole column makes
        // none of these draws.
        cairo_line_to(cr, cx - w * 0.15, top - rnd.Range(0, 10));
        cairo_line_to(cr, cx + w * 0.05, top + rnd.Range(8, 18));
        cairo_line_to(cr, cx + w / 2, top + rnd.Range(0, 8));
    } else {
        cairo_line_to(cr, cx + w / 2, top);
    }
    cairo_line_to(cr, cx + w / 2, bottom);
    cairo_close_path(cr);
    LitFill(cr, cx - w / 2, cx + w / 2, stone, 2);
    SetColour(cr, WithAlpha(Colour("ink"), 0.22));
    cairo_set_line_width(cr, 1.5);
    // Gives three flutes, at -0.25, 0 and 0.25 of the width. They stop 20 px below `top`, just
    // under the deepest possible notch of 18, so they never run out of a broken column into the
    // air.
    for (double f = -0.25; f <= 0.26; f += 0.25) {
        cairo_move_to(cr, cx + f * w, bottom - 4);
        cairo_line_to(cr, cx + f * w, top + 20);
        cairo_stroke(cr);
    }
    if (!broken) {
        // The capital sits on top of the shaft, so a whole column is 12 px taller than `h`.
        cairo_rectangle(cr, cx - w / 2 - 8, top - 12, w + 16, 12);
        LitFill(cr, cx - w / 2 - 8, cx + w / 2 + 8, stone, 2);
    }
    // The foot is painted last to hide the lower ends of the flutes, which begin 4 px above the
    // bottom.
    cairo_rectangle(cr, cx - w / 2 - 6, bottom - 10, w + 12, 10);
    LitFill(cr, cx - w / 2 - 6, cx + w / 2 + 6, Shade(stone, -0.08), 2);
}

// A vine hanging from (x, y) for `len` px, with leaves.
void Vine(cairo_t* cr, double x, double y, double len, Rand& rnd)
{
    const Rgba leaf = Shade(Colour("leaf"), -0.1);
    const double sway = rnd.Range(-14, 14);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + sway, y + len * 0.3, x - sway, y + len * 0.7, x + sway * 0.5, y + len);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Shade(leaf, -0.3));
    cairo_stroke(cr);
    // Seven leaves, at 0.1, 0.24, 0.38 and so on to 0.94 of the length.
    for (double t = 0.1; t < 1.0; t += 0.14) {
        const double lx = x + sway * std::sin(t * kPi) * 0.6, ly = y + len * t;
        cairo_save(cr);
        cairo_translate(cr, lx, ly);
        // The tilt follows the parity of the first decimal of t, not the leaf's number: 0.1 and
        // 0.24 tilt opposite ways, while 0.38 and 0.52 (3 and 5) tilt the same way.
        cairo_rotate(cr, (int(t * 10) % 2 ? 0.7 : -0.7));
        cairo_scale(cr, 7, 3.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Restoring drops the scale and rotation but keeps the path, which is not part of cairo's
        // saved state. The unit circle therefore remains a tilted ellipse of radii 7 and 3.5 when
        // filled.
        cairo_restore(cr);
        SetColour(cr, Shade(leaf, rnd.Range(-0.1, 0.15)));
        cairo_fill(cr);
    }
}

// A row of jungle crowns along y: the far canopy's silhouette.
void Canopy(cairo_t* cr, double w, double h, double y, double size, const Rgba& colour, Rand& rnd)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, y);
    // Going on to w + size covers the right edge: the last crown is centred no further left than w
    // - 0.1 * size and its radius is at least half of `size`. `size` must be above zero, or x
    // never advances.
    for (double x = 0; x < w + size; x += size * rnd.Range(0.7, 1.1)) {
        const double r = size * rnd.Range(0.5, 0.8);
        // Here the line that cairo adds from one arc's end to the next one's start is wanted: it
        // keeps the crowns one closed outline, filled solid down to h.
        cairo_arc(cr, x, y - r * 0.3, r, kPi, 2 * kPi);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
}

// A palm: a curved trunk from the ground and fronds at its top.
void Palm(cairo_t* cr, double x, double ground, double h, double lean, const Rgba& leaf)
{
    const double tx = x + lean, ty = ground - h;
    cairo_move_to(cr, x - 7, ground);
    cairo_curve_to(cr, x - 5, ground - h * 0.5, tx - 8, ty + h * 0.3, tx - 3, ty);
    cairo_line_to(cr, tx + 3, ty);
    cairo_curve_to(cr, tx + 2, ty + h * 0.3, x + 5, ground - h * 0.5, x + 7, ground);
    cairo_close_path(cr);
    LitFill(cr, x - 8, x + 8, Shade(Colour("sand"), -0.35), 1.5);
    for (int i = 0; i < 7; ++i) {
        // The fronds fan from 9 to 171 degrees above the horizontal in steps of 27, right to left;
        // the minus sign turns them upward.
        const double a = -kPi * (0.05 + i * 0.15);
        // The added h * 0.12 makes the outer fronds droop. For h = 300 the first tip ends about 26
        // px below the crown, and the middle one, i = 3, 30 px above it.
        const double ex = tx + std::cos(a) * h * 0.42, ey = ty + std::sin(a) * h * 0.22 + h * 0.12;
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx + std::cos(a) * h * 0.2, ty + std::sin(a) * h * 0.25 - 8, ex, ey - 10, ex, ey);
        // The way back runs lower than the way out and ends 4 px under the crown, which gives the
        // frond its thickness.
        cairo_curve_to(cr, ex - std::cos(a) * 10, ey - 4, tx + std::cos(a) * h * 0.18, ty + std::sin(a) * h * 0.1,
                       tx, ty + 4);
        cairo_close_path(cr);
        LitFill(cr, tx - h * 0.4, tx + h * 0.4, Shade(leaf, i % 2 ? -0.1 : 0.05), 1.2);
    }
}

// A pine: stacked triangles on a short trunk.
void Pine(cairo_t* cr, double x, double ground, double h, const Rgba& needles)
{
    FillRect(cr, x - 3, ground - h * 0.15, 6, h * 0.15, Shade(Colour("sand"), -0.55));
    for (int i = 0; i < 3; ++i) {
        // The tiers overlap, and each lower, wider one is painted over the one above. For h = 100
        // they span 100 to 36, 78 to 24 and 56 to 12 px above the ground, with half widths of 16,
        // 23 and 30. The trunk is 15 tall, so its top is hidden.
        const double top = ground - h + i * h * 0.22, bottom = ground - h * 0.12 - (2 - i) * h * 0.12;
        const double half = h * (0.16 + i * 0.07);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
        LitFill(cr, x - half, x + half, Shade(needles, i * -0.06), 1.2);
    }
}

// A jagged range of peaks along `base`, tops about `tall` px above it, snow
// on the highest when asked.
void Peaks(cairo_t* cr, double w, double h, double base, double tall, const Rgba& rock, Rand& rnd, bool snow)
{
    struct Tip {
        double x, y;
    };
    // The tips are kept because they are needed twice, for the outline and then for the flanks and
    // snow.
    std::vector<Tip> tips;
    for (double x = -40; x < w + 80; x += rnd.Range(90, 150))
        tips.push_back({x, base - tall * rnd.Range(0.55, 1.0)});
    cairo_new_path(cr);
    cairo_move_to(cr, -40, h);
    for (size_t i = 0; i < tips.size(); ++i) {
        cairo_line_to(cr, tips[i].x, tips[i].y);
        if (i + 1 < tips.size()) {
            const double mx = (tips[i].x + tips[i + 1].x) / 2;
            // The saddles rise at most 0.3 of `tall` and the tips at least 0.55, so a tip always
            // stands above the dips beside it.
            cairo_line_to(cr, mx, base - tall * rnd.Range(0.1, 0.3));
        }
    }
    cairo_line_to(cr, w + 80, h);
    cairo_close_path(cr);
    VerticalGradient(cr, base - tall, h, Shade(rock, 0.1), Shade(rock, -0.2));
    // The lit left flank of every peak.
    for (size_t i = 0; i + 1 < tips.size(); ++i) {
        // The flank's foot lies halfway to the previous tip. The first tip has none, so one 100 px
        // to the left is assumed, which puts the foot 50 px away.
        const double mx = (tips[i].x + (i > 0 ? tips[i - 1].x : tips[i].x - 100)) / 2;
        cairo_move_to(cr, tips[i].x, tips[i].y);
        cairo_line_to(cr, mx, base - tall * 0.15);
        cairo_line_to(cr, tips[i].x + 10, base - tall * 0.15);
        cairo_close_path(cr);
        SetColour(cr, WithAlpha(Colour("ivory"), 0.12));
        cairo_fill(cr);
        // Only tips above 0.8 of `tall` get snow. For a range of 240, that means more than 192 px
        // over the base, with a cap about 38 px deep.
        if (snow && tips[i].y < base - tall * 0.8) {
            const double s = tall * 0.16;
            cairo_move_to(cr, tips[i].x, tips[i].y);
            cairo_line_to(cr, tips[i].x - s * 0.8, tips[i].y + s);
            cairo_line_to(cr, tips[i].x - s * 0.2, tips[i].y + s * 0.75);
            cairo_line_to(cr, tips[i].x + s * 0.2, tips[i].y + s * 0.95);
            cairo_line_to(cr, tips[i].x + s * 0.7, tips[i].y + s);
            cairo_close_path(cr);
            SetColour(cr, WithAlpha(Colour("ivory"), 0.85));
            cairo_fill(cr);
        }
    }
}

// A pagoda of `floors` roofs, its base at (cx, ground).
void Pagoda(cairo_t* cr, double cx, double ground, double w, int floors, bool lit)
{
    const Rgba wall = Colour("parchment"), roof = Mix(Colour("night"), Colour("plum"), 0.4);
    double y = ground, fw = w;
    for (int f = 0; f < floors; ++f) {
        // The storey height comes from the full width `w`, not from the shrinking `fw`, so the
        // floors narrow but stay equally tall. For w = 90 they are 37.8 high and 90, 72 and 57.6
        // in nominal width.
        const double fh = w * 0.42;
        cairo_rectangle(cr, cx - fw * 0.35, y - fh, fw * 0.7, fh);
        LitFill(cr, cx - fw * 0.35, cx + fw * 0.35, wall, 1.5);
        RoundedRect(cr, cx - fw * 0.1, y - fh * 0.75, fw * 0.2, fh * 0.55, 2);
        SetColour(cr, lit ? Colour("gold") : Colour("ink"));
        cairo_fill(cr);
        y -= fh;
        cairo_move_to(cr, cx - fw * 0.62, y + 6);  // the roof, its eaves turned up
        cairo_curve_to(cr, cx - fw * 0.45, y - 2, cx - fw * 0.3, y - fh * 0.3, cx, y - fh * 0.42);
        cairo_curve_to(cr, cx + fw * 0.3, y - fh * 0.3, cx + fw * 0.45, y - 2, cx + fw * 0.62, y + 6);
        cairo_close_path(cr);
        LitFill(cr, cx - fw * 0.6, cx + fw * 0.6, roof, 1.5);
        // The next floor starts at 0.3 of a storey above the eaves while the roof peaks at 0.42,
        // so its wall covers the peak. After the last floor the peak stays visible and the spire
        // rises from it.
        y -= fh * 0.3;
        fw *= 0.8;
    }
    cairo_move_to(cr, cx, y - 4);
    cairo_line_to(cr, cx, y - 26);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, Colour("gold"));
    cairo_stroke(cr);
}

// A temple tower: stepped tiers narrowing to a rounded crown, its base
// `w` wide at (cx, bottom), `h` tall.
void TowerPath(cairo_t* cr, double cx, double bottom, double w, double h)
{
    // Only builds the path and leaves painting to the caller, which lets Temple reuse the outline
    // for the reflection. The 5 in the crown's end point below and the 6 in Tower's loop depend on
    // this count and must change with it.
    const int tiers = 6;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, bottom);
    double y = bottom;
    for (int t = 0; t < tiers; ++t) {
        const double half = w / 2 * (1 - 0.13 * t);
        // The tiers share the lower 80 % of the height and the crown takes the rest: a tower of
        // 270 has six tiers of 36 and a crown of 54.
        const double next = bottom - h * 0.8 * (t + 1) / tiers;
        cairo_line_to(cr, cx - half, next + 6);
        cairo_line_to(cr, cx - half * 0.9, next);
        y = next;
    }
    cairo_curve_to(cr, cx - w * 0.12, y - h * 0.12, cx - w * 0.04, bottom - h, cx, bottom - h);
    // The end point is the inset corner of the topmost tier, where the loop that walks back down
    // the right side begins.
    cairo_curve_to(cr, cx + w * 0.04, bottom - h, cx + w * 0.12, y - h * 0.12, cx + w / 2 * (1 - 0.13 * 5) * 0.9, y);
    for (int t = tiers - 1; t >= 0; --t) {
        const double half = w / 2 * (1 - 0.13 * t);
        const double next = bottom - h * 0.8 * (t + 1) / tiers;
        cairo_line_to(cr, cx + half * 0.9, next);
        cairo_line_to(cr, cx + half, next + 6);
    }
    cairo_line_to(cr, cx + w / 2, bottom);
    cairo_close_path(cr);
}

// Fills the outline from TowerPath and rules a line across the foot of each tier above the first.
// The 6 px offset matches the small slope TowerPath puts at each step, so the lines meet the
// corners.
void Tower(cairo_t* cr, double cx, double bottom, double w, double h, const Rgba& stone)
{
    TowerPath(cr, cx, bottom, w, h);
    LitFill(cr, cx - w / 2, cx + w / 2, stone, 2);
    SetColour(cr, WithAlpha(Colour("ink"), 0.3));
    cairo_set_line_width(cr, 1.2);
    for (int t = 1; t < 6; ++t) {
        const double half = w / 2 * (1 - 0.13 * t), y = bottom - h * 0.8 * t / 6 + 6;
        cairo_move_to(cr, cx - half, y);
        cairo_line_to(cr, cx + half, y);
        cairo_stroke(cr);
    }
}

// Uses the leading hue as the stone of everything built, while the plants take their green from
// leaf. The stepped base, shrine and doorways hang on `ground` and `cx`, so moving either shifts
// them together; columns, trees and bushes are placed by the picture's width.
bool Ruins(cairo_t* cr, double w, double h, const Rgba& hue, Rand& rnd)
{
    const double horizon = h * 0.5;
    Sky(cr, w, horizon, Mix(Colour("teal"), Colour("ivory"), 0.5), Mix(Colour("parchment"), Colour("ivory"), 0.4),
        w * 0.3, horizon * 0.3, Colour("ivory"), 0.55, rnd);
    const Rgba skyLow = Mix(Colour("parchment"), Colour("ivory"), 0.4);
    Canopy(cr, w, h, horizon - 30, 46, Mix(Colour("leaf"), skyLow, 0.6), rnd);
    Canopy(cr, w, h, horizon + 10, 58, Mix(Colour("leaf"), skyLow, 0.3), rnd);
    // The clearing's earth, sandy.
    cairo_rectangle(cr, 0, horizon + 40, w, h - horizon - 40);
    VerticalGradient(cr, horizon + 40, h, Shade(hue, -0.05), Shade(Mix(hue, Colour("leaf"), 0.3), -0.35));
    // The stepped ruin with its shrine, across the middle of the picture.
    const Rgba stone = hue;
    const double ground = h * 0.76, cx = w * 0.6;
    const double tierH = 46;
    for (int t = 0; t < 3; ++t) {
        // Widths of 470, 360 and 250 leave a ledge of 55 px on each side of every step.
        const double tw = 470 - t * 110;
        Course(cr, cx - tw / 2, ground - tierH * (t + 1), tw, tierH, Shade(stone, -0.04 * t), rnd, true);
    }
    const double shrineTop = ground - tierH * 3;
    cairo_rectangle(cr, cx - 80, shrineTop - 110, 160, 110);
    LitFill(cr, cx - 80, cx + 80, Shade(stone, 0.05), 2);
    cairo_move_to(cr, cx - 96, shrineTop - 110);  // its broken roof
    cairo_line_to(cr, cx - 40, shrineTop - 160);
    cairo_line_to(cr, cx - 10, shrineTop - 140);
    cairo_line_to(cr, cx + 20, shrineTop - 150);
    cairo_line_to(cr, cx + 96, shrineTop - 110);
    cairo_close_path(cr);
    LitFill(cr, cx - 96, cx + 96, Shade(stone, -0.1), 2);
    Doorway(cr, cx, shrineTop, 54, 84, stone);
    // The side doors stand on the first course's ledge, in the face of the second. Their 40 px and
    // the 6 px frame fill its height of 46 exactly.
    for (double dx : {-150.0, 150.0})
        Doorway(cr, cx + dx, ground - tierH, 30, 40, stone);
    // Columns on either side, one whole, the others broken, and one fallen.
    Column(cr, w * 0.24, ground + 10, 40, 230, stone, rnd, false);
    Column(cr, w * 0.34, ground + 20, 36, 150, stone, rnd, true);
    Column(cr, w * 0.93, ground + 14, 40, 190, stone, rnd, true);
    // The fallen column's path is built in a turned frame, but the frame is restored before
    // LitFill, whose gradient limits are given in picture coordinates.
    cairo_save(cr);
    cairo_translate(cr, w * 0.45, h * 0.88);
    cairo_rotate(cr, -0.08);
    RoundedRect(cr, -90, -18, 180, 36, 10);
    cairo_restore(cr);
    LitFill(cr, w * 0.45 - 90, w * 0.45 + 90, Shade(stone, -0.05), 2);
    // Vines over the stone, jungle trees at the edges, ferns in front.
    for (double vx : {cx - 200.0, cx - 120.0, cx + 60.0, cx + 170.0})
        Vine(cr, vx, ground - tierH * (vx < cx - 150 || vx > cx + 150 ? 1 : 2), rnd.Range(40, 80), rnd);
    // Starts at the top of the whole column's capital: foot at ground + 10, shaft 230, capital 12,
    // hence ground - 232.
    Vine(cr, w * 0.24, ground - 232, 120, rnd);
    Tree(cr, w * 0.06, ground + 10, 260, Shade(Colour("leaf"), -0.05), rnd);
    Tree(cr, w * 0.99, ground - 10, 230, Shade(Colour("leaf"), -0.15), rnd);
    Bush(cr, w * 0.16, h + 10, 170, Shade(Colour("leaf"), -0.2), rnd, false);
    Bush(cr, w * 0.74, h + 16, 200, Shade(Colour("leaf"), -0.25), rnd, false);
    return true;
}

// Sets depth by alternating peaks and mist: each band veils the foot of the range before it, and
// the next range is painted over the band. Reordering these calls would lose the layers.
bool Valley(cairo_t* cr, double w, double h, const Rgba& hue, Rand& rnd)
{
    const double horizon = h * 0.55;
    const Rgba skyLow = Mix(Colour("terracotta"), Colour("gold"), 0.55);
    Sky(cr, w, horizon, Mix(Colour("night"), hue, 0.3), Mix(skyLow, hue, 0.25), w * 0.7, horizon * 0.62,
        Colour("gold"), 0.18, rnd);
    for (int i = 0; i < 40; ++i) {  // the first stars
        cairo_arc(cr, rnd.Range(0, w), rnd.Range(0, horizon * 0.4), rnd.Range(0.6, 1.6), 0, 2 * kPi);
        SetColour(cr, WithAlpha(Colour("ivory"), rnd.Range(0.4, 0.9)));
        cairo_fill(cr);
    }
    Peaks(cr, w, h, horizon - 20, 240, Mix(hue, skyLow, 0.35), rnd, true);
    Mist(cr, w, horizon - 30, 40, 0.45);
    Peaks(cr, w, h, horizon + 50, 170, Mix(hue, Colour("night"), 0.05), rnd, false);
    Mist(cr, w, horizon + 40, 36, 0.4);
    // The valley floor and the river winding down from between the peaks.
    const double floor = horizon + 90;
    Ridge(cr, w, h, floor, 18, rnd, Shade(Mix(hue, Colour("leaf"), 0.25), -0.1));
    // The river is 4 % of the width at its far end and 25 % at the bottom edge, which makes it
    // seem to approach the viewer.
    cairo_move_to(cr, w * 0.58, floor - 12);
    cairo_curve_to(cr, w * 0.45, floor + 40, w * 0.75, floor + 90, w * 0.55, h);
    cairo_line_to(cr, w * 0.80, h);
    cairo_curve_to(cr, w * 0.95, floor + 90, w * 0.60, floor + 40, w * 0.62, floor - 12);
    cairo_close_path(cr);
    VerticalGradient(cr, floor - 12, h, Mix(Colour("teal"), Colour("ivory"), 0.5), Mix(Colour("teal"), hue, 0.4));
    SetColour(cr, WithAlpha(Colour("ivory"), 0.5));
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 8; ++i) {
        const double t = (i + 0.5) / 8, y = floor + t * (h - floor);
        // A slow sine keeps the glints near the bending river: at t = 0.5 they are centred at
        // about 0.68 of the width.
        const double x = w * (0.6 + 0.08 * std::sin(t * 3));
        cairo_move_to(cr, x - 14, y);
        cairo_line_to(cr, x + 14, y);
        cairo_stroke(cr);
    }
    // The pagoda on its knoll, lit, and pines on the slopes.
    cairo_move_to(cr, w * 0.18, floor + 10);
    cairo_curve_to(cr, w * 0.25, floor - 50, w * 0.42, floor - 50, w * 0.50, floor + 10);
    cairo_close_path(cr);
    SetColour(cr, Shade(hue, -0.15));
    cairo_fill(cr);
    // The knoll's curve peaks about 35 px above `floor` near 0.34 of the width, so a base at floor
    // - 34 rests on its crest.
    Pagoda(cr, w * 0.34, floor - 34, 90, 3, true);
    const Rgba needles = Mix(Colour("leaf"), Colour("night"), 0.45);
    for (double px : {0.12, 0.2, 0.47, 0.86, 0.94})
        Pine(cr, w * px, floor + rnd.Range(10, 40), rnd.Range(90, 140), needles);
    Mist(cr, w, floor + 60, 30, 0.3);
    // Rocks and shrubs in front.
    Bush(cr, w * 0.1, h + 12, 200, Shade(hue, -0.35), rnd, false);
    Bush(cr, w * 0.82, h + 18, 180, Shade(hue, -0.3), rnd, false);
    return true;
}

// Builds the temple upward from `base` and the water downward from `moat`, 6 px below it. The
// causeway comes after the reflection and ripples to cover them, and the banks follow last, cut to
// its edges.
bool Temple(cairo_t* cr, double w, double h, const Rgba& hue, Rand& rnd)
{
    const double horizon = h * 0.56;
    const Rgba skyLow = Mix(Colour("gold"), Colour("ivory"), 0.45);
    Sky(cr, w, horizon, Mix(Colour("teal"), Colour("ivory"), 0.35), skyLow, w * 0.26, horizon * 0.45, Colour("ivory"),
        0.5, rnd);
    Canopy(cr, w, h, horizon - 12, 40, Mix(Colour("leaf"), skyLow, 0.55), rnd);
    // The temple: a platform of three courses and five towers.
    const Rgba stone = hue;
    const double cx = w * 0.6, base = horizon + 4;
    for (int t = 0; t < 3; ++t)
        Course(cr, cx - 250 + t * 30, base - 28 * (t + 1), 500 - t * 60, 28, Shade(stone, -0.05 * t), rnd, false);
    // The height of the platform, three courses of 28.
    const double top = base - 84;
    Tower(cr, cx - 190, top + 10, 64, 130, Shade(stone, -0.1));
    Tower(cr, cx + 190, top + 10, 64, 130, Shade(stone, -0.12));
    Tower(cr, cx - 100, top, 82, 190, Shade(stone, -0.04));
    Tower(cr, cx + 100, top, 82, 190, Shade(stone, -0.06));
    Tower(cr, cx, top, 110, 270, stone);
    Doorway(cr, cx, base - 4, 36, 60, stone);
    // The moat in front, with the towers' reflection and ripples, and the
    // causeway across it to the foreground.
    const double moat = base + 6, shoreY = h * 0.8;
    cairo_rectangle(cr, 0, moat, w, shoreY - moat);
    VerticalGradient(cr, moat, shoreY, Mix(Colour("teal"), Colour("ivory"), 0.35), Shade(Colour("teal"), -0.1));
    cairo_save(cr);
    cairo_translate(cr, 0, moat);
    // Mirrors about the line y = moat at half height: the tip, 270 above the water line, lands 135
    // below it. Only the middle tower is reflected.
    cairo_scale(cr, 1, -0.5);
    cairo_translate(cr, 0, -moat);
    TowerPath(cr, cx, moat, 110, 270);
    cairo_restore(cr);
    SetColour(cr, WithAlpha(Shade(stone, -0.2), 0.35));
    cairo_fill(cr);
    SetColour(cr, WithAlpha(Colour("ivory"), 0.45));
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 18; ++i) {
        const double x = rnd.Range(0, w), y = rnd.Range(moat + 6, shoreY - 4), len = rnd.Range(14, 36);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, cx - 40, moat);
    cairo_line_to(cr, cx + 40, moat);
    cairo_line_to(cr, cx + 120, h);
    cairo_line_to(cr, cx - 120, h);
    cairo_close_path(cr);
    LitFill(cr, cx - 120, cx + 120, Mix(Colour("sand"), hue, 0.3), 2);
    for (int i = 1; i < 8; ++i) {  // the causeway's slabs
        // `half` follows the causeway's edges, from 40 at the moat to 120 at the bottom, so each
        // slab line ends on them; halfway down it is 80.
        const double t = i / 8.0, y = moat + t * (h - moat), half = 40 + 80 * t;
        cairo_move_to(cr, cx - half, y);
        cairo_line_to(cr, cx + half, y);
        SetColour(cr, WithAlpha(Colour("ink"), 0.25));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The near bank, palms and bushes.
    for (int side = 0; side < 2; ++side) {
        // The same widening, taken at the shore line, makes each bank meet the causeway's edge
        // without covering it. For h = 600 the moat starts at 346 and the shore at 480, giving a
        // half width of about 82.
        const double x0 = side ? cx + 40 + 80 * (shoreY - moat) / (h - moat) : 0;
        const double x1 = side ? w : cx - 40 - 80 * (shoreY - moat) / (h - moat);
        cairo_move_to(cr, x0, shoreY);
        cairo_line_to(cr, x1, shoreY);
        cairo_line_to(cr, side ? w : cx - 120, h);
        cairo_line_to(cr, side ? cx + 120 : 0, h);
        cairo_close_path(cr);
        VerticalGradient(cr, shoreY, h, Shade(Mix(hue, Colour("leaf"), 0.45), 0.05),
                         Shade(Mix(hue, Colour("leaf"), 0.45), -0.3));
    }
    Palm(cr, w * 0.08, h * 0.9, 300, 40, Colour("leaf"));
    Palm(cr, w * 0.28, h * 0.84, 210, -30, Shade(Colour("leaf"), -0.1));
    Palm(cr, w * 0.95, h * 0.92, 280, -50, Shade(Colour("leaf"), -0.05));
    Bush(cr, w * 0.15, h + 14, 160, Shade(Colour("leaf"), -0.2), rnd, true);
    Bush(cr, w * 0.80, h + 14, 150, Shade(Colour("leaf"), -0.25), rnd, true);
    return true;
}

}  // namespace

// Names must match exactly. "village" is listed in the error text, but PaintScene paints it itself
// and does not pass it here. An unknown name returns false with nothing painted, and `error` must
// then point to a string; the three scenes of this file always return true.
bool PaintLayout(cairo_t* cr, const std::string& layout, double w, double h, const Rgba& hue, uint32_t seed,
                 std::string* error)
{
    // A new generator for each call makes the picture depend on its arguments alone, so the same
    // seed repeats the same layout.
    Rand rnd(seed);
    if (layout == "ruins")
        return Ruins(cr, w, h, hue, rnd);
    if (layout == "valley")
        return Valley(cr, w, h, hue, rnd);
    if (layout == "temple")
        return Temple(cr, w, h, hue, rnd);
    if (layout == "gardens")
        return PaintGardens(cr, w, h, hue, rnd);
    *error = "unknown layout \"" + layout + "\" (village, ruins, valley, temple, gardens)";
    return false;
}

}  // namespace tools
