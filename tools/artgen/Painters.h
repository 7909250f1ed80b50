// The painters of the art recipes and the drawing steps they share.  A
// recipe's "painter" picks one; it draws one cel at a time into a cairo
// context whose origin is the cel's top-left corner and whose clip is the
// cel, or the whole image at once for painters that draw one picture that
// the grid then cuts (3 x 3 frames).  Light comes from the top left.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/artgen/Palette.h"
#include "tools/common/Recipe.h"

namespace tools {

struct CelContext {
    double width = 0, height = 0;  // of the cel (or the image for whole-image painters)
    int cel = 0, cels = 1;
    int loop = 0, loops = 1;
};

using Painter = bool (*)(cairo_t* cr, const CelContext& cel, const Recipe& recipe, std::string* error);

struct PainterInfo {
    const char* name;
    Painter paint;
    bool wholeImage;
};

// The painter of that name, or null.
const PainterInfo* FindPainter(const std::string& name);

// Painters by family (Painters.cpp, PaintScene.cpp, PaintIcons.cpp, PaintPlaces.cpp, PaintGear.cpp, PaintJewels.cpp, PaintDigits.cpp, PaintProps.cpp).
bool PaintPanel(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintBar(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintFrame(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintSpread(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintSurround(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintButton(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintCoin(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintPointer(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintGlow(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintSparkle(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintScene(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintStrip(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintLogo(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintIcon(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintPlace(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintGear(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintDigits(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintJewel(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintMarker(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintBoardEdge(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintFigure(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);  // PaintFigures.cpp
bool PaintDoor(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintRope(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintBook(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintHill(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintTree(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintBeacon(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintCloud(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintTipArrow(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintWorldMap(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);
bool PaintCover(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);  // PaintSceneProps.cpp
bool PaintVignette(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);  // PaintVignette.cpp
bool PaintHall(cairo_t* cr, const CelContext& cel, const Recipe& r, std::string* error);  // PaintHall.cpp
// Draws one part, "x y w h [fit] [repeat NX NY DX DY] | recipe lines joined
// by |", the first cel of the recipe's picture fitted into the box.
bool DrawPartInBox(cairo_t* cr, const std::string& value, std::string* error);

// Shared drawing steps.
void SetColour(cairo_t* cr, const Rgba& c);
// Fills the current path, kept for a stroke, with an opaque linear gradient
// from `from` at (x0, y0) to `to` at (x1, y1).
void FillGradientPreserve(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgba& from, const Rgba& to);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A house panel: drop shadow 2 px down-right (ink, 35 %), a vertical
// gradient from 10 % lighter to the base, a 2 px outline 40 % darker.
void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& base);
// Text in DejaVu Sans (bold when asked), centred on (cx, baseline y) when
// centred, with an outline of `outlineWidth` px (0 for none).
void OutlinedText(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold,
                  const Rgba& fill, const Rgba& outline, double outlineWidth, bool centred);
// A four-point star centred at (cx, cy).
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn);

}  // namespace tools
