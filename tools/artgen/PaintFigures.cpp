// The versus figures: a bust per cel (shoulders in the cel's colour, a
// head at the cel's place), its dark silhouette and its glow, and the
// separate face and eyes that play the reactions over the head.
//
//   part    = figure | silhouette | glow | face | eyes
//   colors  = one palette colour per cel (the coat; also the glow)
//   headx, heady = the head centre of each cel
//   head    = the head's radius;  hair = the hair's colour
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/Painters.h"

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgba kSkin = {0.93, 0.78, 0.64, 1};

std::string PerCel(const Recipe& r, const std::string& key, int cel, const std::string& def)
{
    const std::vector<std::string> words = r.Words(key);
    return words.empty() ? def : words[static_cast<size_t>(cel) % words.size()];
}

double PerCelNumber(const Recipe& r, const std::string& key, int cel, double def)
{
    const std::vector<double> values = r.Numbers(key);
    return values.empty() ? def : values[static_cast<size_t>(cel) % values.size()];
}

void BustPath(cairo_t* cr, double cx, double cy, double head, double w, double h)
{
    // Shoulders: a rounded slab from below the chin to the cel's foot,
    // narrowed where the head stands near a side so it stays whole.
    const double top = cy + head * 1.05, side = std::max(head, std::min({w / 2 - 4, head * 1.9, cx - 3, w - cx - 3}));
    RoundedRect(cr, cx - side, top, 2 * side, h - top - 2, head * 0.8);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, head, 0, 2 * kPi);
}

}  // namespace

bool PaintFigure(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const std::string part = r.Text("part", "figure");
    const Rgba coat = Colour(PerCel(r, "colors", c.cel, r.Text("color", "teal")));
    const double cx = PerCelNumber(r, "headx", c.cel, c.width / 2), cy = PerCelNumber(r, "heady", c.cel, c.height * 0.45);
    const double head = r.Number("head", std::min(c.width, c.height) * 0.2);
    if (part == "figure" || part == "silhouette") {
        BustPath(cr, cx, cy, head, c.width, c.height);
        if (part == "silhouette") {
            SetColour(cr, WithAlpha(Colour("ink"), 0.8));
            cairo_fill(cr);
            return true;
        }
        cairo_save(cr);
        cairo_clip(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height);
        const Rgba light = Shade(coat, 0.1);
        cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(g, 1, coat.r, coat.g, coat.b);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
        // The head in skin with its hair, over the coat.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, head, 0, 2 * kPi);
        SetColour(cr, kSkin);
        cairo_fill_preserve(cr);
        SetColour(cr, Shade(kSkin, -0.4));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The hair: a cap over the crown, above the eyes' band (the eyes
        // stand a third to two thirds of the radius above the centre).
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, head - 1, 0, 2 * kPi);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - head, cy - head, 2 * head, head * 0.28);
        SetColour(cr, Colour(r.Text("hair", "ink")));
        cairo_fill(cr);
        cairo_restore(cr);
        BustPath(cr, cx, cy, head, c.width, c.height);
        SetColour(cr, Shade(coat, -0.4));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return true;
    }
    if (part == "glow") {
        // An oval halo behind the bust that fades out before the cel's
        // edges, so no edge of the cel shows around it.
        const double gx = std::clamp(cx, c.width * 0.4, c.width * 0.6), gy = cy + head;
        const double rx = std::max(1.0, std::min(gx, c.width - gx) - 1);
        const double ry = std::max(1.0, std::min(gy, c.height - gy) - 1);
        cairo_save(cr);
        cairo_translate(cr, gx, gy);
        cairo_scale(cr, rx, ry);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(g, 0, coat.r, coat.g, coat.b, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 0.6, coat.r, coat.g, coat.b, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, coat.r, coat.g, coat.b, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
        return true;
    }
    const Rgba ink = Colour("ink");
    if (part == "face") {
        // Nose and mouth on the lower half of the cel.
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, Shade(kSkin, -0.3));
        cairo_move_to(cr, c.width / 2, c.height * 0.35);
        cairo_line_to(cr, c.width / 2 - 3, c.height * 0.55);
        cairo_line_to(cr, c.width / 2 + 1, c.height * 0.58);
        cairo_stroke(cr);
        SetColour(cr, Colour("terracotta"));
        cairo_arc(cr, c.width / 2, c.height * 0.62, c.width * 0.22, kPi * 0.15, kPi * 0.85);
        cairo_stroke(cr);
        return true;
    }
    if (part == "eyes") {
        for (double side : {-1.0, 1.0}) {
            const double ex = c.width / 2 + side * c.width * 0.22, ey = c.height / 2;
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, ex, ey);
            cairo_scale(cr, 1.0, 0.7);
            cairo_arc(cr, 0, 0, c.height * 0.42, 0, 2 * kPi);
            cairo_restore(cr);
            SetColour(cr, Colour("ivory"));
            cairo_fill_preserve(cr);
            SetColour(cr, ink);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_arc(cr, ex, ey, c.height * 0.2, 0, 2 * kPi);
            SetColour(cr, ink);
            cairo_fill(cr);
        }
        return true;
    }
    if (error) *error = "unknown figure part \"" + part + "\"";
    return false;
}

}  // namespace tools
