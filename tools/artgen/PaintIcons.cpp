// Hidden objects: simple silhouettes in one palette colour with one
// highlight and a thin ink outline, scaled to the cel.
#include "tools/artgen/Painters.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each shape is drawn in a 100 x 100 box.
void KeyPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_arc(cr, 30, 50, 20, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 30, 50, 9, 2 * kPi, 0);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 48, 45, 45, 10);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 72, 55, 8, 14);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 84, 55, 8, 10);
}

void CupPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 18, 22);
    cairo_line_to(cr, 72, 22);
    cairo_curve_to(cr, 72, 60, 62, 78, 45, 78);
    cairo_curve_to(cr, 28, 78, 18, 60, 18, 22);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 74, 44, 14, -kPi / 2, kPi / 2);
    cairo_arc_negative(cr, 74, 44, 7, kPi / 2, -kPi / 2);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 22, 82, 46, 7);
}

void ClockPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_arc(cr, 50, 54, 38, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 44, 6, 12, 10);
}

void BellPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 10);
    cairo_curve_to(cr, 28, 12, 24, 40, 22, 66);
    cairo_line_to(cr, 12, 78);
    cairo_line_to(cr, 88, 78);
    cairo_line_to(cr, 78, 66);
    cairo_curve_to(cr, 76, 40, 72, 12, 50, 10);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 50, 86, 8, 0, 2 * kPi);
}

void BookPath(cairo_t* cr)
{
    cairo_new_path(cr);
    RoundedRect(cr, 18, 12, 64, 78, 6);
}

void StarIconPath(cairo_t* cr)
{
    cairo_new_path(cr);
    StarPath(cr, 50, 53, 44, 19, 5, 0);
}

struct Icon {
    const char* name;
    void (*path)(cairo_t*);
    const char* colour;
};

constexpr Icon kIcons[] = {
    {"key", KeyPath, "gold"},     {"cup", CupPath, "teal"},   {"clock", ClockPath, "sand"},
    {"bell", BellPath, "gold"},   {"book", BookPath, "plum"}, {"star", StarIconPath, "gold"},
};

// The details drawn over a shape's fill.
void Details(cairo_t* cr, const std::string& name)
{
    SetColour(cr, Colour("ink"));
    cairo_set_line_width(cr, 3);
    if (name == "clock") {
        cairo_arc(cr, 50, 54, 30, 0, 2 * kPi);
        SetColour(cr, Colour("ivory"));
        cairo_fill(cr);
        SetColour(cr, Colour("ink"));
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            cairo_move_to(cr, 50 + 25 * std::cos(a), 54 + 25 * std::sin(a));
            cairo_line_to(cr, 50 + 29 * std::cos(a), 54 + 29 * std::sin(a));
        }
        cairo_stroke(cr);
        cairo_move_to(cr, 50, 54);
        cairo_line_to(cr, 50, 32);
        cairo_move_to(cr, 50, 54);
        cairo_line_to(cr, 66, 60);
        cairo_stroke(cr);
    } else if (name == "book") {
        cairo_rectangle(cr, 72, 16, 6, 70);
        SetColour(cr, Colour("parchment"));
        cairo_fill(cr);
        RoundedRect(cr, 32, 30, 30, 14, 3);
        SetColour(cr, Colour("gold"));
        cairo_fill(cr);
    } else if (name == "bell") {
        cairo_move_to(cr, 26, 64);
        cairo_line_to(cr, 74, 64);
        cairo_stroke(cr);
    } else if (name == "cup") {
        cairo_move_to(cr, 24, 34);
        cairo_line_to(cr, 66, 34);
        SetColour(cr, Colour("gold"));
        cairo_stroke(cr);
    }
}

}  // namespace

// "icon" names the object; "color" may change its palette colour.
bool PaintIcon(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const std::string name = r.Text("icon");
    const Icon* icon = nullptr;
    for (const Icon& i : kIcons)
        if (name == i.name)
            icon = &i;
    if (!icon) {
        *error = "unknown icon \"" + name + "\" (key, cup, clock, bell, book, star)";
        return false;
    }
    const Rgba base = Colour(r.Text("color", icon->colour));
    const double s = (std::min(c.width, c.height) - 4) / 100.0;
    cairo_save(cr);
    cairo_translate(cr, (c.width - 100 * s) / 2, (c.height - 100 * s) / 2);
    cairo_scale(cr, s, s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Shadow, fill with a gradient from the top left, outline.
    cairo_save(cr);
    cairo_translate(cr, 2.5, 2.5);
    icon->path(cr);
    SetColour(cr, WithAlpha(Colour("ink"), 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    icon->path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(10, 10, 90, 90);
    const Rgba light = Shade(base, 0.25), dark = Shade(base, -0.2);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Colour("ink"));
    cairo_stroke(cr);
    Details(cr, name);
    // One highlight, top left.
    cairo_arc(cr, 32, 30, 5, 0, 2 * kPi);
    SetColour(cr, WithAlpha(Colour("ivory"), 0.75));
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace tools
