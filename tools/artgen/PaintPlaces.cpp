// The world map's place markers: a round parchment medallion with the
// place's picture in ink and colour, the place's name on a ribbon below,
// and (for places with a clue count) a small badge at the top right that
// the count and the wrench stand on.  Cel 1 is the chosen marker (its rim
// and ribbon gold), cel 2 the marker under the pointer: gold rim, and a dark
// badge, as the count then turns light.
#include "tools/artgen/Painters.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Every picture is drawn in a 100 x 100 box, filled by the caller.
void PalacePath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, 20, 58, 60, 26);  // the hall
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 30, 58);            // the dome
    cairo_curve_to(cr, 28, 36, 44, 30, 50, 18);
    cairo_curve_to(cr, 56, 30, 72, 36, 70, 58);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 10, 40, 7, 44);   // two towers
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 83, 40, 7, 44);
}

void RuinsPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, 14, 80, 72, 8);   // the steps
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 20, 34, 12, 46);  // a whole column
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 44, 80);            // a broken one
    cairo_line_to(cr, 44, 50);
    cairo_line_to(cr, 50, 44);
    cairo_line_to(cr, 56, 52);
    cairo_line_to(cr, 56, 80);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 68, 34, 12, 46);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 14, 24, 72, 10);  // the lintel, cracked at the middle
}

void ValleyPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 6, 84);
    cairo_line_to(cr, 34, 30);
    cairo_line_to(cr, 50, 56);
    cairo_line_to(cr, 66, 22);
    cairo_line_to(cr, 94, 84);
    cairo_close_path(cr);
}

void TemplePath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 86);            // the stepped towers
    cairo_line_to(cr, 12, 66);
    cairo_line_to(cr, 22, 66);
    cairo_line_to(cr, 26, 44);
    cairo_line_to(cr, 36, 44);
    cairo_line_to(cr, 42, 24);
    cairo_line_to(cr, 50, 10);
    cairo_line_to(cr, 58, 24);
    cairo_line_to(cr, 64, 44);
    cairo_line_to(cr, 74, 44);
    cairo_line_to(cr, 78, 66);
    cairo_line_to(cr, 88, 66);
    cairo_line_to(cr, 88, 86);
    cairo_close_path(cr);
}

void BeachPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 88);             // the sand
    cairo_curve_to(cr, 30, 70, 70, 70, 96, 88);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 46, 76);            // the palm's trunk
    cairo_curve_to(cr, 48, 56, 52, 44, 58, 32);
    cairo_line_to(cr, 64, 34);
    cairo_curve_to(cr, 58, 46, 56, 58, 56, 76);
    cairo_close_path(cr);
    for (int i = 0; i < 4; ++i) {         // its leaves
        const double a = -kPi * (0.15 + 0.25 * i);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 61, 32);
        cairo_curve_to(cr, 61 + 20 * std::cos(a - 0.4), 32 + 20 * std::sin(a - 0.4) - 6,
                       61 + 34 * std::cos(a), 32 + 34 * std::sin(a) + 8, 61 + 36 * std::cos(a),
                       32 + 30 * std::sin(a) + 14);
        cairo_curve_to(cr, 61 + 26 * std::cos(a), 32 + 24 * std::sin(a) + 6, 61 + 12 * std::cos(a + 0.3),
                       32 + 12 * std::sin(a + 0.3), 61, 36);
        cairo_close_path(cr);
    }
}

void TrainPath(cairo_t* cr)
{
    cairo_new_path(cr);
    RoundedRect(cr, 14, 40, 54, 32, 4);   // the boiler
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 60, 26, 28, 46);  // the cab
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 20, 22, 12, 18);  // the funnel
    for (double x : {26.0, 50.0, 76.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, 78, 10, 0, 2 * kPi);
    }
}

void AirshipPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_save(cr);                       // the balloon
    cairo_translate(cr, 50, 38);
    cairo_scale(cr, 42, 22);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    RoundedRect(cr, 34, 70, 32, 14, 4);   // the gondola
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 38, 58, 4, 12);   // its ropes
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 58, 58, 4, 12);
}

void BoatPath(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 66);             // the hull
    cairo_line_to(cr, 92, 66);
    cairo_line_to(cr, 78, 86);
    cairo_line_to(cr, 22, 86);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 52, 60);            // the sail
    cairo_line_to(cr, 52, 12);
    cairo_line_to(cr, 84, 60);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 46, 60);
    cairo_line_to(cr, 46, 22);
    cairo_line_to(cr, 20, 60);
    cairo_close_path(cr);
}

struct Place {
    const char* name;
    void (*path)(cairo_t*);
    const char* colour;
};

constexpr Place kPlaces[] = {
    {"palace", PalacePath, "ivory"},  {"ruins", RuinsPath, "sand"},     {"valley", ValleyPath, "leaf"},
    {"temple", TemplePath, "terracotta"}, {"beach", BeachPath, "leaf"}, {"train", TrainPath, "night"},
    {"airship", AirshipPath, "terracotta"}, {"boat", BoatPath, "plum"},
};

}  // namespace

// "place" names the picture, "label" the place's name, "badge = yes" adds
// the count's badge; "medallion_y" is where the medallion's middle stands
// (of the height), "medallion" its diameter in px.
bool PaintPlace(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const std::string name = r.Text("place");
    const Place* place = nullptr;
    for (const Place& p : kPlaces)
        if (name == p.name)
            place = &p;
    if (!place) {
        *error = "unknown place \"" + name + "\" (palace, ruins, valley, temple, beach, train, airship, boat)";
        return false;
    }
    const bool chosen = c.cel == 1, lit = c.cel == 2;
    const Rgba rim = chosen || lit ? Colour("gold") : Colour("ink");
    const double d = r.Number("medallion", 56);
    const double cx = c.width / 2, cy = r.Number("medallion_y", 0.4) * c.height;
    // The medallion: shadow, parchment face, rim.
    cairo_arc(cr, cx + 2, cy + 2, d / 2 - 1, 0, 2 * kPi);
    SetColour(cr, WithAlpha(Colour("ink"), 0.35));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, d / 2 - 1, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2);
    const Rgba light = Colour("ivory"), face = Colour("parchment");
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, face.r, face.g, face.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, chosen || lit ? 3.5 : 2);
    SetColour(cr, rim);
    cairo_stroke(cr);
    // The picture, inside the medallion.
    const double s = d * 0.62 / 100.0;
    cairo_save(cr);
    cairo_translate(cr, cx - 50 * s, cy - 50 * s);
    cairo_scale(cr, s, s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    place->path(cr);
    const Rgba base = Colour(r.Text("color", place->colour));
    SetColour(cr, base);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Colour("ink"));
    cairo_stroke(cr);
    cairo_restore(cr);
    // The name's ribbon along the bottom edge.
    if (r.Has("label")) {
        const double size = r.Number("text_size", 12);
        const double h = size + 8, top = c.height - h - 2;
        Panel(cr, 1, top, c.width - 4, h, 5, chosen ? Colour("gold") : Colour("parchment"));
        OutlinedText(cr, r.Text("label"), c.width / 2 - 1, top + h / 2 + size * 0.36, size, true, Colour("ink"),
                     Colour("ink"), 0, true);
    }
    // The badge the count stands on.
    if (r.Text("badge", "no") == "yes") {
        const double br = r.Number("badge_size", 30) / 2;
        const double bx = c.width - br - 2, by = br + 1;
        cairo_arc(cr, bx + 1.5, by + 1.5, br - 1, 0, 2 * kPi);
        SetColour(cr, WithAlpha(Colour("ink"), 0.35));
        cairo_fill(cr);
        cairo_arc(cr, bx, by, br - 1, 0, 2 * kPi);
        SetColour(cr, lit ? Colour("ink") : Colour("ivory"));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        SetColour(cr, rim);
        cairo_stroke(cr);
    }
    return true;
}

}  // namespace tools
