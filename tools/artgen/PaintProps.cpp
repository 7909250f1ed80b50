// The museum's animated props, one cel per frame: a door swinging open in
// its frame, a rope unhooked from its posts and a book opening on its
// stand.  Each reads the cel's number against the cel count.
#include "tools/artgen/Painters.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Progress(const CelContext& c) { return c.cels > 1 ? static_cast<double>(c.cel) / (c.cels - 1) : 0.0; }

void Outline(cairo_t* cr, double width)
{
    SetColour(cr, Colour("ink"));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A brass stanchion from the top of the cel to its foot: a knob on top, a
// slim pole, and a round base that stands on the floor at the cel's bottom.
void Stanchion(cairo_t* cr, double cx, double height)
{
    const Rgba brass = Colour("gold");
    const double knob = 5, baseW = std::min(22.0, height * 0.5), baseH = std::min(7.0, height * 0.12);
    Panel(cr, cx - 3, knob, 6, height - knob - baseH, 2, brass);
    Panel(cr, cx - baseW / 2, height - baseH - 2, baseW, baseH, baseH / 2, Shade(brass, -0.1));
    cairo_new_path(cr);
    cairo_arc(cr, cx, knob + 1, knob, 0, 2 * kPi);
    FillGradientPreserve(cr, cx - knob, 0, cx + knob, 2 * knob, Shade(brass, 0.25), Shade(brass, -0.1));
    Outline(cr, 1.5);
}

}  // namespace

// A doorway of the cel's height in its stone frame ("color" the door's
// leaf, "frame" the surround); the leaf turns on its left hinge, seen
// narrower as it opens: cel n of the strip turns it n / (cels - 1) of the
// way, with "ajar" cels (default 2) turning only a little first.
bool PaintDoor(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba leaf = Colour(r.Text("color", "plum"));
    const Rgba surround = Colour(r.Text("frame", "sand"));
    const int ajar = static_cast<int>(r.Number("ajar", 2));
    const double x0 = c.width * 0.25, y0 = c.height * 0.06, w = c.width * 0.5, h = c.height * 0.9;
    Panel(cr, x0 - 10, y0 - 6, w + 20, h + 8, 6, surround);
    // The room behind the door.
    SetColour(cr, Colour("night"));
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_fill(cr);
    double turn;
    if (c.cel <= ajar) {
        turn = 0.12 * c.cel;
    } else {
        const double rest = c.cels - 1 - ajar;
        turn = 0.12 * ajar + (1.0 - 0.12 * ajar) * (rest > 0 ? (c.cel - ajar) / rest : 1.0);
    }
    const double seen = w * std::cos(std::min(1.0, turn) * kPi * 0.45);
    const double lean = h * 0.06 * turn;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x0 + seen, y0 - lean);
    cairo_line_to(cr, x0 + seen, y0 + h + lean);
    cairo_line_to(cr, x0, y0 + h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x0 + seen, 0);
    const Rgba lit = Shade(leaf, 0.1 - 0.3 * turn), dark = Shade(leaf, -0.15 - 0.2 * turn);
    cairo_pattern_add_color_stop_rgba(p, 0, lit.r, lit.g, lit.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Outline(cr, 2);
    // The handle, on the leaf's free edge.
    if (seen > 12) {
        SetColour(cr, Colour("gold"));
        cairo_arc(cr, x0 + seen - 9, y0 + h * 0.55, 4, 0, 2 * kPi);
        cairo_fill(cr);
    }
    return true;
}


// Two brass stanchions at the cel's ends, standing on its bottom edge, and
// a rope between them ("color") hooked near their tops; the rope sags on
// its hooks in cel 0 and swings down from the left post as the cels go
// on, hanging straight down in the last.
bool PaintRope(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba rope = Colour(r.Text("color", "terracotta"));
    const double t = Progress(c);
    const double post = 10, top = std::min(c.height * 0.2, 14.0), sag = std::min(c.height * 0.5, 22.0);
    for (double x : {2.0, c.width - post - 2}) Stanchion(cr, x + post / 2, c.height);
    const double leftX = post + 2, rightX = c.width - post - 2;
    // The loose end swings from the right post down beside the left one
    // along a quarter circle squashed into the cel.
    const double length = rightX - leftX - 4;
    const double angle = t * kPi / 2;
    const double freeX = leftX + 4 + length * std::cos(angle);
    const double freeY = top + (c.height - top - 12) * std::sin(angle);
    const double sagY = std::min(c.height - 12, std::max(top, freeY) + sag * (1 - t));
    cairo_new_path(cr);
    cairo_move_to(cr, leftX, top);
    cairo_curve_to(cr, leftX + (freeX - leftX) * 0.3, sagY, leftX + (freeX - leftX) * 0.7, sagY, freeX, freeY);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Colour("ink"));
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    SetColour(cr, rope);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return true;
}

// A book on a stand ("color" its cover): shut in cel 0, its cover turning
// over to lie open in the last cel, the pages showing ivory.  The book
// takes the top of the cel, at most 0.78 of the cel's width high; a taller
// cel shows the stand as a lectern whose column and foot reach the cel's
// bottom edge, so that it stands on the floor there.
bool PaintBook(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba cover = Colour(r.Text("color", "plum"));
    const double t = Progress(c);
    const double bookH = std::min(c.height, c.width * 0.78);
    const double spineX = c.width / 2, y0 = bookH * 0.2, h = bookH * 0.6, half = c.width * 0.42;
    // The stand: a lectern's column and foot below the book when the cel
    // has room for them, then the book rest.
    if (c.height - bookH > 12) {
        const Rgba wood = Shade(Colour("sand"), -0.2);
        const double footH = std::min(10.0, (c.height - bookH) * 0.2);
        Panel(cr, c.width * 0.42, y0 + h, c.width * 0.16, c.height - (y0 + h) - footH, 3, wood);
        Panel(cr, c.width * 0.22, c.height - footH - 2, c.width * 0.56, footH, 4, Shade(wood, -0.1));
    }
    Panel(cr, c.width * 0.3, y0 + h, c.width * 0.4, bookH * 0.15, 3, Colour("sand"));
    // The page block's edges under a shut cover, so that it reads as a book.
    if (t < 0.5) {
        cairo_rectangle(cr, spineX + 2, y0 + 3, half, h);
        SetColour(cr, Colour("ivory"));
        cairo_fill_preserve(cr);
        Outline(cr, 1);
    }
    // The right half: cover below, pages on top once open.
    cairo_rectangle(cr, spineX, y0, half, h);
    SetColour(cr, t > 0 ? Colour("ivory") : cover);
    cairo_fill_preserve(cr);
    Outline(cr, 1.5);
    // The turning cover, from lying on the right (shut) to lying on the left.
    const double reach = half * std::cos(t * kPi);
    const double lift = h * 0.08 * std::sin(t * kPi);
    cairo_new_path(cr);
    cairo_move_to(cr, spineX, y0);
    cairo_line_to(cr, spineX + reach, y0 - lift);
    cairo_line_to(cr, spineX + reach, y0 + h - lift);
    cairo_line_to(cr, spineX, y0 + h);
    cairo_close_path(cr);
    SetColour(cr, t < 0.5 ? cover : Colour("ivory"));
    cairo_fill_preserve(cr);
    Outline(cr, 1.5);
    if (t >= 0.5) {
        // The open pages' lines.
        SetColour(cr, WithAlpha(Colour("ink"), 0.5));
        cairo_set_line_width(cr, 1);
        for (int i = 1; i <= 4; ++i) {
            const double y = y0 + h * i / 5.0;
            cairo_move_to(cr, spineX + 6, y);
            cairo_line_to(cr, spineX + half - 6, y);
            cairo_move_to(cr, spineX + reach + 6, y - lift);
            cairo_line_to(cr, spineX - 6, y);
        }
        cairo_stroke(cr);
    } else {
        // The cover's gold title band.
        SetColour(cr, Colour("gold"));
        cairo_rectangle(cr, spineX + std::min(reach, 0.0) + std::abs(reach) * 0.2, y0 + h * 0.3, std::abs(reach) * 0.6,
                        h * 0.12);
        cairo_fill(cr);
    }
    return true;
}

}  // namespace tools
