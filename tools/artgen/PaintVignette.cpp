// A small picture put together from other recipes' pictures: the help's
// illustrations (a scene with its list, a ride, the map, the board, the
// shop, an item and its place), each a framed window onto parts that the
// other painters draw.
//
// Keys: "color" the frame (sand), "fill" the window behind the parts
// (parchment), "border" the frame's width (6), "radius" (10), "lit_cels" the
// cels whose frame is lit gold (a picture that glints as it comes up), and
// the parts
// "part1" .. "part40" in drawing order.  A part is a box in the cel's
// coordinates, an optional fit, and a recipe of its own, its lines joined by
// "|":
//     part1 = 0 0 360 200 cover | painter = scene | width = 800 | height = 600 | hue = leaf
// The part's picture (its first cel) is scaled into the box keeping its
// shape: "cover" (the default) fills the box and crops the overflow about
// the middle, "contain" shows it whole, centred; "stretch" fills the box
// exactly.  "repeat NX NY DX DY" after the box draws the part NX x NY times,
// each DX, DY further on (a row of tiles, a board's cells).  Every part is
// clipped to the frame's window.
#include "tools/artgen/ArtRender.h"
#include "tools/artgen/Painters.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace tools {

namespace {

// The most parts a vignette draws; later keys are not read.
constexpr int kMostParts = 40;

// The most copies a part's "repeat" draws across or down.
constexpr int kMostRepeats = 32;

struct PartBox {
    double x = 0, y = 0, w = 0, h = 0;
    std::string fit = "cover";
    int nx = 1, ny = 1;
    double dx = 0, dy = 0;
};

// Splits "x y w h [fit] | key = value | ..." into the box and the recipe's
// text (one "key = value" a line).
bool ReadPart(const std::string& value, PartBox* box, std::string* recipe, std::string* error)
{
    const std::string::size_type bar = value.find('|');
    std::istringstream head(value.substr(0, bar));
    if (!(head >> box->x >> box->y >> box->w >> box->h) || box->w <= 0 || box->h <= 0) {
        *error = "a part begins with its box: x y width height";
        return false;
    }
    for (std::string word; head >> word;) {
        if (word == "repeat") {
            if (!(head >> box->nx >> box->ny >> box->dx >> box->dy) || box->nx < 1 || box->ny < 1 ||
                box->nx > kMostRepeats || box->ny > kMostRepeats) {
                *error = "\"repeat\" takes NX NY DX DY, each count 1 to " + std::to_string(kMostRepeats);
                return false;
            }
        } else if (word == "cover" || word == "contain" || word == "stretch") {
            box->fit = word;
        } else {
            *error = "a part's fit is cover, contain or stretch, not \"" + word + "\"";
            return false;
        }
    }
    recipe->clear();
    if (bar == std::string::npos) {
        *error = "a part names its recipe after a \"|\"";
        return false;
    }
    std::string rest = value.substr(bar + 1);
    std::replace(rest.begin(), rest.end(), '|', '\n');
    *recipe = rest;
    return true;
}

// Draws the first cel of the part's picture into its box.
bool DrawPart(cairo_t* cr, const PartBox& box, const std::string& text, std::string* error)
{
    Recipe part;
    if (!part.Parse(text, error))
        return false;
    cairo_surface_t* image = RenderRecipe(part, error);
    if (!image)
        return false;
    const CelGrid grid = RecipeGrid(part);
    const double cw = grid.CelWidth(), ch = grid.CelHeight();
    double sx = box.w / cw, sy = box.h / ch;
    if (box.fit == "cover")
        sx = sy = std::max(sx, sy);
    else if (box.fit == "contain")
        sx = sy = std::min(sx, sy);
    for (int j = 0; j < box.ny; ++j)
        for (int i = 0; i < box.nx; ++i) {
            const double x = box.x + i * box.dx, y = box.y + j * box.dy;
            cairo_save(cr);
            cairo_rectangle(cr, x, y, box.w, box.h);
            cairo_clip(cr);
            cairo_translate(cr, x + (box.w - cw * sx) / 2, y + (box.h - ch * sy) / 2);
            cairo_scale(cr, sx, sy);
            cairo_rectangle(cr, 0, 0, cw, ch);
            cairo_clip(cr);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    cairo_surface_destroy(image);
    return true;
}

}  // namespace

bool DrawPartInBox(cairo_t* cr, const std::string& value, std::string* error)
{
    PartBox box;
    std::string text;
    return ReadPart(value, &box, &text, error) && DrawPart(cr, box, text, error);
}

bool PaintVignette(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const double border = std::max(0.0, r.Number("border", 6));
    const double radius = r.Number("radius", 10);
    bool lit = false;
    for (const double n : r.Numbers("lit_cels"))
        lit = lit || int(n) == c.cel;
    const Rgba frame = Colour(lit ? "gold" : r.Text("color", "sand"));
    Panel(cr, 1, 1, c.width - 4, c.height - 4, radius, frame);
    const double wx = 1 + border, wy = 1 + border, ww = c.width - 4 - 2 * border, wh = c.height - 4 - 2 * border;
    if (ww <= 0 || wh <= 0) {
        *error = "a vignette's border leaves no window";
        return false;
    }
    cairo_save(cr);
    RoundedRect(cr, wx, wy, ww, wh, std::max(0.0, radius - border / 2));
    cairo_clip(cr);
    SetColour(cr, Colour(r.Text("fill", "parchment")));
    cairo_paint(cr);
    bool ok = true;
    for (int n = 1; n <= kMostParts && ok; ++n) {
        const std::string key = "part" + std::to_string(n);
        if (!r.Has(key))
            continue;
        ok = DrawPartInBox(cr, r.Text(key), error);
        if (!ok)
            *error = key + ": " + *error;
    }
    cairo_restore(cr);
    // The window's rim, drawn over the parts' edges.
    RoundedRect(cr, wx, wy, ww, wh, std::max(0.0, radius - border / 2));
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Shade(frame, -0.4));
    cairo_stroke(cr);
    return ok;
}

}  // namespace tools
