// The grid an image is cut into: columns are the cels of an animation, rows
// its loops.  A recipe gives the size of one cel; the image is the cel size
// times the columns and the rows, so the grid always divides it.
#pragma once

#include <string>

namespace tools {

struct CelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const CelRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

class CelGrid {
public:
    // Largest image side and grid size a recipe may ask for.
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxCels = 256;

    CelGrid(int celWidth, int celHeight, int cels, int loops);

    // False (with a reason) for a cel below 1 pixel, a grid below 1 x 1 or
    // above the limits, or an image side above kMaxSide.
    bool Valid(std::string* error) const;

    int ImageWidth() const { return celWidth_ * cels_; }
    int ImageHeight() const { return celHeight_ * loops_; }
    int Cels() const { return cels_; }
    int Loops() const { return loops_; }
    int CelWidth() const { return celWidth_; }
    int CelHeight() const { return celHeight_; }
    // The rectangle of one cel, as the game cuts it: cel across, loop down.
    CelRect Cel(int loop, int cel) const;

    // The grid the game would cut from an image of that size with these
    // cels and loops; false when it leaves pixels over (the cels do not
    // divide the image) or asks for no cells.
    static bool Divides(int imageWidth, int imageHeight, int cels, int loops);

private:
    int celWidth_, celHeight_, cels_, loops_;
};

}  // namespace tools
