#include "tools/artgen/Painters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The right edge of a toggle's gold "on" mark (a dot of radius 5 at x 14).
constexpr double kToggleMarkRight = 21;

constexpr PainterInfo kPainters[] = {
    {"panel", PaintPanel, false},   {"bar", PaintBar, false},       {"frame", PaintFrame, true},
    {"button", PaintButton, false}, {"coin", PaintCoin, false},     {"pointer", PaintPointer, false},
    {"glow", PaintGlow, false},     {"sparkle", PaintSparkle, false}, {"scene", PaintScene, true},
    {"logo", PaintLogo, true},      {"icon", PaintIcon, false},       {"jewel", PaintJewel, false},
    {"marker", PaintMarker, false}, {"digits", PaintDigits, false}, {"place", PaintPlace, false},
    {"gear", PaintGear, false},      {"strip", PaintStrip, true},       {"figure", PaintFigure, false},
    {"door", PaintDoor, false},      {"rope", PaintRope, false},        {"book", PaintBook, false},
    {"hill", PaintHill, false},      {"tree", PaintTree, false},     {"worldmap", PaintWorldMap, true},
    {"beacon", PaintBeacon, false},    {"tiparrow", PaintTipArrow, false},
    {"cloud", PaintCloud, false},      {"surround", PaintSurround, true},
    {"spread", PaintSpread, true},     {"cover", PaintCover, false},
    {"boardedge", PaintBoardEdge, false}, {"vignette", PaintVignette, false},
    {"hall", PaintHall, false},
};

}  // namespace

const PainterInfo* FindPainter(const std::string& name)
{
    for (const PainterInfo& p : kPainters)
        if (name == p.name)
            return &p;
    return nullptr;
}

void SetColour(cairo_t* cr, const Rgba& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void FillGradientPreserve(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgba& from, const Rgba& to)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, from.r, from.g, from.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, to.r, to.g, to.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    const double r = std::max(0.0, std::min({radius, w / 2, h / 2}));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& base)
{
    cairo_save(cr);
    RoundedRect(cr, x + 2, y + 2, w, h, radius);
    SetColour(cr, WithAlpha(Colour("ink"), 0.35 * base.a));
    cairo_fill(cr);
    RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, radius - 1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgba top = Shade(base, 0.10);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, base.r, base.g, base.b, base.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Shade(base, -0.40));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void OutlinedText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
                  const Rgba& fill, const Rgba& outline, double outlineWidth, bool centred)
{
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    const double left = centred ? x - ext.x_advance / 2 : x;
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, outlineWidth * 2);
        SetColour(cr, outline);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = turn + kPi * i / points - kPi / 2;
        const double r = (i % 2) ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// A plain panel filling the cel ("color", "radius", "inset"), with an
// optional "label" centred at "label_at" of the height (default the
// middle); "{cel}" in the label is the cel's number (a sheet of digits),
// "labels" (words between blanks) gives cel n the word n modulo their
// count, and "alpha = 0" leaves only the label.
bool PaintPanel(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const double inset = r.Number("inset", 2);
    Rgba base = Colour(r.Text("color", "parchment"));
    base.a = r.Number("alpha", 1.0);
    if (base.a > 0)
        Panel(cr, inset, inset, c.width - 2 * inset - 2, c.height - 2 * inset - 2, r.Number("radius", 10), base);
    if (r.Has("label") || r.Has("labels")) {
        std::string label = r.Text("label");
        const std::string::size_type at = label.find("{cel}");
        if (at != std::string::npos) label.replace(at, 5, std::to_string(c.cel));
        if (r.Has("labels")) {
            std::vector<std::string> words;
            std::istringstream in(r.Text("labels"));
            for (std::string word; in >> word;) words.push_back(word);
            if (!words.empty()) label = words[static_cast<size_t>(c.cel) % words.size()];
        }
        OutlinedText(cr, label, c.width / 2, c.height * r.Number("label_at", 0.5) + r.Number("text_size", 18) * 0.35,
                     r.Number("text_size", 18), true, Colour(r.Text("text_color", "ivory")), Colour("ink"), 2, true);
    }
    // Captions, in ink unless "note_color" says (with an ink outline of
    // "note_outline" pixels): "note1" to "note16" = x, baseline y, text (the
    // text keeps its commas); "note_centred = 1" centres them on x.
    for (int n = 1; n <= 16; ++n) {
        const std::string key = "note" + std::to_string(n);
        if (!r.Has(key))
            continue;
        const std::string note = r.Text(key);
        const std::string::size_type a = note.find(','), b = a == std::string::npos ? a : note.find(',', a + 1);
        if (b == std::string::npos)
            continue;
        std::string text = note.substr(b + 1);
        text.erase(0, text.find_first_not_of(' '));
        OutlinedText(cr, text, std::atof(note.substr(0, a).c_str()), std::atof(note.substr(a + 1, b - a - 1).c_str()),
                     r.Number("note_size", 14), false, Colour(r.Text("note_color", "ink")), Colour("ink"),
                     r.Number("note_outline", 0), r.Number("note_centred", 0) != 0);
    }
    return true;
}

// A progress bar: "state = empty" draws the dim trough, "full" the lit fill;
// "stroke" is a plain line of "color" (the search list's cross-out).
bool PaintBar(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const std::string state = r.Text("state", "empty");
    const double radius = std::min(c.height / 2 - 1, r.Number("radius", 10));
    if (state == "empty") {
        RoundedRect(cr, 1, 1, c.width - 2, c.height - 2, radius);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height);
        const Rgba dark = Shade(Colour("night"), -0.3), light = Colour("night");
        cairo_pattern_add_color_stop_rgba(g, 0, dark.r, dark.g, dark.b, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, light.r, light.g, light.b, 0.75);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_line_width(cr, 2);
        SetColour(cr, Shade(Colour("sand"), -0.4));
        cairo_stroke(cr);
        return true;
    }
    if (state == "stroke") {
        // A plain line of "color" over the whole cel (a pen's stroke).
        SetColour(cr, Colour(r.Text("color", "ink")));
        cairo_rectangle(cr, 0, 0, c.width, c.height);
        cairo_fill(cr);
        return true;
    }
    if (state != "full") {
        *error = "a bar's state is empty, full or stroke";
        return false;
    }
    const Rgba base = Colour(r.Text("color", "gold"));
    RoundedRect(cr, 3, 3, c.width - 6, c.height - 6, radius - 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, c.height - 3);
    const Rgba top = Shade(base, 0.35), bottom = Shade(base, -0.15);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.45, base.r, base.g, base.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A soft highlight along the top.
    RoundedRect(cr, 8, 5, c.width - 16, (c.height - 10) * 0.35, radius / 2);
    SetColour(cr, WithAlpha(Colour("ivory"), 0.45));
    cairo_fill(cr);
    return true;
}

// A frame drawn once over the whole image and cut 3 x 3 by the grid: the
// corners stay whole, the edges are flat so they stretch.  "hollow = yes"
// leaves the middle clear (an overlay around something else).
bool PaintFrame(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba base = Colour(r.Text("color", "sand"));
    const double border = r.Number("border", 10);
    const double radius = r.Number("radius", 12);
    Panel(cr, 1, 1, c.width - 4, c.height - 4, radius, base);
    if (r.Text("hollow") == "yes") {
        cairo_save(cr);
        RoundedRect(cr, border, border, c.width - 2 * border - 2, c.height - 2 * border - 2, radius / 2);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_restore(cr);
        RoundedRect(cr, border, border, c.width - 2 * border - 2, c.height - 2 * border - 2, radius / 2);
        cairo_set_line_width(cr, 1.5);
        SetColour(cr, WithAlpha(Colour("ink"), 0.6));
        cairo_stroke(cr);
    } else {
        RoundedRect(cr, border, border, c.width - 2 * border - 2, c.height - 2 * border - 2, radius / 2);
        SetColour(cr, Colour(r.Text("fill", "parchment")));
        cairo_fill(cr);
    }
    // Small gold studs in the corners.
    for (double sx : {border / 2 + 1, c.width - border / 2 - 3})
        for (double sy : {border / 2 + 1, c.height - border / 2 - 3}) {
            cairo_arc(cr, sx, sy, std::max(1.5, border / 4), 0, 2 * kPi);
            SetColour(cr, Colour("gold"));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1);
            SetColour(cr, Colour("ink"));
            cairo_stroke(cr);
        }
    return true;
}

// A screen-wide surround: the whole image in "color" (a soft vertical
// gradient, 10 % lighter at the top) with a clear rounded window at
// "window_x", "window_y" of "window_w" x "window_h", so that only what lies
// in the window shows through it.
bool PaintSurround(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const double x = r.Number("window_x", 0), y = r.Number("window_y", 0);
    const double w = r.Number("window_w", 0), h = r.Number("window_h", 0);
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > c.width || y + h > c.height) {
        *error = "a surround's window lies inside the image";
        return false;
    }
    const Rgba base = Colour(r.Text("color", "night"));
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height);
    const Rgba top = Shade(base, 0.1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, base.r, base.g, base.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    RoundedRect(cr, x, y, w, h, r.Number("radius", 12));
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

// An open book filling the image: a cover in "color" around two pages of
// parchment that shade to sand towards the spine in the middle, each with
// faint ruled lines every "rule" px (0 for none).
bool PaintSpread(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba cover = Colour(r.Text("color", "terracotta"));
    cairo_rectangle(cr, 0, 0, c.width, c.height);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height);
    const Rgba top = Shade(cover, 0.1), low = Shade(cover, -0.2);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, low.r, low.g, low.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // "left" moves the book's left edge in (a screen that keeps controls
    // at its left); the spine stays halfway between the book's edges.
    const double margin = r.Number("margin", 8), left = r.Number("left", margin);
    const double mid = std::round((left + c.width - margin) / 2);
    const Rgba paper = Colour("parchment"), fold = Colour("sand");
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? left : mid, x1 = side == 0 ? mid : c.width - margin;
        RoundedRect(cr, x0, margin, x1 - x0, c.height - 2 * margin, 6);
        cairo_pattern_t* page = cairo_pattern_create_linear(x0, 0, x1, 0);
        const Rgba outer = Shade(paper, 0.06);
        // Light at the outer edge, the fold's shade at the spine.
        cairo_pattern_add_color_stop_rgba(page, 0, side == 0 ? outer.r : fold.r, side == 0 ? outer.g : fold.g,
                                          side == 0 ? outer.b : fold.b, 1);
        cairo_pattern_add_color_stop_rgba(page, side == 0 ? 0.7 : 0.3, paper.r, paper.g, paper.b, 1);
        cairo_pattern_add_color_stop_rgba(page, 1, side == 0 ? fold.r : outer.r, side == 0 ? fold.g : outer.g,
                                          side == 0 ? fold.b : outer.b, 1);
        cairo_set_source(cr, page);
        cairo_fill(cr);
        cairo_pattern_destroy(page);
        const double rule = r.Number("rule", 0);
        if (rule > 0) {
            SetColour(cr, WithAlpha(fold, 0.45));
            cairo_set_line_width(cr, 1);
            for (double y = margin + 2 * rule; y < c.height - margin - rule; y += rule) {
                cairo_move_to(cr, x0 + 24, y + 0.5);
                cairo_line_to(cr, x1 - 24, y + 0.5);
            }
            cairo_stroke(cr);
        }
    }
    cairo_move_to(cr, mid + 0.5, margin);
    cairo_line_to(cr, mid + 0.5, c.height - margin);
    SetColour(cr, WithAlpha(Colour("ink"), 0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return true;
}

// The four button cels in the order the buttons show them: normal, pressed
// (darker, content 1 px down-right), rolled over (lighter, ivory rim),
// disabled (grey, half alpha).  Toggles draw their "on" loop with a gold mark;
// check boxes ("tick") a tick on their on cels, or ("tick_loop") on every
// cel of their on loop.
bool PaintButton(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    // An opaque button (drawn without transparency) stands on its backdrop.
    if (r.Has("backdrop")) {
        SetColour(cr, Colour(r.Text("backdrop")));
        cairo_paint(cr);
    }
    Rgba base = Colour(r.Text("color", "teal"));
    // A selected tab ("selected = yes") is disabled while it is the one
    // shown, yet reads as chosen: every cel is the normal one, with the
    // ivory rim.
    const bool selected = r.Text("selected") == "yes";
    const int state = selected ? 0 : c.cel % 4;
    double shift = 0;
    if (state == 1) {
        base = Shade(base, -0.10);
        shift = 1;
    } else if (state == 2) {
        base = Shade(base, 0.10);
    } else if (state == 3) {
        base = WithAlpha(Desaturate(base, 0.85), 0.5);
    }
    const double radius = r.Number("radius", 10);
    Panel(cr, 1, 1, c.width - 4, c.height - 4, radius, base);
    if (state == 2 || selected) {
        RoundedRect(cr, 3.5, 3.5, c.width - 9, c.height - 9, radius - 2);
        cairo_set_line_width(cr, 1);
        SetColour(cr, Colour("ivory"));
        cairo_stroke(cr);
    }
    const double alpha = state == 3 ? 0.5 : 1.0;
    // A check box drawn as a toggle ("tick_loop = N") shows its tick on
    // every cel of loop N and nothing on the other loop: on and off read by
    // the tick alone, whichever cel (rolled over, pressed) is shown.
    const bool tickLoop = r.Has("tick_loop");
    if (c.loop == 1 && !tickLoop) {
        cairo_arc(cr, 14 + shift, c.height / 2 + shift - 1, 5, 0, 2 * kPi);
        SetColour(cr, WithAlpha(Colour("gold"), alpha));
        cairo_fill(cr);
    }
    // A check box ("tick = 1") shows its tick on the cels it reads as on:
    // 1 (ticked) and 3 (ticked and greyed); "tick_cels" names them instead
    // (a list of cel numbers, such as "0" for a strip ticked on its first).
    bool ticked = r.Number("tick", 0) != 0 && (state == 1 || state == 3);
    if (r.Has("tick_cels")) {
        ticked = false;
        std::istringstream cels(r.Text("tick_cels"));
        for (int n; cels >> n;) ticked = ticked || n == c.cel;
    }
    if (tickLoop) ticked = c.loop == r.Int("tick_loop", 1);
    if (ticked) {
        cairo_move_to(cr, c.width * 0.26 + shift, c.height * 0.52 + shift);
        cairo_line_to(cr, c.width * 0.44 + shift, c.height * 0.70 + shift);
        cairo_line_to(cr, c.width * 0.76 + shift, c.height * 0.30 + shift);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, std::max(2.0, c.height * 0.13));
        SetColour(cr, WithAlpha(Colour("ink"), alpha));
        cairo_stroke(cr);
    }
    // A tab's mark ("glyph"): ivory with an ink outline, so the tab reads on
    // a dark column whatever its colour: "shard" a cut jewel, "list" three
    // lines, "bag" a tied pouch, "snow" a snowflake of three strokes.
    // "glyph_y" places the mark's middle (a fraction of the height, 0.5 by
    // default), for a control partly covered by its neighbour.
    if (r.Has("glyph")) {
        const std::string glyph = r.Text("glyph");
        const double cx = c.width / 2 + shift - 1, cy = c.height * r.Number("glyph_y", 0.5) + shift - 1;
        const double u = (c.height - 4) / 24.0;
        cairo_new_path(cr);
        if (glyph == "snow") {
            for (int i = 0; i < 3; ++i) {
                const double a = i * M_PI / 3 + M_PI / 2;
                cairo_move_to(cr, cx - 4 * u * std::cos(a), cy - 4 * u * std::sin(a));
                cairo_line_to(cr, cx + 4 * u * std::cos(a), cy + 4 * u * std::sin(a));
            }
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 4);
            SetColour(cr, WithAlpha(Colour("ink"), alpha));
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 2);
            SetColour(cr, WithAlpha(Colour("ivory"), alpha));
            cairo_stroke(cr);
        } else if (glyph == "shard") {
            cairo_move_to(cr, cx - 7 * u, cy - 3 * u);
            cairo_line_to(cr, cx - 3 * u, cy - 7 * u);
            cairo_line_to(cr, cx + 3 * u, cy - 7 * u);
            cairo_line_to(cr, cx + 7 * u, cy - 3 * u);
            cairo_line_to(cr, cx, cy + 7 * u);
            cairo_close_path(cr);
        } else if (glyph == "list") {
            for (int i = -1; i <= 1; ++i) RoundedRect(cr, cx - 8 * u, cy + i * 5 * u - 1.5 * u, 16 * u, 3 * u, 1.5 * u);
        } else if (glyph == "bag") {
            cairo_move_to(cr, cx - 3 * u, cy - 6 * u);
            cairo_line_to(cr, cx + 3 * u, cy - 6 * u);
            cairo_curve_to(cr, cx + 10 * u, cy, cx + 9 * u, cy + 7 * u, cx, cy + 7 * u);
            cairo_curve_to(cr, cx - 9 * u, cy + 7 * u, cx - 10 * u, cy, cx - 3 * u, cy - 6 * u);
            cairo_close_path(cr);
        }
        if (glyph != "snow") {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 3);
            SetColour(cr, WithAlpha(Colour("ink"), alpha));
            cairo_stroke_preserve(cr);
            SetColour(cr, WithAlpha(Colour("ivory"), alpha));
            cairo_fill(cr);
        }
    }
    // On the "on" loop the label is centred in the room right of the gold
    // mark, so the mark never runs into its first letter.
    const double labelX = c.loop == 1 && !tickLoop ? (kToggleMarkRight + c.width - 4) / 2 : c.width / 2;
    if (r.Has("label"))
        OutlinedText(cr, r.Text("label"), labelX + shift - 1, c.height / 2 + r.Number("text_size", 16) * 0.35 + shift,
                     r.Number("text_size", 16), true, WithAlpha(Colour("ivory"), alpha),
                     WithAlpha(Colour("ink"), alpha), 2, true);
    return true;
}

// A coin spinning over the cels: its width squashes with the cosine of
// the turn, the rim darker, a stamped star and one highlight.
bool PaintCoin(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba base = Colour(r.Text("color", "gold"));
    const double turn = 2 * kPi * c.cel / std::max(1, c.cels);
    const double squash = std::max(0.12, std::fabs(std::cos(turn)));
    // "radius" draws a smaller coin in the middle of a larger cel (a
    // knob whose centre lies where the code places its point).
    const double radius = r.Number("radius", std::min(c.width, c.height) / 2 - 3);
    const double cx = c.width / 2 - 1, cy = c.height / 2 - 1;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, squash, 1);
    // Shadow, rim, face.
    cairo_arc(cr, 2 / squash, 2, radius, 0, 2 * kPi);
    SetColour(cr, WithAlpha(Colour("ink"), 0.35));
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, radius, 0, 2 * kPi);
    SetColour(cr, Shade(base, -0.25));
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, radius * 0.8, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_linear(-radius, -radius, radius, radius);
    const Rgba light = Shade(base, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, base.r, base.g, base.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    StarPath(cr, 0, 0, radius * 0.5, radius * 0.22, 5, 0);
    SetColour(cr, WithAlpha(Shade(base, -0.35), 0.8));
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, radius, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Colour("ink"));
    cairo_stroke(cr);
    // The glint, only while the face turns towards the light.
    if (std::cos(turn) > 0.3) {
        cairo_arc(cr, cx - radius * 0.35 * squash, cy - radius * 0.4, radius * 0.15, 0, 2 * kPi);
        SetColour(cr, WithAlpha(Colour("ivory"), 0.8));
        cairo_fill(cr);
    }
    return true;
}

// The mouse pointer: an arrow whose tip is the cel's top-left corner.
bool PaintPointer(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const double s = std::min(c.width, c.height) / 32.0;
    auto arrow = [&](double dx, double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, 2 * s + dx, 1 * s + dy);
        cairo_line_to(cr, 2 * s + dx, 24 * s + dy);
        cairo_line_to(cr, 8 * s + dx, 18.5 * s + dy);
        cairo_line_to(cr, 12.5 * s + dx, 28 * s + dy);
        cairo_line_to(cr, 16.5 * s + dx, 26 * s + dy);
        cairo_line_to(cr, 12 * s + dx, 17 * s + dy);
        cairo_line_to(cr, 19.5 * s + dx, 17 * s + dy);
        cairo_close_path(cr);
    };
    arrow(1.5, 1.5);
    SetColour(cr, WithAlpha(Colour("ink"), 0.35));
    cairo_fill(cr);
    arrow(0, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 28 * s);
    const Rgba top = Colour("ivory"), bottom = Colour(r.Text("color", "parchment"));
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.5 * s);
    SetColour(cr, Colour("ink"));
    cairo_stroke(cr);
    // A gold gem at the heel.
    cairo_arc(cr, 6 * s, 15 * s, 1.8 * s, 0, 2 * kPi);
    SetColour(cr, Colour("gold"));
    cairo_fill(cr);
    return true;
}

// A soft round glow whose alpha pulses over the cels.
bool PaintGlow(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const Rgba base = Colour(r.Text("color", "gold"));
    const double phase = c.cels > 1 ? 0.5 - 0.5 * std::cos(2 * kPi * c.cel / c.cels) : 1.0;
    const double alpha = 0.35 + 0.65 * phase;
    const double radius = std::min(c.width, c.height) / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(c.width / 2, c.height / 2, 0, c.width / 2, c.height / 2, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, base.r, base.g, base.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.5, base.r, base.g, base.b, alpha * 0.4);
    cairo_pattern_add_color_stop_rgba(g, 1, base.r, base.g, base.b, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    return true;
}

// A four-point sparkle that grows and fades over the cels.
bool PaintSparkle(cairo_t* cr, const CelContext& c, const Recipe& r, std::string*)
{
    const double t = c.cels > 1 ? double(c.cel) / (c.cels - 1) : 0.5;
    const double grow = std::sin(kPi * std::min(1.0, t * 1.3));
    const double fade = 1 - t * t;
    const double outer = std::min(c.width, c.height) / 2 * (0.3 + 0.7 * grow);
    StarPath(cr, c.width / 2, c.height / 2, outer, outer * 0.18, 4, kPi / 4 * t);
    SetColour(cr, WithAlpha(Colour(r.Text("color", "ivory")), std::max(0.0, fade)));
    cairo_fill(cr);
    cairo_arc(cr, c.width / 2, c.height / 2, outer * 0.2, 0, 2 * kPi);
    SetColour(cr, WithAlpha(Colour("gold"), std::max(0.0, fade)));
    cairo_fill(cr);
    return true;
}

}  // namespace tools
