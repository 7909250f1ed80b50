// The clock's rolling digit strip: a window onto a drum of the digits 0-9.
#include "tools/artgen/Painters.h"

#include <cmath>
#include <string>

namespace tools {

// Cel c shows the drum turned to (rest - c) / step digits ("rest", default
// 50, and "step", default 5: digit d rests on cel rest - step d, so cel 0 is
// the 0 after the 9 and the cels between two rests roll the drum on, the
// digit going up out of the window and the next one coming in from below).
bool PaintDigits(cairo_t* cr, const CelContext& c, const Recipe& r, std::string* error)
{
    const double step = r.Number("step", 5);
    if (step <= 0) {
        if (error) *error = "step must be above 0";
        return false;
    }
    const double turn = (r.Number("rest", 50) - c.cel) / step;
    Panel(cr, 1, 1, c.width - 4, c.height - 4, r.Number("radius", 3), Colour(r.Text("color", "ink")));
    const double size = r.Number("text_size", c.height * 0.7);
    const double whole = std::floor(turn);
    const double roll = turn - whole;
    const Rgba ink = Colour(r.Text("text_color", "ivory"));
    cairo_save(cr);
    cairo_rectangle(cr, 2, 2, c.width - 6, c.height - 6);
    cairo_clip(cr);
    for (int k = 0; k < 2; ++k) {
        const int digit = ((int(whole) + k) % 10 + 10) % 10;
        const double baseline = c.height / 2 + size * 0.36 + (k - roll) * c.height;
        OutlinedText(cr, std::to_string(digit), c.width / 2 - 1, baseline, size, true, ink, ink, 0, true);
    }
    cairo_restore(cr);
    return true;
}

}  // namespace tools
