// Hidden objects: simple silhouettes in one palette colour with one
// highlight and a thin ink outline, scaled to the cel.
#include "tools/artgen/Painters.h"
#include "tools/artgen/Palette.h"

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

// A dragonfly seen from above: head, a long body and two pairs of wings,
// the wings kept clear of the body so each shape fills whole.
void DragonflyPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_arc(cr, 50, 20, 8, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    RoundedRect(cr, 45.5, 30, 9, 64, 4.5);
    for (int side = -1; side <= 1; side += 2)
        for (int pair = 0; pair < 2; ++pair) {
            cairo_save(cr);
            cairo_translate(cr, 50 + side * 25, pair ? 53 : 39);
            cairo_rotate(cr, side * (pair ? 0.22 : -0.18));
            cairo_scale(cr, pair ? 19 : 22, pair ? 6.5 : 7.5);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
        }
}

// A cut jewel with the sense's sparkles about it.
void SensePath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 46);
    cairo_line_to(cr, 40, 34);
    cairo_line_to(cr, 60, 34);
    cairo_line_to(cr, 70, 46);
    cairo_line_to(cr, 50, 78);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    StarPath(cr, 80, 20, 14, 3.5, 4, 0);
    cairo_new_sub_path(cr);
    StarPath(cr, 18, 26, 10, 2.5, 4, 0);
    cairo_new_sub_path(cr);
    StarPath(cr, 84, 74, 9, 2.2, 4, 0);
}

struct Icon {
    const char* name;
    void (*path)(cairo_t*);
    const char* colour;
    // The highlight, a dot on the shape's upper left.
    double lightX, lightY, lightRadius;
};

constexpr Icon kIcons[] = {
    {"key", KeyPath, "gold", 22, 42, 4},
    {"cup", CupPath, "teal", 32, 30, 5},
    {"clock", ClockPath, "sand", 32, 30, 5},
    {"bell", BellPath, "gold", 32, 30, 5},
    {"book", BookPath, "plum", 32, 30, 5},
    {"star", StarIconPath, "gold", 42, 38, 4},
    {"dragonfly", DragonflyPath, "teal", 47, 17, 3},
    {"sense", SensePath, "gold", 44, 40, 3},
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
    } else if (name == "dragonfly") {
        // The wings' veins and the body's rings.
        cairo_set_line_width(cr, 1.5);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 50 + side * 6, 39);
            cairo_line_to(cr, 50 + side * 44, 36);
            cairo_move_to(cr, 50 + side * 7, 53);
            cairo_line_to(cr, 50 + side * 40, 57);
        }
        for (double y = 46; y < 92; y += 9) {
            cairo_move_to(cr, 46, y);
            cairo_line_to(cr, 54, y);
        }
        cairo_stroke(cr);
    } else if (name == "sense") {
        // The jewel's facets.
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, 30, 46);
        cairo_line_to(cr, 70, 46);
        cairo_move_to(cr, 43, 46);
        cairo_line_to(cr, 50, 78);
        cairo_line_to(cr, 57, 46);
        cairo_move_to(cr, 40, 34);
        cairo_line_to(cr, 43, 46);
        cairo_move_to(cr, 60, 34);
        cairo_line_to(cr, 57, 46);
        cairo_stroke(cr);
    } else if (name == "cup") {
        cairo_move_to(cr, 24, 34);
        cairo_line_to(cr, 66, 34);
        SetColour(cr, Colour("gold"));
        cairo_stroke(cr);
    }
}

// One object drawn in a square box of side `side` at (x, y).
void DrawIcon(cairo_t* cr, const Icon& icon, const Rgba& base, double x, double y, double side)
{
    const double s = (side - 4) / 100.0;
    cairo_save(cr);
    cairo_translate(cr, x + (side - 100 * s) / 2, y + (side - 100 * s) / 2);
    cairo_scale(cr, s, s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Shadow, fill with a gradient from the top left, outline.
    cairo_save(cr);
    cairo_translate(cr, 2.5, 2.5);
    icon.path(cr);
    SetColour(cr, WithAlpha(Colour("ink"), 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    icon.path(cr);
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
    Details(cr, icon.name);
    // One highlight, top left, on the shape.
    cairo_arc(cr, icon.lightX, icon.lightY, icon.lightRadius, 0, 2 * kPi);
    SetColour(cr, WithAlpha(Colour("ivory"), 0.75));
    cairo_fill(cr);
    cairo_restore(cr);
}

const Icon* FindIcon(const std::string& name, std::string* error)
{
    for (const Icon& i : kIcons)
        if (name == i.name)
            return &i;
    *error = "unknown icon \"" + name + "\" (key, cup, clock, bell, book, star, dragonfly, sense)";
    return nullptr;
}

}  // namespace

// "icon" names the object; "color" may change its palette colour.  A
// picture of several objects names them in "icons" instead, each as
// "name" or "name:colour", and sets them in "columns" columns (default:
// as many as fit a row of square boxes across the cel).
bool PaintIcon(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    if (r.Has("icons")) {
        const std::vector<std::string> words = r.Words("icons");
        if (words.empty()) {
            *error = "\"icons\" names no object";
            return false;
        }
        const int n = static_cast<int>(words.size());
        const int columns = std::clamp(r.Int("columns", n), 1, n);
        const int rows = (n + columns - 1) / columns;
        const double side = std::min(double(c.width) / columns, double(c.height) / rows);
        const double x0 = (c.width - side * columns) / 2, y0 = (c.height - side * rows) / 2;
        for (int i = 0; i < n; ++i) {
            const std::string& word = words[size_t(i)];
            const size_t colon = word.find(':');
            const Icon* icon = FindIcon(word.substr(0, colon), error);
            if (!icon)
                return false;
            Rgba base = Colour(icon->colour);
            if (colon != std::string::npos && !PaletteColour(word.substr(colon + 1), &base)) {
                *error = "unknown colour \"" + word.substr(colon + 1) + "\" in \"icons\"";
                return false;
            }
            // A short last row stands centred under the full ones.
            const int row = i / columns, inRow = std::min(columns, n - row * columns);
            const double x = x0 + (columns - inRow) * side / 2 + (i % columns) * side;
            DrawIcon(cr, *icon, base, x, y0 + row * side, side);
        }
        return true;
    }
    const Icon* icon = FindIcon(r.Text("icon"), error);
    if (!icon)
        return false;
    const double side = std::min(c.width, c.height);
    DrawIcon(cr, *icon, Colour(r.Text("color", icon->colour)), (c.width - side) / 2, (c.height - side) / 2, side);
    return true;
}

}  // namespace tools
