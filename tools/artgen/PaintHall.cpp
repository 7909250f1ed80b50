// A room of the museum seen from its middle: a back wall in "hue" under a
// cornice, pilasters in sand, tall arched windows onto the dusk between
// them ("windows", 0 for a closed hall), lamps glowing on the wall, a
// panelled dado, and a tiled floor running towards the viewer with an
// optional runner ("rug" a palette colour).  "floor" is where the floor
// begins (of the height), "pilasters" how many stand along the wall,
// "cornice" the height of the moulding along the top in px.
// After the room come "part1" .. "part40", drawn as a vignette's parts are
// (a great map in its frame, a plaque).
#include "tools/artgen/Painters.h"
#include "tools/artgen/SceneParts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The most pilasters and parts a hall draws.
constexpr int kMostPilasters = 12;
constexpr int kMostHallParts = 40;

void Box(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
}

// A pilaster from the cornice to the dado's top, lit from the left.
void Pilaster(cairo_t* cr, double cx, double top, double bottom, double w)
{
    const Rgba stone = Colour("sand");
    Box(cr, cx - w / 2, top, w, bottom - top);
    FillGradientPreserve(cr, cx - w / 2, 0, cx + w / 2, 0, Shade(stone, 0.12), Shade(stone, -0.15));
    SetColour(cr, Shade(stone, -0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Flutes, capital and base.
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, WithAlpha(Shade(stone, -0.35), 0.7));
    for (int i = 1; i <= 3; ++i) {
        const double x = cx - w / 2 + w * i / 4;
        cairo_move_to(cr, x, top + 24);
        cairo_line_to(cr, x, bottom - 22);
    }
    cairo_stroke(cr);
    for (const double y : {top, bottom - 14}) {
        Box(cr, cx - w / 2 - 6, y, w + 12, 14);
        FillGradientPreserve(cr, 0, y, 0, y + 14, Shade(stone, 0.15), Shade(stone, -0.1));
        SetColour(cr, Shade(stone, -0.4));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// A tall window with a round head, the dusk sky behind its panes.
void ArchedWindow(cairo_t* cr, double cx, double top, double bottom, double w)
{
    const double r = w / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r, bottom);
    cairo_line_to(cr, cx - r, top + r);
    cairo_arc(cr, cx, top + r, r, kPi, 2 * kPi);
    cairo_line_to(cr, cx + r, bottom);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    const Rgba high = Colour("night"), mid = Colour("plum"), low = Shade(Colour("terracotta"), 0.1);
    cairo_pattern_add_color_stop_rgb(g, 0, high.r, high.g, high.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(g, 1, low.r, low.g, low.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Shade(Colour("sand"), -0.15));
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    SetColour(cr, Shade(Colour("sand"), -0.45));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The mullion and transoms.
    SetColour(cr, Shade(Colour("sand"), -0.3));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx, top + 4);
    cairo_line_to(cr, cx, bottom);
    for (double y = top + r; y < bottom - 10; y += (bottom - top - r) / 3) {
        cairo_move_to(cr, cx - r, y);
        cairo_line_to(cr, cx + r, y);
    }
    cairo_stroke(cr);
}

// A lamp's warm glow on the wall with its small bracket.
void Sconce(cairo_t* cr, double cx, double cy)
{
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 2, cx, cy, 70);
    const Rgba gold = Colour("gold");
    cairo_pattern_add_color_stop_rgba(g, 0, gold.r, gold.g, gold.b, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, gold.r, gold.g, gold.b, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 70, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Box(cr, cx - 5, cy + 6, 10, 14);
    SetColour(cr, Shade(Colour("sand"), -0.4));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 7, 0, 2 * kPi);
    SetColour(cr, Shade(Colour("gold"), 0.3));
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(Colour("gold"), -0.4));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The floor from y0 to the bottom: tiles in two tones whose joints run to
// a vanishing point high above the middle, and a runner down the middle.
void Floor(cairo_t* cr, double w, double h, double y0, const Recipe& r)
{
    Box(cr, 0, y0, w, h - y0);
    scene_parts::VerticalGradient(cr, y0, h, Shade(Colour("sand"), -0.25), Colour("parchment"));
    const double vx = w / 2, vy = y0 - h * 0.9;
    // Rows grow towards the viewer.
    std::vector<double> rows{y0};
    for (double step = 10; rows.back() < h; step *= 1.35)
        rows.push_back(rows.back() + step);
    const int columns = 14;
    auto xAt = [&](double bottomX, double y) { return vx + (bottomX - vx) * (y - vy) / (h - vy); };
    for (size_t j = 0; j + 1 < rows.size(); ++j)
        for (int i = -columns; i < 2 * columns; ++i) {
            if ((i + int(j)) % 2 != 0)
                continue;
            const double b0 = i * w / columns, b1 = (i + 1) * w / columns;
            cairo_new_path(cr);
            cairo_move_to(cr, xAt(b0, rows[j]), rows[j]);
            cairo_line_to(cr, xAt(b1, rows[j]), rows[j]);
            cairo_line_to(cr, xAt(b1, rows[j + 1]), rows[j + 1]);
            cairo_line_to(cr, xAt(b0, rows[j + 1]), rows[j + 1]);
            cairo_close_path(cr);
            SetColour(cr, WithAlpha(Shade(Colour("sand"), -0.3), 0.35));
            cairo_fill(cr);
        }
    if (r.Has("rug")) {
        const Rgba rug = Colour(r.Text("rug"));
        cairo_new_path(cr);
        cairo_move_to(cr, xAt(w * 0.36, y0), y0);
        cairo_line_to(cr, xAt(w * 0.64, y0), y0);
        cairo_line_to(cr, w * 0.64, h);
        cairo_line_to(cr, w * 0.36, h);
        cairo_close_path(cr);
        scene_parts::VerticalGradient(cr, y0, h, Shade(rug, -0.2), rug);
        cairo_new_path(cr);
        cairo_move_to(cr, xAt(w * 0.38, y0), y0 + 2);
        cairo_line_to(cr, w * 0.38, h);
        cairo_move_to(cr, xAt(w * 0.62, y0), y0 + 2);
        cairo_line_to(cr, w * 0.62, h);
        SetColour(cr, Colour("gold"));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The skirting where wall meets floor.
    Box(cr, 0, y0 - 6, w, 8);
    SetColour(cr, Shade(Colour("sand"), -0.45));
    cairo_fill(cr);
}

}  // namespace

bool PaintHall(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const double w = c.width, h = c.height;
    const Rgba hue = Colour(r.Text("hue", "teal"));
    const double floorY = h * std::clamp(r.Number("floor", 0.74), 0.4, 0.95);
    const double corniceY = std::clamp(r.Number("cornice", 34), 8.0, floorY / 4), dadoY = floorY - 64;
    const int pilasters = std::clamp(int(r.Number("pilasters", 4)), 0, kMostPilasters);
    const bool windows = r.Number("windows", 1) != 0;

    // The wall, lighter at the top where the lamps and the windows reach.
    Box(cr, 0, 0, w, floorY);
    scene_parts::VerticalGradient(cr, 0, floorY, Shade(hue, 0.12), Shade(hue, -0.12));
    // Bays between the pilasters: a window or a lamp in each.
    const double bay = pilasters > 0 ? w / pilasters : w;
    for (int i = 0; i < std::max(1, pilasters); ++i) {
        const double cx = bay * (i + 0.5);
        if (windows)
            ArchedWindow(cr, cx, corniceY + 40, dadoY - 40, std::min(110.0, bay * 0.45));
        else
            Sconce(cr, cx, corniceY + 90);
    }
    for (int i = 0; i <= pilasters && pilasters > 0; ++i)
        Pilaster(cr, i * bay, corniceY, dadoY, 34);
    if (windows)
        for (int i = 1; i < pilasters; ++i)
            Sconce(cr, i * bay, corniceY + 110);
    // The cornice along the top.
    Box(cr, 0, 0, w, corniceY);
    scene_parts::VerticalGradient(cr, 0, corniceY, Shade(Colour("sand"), -0.3), Colour("sand"));
    Box(cr, 0, corniceY - 4, w, 4);
    SetColour(cr, Shade(Colour("sand"), -0.45));
    cairo_fill(cr);
    // The dado: a darker band of panels.
    Box(cr, 0, dadoY, w, floorY - dadoY);
    scene_parts::VerticalGradient(cr, dadoY, floorY, Shade(hue, -0.25), Shade(hue, -0.4));
    Box(cr, 0, dadoY, w, 5);
    SetColour(cr, Colour("sand"));
    cairo_fill(cr);
    for (double x = 14; x + 80 < w; x += 100) {
        RoundedRect(cr, x, dadoY + 14, 80, floorY - dadoY - 28, 4);
        SetColour(cr, WithAlpha(Shade(hue, -0.55), 0.6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    Floor(cr, w, h, floorY, r);

    for (int n = 1; n <= kMostHallParts; ++n) {
        const std::string key = "part" + std::to_string(n);
        if (r.Has(key) && !DrawPartInBox(cr, r.Text(key), error)) {
            *error = key + ": " + *error;
            return false;
        }
    }
    return true;
}

}  // namespace tools
